/*
 * Validates BSON bytes and reads typed values from them without copying texts or binaries.
 * Validation tries a quick walk first and falls back to a thorough one, which makes the final
 * decision and words the error. A reader stands at the root document, at an element or at nothing;
 * entering a document or array sets up a child reader one level deeper. Typed reads give an empty
 * or zero value when there is nothing, and throw when the stored type differs. Returned views
 * point into the document, which must outlive them. A thread-local mark remembers the document a
 * writer has just made.
 */
#include "shared/framework/serialization/bson_reader.h"

#include <array>
#include <cstring>
#include <string>

#include "shared/framework/serialization/detail/thorough_validation.h"
#include "shared/framework/serialization/object_id.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/framework/serialization/written_document.h"

namespace korv {

namespace {

// The last argument permits zero bytes inside the text, which agrees with the ASCII shortcut
// below, where a zero byte passes too.
bool ValidUtf8(const char* text, std::size_t length) { return bson_utf8_validate(text, length, true); }

// UTF-8 as ValidUtf8 decides it; plain ASCII, what names and most texts are, needs no call. The
// bytes are tested eight at a time for a high bit.
bool TextValid(const char* text, std::size_t length) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    std::size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t word = 0;
        // memcpy reads the word at any alignment. A text of 13 bytes takes one word here and five
        // single bytes in the loop below.
        std::memcpy(&word, text + i, sizeof word);
        // One byte outside ASCII sends the whole text to the full check, since a multi-byte
        // sequence may cross a word boundary.
        if ((word & kHighBits) != 0) return ValidUtf8(text, length);
    }
    for (; i < length; ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80) return ValidUtf8(text, length);
    }
    return true;
}
bool TextValid(const std::uint8_t* text, std::size_t length) {
    return TextValid(reinterpret_cast<const char*>(text), length);
}

// Checks the texts held by one element (its name was checked by the caller).
bool ElementTextsValid(const bson_iter_t& iter) {
    std::uint32_t length = 0;
    switch (bson_iter_type(&iter)) {
        case BSON_TYPE_UTF8: {
            const char* text = bson_iter_utf8(&iter, &length);
            return TextValid(text, length);
        }
        case BSON_TYPE_CODE: {
            const char* text = bson_iter_code(&iter, &length);
            return TextValid(text, length);
        }
        case BSON_TYPE_SYMBOL: {
            const char* text = bson_iter_symbol(&iter, &length);
            return TextValid(text, length);
        }
        case BSON_TYPE_CODEWSCOPE: {
            std::uint32_t scopeLength = 0;
            const std::uint8_t* scope = nullptr;
            const char* text = bson_iter_codewscope(&iter, &length, &scopeLength, &scope);
            bson_t scopeDocument;
            // The scope is a document of its own; its contents are never read by the serializer,
            // so only its frame is checked.
            return ValidUtf8(text, length) && bson_init_static(&scopeDocument, scope, scopeLength);
        }
        case BSON_TYPE_REGEX: {
            const char* options = nullptr;
            const char* pattern = bson_iter_regex(&iter, &options);
            // Pattern and options are stored as zero-terminated strings without a length, hence
            // strlen.
            return ValidUtf8(pattern, std::strlen(pattern)) && ValidUtf8(options, std::strlen(options));
        }
        default:
            return true;
    }
}


// The document the calling thread's writer has just made, marked by a WrittenDocumentScope.
struct WrittenMark {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};
// Each thread has its own mark, so no locking is needed. It holds an address and a size and does
// not own the bytes.
thread_local WrittenMark writtenMark;

std::uint32_t ReadLength(const std::uint8_t* at) {
    std::uint32_t value = 0;
    // The length may lie at any offset, so it is copied out rather than read through a cast
    // pointer, then converted from BSON's little-endian order.
    std::memcpy(&value, at, sizeof value);
    return BSON_UINT32_FROM_LE(value);
}

// The quick walk of ValidateBsonDocument over the element kinds the framework's writer makes: every
// frame followed with bounds checks, the depth, and the UTF-8 of names and texts. True only for a
// document the thorough check accepts; false when the thorough check must decide: a fault (which
// it names), or an element kind the walk does not know.
bool QuickDocumentValid(std::span<const std::uint8_t> bytes) {
    const std::uint8_t* const data = bytes.data();
    const std::size_t size = bytes.size();
    // Five bytes are the smallest document: a four-byte length and the terminator. The stored
    // length must equal the size of the span, so trailing bytes are refused.
    if (size < 5 || ReadLength(data) != size || data[size - 1] != 0) return false;
    // Where the terminator of each open document or array lies.
    std::array<std::size_t, BsonLimits::MaxDepth> ends;
    ends[0] = size - 1;
    int depth = 1;
    // The elements start after the four-byte length.
    std::size_t pos = 4;
    while (true) {
        const std::size_t end = ends[static_cast<std::size_t>(depth - 1)];
        if (pos > end) return false;
        const std::uint8_t type = data[pos];
        if (pos == end || type == 0) {
            // The zero type byte and the recorded end must coincide. A zero before the end would
            // leave bytes unread, and another value at the end means the terminator is missing.
            if (pos != end || type != 0) return false;
            ++pos;
            // Closing a nested document resumes its parent just after the terminator; closing the
            // outermost one must have used every byte.
            if (--depth == 0) return pos == size;
            continue;
        }
        ++pos;
        // The search stops before the terminator of the enclosing document, so that byte cannot
        // pass for the end of a name.
        const auto* nameEnd = static_cast<const std::uint8_t*>(std::memchr(data + pos, 0, end - pos));
        if (nameEnd == nullptr) return false;
        const auto nameLength = static_cast<std::size_t>(nameEnd - (data + pos));
        if (!TextValid(data + pos, nameLength)) return false;
        pos += nameLength + 1;
        // Bytes left before the enclosing terminator. Value sizes are measured against it before
        // the position moves on.
        const std::size_t room = end - pos;
        std::size_t valueSize = 0;
        switch (type) {
            case BSON_TYPE_DOUBLE:
            case BSON_TYPE_DATE_TIME:
            case BSON_TYPE_TIMESTAMP:
            case BSON_TYPE_INT64: valueSize = 8; break;
            case BSON_TYPE_INT32: valueSize = 4; break;
            case BSON_TYPE_BOOL:
                // A stored boolean must be 0 or 1; another byte is left to the thorough check.
                if (room < 1 || data[pos] > 1) return false;
                valueSize = 1;
                break;
            case BSON_TYPE_OID: valueSize = 12; break;
            case BSON_TYPE_DECIMAL128: valueSize = 16; break;
            case BSON_TYPE_UNDEFINED:
            case BSON_TYPE_NULL:
            case BSON_TYPE_MINKEY:
            case BSON_TYPE_MAXKEY: valueSize = 0; break;
            case BSON_TYPE_UTF8: {
                if (room < 4) return false;
                const std::uint32_t length = ReadLength(data + pos);
                // The stored length counts the closing zero byte, so it is at least 1. Comparing
                // with room - 4 avoids adding to an untested 32-bit length, which could wrap. For
                // "abc" the length is 4, three bytes are checked as text and the value takes 8.
                if (length < 1 || length > room - 4 || data[pos + 4 + length - 1] != 0) return false;
                if (!TextValid(data + pos + 4, length - 1)) return false;
                valueSize = 4 + std::size_t{length};
                break;
            }
            case BSON_TYPE_BINARY: {
                if (room < 5) return false;
                const std::uint32_t length = ReadLength(data + pos);
                // The old binary subtype keeps a length of its own inside: the full check reads it.
                if (length > room - 5 || data[pos + 4] == BSON_SUBTYPE_BINARY_DEPRECATED) return false;
                valueSize = 5 + std::size_t{length};
                break;
            }
            case BSON_TYPE_DOCUMENT:
            case BSON_TYPE_ARRAY: {
                if (room < 5) return false;
                const std::uint32_t length = ReadLength(data + pos);
                // At the maximum depth the array of ends is full, so the walk stops before writing
                // past it and the thorough check reports the nesting.
                if (length < 5 || length > room || depth >= BsonLimits::MaxDepth) return false;
                // The nested length includes its own four bytes and its terminator. With a value
                // at 20 and a length of 12, the terminator lies at 31, elements start at 24 and
                // the parent resumes at 32.
                ends[static_cast<std::size_t>(depth)] = pos + length - 1;
                ++depth;
                pos += 4;
                continue;
            }
            // Regular expressions, code and symbols are among the kinds that end here and go to
            // the thorough check.
            default: return false;
        }
        if (valueSize > room) return false;
        pos += valueSize;
    }
}

}  // namespace

WrittenDocumentScope::WrittenDocumentScope(std::span<const std::uint8_t> document) noexcept
    : data_(document.data()), size_(document.size()) {
    // A new scope replaces the thread's earlier mark; the earlier one is not restored afterwards.
    writtenMark = {data_, size_};
}

WrittenDocumentScope::~WrittenDocumentScope() {
    // The mark is cleared only while it still describes this scope's bytes, so a mark set by a
    // later scope for other bytes survives.
    if (writtenMark.data == data_ && writtenMark.size == size_) writtenMark = {};
}

bool WrittenDocumentScope::Take(std::span<const std::uint8_t> bytes) noexcept {
    // Bytes are recognised by address and size, not by content, so a copy of the marked document
    // does not match.
    if (writtenMark.data == nullptr || writtenMark.data != bytes.data() || writtenMark.size != bytes.size()) {
        return false;
    }
    // Clearing the mark makes it good for one call: a second Take of the same bytes returns false.
    writtenMark = {};
    return true;
}

void ValidateBsonDocument(std::span<const std::uint8_t> bytes) {
    // The size is tested before any byte is read. A document of exactly 16,777,216 bytes still
    // passes.
    if (bytes.size() > BsonLimits::MaxDocumentSize) {
        throw SerializationException("BSON document of " + std::to_string(bytes.size()) +
                                     " bytes exceeds the limit of " +
                                     std::to_string(BsonLimits::MaxDocumentSize) + " bytes");
    }
    // A mark is used up by the check of its bytes; every document takes the quick walk first.
    (void)WrittenDocumentScope::Take(bytes);
    // False is not yet an error: the document may only hold an element kind the quick walk does
    // not handle.
    if (QuickDocumentValid(bytes)) return;
    detail::ValidateBsonDocumentThoroughly(bytes);
}

namespace detail {

void ValidateBsonDocumentThoroughly(std::span<const std::uint8_t> bytes) {
    bson_t document;
    // bson_init_static checks the stored length against the size and looks for the final zero
    // byte.
    if (bytes.size() < 5 || !bson_init_static(&document, bytes.data(), bytes.size())) {
        throw SerializationException("Invalid BSON document: bad length or terminator");
    }
    // bson_iter_t is over-aligned, so the stack holds it inside a struct.
    struct Slot {
        bson_iter_t iter;
    };
    // One iterator for each open level. The explicit stack replaces recursion, so hostile or deep
    // nesting cannot use more than this fixed amount of stack.
    std::array<Slot, BsonLimits::MaxDepth> stack;
    int depth = 1;
    if (!bson_iter_init(&stack[0].iter, &document)) {
        throw SerializationException("Invalid BSON document: bad length or terminator");
    }
    while (depth > 0) {
        bson_iter_t& iter = stack[depth - 1].iter;
        if (!bson_iter_next(&iter)) {
            // bson_iter_next returns false both at the end and at a corrupt element; a non-zero
            // error offset tells them apart. Without this test a damaged document would look like
            // a short one.
            if (iter.err_off != 0) {
                throw SerializationException("Invalid BSON document: corrupt element at offset " +
                                             std::to_string(iter.err_off));
            }
            // This level is finished. Its parent's iterator still stands on the nested element, so
            // the next round moves on from there.
            --depth;
            continue;
        }
        const char* key = bson_iter_key(&iter);
        if (!TextValid(key, bson_iter_key_len(&iter)) || !ElementTextsValid(iter)) {
            throw SerializationException("Invalid BSON document: text is not valid UTF-8");
        }
        if (BSON_ITER_HOLDS_DOCUMENT(&iter) || BSON_ITER_HOLDS_ARRAY(&iter)) {
            // Must come before the recursion below, which writes to stack[depth]: with 100 levels
            // open the last valid index, 99, is already taken.
            if (depth >= BsonLimits::MaxDepth) {
                throw SerializationException("BSON document is nested deeper than " +
                                             std::to_string(BsonLimits::MaxDepth) + " levels");
            }
            // libbson's iterator checks only that an embedded document fits its parent; a missing
            // terminator would end its elements silently, so the frame is checked here.
            std::uint32_t length = 0;
            const std::uint8_t* data = nullptr;
            if (BSON_ITER_HOLDS_DOCUMENT(&iter)) {
                bson_iter_document(&iter, &length, &data);
            } else {
                bson_iter_array(&iter, &length, &data);
            }
            bson_t embedded;
            if (data == nullptr || !bson_init_static(&embedded, data, length) ||
                !bson_iter_recurse(&iter, &stack[depth].iter)) {
                throw SerializationException("Invalid BSON document: corrupt embedded document");
            }
            ++depth;
        }
    }
}

}  // namespace detail

std::string_view BsonTypeName(bson_type_t type) {
    switch (type) {
        case BSON_TYPE_EOD: return "EndOfDocument";
        case BSON_TYPE_DOUBLE: return "Double";
        case BSON_TYPE_UTF8: return "String";
        case BSON_TYPE_DOCUMENT: return "Document";
        case BSON_TYPE_ARRAY: return "Array";
        case BSON_TYPE_BINARY: return "Binary";
        case BSON_TYPE_UNDEFINED: return "Undefined";
        case BSON_TYPE_OID: return "ObjectId";
        case BSON_TYPE_BOOL: return "Boolean";
        case BSON_TYPE_DATE_TIME: return "DateTime";
        case BSON_TYPE_NULL: return "Null";
        case BSON_TYPE_REGEX: return "RegularExpression";
        case BSON_TYPE_DBPOINTER: return "DBPointer";
        case BSON_TYPE_CODE: return "JavaScript";
        case BSON_TYPE_SYMBOL: return "Symbol";
        case BSON_TYPE_CODEWSCOPE: return "JavaScriptWithScope";
        case BSON_TYPE_INT32: return "Int32";
        case BSON_TYPE_TIMESTAMP: return "Timestamp";
        case BSON_TYPE_INT64: return "Int64";
        case BSON_TYPE_DECIMAL128: return "Decimal128";
        case BSON_TYPE_MAXKEY: return "MaxKey";
        case BSON_TYPE_MINKEY: return "MinKey";
    }
    // Reached for a type byte that matches no enumerator, so error messages can still be built
    // from it.
    return "Unknown";
}

BsonReader BsonReader::ForDocument(const bson_t& document, bool safeMode) {
    BsonReader reader;
    // Only the address is kept, so the document must outlive this reader and the children entered
    // from it.
    reader.root_ = &document;
    reader.kind_ = Kind::Root;
    reader.depth_ = 1;
    reader.safeMode_ = safeMode;
    return reader;
}

BsonReader BsonReader::Absent(bool safeMode) {
    BsonReader reader;
    reader.safeMode_ = safeMode;
    return reader;
}

// Always throws. The integer return type lets ReadDateTime use the call as a branch of a
// conditional expression. Reading an Int32 as text gives "ReadString can only be called when
// CurrentBsonType is String, not when CurrentBsonType is Int32."
std::int32_t BsonReader::TypeError(const char* operation, bson_type_t expected) const {
    throw SerializationException(std::string(operation) + " can only be called when CurrentBsonType is " +
                                 std::string(BsonTypeName(expected)) + ", not when CurrentBsonType is " +
                                 std::string(BsonTypeName(CurrentType())) + ".");
}

void BsonReader::CorruptError() { throw SerializationException("Invalid BSON document: corrupt element"); }

std::string_view BsonReader::ReadString() const {
    if (kind_ == Kind::Element && bson_iter_type(&iter_) == BSON_TYPE_UTF8) {
        std::uint32_t length = 0;
        const char* text = bson_iter_utf8(&iter_, &length);
        // The view points into the document and carries its length, so zero bytes inside the text
        // are kept.
        return {text, length};
    }
    if (kind_ == Kind::Absent) {
        return {};
    }
    TypeError("ReadString", BSON_TYPE_UTF8);
}

std::span<const std::uint8_t> BsonReader::ReadBinary(bson_subtype_t* subtype) const {
    if (kind_ == Kind::Element && bson_iter_type(&iter_) == BSON_TYPE_BINARY) {
        bson_subtype_t storedSubtype = BSON_SUBTYPE_BINARY;
        std::uint32_t length = 0;
        const std::uint8_t* data = nullptr;
        bson_iter_binary(&iter_, &storedSubtype, &length, &data);
        // The subtype is optional: a caller that passes null still gets the data.
        if (subtype != nullptr) {
            *subtype = storedSubtype;
        }
        return {data, length};
    }
    if (kind_ == Kind::Absent) {
        if (subtype != nullptr) {
            *subtype = BSON_SUBTYPE_BINARY;
        }
        return {};
    }
    TypeError("ReadBinaryData", BSON_TYPE_BINARY);
}

ObjectId BsonReader::ReadObjectId() const {
    if (kind_ == Kind::Element && bson_iter_type(&iter_) == BSON_TYPE_OID) {
        std::array<std::uint8_t, 12> bytes{};
        std::memcpy(bytes.data(), bson_iter_oid(&iter_)->bytes, bytes.size());
        return ObjectId(bytes);
    }
    if (kind_ == Kind::Absent) {
        return ObjectId();
    }
    TypeError("ReadObjectId", BSON_TYPE_OID);
}

std::int64_t BsonReader::ReadDateTime() const {
    if (kind_ == Kind::Element && bson_iter_type(&iter_) == BSON_TYPE_DATE_TIME) {
        return bson_iter_date_time(&iter_);
    }
    // An absent value reads as 0, the same result as a stored date at the Unix epoch, so a caller
    // that must distinguish them cannot go by the number.
    return kind_ == Kind::Absent ? 0 : TypeError("ReadDateTime", BSON_TYPE_DATE_TIME);
}

std::span<const std::uint8_t> BsonReader::ReadRawDocument() const {
    // The root is returned whole, with its length prefix and terminator, in the same form as an
    // embedded document below.
    if (kind_ == Kind::Root) {
        return {bson_get_data(root_), root_->len};
    }
    if (kind_ == Kind::Element && bson_iter_type(&iter_) == BSON_TYPE_DOCUMENT) {
        std::uint32_t length = 0;
        const std::uint8_t* data = nullptr;
        bson_iter_document(&iter_, &length, &data);
        return {data, length};
    }
    if (kind_ == Kind::Absent) {
        return {};
    }
    TypeError("ReadRawBsonDocument", BSON_TYPE_DOCUMENT);
}

bson_value_t BsonReader::ReadValue() const {
    if (kind_ == Kind::Element) {
        // bson_iter_value fills a struct inside the iterator and so takes it non-const. The struct
        // is returned by value, but texts, binaries and nested documents in it still point into
        // the document; a caller that keeps them must copy them, as BsonValue does.
        return *bson_iter_value(const_cast<bson_iter_t*>(&iter_));
    }
    bson_value_t value{};
    if (kind_ == Kind::Root) {
        value.value_type = BSON_TYPE_DOCUMENT;
        value.value.v_doc.data = const_cast<std::uint8_t*>(bson_get_data(root_));
        value.value.v_doc.data_len = root_->len;
    } else {
        // Unlike the typed reads, this one never reports a wrong type: with no element and no root
        // it yields a BSON null.
        value.value_type = BSON_TYPE_NULL;
    }
    return value;
}

bool BsonReader::Enter(BsonReader& child, bson_type_t type) const {
    // The root reader has depth 1 and the child over its elements depth 2, so a reader at depth
    // 101 stands in the hundredth level and may not enter another.
    if (depth_ > BsonLimits::MaxDepth) {
        throw SerializationException("BSON document is nested deeper than " +
                                     std::to_string(BsonLimits::MaxDepth) + " levels");
    }
    child.root_ = root_;
    child.safeMode_ = safeMode_;
    // Set before the type is tested, so a child object used earlier does not keep its old element
    // when false is returned.
    child.kind_ = Kind::Absent;
    if (kind_ == Kind::Root) {
        child.depth_ = depth_ + 1;
        // The root is entered whatever type was asked for, since it has no element type to
        // compare.
        return bson_iter_init(&child.iter_, root_);
    }
    if (kind_ != Kind::Element || bson_iter_type(&iter_) != type) {
        return false;
    }
    child.depth_ = depth_ + 1;
    // The type already matched, so a failure here means damaged bytes and is thrown, whereas a
    // different type merely returns false.
    if (!bson_iter_recurse(&iter_, &child.iter_)) {
        CorruptError();
    }
    return true;
}

bool BsonReader::EnterDocument(BsonReader& child) const { return Enter(child, BSON_TYPE_DOCUMENT); }

bool BsonReader::EnterArray(BsonReader& child) const { return Enter(child, BSON_TYPE_ARRAY); }

}  // namespace korv
