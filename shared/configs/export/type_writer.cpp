/*
 * Turns config values, as the type descriptions read them, into JSON through a tree of writers.
 * The scalar and reference writers are leaves: they decode raw bytes, text or an object pointer
 * and fall back to a neutral value when the kind does not fit. ArrayWriter and ObjectWriter call
 * the writers they were given for their elements and fields, so one Write call descends the whole
 * value. Sub follows the same tree by field name, without needing a value, and throws where a path
 * does not exist.
 */
#include "shared/configs/export/type_writer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <cxxabi.h>

#include "shared/configs/catalog/game_item.h"
#include "shared/configs/catalog/game_item_component.h"
#include "shared/framework/configloader/config_type_of.h"

namespace tamrows::configs {

namespace {

using korv::ConfigScalar;
using korv::ConfigValue;

// Copies instead of casting the pointer, since the byte buffer need not be aligned for T. Fewer
// than sizeof(T) bytes give zero; extra bytes are ignored.
template <class T>
T ReadRaw(const ConfigValue& value) {
    T result{};
    if (value.bytes.size() >= sizeof(T)) std::memcpy(&result, value.bytes.data(), sizeof(T));
    return result;
}

// None stands for everything that is not a raw scalar, and ReadInteger turns it into 0.
ConfigScalar ScalarOf(const ConfigValue& value) {
    return value.kind == ConfigValue::Kind::Raw && value.type ? value.type->scalar : ConfigScalar::None;
}

// Reads at the stored width and signedness before widening: the byte 0xFF is -1 as Int8 but 255 as
// UInt8. Fractions are cut toward zero, so 2.9 gives 2.
std::int64_t ReadInteger(const ConfigValue& value) {
    switch (ScalarOf(value)) {
        case ConfigScalar::Bool: return ReadRaw<std::uint8_t>(value) != 0;
        case ConfigScalar::Int8: return ReadRaw<std::int8_t>(value);
        case ConfigScalar::UInt8: return ReadRaw<std::uint8_t>(value);
        case ConfigScalar::Int16: return ReadRaw<std::int16_t>(value);
        case ConfigScalar::UInt16: return ReadRaw<std::uint16_t>(value);
        case ConfigScalar::Int32: return ReadRaw<std::int32_t>(value);
        case ConfigScalar::UInt32: return ReadRaw<std::uint32_t>(value);
        case ConfigScalar::Int64: return ReadRaw<std::int64_t>(value);
        case ConfigScalar::UInt64: return static_cast<std::int64_t>(ReadRaw<std::uint64_t>(value));
        case ConfigScalar::Float: return static_cast<std::int64_t>(ReadRaw<float>(value));
        case ConfigScalar::Double: return static_cast<std::int64_t>(ReadRaw<double>(value));
        case ConfigScalar::None: break;
    }
    return 0;
}

// The object of an Object value as a pointer to `target`, or null.
template <class Target>
const Target* ObjectAs(const ConfigValue& value) {
    if (value.kind != ConfigValue::Kind::Object || !value.object || value.type == nullptr) return nullptr;
    // CastTo goes from the value's own type to the target, as the target may be a base at another
    // address. The result points into the object held by `value` and must not outlive it.
    return static_cast<const Target*>(value.type->CastTo(value.object.get(), korv::ConfigType::Of<Target>()));
}

}  // namespace

// The leaf writers have no state, so one constant of each can serve any number of fields.
const LongWriter LongWriter::Instance;
const FloatWriter FloatWriter::Instance;
const StringWriter StringWriter::Instance;
const BoolWriter BoolWriter::Instance;
const GameItemWriter GameItemWriter::Instance;
const GameItemComponentWriter GameItemComponentWriter::Instance;

// Leaf writers inherit this, so a path that goes on past a scalar or a reference is an error.
const TypeWriter* TypeWriter::Sub(const std::string& field) const {
    throw std::runtime_error("Field " + field + " does not exist for primitive");
}

boost::json::value LongWriter::Write(const ConfigValue& value) const { return ReadInteger(value); }

boost::json::value FloatWriter::Write(const ConfigValue& value) const {
    // A Float has to be widened by value: read as a double, its four bytes would be too few and
    // give 0.
    if (ScalarOf(value) == ConfigScalar::Float) return static_cast<double>(ReadRaw<float>(value));
    return ReadRaw<double>(value);
}

boost::json::value StringWriter::Write(const ConfigValue& value) const {
    return boost::json::string(value.kind == ConfigValue::Kind::String ? value.text : std::string());
}

boost::json::value BoolWriter::Write(const ConfigValue& value) const { return ReadInteger(value) != 0; }

boost::json::value GameItemWriter::Write(const ConfigValue& value) const {
    const auto* item = ObjectAs<korv::GameItemBase>(value);
    return item ? static_cast<std::int32_t>(item->itemId) : 0;
}

boost::json::value GameItemComponentWriter::Write(const ConfigValue& value) const {
    const auto* component = ObjectAs<GameItemComponent>(value);
    if (component == nullptr) return nullptr;
    // A component without an owner is still written, with 0 in the first place, as in [0, 3]; only
    // a missing component becomes null.
    const std::int32_t owner = component->owner ? static_cast<std::int32_t>(component->owner->itemId) : 0;
    return boost::json::array{owner, static_cast<std::int32_t>(component->fileId)};
}

boost::json::value ArrayWriter::Write(const ConfigValue& value) const {
    boost::json::array out;
    if (value.kind != ConfigValue::Kind::Array) return out;
    // The size must not be zero here, because the loop advances by it and would never end. With
    // size 4, a block of 14 bytes gives elements at 0, 4 and 8, and the last 2 bytes are dropped.
    if (value.primitive && value.type != nullptr && value.type->size != 0) {
        // Plain elements come as one block of raw bytes.
        for (std::size_t at = 0; at + value.type->size <= value.bytes.size(); at += value.type->size) {
            // Each slice is wrapped as a Raw value of the element type, so the element writer sees
            // the same form as for a single field; a plain struct then takes the Raw branch of
            // ObjectWriter.
            ConfigValue element = ConfigValue::Make(ConfigValue::Kind::Raw, value.type);
            element.bytes.assign(value.bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                 value.bytes.begin() + static_cast<std::ptrdiff_t>(at + value.type->size));
            out.push_back(elementWriter->Write(element));
        }
        return out;
    }
    for (const ConfigValue& element : value.elements) out.push_back(elementWriter->Write(element));
    return out;
}

boost::json::value ObjectWriter::Write(const ConfigValue& value) const {
    const void* object = nullptr;
    const korv::ConfigType* type = value.type;
    if (value.kind == ConfigValue::Kind::Object && value.object) {
        object = value.object.get();
    } else if (value.kind == ConfigValue::Kind::Raw && !value.bytes.empty()) {
        object = value.bytes.data();  // a struct of plain fields, carried as its bytes
    }
    if (object == nullptr || type == nullptr) return nullptr;
    boost::json::object out;
    for (const auto& [field, writer] : elementWriters) {
        // A field may be declared in a base type, and its getter needs a pointer to that part of
        // the object, so the cast is made per field.
        void* declaring = type->CastTo(const_cast<void*>(object), *field->declaringType);
        // A field whose declaring type the value does not have is left out of the object, not
        // written as null.
        if (declaring == nullptr) continue;
        out[field->name] = writer->Write(field->get(declaring));
    }
    return out;
}

const TypeWriter* ObjectWriter::Sub(const std::string& field) const {
    for (const auto& [candidate, writer] : elementWriters) {
        // For a list field this is an ArrayWriter, whose Sub passes on to the element, so a path
        // names the element's fields directly, without an index segment.
        if (candidate->name == field) return writer;
    }
    throw std::runtime_error("Field " + field + " does not exist for type " + ConfigTypeName(objectType));
}

std::string ConfigTypeName(const korv::ConfigType& type) {
    if (!type.shortName.empty()) return type.shortName;
    // Drops what follows the first ", "; the last dotted part is taken further down, so
    // "Game.Configs.ItemData, Main" ends as "ItemData".
    std::string name = type.name.substr(0, type.name.find(", "));
    if (name.empty()) {
        // Not registered under a packed name: the C++ class name.
        int status = 0;
        char* demangled = abi::__cxa_demangle(type.id.name(), nullptr, nullptr, &status);
        name = status == 0 && demangled ? demangled : type.id.name();
        // __cxa_demangle allocates with malloc, so free is the matching release; `name` already
        // has its own copy, and freeing null after a failure does nothing.
        std::free(demangled);
        if (const auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
        return name;
    }
    if (const auto dot = name.rfind('.'); dot != std::string::npos) name = name.substr(dot + 1);
    return name;
}

}  // namespace tamrows::configs
