#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "shared/framework/configloader/config_type.h"

namespace korv {

// The packed names of the config types a program knows, and their resolution. A packed name is
// "Namespace.Type, Library": the type's registered full name with every "::" written as ".", a
// comma and a blank, and the name of the library that registers it. An array type is named after
// its element type with "[]" after the type part ("std.int32_t[], Std"). The table starts with
// the plain types every library may use (numbers, bool, string, item and file ids).
// Filled on the start-up thread; read-only while configurations load.
class ConfigTypeTable {
public:
    ConfigTypeTable();

    // The table the program's registration fills and the config provider loads with.
    static ConfigTypeTable& Global();

    // Files the type under the packed name of (fullName, library), replacing any type filed under
    // that name, and gives the type that name and the short name for the writer's tags.
    ConfigType& Add(ConfigType& type, std::string_view fullName, std::string_view library, std::string_view shortName);

    // The type of that packed name (an array type for a name with "[]"), or null.
    const ConfigType* Find(std::string_view packedName) const;

    // Every type filed, in the order of their packed names (each once).
    std::vector<const ConfigType*> Types() const;

    // "Namespace.Type, Library" as described above.
    static std::string PackedName(std::string_view fullName, std::string_view library);
    // The packed name of a type (arrays included); empty for a type never registered.
    static std::string NameOf(const ConfigType& type);
    // The short name of a type ("Int32", "ItemData", "ItemData[]").
    static std::string ShortNameOf(const ConfigType& type);

private:
    std::map<std::string, ConfigType*, std::less<>> byName_;
};

}  // namespace korv
