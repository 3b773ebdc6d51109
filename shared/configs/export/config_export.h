#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shared/configs/export/type_writer.h"

namespace korv {
class GameItemBase;
}

namespace tamrows::configs {

// The export of the loaded configs for tools and analytics: every item with its components as one
// indented JSON document, and the check of the table that maps config fields to analytics columns.
// Nothing in the game calls it. One thread at a time (the writer caches are shared).
class ConfigExport {
public:
    // Type name → type, for every exported class and each ancestor up to GameItemOrComponent.
    using TypeMap = std::map<std::string, const korv::ConfigType*>;

    // The export document: "gameItems" (id, type, name, raw and, for containers, sub with each
    // component's fileId, name, type and raw) and "types" (each class up to GameItemOrComponent →
    // the names of its exported descendants). Fills allTypes anew.
    static std::string GenerateConfigExport(const std::vector<std::shared_ptr<korv::GameItemBase>>& items, TypeMap& allTypes);

    // Checks the analytics type map (a header line, then "Type,field.path,..." lines) against
    // the exported types; one error text per unknown type or field path, none when valid.
    static std::vector<std::string> ProcessAnalyticsTypeMap(const std::string& csv, const TypeMap& allTypes);

    // The writer of a type (expand: write a config item or component itself, not a reference to
    // it), or null when values of the type are not exported. Cached for the life of the program.
    static const TypeWriter* GetWriterForType(const korv::ConfigType& type, bool expand);
};

}  // namespace tamrows::configs
