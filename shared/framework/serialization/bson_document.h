#pragma once

#include <bson/bson.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shared/framework/serialization/bson_reader.h"
#include "shared/framework/serialization/bson_writer.h"
#include "shared/framework/serialization/serializer.h"

namespace korv {

// One generic BSON value of any type, owning its data (texts, binaries, embedded documents are
// copied), or null. A stored BSON null is the null value.
class BsonValue {
public:
    // The null value.
    BsonValue() = default;
    // A deep copy of libbson's value; a BSON null gives the null value.
    explicit BsonValue(const bson_value_t& value);
    BsonValue(const BsonValue& other);
    BsonValue(BsonValue&& other) noexcept;
    BsonValue& operator=(const BsonValue& other);
    BsonValue& operator=(BsonValue&& other) noexcept;
    ~BsonValue();

    static BsonValue Int32(std::int32_t value);
    static BsonValue String(std::string_view value);

    bool IsNull() const noexcept { return value_.value_type == BSON_TYPE_NULL || value_.value_type == BSON_TYPE_EOD; }
    // The stored type; BSON_TYPE_NULL for the null value.
    bson_type_t Type() const noexcept { return IsNull() ? BSON_TYPE_NULL : value_.value_type; }
    // libbson's view of the value (a BSON null for the null value), valid while this lives.
    const bson_value_t& Value() const noexcept { return value_; }

    // Equal types and values; embedded documents compare element by element in any order.
    friend bool operator==(const BsonValue& a, const BsonValue& b);

private:
    bson_value_t value_{};
};

// A generic BSON document held as its bytes, or null. Reading a document member keeps its bytes;
// writing puts an "_id" element first.
class BsonDocument {
public:
    // The null document.
    BsonDocument() = default;
    // A document holding the bytes. Throws SerializationException when they are not exactly one
    // valid document (ValidateBsonDocument).
    static BsonDocument FromBytes(std::span<const std::uint8_t> bytes);
    // A document with the elements in order.
    static BsonDocument Of(const std::vector<std::pair<std::string, BsonValue>>& elements);

    bool IsNull() const noexcept { return !bytes_.has_value(); }
    // The document bytes; empty for the null document.
    std::span<const std::uint8_t> Bytes() const noexcept {
        return bytes_ ? std::span<const std::uint8_t>(*bytes_) : std::span<const std::uint8_t>();
    }
    // The element names in stored order (none for the null document).
    std::vector<std::string> Names() const;
    // The first element of that name, or none.
    std::optional<BsonValue> Get(std::string_view name) const;

    // Two null documents, or documents with the same elements in any order (BsonDataEquals).
    friend bool operator==(const BsonDocument& a, const BsonDocument& b);

private:
    std::optional<std::vector<std::uint8_t>> bytes_;
};

// A generic value is written in its own BSON form (a BSON null for the null value) and read from
// any stored value; a stored BSON null reads as the null value. The null value is not written.
template <>
struct BsonCodec<BsonValue> {
    static bool ShouldSerialize(const BsonValue& value) { return !value.IsNull(); }
    static void Serialize(BsonWriter& writer, const BsonValue& value);
    static void Deserialize(const BsonReader& reader, BsonValue& current, bool);
};

// A generic document is written as a document with its "_id" element first (a BSON null for the
// null document). It is read from a document or the top-level document; a stored BSON null reads
// as the null document; any other stored type raises NotSupportedException "Unable to deserialize
// <type> as BsonDocument". The null document is not written.
template <>
struct BsonCodec<BsonDocument> {
    static bool ShouldSerialize(const BsonDocument& value) { return !value.IsNull(); }
    static void Serialize(BsonWriter& writer, const BsonDocument& value);
    static void Deserialize(const BsonReader& reader, BsonDocument& current, bool);
};

}  // namespace korv
