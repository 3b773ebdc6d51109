/*
 * Writes the config types of a table as text blocks and reads such text back into a map that can
 * be compared. WriteSchemaListing picks the types and WriteBlock prints each one, taking every
 * type name from ListingName so that headers, bases and fields spell a type alike.
 * ParseSchemaListing works on text alone and looks up no types, so a listing written by hand goes
 * through the same path as a generated one.
 */
#include "tools/configtool/schema_listing.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "shared/runtime/reflected_type.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::tools {
namespace {

// "tamrows.configs.Outer.Inner" -> "Outer.Inner"; empty when every part is lower-case.
std::string StripNamespaces(std::string_view dotted) {
    std::size_t start = 0;
    // Stops at the first part that does not begin with a lower-case letter; whatever follows is
    // kept as it is. The cast matters because islower is undefined for negative char values.
    while (start < dotted.size() && std::islower(static_cast<unsigned char>(dotted[start]))) {
        const std::size_t dot = dotted.find('.', start);
        if (dot == std::string_view::npos) return std::string();
        start = dot + 1;
    }
    return std::string(dotted.substr(start));
}

// Strips the namespaces of every dotted name of a type part, generic arguments included.
std::string StripTypePart(std::string_view typePart) {
    std::string result;
    std::size_t start = 0;
    // Runs one step past the end so that the last name is flushed too. "a.Box<b.Item>" yields
    // "Box<" at the first bracket, "Item>" at the second and an empty piece at the end.
    for (std::size_t i = 0; i <= typePart.size(); ++i) {
        const bool end = i == typePart.size();
        const char c = end ? '\0' : typePart[i];
        if (end || c == '<' || c == '>' || c == ',' || c == ' ') {
            result += StripNamespaces(typePart.substr(start, i - start));
            if (!end) result.push_back(c);
            start = i + 1;
        }
    }
    return result;
}

std::string_view ScalarName(korv::ConfigScalar scalar) {
    using S = korv::ConfigScalar;
    switch (scalar) {
        case S::Bool: return "Boolean";
        case S::Int8: return "SByte";
        case S::UInt8: return "Byte";
        case S::Int16: return "Int16";
        case S::UInt16: return "UInt16";
        case S::Int32: return "Int32";
        case S::UInt32: return "UInt32";
        case S::Int64: return "Int64";
        case S::UInt64: return "UInt64";
        case S::Float: return "Single";
        case S::Double: return "Double";
        case S::None: break;
    }
    return "?";
}

bool IsAbstract(const korv::ConfigType& type) {
    // The factory is tested first; a type that has one but no reflected entry counts as concrete.
    if (!type.create) return true;
    const korv::ReflectedType* reflected = korv::ReflectionInitialization::Find(type.id);
    return reflected != nullptr && reflected->isAbstract;
}

std::string FieldTypeName(const korv::ConfigField& field) {
    if (!field.supported) return "?unsupported";
    const korv::ConfigType* type = field.valueType();
    if (type == nullptr || korv::ConfigTypeTable::NameOf(*type).empty()) return "?unregistered";
    return ListingName(*type);
}

void WriteBlock(const korv::ConfigType& type, std::string& out) {
    const std::string name = ListingName(type);
    // An enumeration is recognised by its enumerators, so one without any would be listed as a
    // plain value.
    if (type.kind == korv::ConfigTypeKind::Value && !type.enumerators.empty()) {
        out += "enum " + name + " : " + std::string(ScalarName(type.scalar)) + "\n";
        for (const auto& [valueName, value] : type.enumerators) {
            out += "  " + valueName + " " + std::to_string(value) + "\n";
        }
        return;
    }
    if (type.kind == korv::ConfigTypeKind::Value) {
        out += "value " + name + "\n";
    } else {
        out += (IsAbstract(type) ? "abstract " : "class ") + name;
        if (type.base != nullptr) {
            out += " : " + (korv::ConfigTypeTable::NameOf(*type.base).empty() ? std::string("?unregistered") : ListingName(*type.base));
        }
        out += "\n";
    }
    for (const korv::ConfigField& field : type.fields) {
        out += "  " + field.name + " " + FieldTypeName(field) + "\n";
    }
}

}  // namespace

std::string ListingName(const korv::ConfigType& type) {
    // Recurses through the element, so an array of arrays ends in "[][]".
    if (type.kind == korv::ConfigTypeKind::Array) return ListingName(*type.element) + "[]";
    // Cuts the library part after the last ", "; without a comma the whole name is used. A name
    // made only of lower-case parts strips to nothing and falls back to the short name.
    const std::size_t comma = type.name.rfind(", ");
    std::string stripped = StripTypePart(std::string_view(type.name).substr(0, comma));
    return stripped.empty() ? type.shortName : stripped;
}

std::string WriteSchemaListing(const korv::ConfigTypeTable& table) {
    // A freshly constructed table holds just the preset types, so its names tell which ones to
    // leave out. Arrays are skipped as well, since they show up only as field types.
    const korv::ConfigTypeTable preset;
    std::set<std::string, std::less<>> presetNames;
    for (const korv::ConfigType* type : preset.Types()) presetNames.insert(type->name);
    std::string out;
    for (const korv::ConfigType* type : table.Types()) {
        if (type->kind == korv::ConfigTypeKind::Array || presetNames.contains(type->name)) continue;
        WriteBlock(*type, out);
    }
    return out;
}

std::map<std::string, SchemaBlock> ParseSchemaListing(std::string_view text) {
    std::map<std::string, SchemaBlock> blocks;
    SchemaBlock* current = nullptr;
    while (!text.empty()) {
        // The last line may lack a newline. Trailing spaces and carriage returns are trimmed
        // below, so both line-ending styles give equal blocks.
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
        if (line.empty() || line.find_first_not_of(' ') == std::string_view::npos || line[line.find_first_not_of(' ')] == '#') {
            continue;
        }
        if (line.front() != ' ') {
            const std::size_t space = line.find(' ');
            const std::string_view rest = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
            // "class A : B" is filed under "A", while the header keeps the full line, so a changed
            // base still shows as a difference.
            const std::string name(rest.substr(0, rest.find(" : ")));
            // A std::map does not move its entries, so this pointer stays valid as blocks are
            // added. A repeated name reuses its block: the later header wins and the members
            // accumulate.
            current = &blocks[name];
            current->header = std::string(line);
        } else {
            if (current == nullptr) current = &blocks[""];
            // The indent is dropped, so its depth does not affect a comparison.
            current->members.emplace_back(line.substr(line.find_first_not_of(' ')));
        }
    }
    for (auto& [name, block] : blocks) std::sort(block.members.begin(), block.members.end());
    return blocks;
}

}  // namespace tamrows::tools
