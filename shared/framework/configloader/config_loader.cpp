#include "shared/framework/configloader/config_loader.h"

#include <cstring>
#include <limits>
#include <memory>

#include "shared/framework/configloader/config_errors.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/versioning/version_errors.h"

namespace korv {
namespace {

const char kElementIsNull[] = "Element is null";

// Whether an entry may stand as an element of an object array of that element type.
bool FitsElementType(const ConfigEntry& entry, const ConfigType& elementType) {
    switch (elementType.kind) {
        case ConfigTypeKind::String:
            return std::holds_alternative<std::string>(entry);
        case ConfigTypeKind::Array:
            return std::holds_alternative<ConfigArray>(entry);
        default: {
            const auto* object = std::get_if<ConfigObject>(&entry);
            return object != nullptr && object->type->IsA(elementType);
        }
    }
}

// A count read from the stream, checked against what is left of it (each element takes at least
// elementSize bytes), so a corrupt count cannot make the loader allocate beyond the file's size.
std::size_t CheckedCount(std::int32_t count, std::size_t elementSize, std::size_t remaining) {
    if (count < 0 || (elementSize != 0 && static_cast<std::size_t>(count) > remaining / elementSize)) {
        throw EndOfStreamException();
    }
    return static_cast<std::size_t>(count);
}

}  // namespace

ConfigLoader::ConfigLoader(std::span<const std::uint8_t> data, const ConfigTypeTable& types)
    : _reader(data), types_(types) {
    _list.reserve(std::min<std::size_t>(data.size() / 4 + 1, 1u << 20));
    _list.emplace_back();
}

std::size_t ConfigLoader::ReadPosition() {
    return ResolvePosition(_reader.ReadInt32());
}

std::size_t ConfigLoader::ResolvePosition(std::int32_t ref) const {
    const std::int64_t position = ref >= 0 ? ref : static_cast<std::int64_t>(_list.size()) + ref;
    if (position < 0 || position >= static_cast<std::int64_t>(_list.size())) {
        throw IndexOutOfRangeException("Reference " + std::to_string(ref) + " is outside the reference list");
    }
    return static_cast<std::size_t>(position);
}

template <class T>
const T* ConfigLoader::ReadRef(bool allowNull) {
    const T* value = std::get_if<T>(&_list[ReadPosition()]);
    if (value == nullptr && !allowNull) {
        throw NotSupportedException(kElementIsNull);
    }
    return value;
}

template const std::string* ConfigLoader::ReadRef<std::string>(bool);
template const ConfigType* const* ConfigLoader::ReadRef<const ConfigType*>(bool);
template const ConfigField* const* ConfigLoader::ReadRef<const ConfigField*>(bool);
template const ConfigObject* ConfigLoader::ReadRef<ConfigObject>(bool);
template const ConfigArray* ConfigLoader::ReadRef<ConfigArray>(bool);

void ConfigLoader::PushRef(ConfigEntry reference, bool allowNull) {
    if (!allowNull && std::holds_alternative<std::monostate>(reference)) {
        throw NotSupportedException("Unable to add null element");
    }
    _list.push_back(std::move(reference));
}

ConfigLoadResult ConfigLoader::BuildObjects() {
    for (;;) {
        switch (static_cast<Opcode>(_reader.ReadByte())) {
            case Opcode::Return: {
                const std::size_t root = ReadPosition();
                if (std::holds_alternative<std::monostate>(_list[root])) {
                    throw NotSupportedException(kElementIsNull);
                }
                return ConfigLoadResult{std::move(_list), root};
            }
            case Opcode::NewString:
                PushRef(_reader.ReadString(), false);
                break;
            case Opcode::NewType: {
                const std::string& name = *ReadRef<std::string>(false);
                const ConfigType* type = types_.Find(name);
                if (type == nullptr) {
                    throw NotSupportedException("Type cannot be null");
                }
                PushRef(type, false);
                break;
            }
            case Opcode::NewField: {
                const ConfigType* type = *ReadRef<const ConfigType*>(false);
                const std::string& name = *ReadRef<std::string>(false);
                const ConfigField* field = type->FindField(name);
                PushRef(field != nullptr ? ConfigEntry(field) : ConfigEntry(), true);
                break;
            }
            case Opcode::NewObject: {
                const ConfigType* type = *ReadRef<const ConfigType*>(false);
                std::shared_ptr<void> instance;
                if (type->create != nullptr && (type->kind == ConfigTypeKind::Class || type->kind == ConfigTypeKind::Value)) {
                    instance = type->create();
                }
                PushRef(instance ? ConfigEntry(ConfigObject{type, std::move(instance)}) : ConfigEntry(), false);
                break;
            }
            case Opcode::NewArrayOfObjects:
                ReadArrayOfObjects(**ReadRef<const ConfigType*>(false));
                break;
            case Opcode::NewArrayOfPrimitives:
                ReadArrayOfPrimitives(**ReadRef<const ConfigType*>(false));
                break;
            case Opcode::NewEmptyArray: {
                const ConfigType* elementType = *ReadRef<const ConfigType*>(false);
                PushRef(ConfigArray::Make(elementType, false, false), false);
                break;
            }
            case Opcode::SetFields:
                SetFieldsImpl(**ReadRef<const ConfigField*>(false));
                break;
            default:
                // Unknown opcodes carry no operands of their own: skip the byte.
                break;
        }
    }
}

void ConfigLoader::ReadArrayOfObjects(const ConfigType& elementType) {
    ConfigArray array = ConfigArray::Make(&elementType, _reader.ReadBool(), false);
    const std::size_t count = CheckedCount(_reader.ReadInt32(), 4, _reader.Remaining());
    array.count = static_cast<std::int32_t>(count);
    array.refs.resize(count);
    // The count was checked against the stream, so the element refs are read in one go; the list
    // does not grow while they are resolved, so a negative ref counts back from the same end.
    const std::uint8_t* refs = _reader.ReadBytes(count * 4).data();
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t position = ResolvePosition(ConfigStreamReader::LoadInt32(refs + i * 4));
        array.refs[i] = FitsElementType(_list[position], elementType) ? static_cast<std::int32_t>(position) : 0;
    }
    PushRef(std::move(array), false);
}

void ConfigLoader::ReadArrayOfPrimitives(const ConfigType& elementType) {
    if (elementType.kind != ConfigTypeKind::Value || elementType.size == 0) {
        throw ArgumentException("elementType", "Object must be an array of primitives.");
    }
    ConfigArray array = ConfigArray::Make(&elementType, _reader.ReadBool(), true);
    const std::size_t count = CheckedCount(_reader.ReadInt32(), elementType.size, _reader.Remaining());
    array.count = static_cast<std::int32_t>(count);
    StorePrimitives(array, _reader.ReadBytes(count * elementType.size));
    PushRef(std::move(array), false);
}

void ConfigLoader::StorePrimitives(ConfigArray& array, std::span<const std::uint8_t> bytes) {
    // Small arrays share blocks of kPrimitiveBlock bytes; a large one gets a block of its own, so
    // at most a quarter of a shared block is left unused when a new one starts.
    constexpr std::size_t kPrimitiveBlock = 64 * 1024;
    if (bytes.empty()) {
        return;
    }
    std::uint8_t* target = nullptr;
    if (bytes.size() > kPrimitiveBlock / 4) {
        auto own = std::make_shared_for_overwrite<std::uint8_t[]>(bytes.size());
        target = own.get();
        array.storage = std::shared_ptr<const void>(std::move(own), target);
    } else {
        if (bytes.size() > kPrimitiveBlock - blockUsed_ || !block_) {
            block_ = std::make_shared_for_overwrite<std::uint8_t[]>(kPrimitiveBlock);
            blockUsed_ = 0;
        }
        target = block_.get() + blockUsed_;
        blockUsed_ += bytes.size();
        array.storage = std::shared_ptr<const void>(block_, block_.get());
    }
    std::memcpy(target, bytes.data(), bytes.size());
    array.bytes = std::span<const std::uint8_t>(target, bytes.size());
}

void ConfigLoader::SetFieldsImpl(const ConfigField& field) {
    const ConfigArray& objects = *ReadRef<ConfigArray>(false);
    const ConfigArray& values = *ReadRef<ConfigArray>(false);
    if (objects.primitive) {
        throw NotSupportedException(kElementIsNull);
    }
    const ConfigType& declaring = *field.declaringType;
    const ConfigType* valueType = field.valueType();
    if (field.raw && objects.count > 0 && (!values.primitive || values.elementType != valueType)) {
        throw ArgumentException("values", "The values of field " + field.name + " are not of its type.");
    }
    if (!field.raw && values.primitive && objects.count > 0) {
        throw ArgumentException("values", "The values of field " + field.name + " are not of its type.");
    }
    const ConfigType* lastType = nullptr;
    bool lastDirect = false;
    for (std::size_t i = 0; i < objects.refs.size(); ++i) {
        if (i >= static_cast<std::size_t>(values.count)) {
            throw IndexOutOfRangeException();
        }
        auto* object = std::get_if<ConfigObject>(&_list[static_cast<std::size_t>(objects.refs[i])]);
        if (object == nullptr) {
            throw NotSupportedException(kElementIsNull);
        }
        void* target = object->instance.get();
        if (object->type != lastType) {
            lastType = object->type;
            lastDirect = lastType == &declaring;
        }
        if (!lastDirect) {
            target = object->type->CastTo(target, declaring);
            if (target == nullptr) {
                throw ArgumentException("obj", "Field " + field.name + " is not a field of the target object's type.");
            }
        }
        if (field.raw) {
            field.assignRaw(target, values.bytes.data() + i * valueType->size);
        } else {
            field.assignEntry(target, _list[static_cast<std::size_t>(values.refs[i])], _list);
        }
    }
}

}  // namespace korv
