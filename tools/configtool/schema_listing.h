#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "shared/framework/configloader/config_type_table.h"

// The schema listing: one block per config type of a table, in a text form a person can write by
// hand from the class descriptions and compare with what the program registers.
//
//   class NAME [: BASE]        a constructible class      abstract NAME [: BASE]   a registered abstract class
//   value NAME                 a plain value struct       enum NAME : SCALAR       an enumeration
//     FIELD TYPE               a field the type declares itself, two spaces in
//     VALUE NUMBER             an enumerator, two spaces in
//
// Names are the packed type names without their namespaces (the leading lower-case parts of every
// dotted name): "DropTableUnique.Element", "GameItemContainer<RecipeData>"; an array is its element
// name with "[]"; numbers and texts take the table's short names ("Int32", "Single", "String").
// A field whose type is not registered is written with the type "?unregistered", one the packed
// configuration cannot carry with "?unsupported". '#' starts a comment line.
namespace tamrows::tools {

// The listing name of a type (see above).
std::string ListingName(const korv::ConfigType& type);

// The listing of every type of the table except the preset plain types every table starts with,
// in the order of their packed names. A class is abstract when it has no factory or its
// registration says so (ReflectionInitialization::Find). Start-up thread, after registration.
std::string WriteSchemaListing(const korv::ConfigTypeTable& table = korv::ConfigTypeTable::Global());

// A listing read back: type name to its header line and its member lines, sorted, so that two
// listings compare equal whatever the order of their blocks and members. Comment and blank lines
// are dropped; a member line before any header is kept under the name "".
struct SchemaBlock {
    std::string header;
    std::vector<std::string> members;
    friend bool operator==(const SchemaBlock&, const SchemaBlock&) = default;
};
std::map<std::string, SchemaBlock> ParseSchemaListing(std::string_view text);

}  // namespace tamrows::tools
