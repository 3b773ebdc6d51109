#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "shared/framework/serialization/bson_reader.h"
#include "shared/framework/serialization/bson_writer.h"
#include "shared/framework/serialization/serializer.h"

namespace korv {

// A read-only buffer of stored BSON document bytes, or null. Copies share the bytes.
class ByteBuffer {
public:
    // The null buffer.
    ByteBuffer() = default;
    explicit ByteBuffer(std::vector<std::uint8_t> bytes)
        : bytes_(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes))) {}

    bool IsNull() const noexcept { return bytes_ == nullptr; }
    // The bytes; empty for the null buffer.
    std::span<const std::uint8_t> Bytes() const noexcept {
        return bytes_ ? std::span<const std::uint8_t>(*bytes_) : std::span<const std::uint8_t>();
    }
    std::size_t Length() const noexcept { return bytes_ ? bytes_->size() : 0; }

    // Two null buffers, or buffers holding the same bytes.
    friend bool operator==(const ByteBuffer& a, const ByteBuffer& b) {
        if (a.bytes_ == b.bytes_) return true;
        if (!a.bytes_ || !b.bytes_) return false;
        return *a.bytes_ == *b.bytes_;
    }

private:
    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
};

// A byte buffer is written as the embedded document its bytes hold (a BSON null for the null
// buffer; SerializationException when the bytes are not a valid document) and read from a
// document or the top-level document as its raw bytes; any other stored value is skipped and
// reads as null. A null buffer is not written.
template <>
struct BsonCodec<ByteBuffer> {
    static bool ShouldSerialize(const ByteBuffer& value) { return !value.IsNull(); }
    static void Serialize(BsonWriter& writer, const ByteBuffer& value) {
        if (value.IsNull()) {
            writer.WriteNull();
        } else {
            ValidateBsonDocument(value.Bytes());
            writer.WriteRawDocument(value.Bytes());
        }
    }
    static void Deserialize(const BsonReader& reader, ByteBuffer& current, bool) {
        if (reader.CurrentType() == BSON_TYPE_DOCUMENT) {
            const std::span<const std::uint8_t> bytes = reader.ReadRawDocument();
            current = ByteBuffer(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        } else {
            current = ByteBuffer();
        }
    }
};

}  // namespace korv
