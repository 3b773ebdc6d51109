#pragma once

#include <bson/bson.h>

#include <cstdint>
#include <span>
#include <string_view>

#include "shared/framework/serialization/bson_limits.h"

namespace korv {

class ObjectId;

// Checks that the bytes are exactly one well-formed BSON document no larger than
// BsonLimits::MaxDocumentSize, nested at most BsonLimits::MaxDepth deep, whose element names and
// texts are valid UTF-8. Throws SerializationException naming the fault. Uses no recursion and
// allocates nothing, so it is safe on any input.
void ValidateBsonDocument(std::span<const std::uint8_t> bytes);

// The BSON type's name as the error texts spell it ("Int32", "String", "EndOfDocument", ...).
std::string_view BsonTypeName(bson_type_t type);

// Reads one BSON value on libbson's iterator. A reader is positioned at a value: the top-level
// document, an element of a document or array, or an absent value (a member the document does not
// name), which presents a BSON null and answers every typed read with zero, false, an empty text or
// an empty byte array without failing. Value serializers take a const reader; a reader that walks
// the elements of a document or array comes from EnterDocument or EnterArray and moves with Next.
// Readers are cheap values, used by one caller at a time.
class BsonReader {
public:
    // A reader at the top-level document. The document must have passed ValidateBsonDocument and
    // must outlive the reader and every reader made from it. `safeMode`: see IsSafeMode.
    static BsonReader ForDocument(const bson_t& document, bool safeMode = false);
    // A reader at an absent value.
    static BsonReader Absent(bool safeMode = false);

    // The BSON type of the current value: BSON_TYPE_DOCUMENT at the top level, BSON_TYPE_NULL for an
    // absent value.
    bson_type_t CurrentType() const {
        return kind_ == Kind::Element ? bson_iter_type(&iter_)
               : kind_ == Kind::Root  ? BSON_TYPE_DOCUMENT
                                      : BSON_TYPE_NULL;
    }
    bool IsAbsent() const { return kind_ == Kind::Absent; }
    // True at the top level: a binary reader's top-level value is always a document.
    bool IsTopLevel() const { return kind_ == Kind::Root; }
    // Safe mode of the whole read (the safe-mode reader of the entry points).
    bool IsSafeMode() const { return safeMode_; }
    // Nesting depth of the current value; the top-level document is 1.
    int Depth() const { return depth_; }

    // Typed reads. Each throws SerializationException ("ReadInt32 can only be called when
    // CurrentBsonType is Int32, not when CurrentBsonType is String.") when the current value has
    // another type; an absent value gives zero, false or empty.
    std::int32_t ReadInt32() const {
        if (kind_ == Kind::Element && bson_iter_type(&iter_) == BSON_TYPE_INT32) {
            return bson_iter_int32_unsafe(&iter_);
        }
        return kind_ == Kind::Absent ? 0 : TypeError("ReadInt32", BSON_TYPE_INT32);
    }
    std::int64_t ReadInt64() const {
        if (kind_ == Kind::Element && bson_iter_type(&iter_) == BSON_TYPE_INT64) {
            return bson_iter_int64_unsafe(&iter_);
        }
        return kind_ == Kind::Absent ? 0 : TypeError("ReadInt64", BSON_TYPE_INT64);
    }
    double ReadDouble() const {
        if (kind_ == Kind::Element && bson_iter_type(&iter_) == BSON_TYPE_DOUBLE) {
            return bson_iter_double_unsafe(&iter_);
        }
        return kind_ == Kind::Absent ? 0 : TypeError("ReadDouble", BSON_TYPE_DOUBLE);
    }
    bool ReadBoolean() const {
        if (kind_ == Kind::Element && bson_iter_type(&iter_) == BSON_TYPE_BOOL) {
            return bson_iter_bool_unsafe(&iter_);
        }
        return kind_ == Kind::Absent ? false : TypeError("ReadBoolean", BSON_TYPE_BOOL) != 0;
    }
    // The text, valid while the document lives.
    std::string_view ReadString() const;
    // The bytes of a binary value, valid while the document lives; `subtype` receives its subtype.
    std::span<const std::uint8_t> ReadBinary(bson_subtype_t* subtype = nullptr) const;
    ObjectId ReadObjectId() const;
    // Milliseconds since the Unix epoch.
    std::int64_t ReadDateTime() const;
    // The bytes of the current document (the whole input at the top level), valid while the
    // document lives; an absent value gives an empty span.
    std::span<const std::uint8_t> ReadRawDocument() const;
    // The current value as libbson's value (valid while the document lives). Absent: a null.
    bson_value_t ReadValue() const;

    // A Double, Int32 or Int64 value as a double; any other value gives 0.
    double ReadDoubleSafe() const {
        if (kind_ == Kind::Element) {
            switch (bson_iter_type(&iter_)) {
                case BSON_TYPE_DOUBLE: return bson_iter_double_unsafe(&iter_);
                case BSON_TYPE_INT32: return bson_iter_int32_unsafe(&iter_);
                case BSON_TYPE_INT64: return static_cast<double>(bson_iter_int64_unsafe(&iter_));
                default: break;
            }
        }
        return 0;
    }

    // When the current value is a document (or the top-level document), makes `child` a reader
    // before its first element and answers true; otherwise false. Throws SerializationException
    // when the document would be nested deeper than BsonLimits::MaxDepth.
    bool EnterDocument(BsonReader& child) const;
    // As EnterDocument for an array; at the top level the top-level document is entered, its
    // elements being the items.
    bool EnterArray(BsonReader& child) const;

    // On a reader from EnterDocument or EnterArray: moves to the next element and answers true, or
    // answers false at the end. Throws SerializationException on corrupt data.
    bool Next() {
        if (bson_iter_next(&iter_)) {
            kind_ = Kind::Element;
            return true;
        }
        if (iter_.err_off != 0) {
            CorruptError();
        }
        kind_ = Kind::Absent;
        return false;
    }
    // The name of the current element.
    std::string_view Name() const { return {bson_iter_key_unsafe(&iter_), bson_iter_key_len(&iter_)}; }
    // The current element's iterator, for code that reads libbson values directly.
    const bson_iter_t& Iterator() const { return iter_; }

private:
    enum class Kind : std::uint8_t { Absent, Root, Element };

    [[noreturn]] std::int32_t TypeError(const char* operation, bson_type_t expected) const;
    [[noreturn]] static void CorruptError();
    bool Enter(BsonReader& child, bson_type_t type) const;

    bson_iter_t iter_{};
    const bson_t* root_ = nullptr;
    int depth_ = 0;
    Kind kind_ = Kind::Absent;
    bool safeMode_ = false;
};

}  // namespace korv
