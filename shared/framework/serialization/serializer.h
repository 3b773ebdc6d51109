#pragma once

#include <memory>
#include <typeindex>
#include <typeinfo>

#include "shared/framework/core/new.h"
#include "shared/framework/serialization/bson_reader.h"
#include "shared/framework/serialization/bson_writer.h"

namespace korv {

// The untyped face of every serializer, as the registry keeps it. Value pointers point at an object
// of ValueType(); a null value pointer stands for a null value.
class ISerializer {
public:
    virtual ~ISerializer() = default;
    // Whether a member holding this value is written at all; false for null.
    virtual bool ShouldSerializeUntyped(const void* value) const = 0;
    // Writes the value at the writer's current position (a named element or an array item).
    virtual void SerializeUntyped(BsonWriter& writer, const void* value) const = 0;
    // Reads the value at the reader's position into *current, filling it in place where it can.
    virtual void DeserializeUntyped(const BsonReader& reader, void* current, bool safeMode) const = 0;
    // The type served.
    virtual std::type_index ValueType() const = 0;
    // Completes the serializer after it has been registered (builds member tables and resolves
    // element serializers); the registry calls it once. A type that refers back to itself finds
    // this serializer registered while it completes.
    virtual void Initialize() {}
};

// Base of every serializer of a type T. Serializers hold no per-call state and may be used from
// several threads at once.
template <class T>
class Serializer : public ISerializer {
public:
    // Whether a member holding `value` is written; by default always (nulls are decided by the
    // holder, a std::shared_ptr or std::optional).
    virtual bool ShouldSerialize(const T& value) const {
        (void)value;
        return true;
    }
    // Writes `value` at the writer's current position.
    virtual void Serialize(BsonWriter& writer, const T& value) const = 0;
    // Writes a null T where one must be written (an element of a collection, a dictionary value);
    // a BSON null unless the type's stored form names null otherwise.
    virtual void SerializeNull(BsonWriter& writer) const { writer.WriteNull(); }
    // Reads the value at the reader's position into `current`, in place where the type allows.
    virtual void Deserialize(const BsonReader& reader, T& current, bool safeMode) const = 0;
    // Reads a value held through a pointer that may be null. By default a missing object is created
    // (New<T>) and then filled; serializers for which a stored value stands for null reset it.
    virtual void DeserializeShared(const BsonReader& reader, std::shared_ptr<T>& current,
                                   bool safeMode) const {
        if (!current) {
            current = New<T>::CreateShared();
        }
        Deserialize(reader, *current, safeMode);
    }

    bool ShouldSerializeUntyped(const void* value) const final {
        return value != nullptr && ShouldSerialize(*static_cast<const T*>(value));
    }
    void SerializeUntyped(BsonWriter& writer, const void* value) const final {
        if (value == nullptr) {
            SerializeNull(writer);
        } else {
            Serialize(writer, *static_cast<const T*>(value));
        }
    }
    void DeserializeUntyped(const BsonReader& reader, void* current, bool safeMode) const final {
        Deserialize(reader, *static_cast<T*>(current), safeMode);
    }
    std::type_index ValueType() const final { return typeid(T); }

    // The registered serializer of T, found or built once (Serialization::GetSerializer<T>) and
    // cached; null when T is not serializable (not cached, so the lookup warns again).
    static const Serializer<T>* Instance();
};

// Interface of values that write and read their own BSON form.
class ISelfSerializer {
public:
    virtual ~ISelfSerializer() = default;
    // Writes the value at the writer's current position.
    virtual void Serialize(BsonWriter& writer) const = 0;
    // Reads the value at the reader's position (an absent member gives the absent reader); safe
    // mode is BsonReader::IsSafeMode.
    virtual void Deserialize(const BsonReader& reader) = 0;
    // Whether a member holding this value is written.
    virtual bool ShouldSerialize() const = 0;
};

// The compile-time serializer of a type: static ShouldSerialize, Serialize and Deserialize with the
// contracts of Serializer<T>. Value types are served by specialisations (value_serializers.h and
// the collection serializers); this primary template sends every other type through its registered
// Serializer<T>, so custom serializers, self-serializing types and replacements made with
// Serialization::AddSerializer take effect.
template <class T, class Enable = void>
struct BsonCodec {
    static constexpr bool kThroughRegistry = true;
    static bool ShouldSerialize(const T& value) { return Require().ShouldSerialize(value); }
    static void Serialize(BsonWriter& writer, const T& value) { Require().Serialize(writer, value); }
    static void SerializeNull(BsonWriter& writer) { Require().SerializeNull(writer); }
    static void Deserialize(const BsonReader& reader, T& current, bool safeMode) {
        Require().Deserialize(reader, current, safeMode);
    }
    static const Serializer<T>& Require();
};

// True for types served by a specialisation of BsonCodec rather than through the registry.
template <class T>
concept StaticallySerialized = !requires { BsonCodec<T>::kThroughRegistry; };

// Whether values of type V can be serialized (a member whose type cannot is left out). A BsonCodec
// specialisation whose serializability depends on its element types answers through a static
// IsAvailable().
template <class V>
bool HasSerializer() {
    if constexpr (requires { BsonCodec<V>::IsAvailable(); }) {
        return BsonCodec<V>::IsAvailable();
    } else if constexpr (StaticallySerialized<V>) {
        return true;
    } else {
        return Serializer<V>::Instance() != nullptr;
    }
}

}  // namespace korv
