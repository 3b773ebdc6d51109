/*
 * Appends instructions to one byte buffer while mirroring, in objectTags, the list of entries a
 * reader will build from them. Emits that create an entry end in AddNew, which returns the entry's
 * position for later instructions to refer to; SetFields and Return create none. The string, type
 * and field lookups write an instruction only on first use, so they have to run before the opcode
 * of the instruction that needs their result.
 */
#include "shared/framework/configloader/config_loader_builder.h"

#include "shared/framework/configloader/config_errors.h"
#include "shared/framework/configloader/config_type_table.h"
#include "shared/framework/core/system_errors.h"

namespace korv {

using Opcode = ConfigLoader::Opcode;

// Takes position 0 before anything is emitted, so the first AddNew returns 1 and a default
// ObjectIndex stands for null.
ConfigLoaderBuilder::ConfigLoaderBuilder() { objectTags.emplace_back(); }

void ConfigLoaderBuilder::WriteInt(std::int32_t value) {
    // Shifting the unsigned bits keeps negative values well defined: -2 is written as FE FF FF FF,
    // lowest byte first.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) _writer.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void ConfigLoaderBuilder::WriteString(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    // Each byte carries seven bits of the length, and its high bit says that more follow. A length
    // of 300 becomes AC 02: 44 with the high bit set, then 2. An empty text is the single byte 0.
    while (length >= 0x80) {
        _writer.push_back(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    _writer.push_back(static_cast<std::uint8_t>(length));
    _writer.insert(_writer.end(), text.begin(), text.end());
}

// Writes no bytes itself. It must run exactly once for each instruction that creates an entry, in
// stream order, or every later reference would be off.
ConfigLoaderBuilder::ObjectIndex ConfigLoaderBuilder::AddNew(std::string path) {
    objectTags.emplace_back(std::move(path));
    return ObjectIndex{static_cast<std::int32_t>(objectTags.size() - 1)};
}

const std::string& ConfigLoaderBuilder::GetObjectTag(ObjectIndex reference) const {
    // Null, negative and out-of-range positions all share this empty string, so diagnostics can
    // ask about any reference. A tag returned from objectTags may be invalidated by the next
    // AddNew, which can move the vector's elements.
    static const std::string none;
    const auto position = static_cast<std::size_t>(reference.index);
    if (reference.index < 0 || position >= objectTags.size() || !objectTags[position]) return none;
    return *objectTags[position];
}

// A missing string becomes the null position, while an empty one gets a pooled entry of its own,
// so the two stay distinct.
ConfigLoaderBuilder::ObjectIndex ConfigLoaderBuilder::GetStringIndex(const std::optional<std::string>& str) {
    return str ? GetStringIndex(std::string_view(*str)) : ObjectIndex{0};
}

ConfigLoaderBuilder::ObjectIndex ConfigLoaderBuilder::GetStringIndex(std::string_view str) {
    std::string key(str);
    if (const auto it = stringPool_.find(key); it != stringPool_.end()) return it->second;
    WriteOpcode(Opcode::NewString);
    WriteString(str);
    // The tag is built before key is moved into the pool on the next line.
    const ObjectIndex index = AddNew("String " + key);
    stringPool_.emplace(std::move(key), index);
    return index;
}

// All checks come before the first write, so a rejected type leaves the stream and the tags as
// they were.
ConfigLoaderBuilder::ObjectIndex ConfigLoaderBuilder::GetTypeIndex(const ConfigType* t) {
    if (t == nullptr) throw ArgumentNullException("t", "Type cannot be null");
    if (const auto it = typePool_.find(t); it != typePool_.end()) return it->second;
    if (t->isGenericDefinition) throw NotSupportedException("Open generic types are not supported");
    const std::string name = ConfigTypeTable::NameOf(*t);
    if (name.empty()) {
        throw InvalidOperationException("Config type " + std::string(t->id.name()) + " has no packed name: register it first");
    }
    // On first use this writes a whole NewString instruction, which would land among the operands
    // if the NewType opcode were already out.
    const ObjectIndex nameIndex = GetStringIndex(std::string_view(name));
    WriteOpcode(Opcode::NewType);
    EmitRef(nameIndex);
    const ObjectIndex index = AddNew("Type " + ConfigTypeTable::ShortNameOf(*t));
    typePool_.emplace(t, index);
    return index;
}

// In a fresh builder the first object takes position 3, after its type's name at 1 and the type at
// 2. A second object of that type takes 4.
ConfigLoaderBuilder::ObjectIndex ConfigLoaderBuilder::EmitNewObject(const ConfigType& type, std::string path) {
    const ObjectIndex typeIndex = GetTypeIndex(&type);
    WriteOpcode(Opcode::NewObject);
    EmitRef(typeIndex);
    return AddNew(std::move(path));
}

void ConfigLoaderBuilder::EmitSetFields(const ConfigField& field, ObjectIndex objects, ObjectIndex values) {
    ObjectIndex fieldIndex;
    // The pool is keyed by address, so a ConfigField must stay where it is for as long as the
    // builder is used.
    if (const auto it = fieldPool_.find(&field); it != fieldPool_.end()) {
        fieldIndex = it->second;
    } else {
        const ObjectIndex typeIndex = GetTypeIndex(field.declaringType);
        const ObjectIndex nameIndex = GetStringIndex(std::string_view(field.name));
        WriteOpcode(Opcode::NewField);
        EmitRef(typeIndex);
        EmitRef(nameIndex);
        fieldIndex = AddNew("Field " + ConfigTypeTable::ShortNameOf(*field.declaringType) + "." + field.name);
        fieldPool_.emplace(&field, fieldIndex);
    }
    WriteOpcode(Opcode::SetFields);
    EmitRef(fieldIndex);
    EmitRef(objects);
    EmitRef(values);
}

ConfigLoaderBuilder::ObjectIndex ConfigLoaderBuilder::EmitObjectsArray(const ConfigType& t,
                                                                      std::span<const ObjectIndex> elements, bool isList) {
    const ObjectIndex typeIndex = GetTypeIndex(&t);
    WriteOpcode(Opcode::NewArrayOfObjects);
    EmitRef(typeIndex);
    WriteBool(isList);
    WriteInt(static_cast<std::int32_t>(elements.size()));
    for (const ObjectIndex element : elements) EmitRef(element);
    // The tag is empty but still present, because the array takes a position like any other entry.
    return AddNew(std::string());
}

ConfigLoaderBuilder::ObjectIndex ConfigLoaderBuilder::EmitPrimitiveArray(const ConfigType& t,
                                                                        std::span<const std::uint8_t> data, bool isList) {
    // The zero-size test has to precede the remainder, which would otherwise divide by zero. With
    // 4-byte elements, 12 bytes give a count of 3 and 10 bytes are refused.
    if (t.kind != ConfigTypeKind::Value || t.size == 0 || data.size() % t.size != 0) {
        throw ArgumentException("data", "Object must be an array of primitives.");
    }
    const ObjectIndex typeIndex = GetTypeIndex(&t);
    WriteOpcode(Opcode::NewArrayOfPrimitives);
    EmitRef(typeIndex);
    WriteBool(isList);
    WriteInt(static_cast<std::int32_t>(data.size() / t.size));
    _writer.insert(_writer.end(), data.begin(), data.end());
    return AddNew(std::string());
}

ConfigLoaderBuilder::ObjectIndex ConfigLoaderBuilder::EmitEmptyArray(const ConfigType& t) {
    const ObjectIndex typeIndex = GetTypeIndex(&t);
    WriteOpcode(Opcode::NewEmptyArray);
    EmitRef(typeIndex);
    return AddNew(std::string());
}

void ConfigLoaderBuilder::EmitReturn(ObjectIndex returnValue) {
    WriteOpcode(Opcode::Return);
    EmitRef(returnValue);
}

}  // namespace korv
