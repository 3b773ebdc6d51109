#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "shared/framework/core/guid.h"
#include "shared/framework/serialization/object_id.h"
#include "shared/framework/serialization/serializer.h"

// The built-in value serializers: numbers, booleans, texts, byte arrays, GUIDs and object ids, the
// nullable object holder std::shared_ptr<T> and nullable values in std::optional<T>. A value equal
// to its type's empty form is not written (ShouldSerialize false), except GUIDs and object ids,
// which are always written.
namespace korv {

// Integers stored in an Int32 element: int32 as it is, int16 sign-extended (its low 16 bits read
// back), uint32 with the same 32 bits (values from 2^31 up are stored negative).
template <class T>
    requires(std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int16_t> ||
             std::is_same_v<T, std::uint32_t>)
struct BsonCodec<T> {
    static bool ShouldSerialize(T value) { return value != 0; }
    static void Serialize(BsonWriter& writer, T value) {
        writer.WriteInt32(static_cast<std::int32_t>(static_cast<std::make_signed_t<T>>(value)));
    }
    static void Deserialize(const BsonReader& reader, T& current, bool) {
        current = static_cast<T>(static_cast<std::uint32_t>(reader.ReadInt32()));
    }
};

// Integers stored in an Int64 element: int64 as it is, uint64 with the same 64 bits.
template <class T>
    requires(std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::uint64_t>)
struct BsonCodec<T> {
    static bool ShouldSerialize(T value) { return value != 0; }
    static void Serialize(BsonWriter& writer, T value) { writer.WriteInt64(static_cast<std::int64_t>(value)); }
    static void Deserialize(const BsonReader& reader, T& current, bool) {
        current = static_cast<T>(reader.ReadInt64());
    }
};

template <>
struct BsonCodec<bool> {
    static bool ShouldSerialize(bool value) { return value; }
    static void Serialize(BsonWriter& writer, bool value) { writer.WriteBoolean(value); }
    static void Deserialize(const BsonReader& reader, bool& current, bool) { current = reader.ReadBoolean(); }
};

// Floating-point numbers stored as Double (a float widened); read from a Double, Int32 or Int64,
// any other stored type giving 0.
template <class T>
    requires(std::is_same_v<T, float> || std::is_same_v<T, double>)
struct BsonCodec<T> {
    static bool ShouldSerialize(T value) { return value != 0; }
    static void Serialize(BsonWriter& writer, T value) { writer.WriteDouble(static_cast<double>(value)); }
    static void Deserialize(const BsonReader& reader, T& current, bool) {
        current = static_cast<T>(reader.ReadDoubleSafe());
    }
};

// A text that may be null: null is not written (a BSON null where a null must be written), an
// empty text is. Reads a String; a stored null or any other type gives null.
template <>
struct BsonCodec<std::optional<std::string>> {
    static bool ShouldSerialize(const std::optional<std::string>& value) { return value.has_value(); }
    static void Serialize(BsonWriter& writer, const std::optional<std::string>& value) {
        if (value) {
            writer.WriteString(*value);
        } else {
            writer.WriteNull();
        }
    }
    static void Deserialize(const BsonReader& reader, std::optional<std::string>& current, bool) {
        if (reader.CurrentType() == BSON_TYPE_UTF8) {
            current.emplace(reader.ReadString());
        } else {
            current.reset();
        }
    }
};

// A text that is never null: always written, also when empty; anything but a stored String reads
// as the empty text.
template <>
struct BsonCodec<std::string> {
    static bool ShouldSerialize(const std::string&) { return true; }
    static void Serialize(BsonWriter& writer, const std::string& value) { writer.WriteString(value); }
    static void Deserialize(const BsonReader& reader, std::string& current, bool) {
        if (reader.CurrentType() == BSON_TYPE_UTF8) {
            current.assign(reader.ReadString());
        } else {
            current.clear();
        }
    }
};

// A byte array: binary of the generic subtype, always written (also when empty); an absent member
// reads as an empty array, a stored value of another type raises the reader's type error.
template <>
struct BsonCodec<std::vector<std::uint8_t>> {
    static bool ShouldSerialize(const std::vector<std::uint8_t>&) { return true; }
    static void Serialize(BsonWriter& writer, const std::vector<std::uint8_t>& value) { writer.WriteBinary(value); }
    static void Deserialize(const BsonReader& reader, std::vector<std::uint8_t>& current, bool) {
        const std::span<const std::uint8_t> bytes = reader.ReadBinary();
        current.assign(bytes.begin(), bytes.end());
    }
};

// A byte array that may be null: null is not written; reading as for the plain byte array (an
// absent member gives an empty array, not null).
template <>
struct BsonCodec<std::optional<std::vector<std::uint8_t>>> {
    static bool ShouldSerialize(const std::optional<std::vector<std::uint8_t>>& value) { return value.has_value(); }
    static void Serialize(BsonWriter& writer, const std::optional<std::vector<std::uint8_t>>& value) {
        if (value) {
            writer.WriteBinary(*value);
        } else {
            writer.WriteNull();
        }
    }
    static void Deserialize(const BsonReader& reader, std::optional<std::vector<std::uint8_t>>& current, bool) {
        const std::span<const std::uint8_t> bytes = reader.ReadBinary();
        current.emplace(bytes.begin(), bytes.end());
    }
};

// An object id: always written (the empty id too); read from an ObjectId.
template <>
struct BsonCodec<ObjectId> {
    static bool ShouldSerialize(const ObjectId&) { return true; }
    static void Serialize(BsonWriter& writer, const ObjectId& value) { writer.WriteObjectId(value); }
    static void Deserialize(const BsonReader& reader, ObjectId& current, bool) { current = reader.ReadObjectId(); }
};

// A GUID: always written, as binary of the generic subtype holding Guid::ToByteArray (the first
// three groups little-endian). Reads binary of 16 bytes; any other stored type gives the empty GUID.
template <>
struct BsonCodec<Guid> {
    static bool ShouldSerialize(const Guid&) { return true; }
    static void Serialize(BsonWriter& writer, const Guid& value) {
        const std::array<std::uint8_t, 16> bytes = value.ToByteArray();
        writer.WriteBinary(bytes);
    }
    static void Deserialize(const BsonReader& reader, Guid& current, bool);
};

// An object that may be null, held by a shared pointer: null is not written (a BSON null where a
// null must be written); the object is written by its type's serializer. Reading fills the held
// object in place; whether a stored value makes it null is the serializer's choice
// (Serializer<T>::DeserializeShared): for the object serializer, any stored value but a document.
template <class T>
struct BsonCodec<std::shared_ptr<T>> {
    static bool IsAvailable() { return HasSerializer<T>(); }
    static bool ShouldSerialize(const std::shared_ptr<T>& value) {
        return value != nullptr && BsonCodec<T>::ShouldSerialize(*value);
    }
    static void Serialize(BsonWriter& writer, const std::shared_ptr<T>& value) {
        if (value) {
            BsonCodec<T>::Serialize(writer, *value);
        } else if constexpr (requires { BsonCodec<T>::SerializeNull(writer); }) {
            // Null as the element's serializer writes it (a config reference writes its 0 id).
            BsonCodec<T>::SerializeNull(writer);
        } else {
            writer.WriteNull();
        }
    }
    static void Deserialize(const BsonReader& reader, std::shared_ptr<T>& current, bool safeMode) {
        static_assert(!StaticallySerialized<T>, "hold plain values by value or std::optional, not by std::shared_ptr");
        BsonCodec<T>::Require().DeserializeShared(reader, current, safeMode);
    }
};

// Any other value that may be null (an object id, a number, an object, a profile): null is not
// written (a BSON null where a null must be written); a held value is written by its type's
// serializer, also when it equals that type's empty form. A stored null, or no stored value, reads
// as null; any other stored value is read into the held value, created first when there is none.
template <class T>
struct BsonCodec<std::optional<T>> {
    static bool IsAvailable() { return HasSerializer<T>(); }
    static bool ShouldSerialize(const std::optional<T>& value) { return value.has_value(); }
    static void Serialize(BsonWriter& writer, const std::optional<T>& value) {
        if (value) {
            BsonCodec<T>::Serialize(writer, *value);
        } else {
            writer.WriteNull();
        }
    }
    static void Deserialize(const BsonReader& reader, std::optional<T>& current, bool safeMode) {
        if (reader.CurrentType() == BSON_TYPE_NULL) {  // also what an absent value reports
            current.reset();
            return;
        }
        if (!current) {
            current.emplace();
        }
        BsonCodec<T>::Deserialize(reader, *current, safeMode);
    }
};

// The serializer object of a statically served type, for the registry and untyped callers.
template <class T>
class CodecSerializer final : public Serializer<T> {
public:
    bool ShouldSerialize(const T& value) const override { return BsonCodec<T>::ShouldSerialize(value); }
    void Serialize(BsonWriter& writer, const T& value) const override { BsonCodec<T>::Serialize(writer, value); }
    void Deserialize(const BsonReader& reader, T& current, bool safeMode) const override {
        BsonCodec<T>::Deserialize(reader, current, safeMode);
    }
};

}  // namespace korv
