#include "shared/framework/configloader/config_type_table.h"

#include <cstdint>

#include "shared/framework/configloader/config_type_of.h"
#include "shared/framework/configloader/data_asset.h"
#include "shared/framework/core/config_ids.h"

namespace korv {
namespace {

constexpr std::string_view kArraySuffix = "[]";
constexpr std::string_view kStdLibrary = "Std";

}  // namespace

ConfigTypeTable::ConfigTypeTable() {
    Add(ConfigType::Of<bool>(), "bool", kStdLibrary, "Boolean");
    Add(ConfigType::Of<std::uint8_t>(), "std::uint8_t", kStdLibrary, "Byte");
    Add(ConfigType::Of<std::int8_t>(), "std::int8_t", kStdLibrary, "SByte");
    Add(ConfigType::Of<std::int16_t>(), "std::int16_t", kStdLibrary, "Int16");
    Add(ConfigType::Of<std::uint16_t>(), "std::uint16_t", kStdLibrary, "UInt16");
    Add(ConfigType::Of<std::int32_t>(), "std::int32_t", kStdLibrary, "Int32");
    Add(ConfigType::Of<std::uint32_t>(), "std::uint32_t", kStdLibrary, "UInt32");
    Add(ConfigType::Of<std::int64_t>(), "std::int64_t", kStdLibrary, "Int64");
    Add(ConfigType::Of<std::uint64_t>(), "std::uint64_t", kStdLibrary, "UInt64");
    Add(ConfigType::Of<float>(), "float", kStdLibrary, "Single");
    Add(ConfigType::Of<double>(), "double", kStdLibrary, "Double");
    Add(ConfigType::Of<std::string>(), "std::string", kStdLibrary, "String");
    Add(ConfigType::Of<ItemId>(), "korv::ItemId", "Korv.Core", "ItemId");
    Add(ConfigType::Of<FileId>(), "korv::FileId", "Korv.Core", "FileId");
    Add(ConfigType::Of<Duration>(), "korv::Duration", "Korv.Core", "Duration");
    Add(ConfigType::Of<Timestamp>(), "korv::Timestamp", "Korv.Core", "Timestamp");
    Add(ConfigType::Of<DataAsset>(), "korv::DataAsset", "Korv.ConfigLoader", "DataAsset");
}

ConfigTypeTable& ConfigTypeTable::Global() {
    static ConfigTypeTable table;
    return table;
}

ConfigType& ConfigTypeTable::Add(ConfigType& type, std::string_view fullName, std::string_view library,
                                 std::string_view shortName) {
    type.name = PackedName(fullName, library);
    type.shortName = std::string(shortName);
    byName_[type.name] = &type;
    return type;
}

const ConfigType* ConfigTypeTable::Find(std::string_view packedName) const {
    if (const auto it = byName_.find(packedName); it != byName_.end()) {
        return it->second;
    }
    const std::size_t comma = packedName.find(", ");
    const std::string_view typePart = packedName.substr(0, comma);
    if (comma == std::string_view::npos || !typePart.ends_with(kArraySuffix)) {
        return nullptr;
    }
    std::string elementName(typePart.substr(0, typePart.size() - kArraySuffix.size()));
    elementName.append(packedName.substr(comma));
    const ConfigType* element = Find(elementName);
    return element == nullptr ? nullptr : &element->ArrayOf();
}

std::vector<const ConfigType*> ConfigTypeTable::Types() const {
    std::vector<const ConfigType*> types;
    types.reserve(byName_.size());
    for (const auto& [name, type] : byName_) {
        if (type->name == name) types.push_back(type);
    }
    return types;
}

std::string ConfigTypeTable::PackedName(std::string_view fullName, std::string_view library) {
    std::string result;
    result.reserve(fullName.size() + library.size() + 2);
    for (std::size_t i = 0; i < fullName.size(); ++i) {
        if (fullName.compare(i, 2, "::") == 0) {
            result.push_back('.');
            ++i;
        } else {
            result.push_back(fullName[i]);
        }
    }
    result.append(", ");
    result.append(library);
    return result;
}

std::string ConfigTypeTable::NameOf(const ConfigType& type) {
    if (type.kind != ConfigTypeKind::Array) {
        return type.name;
    }
    std::string element = NameOf(*type.element);
    const std::size_t comma = element.find(", ");
    if (comma == std::string::npos) {
        return std::string();
    }
    element.insert(comma, kArraySuffix);
    return element;
}

std::string ConfigTypeTable::ShortNameOf(const ConfigType& type) {
    if (type.kind == ConfigTypeKind::Array) {
        return ShortNameOf(*type.element) + std::string(kArraySuffix);
    }
    return type.shortName;
}

}  // namespace korv
