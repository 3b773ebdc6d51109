#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "shared/framework/configloader/config_loader.h"
#include "shared/framework/configloader/config_type.h"

namespace korv {

// Writes a packed configuration from primitive emit calls. Strings, types and field descriptions
// are pooled, so each is written once; the pooled emits write what they refer to first, so the
// stream never refers forward. Refs are written as absolute positions. objectTags names, for each
// position of the reader's reference list, what the reader will hold there (for diagnostics).
// Failures: ArgumentNullException for a null type; NotSupportedException "Open generic types are
// not supported" for a generic definition; InvalidOperationException for a type that has no packed
// name (never registered).
class ConfigLoaderBuilder {
public:
    // A position in the reader's reference list.
    struct ObjectIndex {
        std::int32_t index = 0;
        friend bool operator==(ObjectIndex, ObjectIndex) = default;
    };

    ConfigLoaderBuilder();

    // The bytes written so far.
    const std::vector<std::uint8_t>& Bytes() const noexcept { return _writer; }

    ObjectIndex GetStringIndex(const std::optional<std::string>& str);
    ObjectIndex GetStringIndex(std::string_view str);
    ObjectIndex GetTypeIndex(const ConfigType* t);
    ObjectIndex EmitNewObject(const ConfigType& type, std::string path);
    void EmitSetFields(const ConfigField& field, ObjectIndex objects, ObjectIndex values);
    ObjectIndex EmitObjectsArray(const ConfigType& t, std::span<const ObjectIndex> elements, bool isList);
    // The raw bytes of count elements of type t (count = bytes / element size).
    ObjectIndex EmitPrimitiveArray(const ConfigType& t, std::span<const std::uint8_t> data, bool isList);
    template <class T>
    ObjectIndex EmitPrimitiveArray(std::span<const T> data, bool isList);
    ObjectIndex EmitEmptyArray(const ConfigType& t);
    void EmitReturn(ObjectIndex returnValue);

    void WriteOpcode(ConfigLoader::Opcode opcode) { _writer.push_back(static_cast<std::uint8_t>(opcode)); }
    void WriteInt(std::int32_t value);
    void EmitRef(ObjectIndex objectIndex) { WriteInt(objectIndex.index); }
    // Appends a tag and returns its position.
    ObjectIndex AddNew(std::string path);

    const std::string& GetObjectTag(ObjectIndex reference) const;
    const std::vector<std::optional<std::string>>& GetAllTags() const noexcept { return objectTags; }

private:
    void WriteBool(bool value) { _writer.push_back(value ? 1 : 0); }
    void WriteString(std::string_view text);

    std::vector<std::uint8_t> _writer;
    std::unordered_map<std::string, ObjectIndex> stringPool_;
    std::unordered_map<const ConfigType*, ObjectIndex> typePool_;
    std::unordered_map<const ConfigField*, ObjectIndex> fieldPool_;
    // Position 0 is the null entry (no tag).
    std::vector<std::optional<std::string>> objectTags;
};

}  // namespace korv

#include "shared/framework/configloader/config_type_of.h"

namespace korv {

template <class T>
ConfigLoaderBuilder::ObjectIndex ConfigLoaderBuilder::EmitPrimitiveArray(std::span<const T> data, bool isList) {
    static_assert(detail::IsRaw<T>() && !std::is_same_v<T, bool>, "EmitPrimitiveArray<T> takes plain values");
    return EmitPrimitiveArray(ConfigType::Of<T>(),
                              std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data.data()), data.size_bytes()),
                              isList);
}

}  // namespace korv
