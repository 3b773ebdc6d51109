#pragma once

#include <bson/bson.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shared/framework/serialization/bson_limits.h"

namespace korv {

class ObjectId;

// Writes one BSON value, usually a document, into memory on libbson. The caller names each element
// with WriteName before writing its value; items of an array are named "0", "1", ... by the writer.
// A top-level document or array becomes the output bytes; a top-level plain value is kept for the
// JSON texts only. One writer belongs to one caller; it is not thread-safe.
class BsonWriter {
public:
    BsonWriter();
    ~BsonWriter();
    BsonWriter(const BsonWriter&) = delete;
    BsonWriter& operator=(const BsonWriter&) = delete;

    // Names the next element of the current document. The name is copied.
    void WriteName(std::string_view name) {
        pendingName_.assign(name.data(), name.size());
        name_ = pendingName_.c_str();
        nameLength_ = static_cast<int>(pendingName_.size());
    }
    // Names the next element with a NUL-terminated text without a NUL inside that stays valid
    // until that element is written (a member's declared name): nothing is copied.
    void WriteLastingName(const char* name) {
        name_ = name;
        nameLength_ = -1;  // libbson measures it, faster than its check of a given length
    }

    // Starts a document (at the top level, the output document). Throws SerializationException when
    // the nesting would exceed BsonLimits::MaxDepth.
    void WriteStartDocument() { StartChild(false); }
    void WriteEndDocument() { EndChild(); }
    void WriteStartArray() { StartChild(true); }
    void WriteEndArray() { EndChild(); }

    void WriteInt32(std::int32_t value) { Append(&bson_append_int32, value); }
    void WriteInt64(std::int64_t value) { Append(&bson_append_int64, value); }
    void WriteDouble(double value) { Append(&bson_append_double, value); }
    void WriteBoolean(bool value) { Append(&bson_append_bool, value); }
    void WriteString(std::string_view value) {
        Append(&bson_append_utf8, value.data(), static_cast<int>(value.size()));
    }
    void WriteNull() { Append(&bson_append_null); }
    void WriteBinary(std::span<const std::uint8_t> bytes, bson_subtype_t subtype = BSON_SUBTYPE_BINARY) {
        Append(&bson_append_binary, subtype, bytes.data(),
                           static_cast<std::uint32_t>(bytes.size()));
    }
    void WriteObjectId(const ObjectId& id);
    // Milliseconds since the Unix epoch.
    void WriteDateTime(std::int64_t milliseconds) {
        Append(&bson_append_date_time, milliseconds);
    }
    // Embeds one complete BSON document given as bytes; at the top level the bytes become the
    // output document. Throws SerializationException when the bytes are not a valid document.
    void WriteRawDocument(std::span<const std::uint8_t> document);
    // Embeds the bytes of an array's document (its elements named "0", "1", ...) as an array; at
    // the top level, as WriteRawDocument.
    void WriteRawArray(std::span<const std::uint8_t> array);
    // Writes a libbson value as it stands.
    void WriteValue(const bson_value_t& value) { Append(&bson_append_value, &value); }

    // True once a complete top-level value has been written.
    bool IsComplete() const { return depth_ == 0 && state_ != TopState::Empty; }
    // The bytes of the top-level document or array. Throws SerializationException when nothing
    // complete was written or the top-level value is not a document or array.
    std::vector<std::uint8_t> ToBytes() const;
    // The top-level document, or for a plain top-level value a document holding it under the
    // empty name; null before anything complete was written.
    const bson_t* Document() const { return IsComplete() ? &root_ : nullptr; }
    // True when the top-level value is a plain value rather than a document or array.
    bool TopLevelIsPlainValue() const { return state_ == TopState::PlainValue; }

private:
    void WriteRaw(std::span<const std::uint8_t> document, bool asArray);
    enum class TopState { Empty, Document, Array, PlainValue };

    struct Frame {
        bson_t document;
        bool isArray = false;
        std::uint32_t index = 0;
        bool isRoot = false;
    };

    // Appends one value with libbson's `append` to the current document under the next name.
    template <class Function, class... Args>
    void Append(Function append, Args&&... args) {
        bson_t* target = Target();
        append(target, key_, keyLength_, std::forward<Args>(args)...);
    }

    // The document the next value goes into; sets key_ and keyLength_ for it.
    bson_t* Target() {
        if (depth_ > 0) {
            Frame& frame = At(depth_ - 1);
            if (frame.isArray) {
                keyLength_ = static_cast<int>(bson_uint32_to_string(frame.index++, &key_, arrayKey_,
                                                                    sizeof(arrayKey_)));
            } else {
                key_ = name_;
                keyLength_ = nameLength_;
            }
            return frame.isRoot ? &root_ : &frame.document;
        }
        return TopLevelTarget();
    }
    bson_t* TopLevelTarget();
    void StartChild(bool isArray);
    void EndChild();
    Frame& At(int index) { return index < kInlineDepth ? inline_[index] : *extra_[index - kInlineDepth]; }

    static constexpr int kInlineDepth = 8;

    bson_t root_;
    std::array<Frame, kInlineDepth> inline_;
    std::vector<std::unique_ptr<Frame>> extra_;
    int depth_ = 0;
    TopState state_ = TopState::Empty;
    std::string pendingName_;
    // The name of the next element: pendingName_ or a lasting text of the caller, with its length
    // (-1: up to its NUL).
    const char* name_ = "";
    int nameLength_ = 0;
    const char* key_ = "";
    int keyLength_ = 0;
    char arrayKey_[16] = {};
};

}  // namespace korv
