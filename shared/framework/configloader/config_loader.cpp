#include "shared/framework/configloader/config_loader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "shared/framework/configloader/config_errors.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/versioning/version_errors.h"

namespace korv {
namespace {

const char kElementIsNull[] = "Element is null";

// A count read from the stream, checked against what is left of it (each element takes at least
// elementSize bytes), so a corrupt count cannot make the loader allocate beyond the file's size.
inline std::size_t CheckedCount(std::int32_t count, std::size_t elementSize, std::size_t remaining) {
    if (count < 0 || (elementSize != 0 && static_cast<std::size_t>(count) > remaining / elementSize)) [[unlikely]] {
        throw EndOfStreamException();
    }
    return static_cast<std::size_t>(count);
}

// Kept out of line so the checks on the hot paths stay small enough to inline.
[[noreturn, gnu::cold, gnu::noinline]] void ThrowOutsideList(std::int32_t ref) {
    throw IndexOutOfRangeException("Reference " + std::to_string(ref) + " is outside the reference list");
}

// A type that makes no instance (abstract, a string, an array) cannot stand as an object entry.
[[noreturn, gnu::cold, gnu::noinline]] void ThrowNullElement() {
    throw NotSupportedException("Unable to add null element");
}

}  // namespace

ConfigLoader::ConfigLoader(std::span<const std::uint8_t> data, const ConfigTypeTable& types)
    : _reader(data), types_(types) {
    _list.reserve(std::min<std::size_t>(data.size() / 4 + 1, 1u << 20));
    _list.emplace_back();
}

[[gnu::always_inline]] inline std::size_t ConfigLoader::ResolvePosition(std::int32_t ref, std::size_t size) {
    const std::int64_t position = ref >= 0 ? ref : static_cast<std::int64_t>(size) + ref;
    if (position < 0 || position >= static_cast<std::int64_t>(size)) [[unlikely]] {
        ThrowOutsideList(ref);
    }
    return static_cast<std::size_t>(position);
}

template <class T, class... Args>
T& ConfigLoader::Emplace(Args&&... args) {
    return *std::get_if<T>(&_list.emplace_back(std::in_place_type<T>, std::forward<Args>(args)...));
}

ConfigArray& ConfigLoader::NewArray(const ConfigType* elementType, bool asList, bool primitive) {
    ConfigArray& array = Emplace<ConfigArray>();
    array.elementType = elementType;
    array.asList = asList;
    array.primitive = primitive;
    return array;
}

[[gnu::always_inline]] inline std::size_t ConfigLoader::ReadPosition() {
    return ResolvePosition(_reader.ReadInt32(), _list.size());
}

std::size_t ConfigLoader::ReadArrayPosition() {
    const std::size_t position = ReadPosition();
    if (!std::holds_alternative<ConfigArray>(_list[position])) {
        throw NotSupportedException(kElementIsNull);
    }
    return position;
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
    if (!allowNull && std::holds_alternative<std::monostate>(reference)) ThrowNullElement();
    _list.push_back(std::move(reference));
}

ConfigLoadResult ConfigLoader::BuildObjects() {
    try {
        return BuildAll();
    } catch (...) {
        // A queued column would have been assigned before the opcode that failed.
        ReplayPending();
        throw;
    }
}

ConfigLoadResult ConfigLoader::BuildAll() {
    for (;;) {
        switch (static_cast<Opcode>(_reader.ReadByte())) {
            case Opcode::Return: {
                FlushPending();
                const std::size_t root = ReadPosition();
                if (std::holds_alternative<std::monostate>(_list[root])) {
                    throw NotSupportedException(kElementIsNull);
                }
                // Objects nothing assigned to or read are made now, in the order they were filed.
                if (unbuilt_ != 0) {
                    for (const std::uint32_t position : unbuiltAt_) Built(position);
                }
                return ConfigLoadResult{std::move(_list), root};
            }
            case Opcode::NewString:
                Emplace<std::string>(_reader.ReadStringView());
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
                if (type->create == nullptr || (type->kind != ConfigTypeKind::Class && type->kind != ConfigTypeKind::Value)) {
                    ThrowNullElement();
                }
                unbuiltAt_.push_back(static_cast<std::uint32_t>(_list.size()));
                Emplace<ConfigObject>(ConfigObject{type, nullptr});
                ++unbuilt_;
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
                NewArray(elementType, false, false);
                break;
            }
            case Opcode::SetFields: {
                const ConfigField& field = **ReadRef<const ConfigField*>(false);
                const std::size_t objects = ReadArrayPosition();
                const std::size_t values = ReadArrayPosition();
                SetFields(field, objects, values);
                break;
            }
            default:
                // Unknown opcodes carry no operands of their own: skip the byte.
                break;
        }
    }
}

void ConfigLoader::ReadArrayOfObjects(const ConfigType& elementType) {
    const bool asList = _reader.ReadBool();
    const std::size_t count = CheckedCount(_reader.ReadInt32(), 4, _reader.Remaining());
    // The count was checked against the stream, so the element refs are read in one go. They are
    // resolved against the list as it was before this array, which is built in its place.
    const std::uint8_t* refs = _reader.ReadBytes(count * 4).data();
    const std::size_t size = _list.size();
    ConfigArray& array = NewArray(&elementType, asList, false);
    array.count = static_cast<std::int32_t>(count);
    if (count == 0) {
        return;
    }
    auto* positions = reinterpret_cast<std::int32_t*>(Store(array, count * sizeof(std::int32_t), alignof(std::int32_t)));
    array.refs = std::span<const std::int32_t>(positions, count);
    const auto resolve = [&](auto fits) {
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t position = ResolvePosition(ConfigStreamReader::LoadInt32(refs + i * 4), size);
            positions[i] = fits(_list[position], position) ? static_cast<std::int32_t>(position) : 0;
        }
    };
    bool reaches = false;
    switch (elementType.kind) {
        case ConfigTypeKind::String:
            resolve([](const ConfigEntry& entry, std::size_t) { return std::holds_alternative<std::string>(entry); });
            break;
        case ConfigTypeKind::Array:
            resolve([&](const ConfigEntry& entry, std::size_t position) {
                if (!std::holds_alternative<ConfigArray>(entry)) return false;
                reaches = reaches || ReachesObjects(position);
                return true;
            });
            break;
        default: {
            // The elements of one array are mostly of one exact type: its bases are walked once.
            const ConfigType* lastFit = nullptr;
            resolve([&](const ConfigEntry& entry, std::size_t) {
                const auto* object = std::get_if<ConfigObject>(&entry);
                if (object == nullptr) return false;
                if (object->type != lastFit) {
                    if (!object->type->IsA(elementType)) return false;
                    lastFit = object->type;
                }
                reaches = true;
                return true;
            });
            break;
        }
    }
    if (reaches) {
        if (reachesObjects_.size() <= size) reachesObjects_.resize(size + 1);
        reachesObjects_[size] = kReaches;
    }
}

void ConfigLoader::ReadArrayOfPrimitives(const ConfigType& elementType) {
    if (elementType.kind != ConfigTypeKind::Value || elementType.size == 0) {
        throw ArgumentException("elementType", "Object must be an array of primitives.");
    }
    const bool asList = _reader.ReadBool();
    const std::size_t count = CheckedCount(_reader.ReadInt32(), elementType.size, _reader.Remaining());
    const std::span<const std::uint8_t> bytes = _reader.ReadBytes(count * elementType.size);
    ConfigArray& array = NewArray(&elementType, asList, true);
    array.count = static_cast<std::int32_t>(count);
    if (bytes.empty()) {
        return;
    }
    // Each array starts on its elements' alignment (the largest power of two dividing their size,
    // at most a word), so the fields read the elements in place.
    const std::size_t align = std::min(sizeof(std::uint64_t), elementType.size & (~elementType.size + 1));
    std::uint8_t* target = Store(array, bytes.size(), align);
    std::memcpy(target, bytes.data(), bytes.size());
    array.bytes = std::span<const std::uint8_t>(target, bytes.size());
}

std::uint8_t* ConfigLoader::Store(ConfigArray& array, std::size_t size, std::size_t align) {
    // Small arrays share blocks of kArrayBlock bytes; a large one gets a block of its own, so at
    // most a quarter of a shared block is left unused when a new one starts.
    constexpr std::size_t kArrayBlock = 64 * 1024;
    constexpr std::size_t kWord = sizeof(std::uint64_t);
    if (size > kArrayBlock / 4) {
        auto own = std::make_shared_for_overwrite<std::uint64_t[]>((size + kWord - 1) / kWord);
        auto* target = reinterpret_cast<std::uint8_t*>(own.get());
        array.storage = std::shared_ptr<const void>(std::move(own), target);
        return target;
    }
    blockUsed_ = (blockUsed_ + align - 1) & ~(align - 1);
    if (!block_ || size > kArrayBlock - std::min(blockUsed_, kArrayBlock)) {
        block_ = std::make_shared_for_overwrite<std::uint64_t[]>(kArrayBlock / kWord);
        blockUsed_ = 0;
    }
    auto* target = reinterpret_cast<std::uint8_t*>(block_.get()) + blockUsed_;
    blockUsed_ += size;
    array.storage = std::shared_ptr<const void>(block_, block_.get());
    return target;
}

void ConfigLoader::SetFields(const ConfigField& field, std::size_t objectsPosition, std::size_t valuesPosition) {
    const ConfigArray& objects = *std::get_if<ConfigArray>(&_list[objectsPosition]);
    const ConfigArray& values = *std::get_if<ConfigArray>(&_list[valuesPosition]);
    if (objects.primitive) {
        throw NotSupportedException(kElementIsNull);
    }
    const ConfigType* valueType = field.valueType();
    if (field.raw && objects.count > 0 && (!values.primitive || values.elementType != valueType)) {
        throw ArgumentException("values", "The values of field " + field.name + " are not of its type.");
    }
    if (!field.raw && values.primitive && objects.count > 0) {
        throw ArgumentException("values", "The values of field " + field.name + " are not of its type.");
    }
    if (objects.refs.empty()) {
        return;
    }
    if (!field.raw) {
        BuildReached(valuesPosition);
    }
    if (objectsPosition != rowsPosition_) {
        FlushPending();
        RowsOf(objectsPosition);
    }
    // Queued: a column of as many values as objects, on objects of one exact type, whose values
    // cannot be objects of that type (a value copied or read from an object of the rows would see
    // the rows half assigned): their type is not one the rows are, or they reach no object at all.
    bool queue = rowsType_ != nullptr && values.count >= 0 && static_cast<std::size_t>(values.count) >= objects.refs.size();
    std::ptrdiff_t offset = 0;
    if (queue && !field.raw) {
        const ConfigType* held = valueType;
        while (held != nullptr && held->kind == ConfigTypeKind::Array) held = held->element;
        queue = held != nullptr &&
                (!(held->kind == ConfigTypeKind::Class && rowsType_->IsA(*held)) || !ReachesObjects(valuesPosition));
    }
    if (queue) {
        auto* first = static_cast<char*>(Built(static_cast<std::size_t>(rows_.front())).instance.get());
        void* cast = rowsType_->CastTo(first, *field.declaringType);
        queue = cast != nullptr;
        offset = static_cast<char*>(cast) - first;
    }
    if (!queue) {
        FlushPending();
        SetFieldsImpl(field, objectsPosition, valuesPosition);
        return;
    }
    pending_.push_back(PendingColumn{&field, valuesPosition, offset});
}

bool ConfigLoader::RowsOf(std::size_t position) {
    rowsPosition_ = position;
    rowsType_ = nullptr;
    rows_ = {};
    const ConfigArray& objects = *std::get_if<ConfigArray>(&_list[position]);
    const ConfigType* type = nullptr;
    for (const std::int32_t ref : objects.refs) {
        const auto* object = std::get_if<ConfigObject>(&_list[static_cast<std::size_t>(ref)]);
        if (object == nullptr || (type != nullptr && object->type != type)) {
            return false;
        }
        type = object->type;
    }
    // The positions stay where they are: the array's storage never moves.
    rows_ = objects.refs;
    rowsType_ = type;
    return type != nullptr;
}

void ConfigLoader::Build(ConfigObject& object) {
    const ConfigType& type = *object.type;
    object.instance = type.createIn != nullptr ? type.createIn(objects_) : type.create();
    if (!object.instance) ThrowNullElement();
    --unbuilt_;
}

inline ConfigObject& ConfigLoader::Built(std::size_t position) {
    auto& object = *std::get_if<ConfigObject>(&_list[position]);
    if (!object.instance) Build(object);
    return object;
}

void ConfigLoader::BuildReached(std::size_t position) {
    if (!ReachesObjects(position) || (reachesObjects_[position] & kReachedBuilt) != 0) {
        return;
    }
    // Nested arrays are walked from a list of their own (a file may nest them deeply), each once:
    // the objects an array reaches, once made, stay made.
    reachesObjects_[position] |= kReachedBuilt;
    reached_.assign(1, position);
    while (!reached_.empty()) {
        const ConfigArray& array = *std::get_if<ConfigArray>(&_list[reached_.back()]);
        reached_.pop_back();
        for (const std::int32_t ref : array.refs) {
            const auto at = static_cast<std::size_t>(ref);
            if (auto* object = std::get_if<ConfigObject>(&_list[at])) {
                if (!object->instance) Build(*object);
            } else if (ReachesObjects(at) && (reachesObjects_[at] & kReachedBuilt) == 0) {
                reachesObjects_[at] |= kReachedBuilt;
                reached_.push_back(at);
            }
        }
    }
}

void ConfigLoader::FlushPending() {
    if (pending_.empty()) {
        return;
    }
    struct Column {
        void (*assignRaw)(void*, const std::uint8_t*);
        void (*assignEntry)(void*, const ConfigEntry&, const ConfigReferenceList&);
        const std::uint8_t* bytes;
        std::size_t size;
        const std::int32_t* refs;
        std::ptrdiff_t offset;
    };
    std::vector<Column> columns;
    columns.reserve(pending_.size());
    for (const PendingColumn& pending : pending_) {
        const ConfigArray& values = *std::get_if<ConfigArray>(&_list[pending.values]);
        const ConfigField& field = *pending.field;
        if (field.raw) {
            columns.push_back(Column{field.assignRaw, nullptr, values.bytes.data(), field.valueType()->size, nullptr, pending.offset});
        } else {
            columns.push_back(Column{nullptr, field.assignEntry, nullptr, 0, values.refs.data(), pending.offset});
        }
    }
    const ConfigReferenceList& list = _list;
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        // An object is made right before its fields are assigned, while its memory is at hand.
        char* const instance = static_cast<char*>(Built(static_cast<std::size_t>(rows_[row])).instance.get());
        // The entries a row reads (its object's and its values') lie apart in the list: asking for
        // those of a row further on lets their loads overlap with the work on this one.
        constexpr std::size_t kAhead = 12;
        if (row + kAhead < rows_.size()) {
            __builtin_prefetch(&list[static_cast<std::size_t>(rows_[row + kAhead])]);
            for (const Column& column : columns) {
                if (column.refs != nullptr) __builtin_prefetch(&list[static_cast<std::size_t>(column.refs[row + kAhead])]);
            }
        }
        for (const Column& column : columns) {
            if (column.assignRaw != nullptr) {
                column.assignRaw(instance + column.offset, column.bytes + row * column.size);
            } else {
                column.assignEntry(instance + column.offset, list[static_cast<std::size_t>(column.refs[row])], list);
            }
        }
    }
    pending_.clear();
}

void ConfigLoader::ReplayPending() {
    const std::vector<PendingColumn> pending = std::move(pending_);
    pending_.clear();
    for (const PendingColumn& column : pending) {
        SetFieldsImpl(*column.field, rowsPosition_, column.values);
    }
}

void ConfigLoader::SetFieldsImpl(const ConfigField& field, std::size_t objectsPosition, std::size_t valuesPosition) {
    const ConfigArray& objects = *std::get_if<ConfigArray>(&_list[objectsPosition]);
    const ConfigArray& values = *std::get_if<ConfigArray>(&_list[valuesPosition]);
    const ConfigType& declaring = *field.declaringType;
    const ConfigType* valueType = field.valueType();
    // The objects of a column are mostly of one exact type, and the declaring type sits at the same
    // offset in every object of that type, so the cast is worked out once per run of a type.
    const ConfigType* lastType = nullptr;
    std::ptrdiff_t lastOffset = 0;
    const std::size_t assigned = std::min(objects.refs.size(), static_cast<std::size_t>(std::max(values.count, 0)));
    for (std::size_t i = 0; i < assigned; ++i) {
        auto* object = std::get_if<ConfigObject>(&_list[static_cast<std::size_t>(objects.refs[i])]);
        if (object == nullptr) [[unlikely]] {
            throw NotSupportedException(kElementIsNull);
        }
        if (!object->instance) Build(*object);
        auto* instance = static_cast<char*>(object->instance.get());
        if (object->type != lastType) {
            void* cast = object->type->CastTo(instance, declaring);
            if (cast == nullptr) {
                throw ArgumentException("obj", "Field " + field.name + " is not a field of the target object's type.");
            }
            lastType = object->type;
            lastOffset = static_cast<char*>(cast) - instance;
        }
        void* target = instance + lastOffset;
        if (field.raw) {
            field.assignRaw(target, values.bytes.data() + i * valueType->size);
        } else {
            field.assignEntry(target, _list[static_cast<std::size_t>(values.refs[i])], _list);
        }
    }
    if (assigned < objects.refs.size()) {
        throw IndexOutOfRangeException();
    }
}

}  // namespace korv
