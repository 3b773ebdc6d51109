#pragma once

#include <atomic>
#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "shared/framework/serialization/bson_document.h"
#include "shared/framework/serialization/bson_equality.h"
#include "shared/framework/serialization/bson_reader.h"
#include "shared/framework/serialization/bson_text.h"
#include "shared/framework/serialization/bson_writer.h"
#include "shared/framework/serialization/byte_buffer.h"
#include "shared/framework/serialization/collection_serializers.h"
#include "shared/framework/serialization/detail/serializer_registry.h"
#include "shared/framework/serialization/null_serializer.h"
#include "shared/framework/serialization/object_serializer.h"
#include "shared/framework/serialization/profile_data_serializer.h"
#include "shared/framework/serialization/self_serializer.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/framework/serialization/serializer.h"
#include "shared/framework/serialization/value_serializers.h"

namespace korv {

// The framework's static BSON serializer. Every persisted or transmitted value goes through it. A
// type is serializable when it is a built-in value (numbers, bool, texts, byte arrays, Guid,
// ObjectId), a std::shared_ptr of a serializable object, implements ISelfSerializer, names a
// CustomSerializer, or carries the SharedSerializable marker with a Boost.Describe description
// (SerializationTraits); the collection serializers add containers. All operations may be called
// from any thread; the registry is guarded by one re-entrant lock.
class Serialization {
public:
    // Writing ------------------------------------------------------------------------------------

    // The BSON document bytes of `value`. Throws SerializationException when the value is not
    // written as a document (or array), NotSupportedException when its type has no serializer.
    template <class T>
    static std::vector<std::uint8_t> Serialize(const T& value) {
        BsonWriter writer;
        SerializeTo(value, writer);
        return writer.ToBytes();
    }

    // Writes one value at the writer's position. A polymorphic value whose run-time type is not T
    // is written by the serializer of its run-time type (which must be registered with
    // RegisterType).
    template <class T>
    static void SerializeTo(const T& value, BsonWriter& writer) {
        if constexpr (std::is_polymorphic_v<T>) {
            if (typeid(value) != typeid(T)) {
                RequireSerializer(typeid(value)).SerializeUntyped(writer, &value);
                return;
            }
        }
        BsonCodec<T>::Serialize(writer, value);
    }

    // Writes the document bytes of `value` to the stream. Throws as Serialize, and
    // SerializationException when the stream fails.
    template <class T>
    static void SerializeToStream(std::ostream& stream, const T& value) {
        WriteToStream(stream, Serialize(value));
    }
    // The document bytes of the object `data` of the registered type `type` (RegisterType),
    // written by that type's serializer. Throws NotSupportedException for an unregistered type.
    static std::vector<std::uint8_t> SerializeDynamic(const void* data, std::type_index type);
    // SerializeDynamic into the stream.
    static void SerializeToStreamDynamic(std::ostream& stream, const void* data, std::type_index type) {
        WriteToStream(stream, SerializeDynamic(data, type));
    }

    // JSON text of `value`: `strict` gives compact relaxed extended JSON, otherwise indented
    // shell-style JSON (the default writer settings).
    template <class T>
    static std::string SerializeToString(const T& value, bool strict = false) {
        BsonWriter writer;
        SerializeTo(value, writer);
        return WriterToJson(writer, strict ? JsonOutputMode::Relaxed : JsonOutputMode::Shell, !strict);
    }

    // Compact shell-style JSON text of `value`.
    template <class T>
    static std::string ToJsonString(const T& value) {
        BsonWriter writer;
        SerializeTo(value, writer);
        return WriterToJson(writer, JsonOutputMode::Shell, false);
    }

    // The same as ToJsonString.
    template <class T>
    static std::string ToDebugString(const T& value) {
        return ToJsonString(value);
    }
    // Debug text of stored bytes: "{a: 1} :: 12b"; a null buffer gives "null"; on failure the
    // error is logged as an exception and its message returned.
    static std::string ToDebugString(const std::vector<std::uint8_t>* buffer);
    static std::string ToDebugString(const std::vector<std::uint8_t>& buffer) { return ToDebugString(&buffer); }
    static std::string ToDebugString(std::span<const std::uint8_t> buffer);
    // Shell-style JSON of stored bytes; empty bytes give "<Empty>", a failure its message.
    static std::string ByteArrayToString(std::span<const std::uint8_t> data);

    // Reading ------------------------------------------------------------------------------------

    // Reads the document `bson` into the existing `target`, in place: members the document names
    // are read (nested objects and containers filled in place), the others reset to their empty
    // values. The bytes are validated first (ValidateBsonDocument). `safeMode` reads references
    // to deleted config items as null. Throws SerializationException for invalid or mistyped data
    // (the target keeps what was read so far), NotSupportedException when T has no serializer.
    template <class T>
        requires(!std::is_same_v<T, const std::type_info>)
    static void Deserialize(std::span<const std::uint8_t> bson, T& target, bool safeMode = false) {
        ValidateBsonDocument(bson);
        bson_t document;
        bson_init_static(&document, bson.data(), bson.size());
        Deserialize(BsonReader::ForDocument(document, safeMode), target);
    }

    // Reads the document into a new T.
    template <class T>
    static T Deserialize(std::span<const std::uint8_t> bson, bool safeMode = false) {
        T target = New<T>::Create();
        Deserialize(bson, target, safeMode);
        return target;
    }

    // Reads the value at the reader's position into `target`.
    template <class T>
    static void Deserialize(const BsonReader& reader, T& target) {
        BsonCodec<T>::Deserialize(reader, target, false);
    }

    // Reads one document from the stream (its length prefix first, at most
    // BsonLimits::MaxDocumentSize bytes, so a hostile length allocates nothing) into `populate`, in
    // place, as Deserialize of bytes. Throws SerializationException for a short stream, a bad
    // length or invalid bytes; the stream is left after the document.
    template <class T>
        requires(!std::is_same_v<T, const std::type_info>)
    static void Deserialize(std::istream& stream, T& populate, bool safeMode = false) {
        const std::vector<std::uint8_t> bytes = ReadDocument(stream);
        Deserialize(std::span<const std::uint8_t>(bytes), populate, safeMode);
    }
    // Reads the document into `populate`, an object of the registered type `type`, or into a new
    // object of that type when `populate` is null; returns the object filled. Throws
    // NotSupportedException for an unregistered type.
    static std::shared_ptr<void> Deserialize(std::span<const std::uint8_t> bson, std::type_index type,
                                             std::shared_ptr<void> populate = nullptr);
    // The same, reading one document from the stream.
    static std::shared_ptr<void> Deserialize(std::istream& stream, std::type_index type,
                                             std::shared_ptr<void> populate = nullptr) {
        const std::vector<std::uint8_t> bytes = ReadDocument(stream);
        return Deserialize(std::span<const std::uint8_t>(bytes), type, std::move(populate));
    }

    // Reads a JSON text (relaxed or canonical extended JSON) into `target`.
    template <class T>
    static void DeserializeFromString(std::string_view json, T& target) {
        const std::vector<std::uint8_t> bson = JsonToBson(json);
        Deserialize(std::span<const std::uint8_t>(bson), target);
    }

    // Reads the document into the object `target` of the registered type `type`.
    static void Populate(std::span<const std::uint8_t> bson, std::type_index type, void* target, bool safeMode = false);

    // Whether the read is in safe mode; custom serializers ask it.
    static bool IsSafeMode(const BsonReader& reader) { return reader.IsSafeMode(); }

    // Registry ------------------------------------------------------------------------------------

    // The serializer of T, found or built; null (with the not-serializable warning when `warn`)
    // when T has none. A failure building it (more than 64 members) is raised here, once.
    template <class T>
    static const Serializer<T>* GetSerializer(bool warn = true);
    // The registered serializer of a type, built if the type was registered with RegisterType;
    // null otherwise (with the warning when `warn`).
    static const ISerializer* GetSerializer(std::type_index type, bool warn = true);
    template <class T>
    static bool IsSerializable() {
        return HasSerializer<T>();
    }
    // Registers or replaces the serializer of T; it takes precedence over every rule. Serializers
    // already cached keep the old one, so register before first use.
    template <class T>
    static void AddSerializer(std::shared_ptr<Serializer<T>> serializer) {
        detail::SerializerRegistry::Put(typeid(T), std::move(serializer));
    }
    // A snapshot of the registered serializers, built-ins first.
    static std::vector<const ISerializer*> GetAllSerializers() { return detail::SerializerRegistry::Snapshot(); }

    // Types known by run-time type and name, with their factories ------------------------------

    // Makes T known by its run-time type and full name, with a factory (New<T>); call from the
    // library's registration function. Needed for polymorphic values written under a base type
    // and for creating objects by name.
    template <class T>
    static void RegisterType();
    static const SerializableType* FindType(std::type_index type) { return detail::SerializerRegistry::FindType(type); }
    static const SerializableType* FindType(std::string_view fullName) {
        return detail::SerializerRegistry::FindType(fullName);
    }
    // A new object of a registered type; null when the type is not registered.
    static std::shared_ptr<void> CreateInstance(std::type_index type);

private:
    template <class T>
    static std::shared_ptr<Serializer<T>> MakeSerializer(bool warn);
    static const ISerializer& RequireSerializer(std::type_index type);
    static std::string WriterToJson(const BsonWriter& writer, JsonOutputMode mode, bool indented);
    static std::vector<std::uint8_t> JsonToBson(std::string_view json);
    static void WriteToStream(std::ostream& stream, const std::vector<std::uint8_t>& bytes);
    static std::vector<std::uint8_t> ReadDocument(std::istream& stream);
};

template <class T>
std::shared_ptr<Serializer<T>> Serialization::MakeSerializer(bool warn) {
    using Custom = typename detail::FindCustomSerializer<T, T>::type;
    if constexpr (StaticallySerialized<T>) {
        return std::make_shared<CodecSerializer<T>>();
    } else if constexpr (std::is_base_of_v<ISelfSerializer, T> && !std::is_abstract_v<T>) {
        return std::make_shared<SerializeSelfSerializable<T>>();
    } else if constexpr (!std::is_void_v<Custom>) {
        static_assert(std::is_base_of_v<Serializer<T>, Custom>, "a CustomSerializer must derive from Serializer<T>");
        return std::make_shared<Custom>();
    } else if constexpr (IsSharedSerializable<T> && !std::is_abstract_v<T>) {
        static_assert(boost::describe::has_describe_members<T>::value,
                      "a SharedSerializable type needs a BOOST_DESCRIBE_CLASS or BOOST_DESCRIBE_STRUCT description");
        return std::make_shared<RegularObjectSerializer<T>>();
    }
    if (warn) {
        detail::SerializerRegistry::WarnNotSerializable(typeid(T));
    }
    return nullptr;
}

template <class T>
const Serializer<T>* Serialization::GetSerializer(bool warn) {
    std::lock_guard lock(detail::SerializerRegistry::Lock());
    if (ISerializer* registered = detail::SerializerRegistry::Find(typeid(T))) {
        return dynamic_cast<const Serializer<T>*>(registered);
    }
    std::shared_ptr<Serializer<T>> created = MakeSerializer<T>(warn);
    if (!created) {
        return nullptr;
    }
    detail::SerializerRegistry::Put(typeid(T), created);
    created->Initialize();
    return created.get();
}

template <class T>
void Serialization::RegisterType() {
    SerializableType type{typeid(T), SimpleTypeName(typeid(T)), FullTypeName(typeid(T)), nullptr, nullptr};
    type.create = []() -> std::shared_ptr<void> { return New<T>::CreateShared(); };
    type.serializer = []() -> const ISerializer* { return Serialization::GetSerializer<T>(true); };
    detail::SerializerRegistry::PutType(std::move(type));
}

template <class T>
const Serializer<T>* Serializer<T>::Instance() {
    static std::atomic<const Serializer<T>*> cached{nullptr};
    const Serializer<T>* serializer = cached.load(std::memory_order_acquire);
    if (serializer == nullptr) {
        serializer = Serialization::GetSerializer<T>(true);
        if (serializer != nullptr) {
            cached.store(serializer, std::memory_order_release);
        }
    }
    return serializer;
}

template <class T, class Enable>
const Serializer<T>& BsonCodec<T, Enable>::Require() {
    const Serializer<T>* serializer = Serializer<T>::Instance();
    if (serializer == nullptr) {
        throw NotSupportedException("No serializer for type " + FullTypeName(typeid(T)));
    }
    return *serializer;
}

}  // namespace korv
