/*
 * Implements owned BSON values and documents, their comparison and the codecs that carry them
 * through the writer and reader. A value holds a libbson struct whose heap data it copies on the
 * way in and frees on destruction. A document holds bytes that were validated or freshly built,
 * and lookups open a temporary libbson view over them. Equality is passed on to the element-wise
 * comparison, so element order does not matter. The codecs turn data borrowed from the reader into
 * owned copies.
 */
#include "shared/framework/serialization/bson_document.h"

#include <utility>

#include "shared/framework/serialization/bson_equality.h"
#include "shared/framework/serialization/serialization_errors.h"

namespace korv {

BsonValue::BsonValue(const bson_value_t& value) {
    // A zeroed struct has the type BSON_TYPE_EOD, so both EOD and NULL mean null here and own no
    // heap data.
    if (value.value_type != BSON_TYPE_NULL && value.value_type != BSON_TYPE_EOD) {
        bson_value_copy(&value, &value_);
    } else {
        value_.value_type = BSON_TYPE_NULL;
    }
}

BsonValue::BsonValue(const BsonValue& other) : BsonValue(other.value_) {}

// The source is left zeroed, which counts as null, so its destructor does not free the data that
// moved here.
BsonValue::BsonValue(BsonValue&& other) noexcept : value_(std::exchange(other.value_, bson_value_t{})) {}

BsonValue& BsonValue::operator=(const BsonValue& other) {
    if (this != &other) {
        // The copy is complete before the swap; the old data goes to the temporary and is freed at
        // the end of the block.
        BsonValue copy(other);
        std::swap(value_, copy.value_);
    }
    return *this;
}

BsonValue& BsonValue::operator=(BsonValue&& other) noexcept {
    if (this != &other) {
        // The old value passes to the source object and is freed with it, not here.
        std::swap(value_, other.value_);
    }
    return *this;
}

BsonValue::~BsonValue() {
    if (!IsNull()) bson_value_destroy(&value_);
}

BsonValue BsonValue::Int32(std::int32_t value) {
    bson_value_t raw{};
    raw.value_type = BSON_TYPE_INT32;
    raw.value.v_int32 = value;
    return BsonValue(raw);
}

BsonValue BsonValue::String(std::string_view value) {
    bson_value_t raw{};
    raw.value_type = BSON_TYPE_UTF8;
    // The const_cast only fits libbson's struct: the constructor copies the text and nothing
    // writes through this pointer.
    raw.value.v_utf8.str = const_cast<char*>(value.data());
    raw.value.v_utf8.len = static_cast<std::uint32_t>(value.size());
    return BsonValue(raw);
}

bool operator==(const BsonValue& a, const BsonValue& b) {
    // Null equals only null. Answering here also keeps an EOD value away from bson_append_value.
    if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull();
    // Both values as the one element of a document, compared as stored values.
    bson_t docA = BSON_INITIALIZER;
    bson_t docB = BSON_INITIALIZER;
    bson_append_value(&docA, "v", 1, &a.value_);
    bson_append_value(&docB, "v", 1, &b.value_);
    bson_iter_t iterA;
    bson_iter_t iterB;
    const bool equal = bson_iter_init_find(&iterA, &docA, "v") && bson_iter_init_find(&iterB, &docB, "v") &&
                       BsonValuesEqual(iterA, iterB);
    bson_destroy(&docA);
    bson_destroy(&docB);
    return equal;
}

BsonDocument BsonDocument::FromBytes(std::span<const std::uint8_t> bytes) {
    // Validation comes first because the lookups walk the stored bytes without checking them
    // again.
    ValidateBsonDocument(bytes);
    BsonDocument document;
    document.bytes_.emplace(bytes.begin(), bytes.end());
    return document;
}

BsonDocument BsonDocument::Of(const std::vector<std::pair<std::string, BsonValue>>& elements) {
    bson_t built = BSON_INITIALIZER;
    for (const auto& [name, value] : elements) {
        bson_append_value(&built, name.data(), static_cast<int>(name.size()), &value.Value());
    }
    BsonDocument document;
    const std::uint8_t* data = bson_get_data(&built);
    // The bytes belong to the libbson document, so they are copied before bson_destroy releases
    // them.
    document.bytes_.emplace(data, data + built.len);
    bson_destroy(&built);
    return document;
}

std::vector<std::string> BsonDocument::Names() const {
    std::vector<std::string> names;
    if (!bytes_) return names;
    bson_t document;
    bson_init_static(&document, bytes_->data(), bytes_->size());
    bson_iter_t iter;
    if (bson_iter_init(&iter, &document)) {
        while (bson_iter_next(&iter)) names.emplace_back(bson_iter_key(&iter), bson_iter_key_len(&iter));
    }
    return names;
}

std::optional<BsonValue> BsonDocument::Get(std::string_view name) const {
    if (!bytes_) return std::nullopt;
    bson_t document;
    bson_init_static(&document, bytes_->data(), bytes_->size());
    bson_iter_t iter;
    if (!bson_iter_init(&iter, &document)) return std::nullopt;
    while (bson_iter_next(&iter)) {
        if (std::string_view(bson_iter_key(&iter), bson_iter_key_len(&iter)) == name) {
            // The iterator's value points into the document bytes; BsonValue copies it, so the
            // result may outlive this document.
            return BsonValue(*bson_iter_value(&iter));
        }
    }
    return std::nullopt;
}

bool operator==(const BsonDocument& a, const BsonDocument& b) {
    // An empty document still has its five bytes and is not null, so it differs from the null
    // document.
    if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull();
    return BsonDataEquals(a.Bytes(), b.Bytes());
}

void BsonCodec<BsonValue>::Serialize(BsonWriter& writer, const BsonValue& value) {
    if (value.IsNull()) {
        writer.WriteNull();
    } else if (value.Type() == BSON_TYPE_DOCUMENT) {
        writer.WriteRawDocument({value.Value().value.v_doc.data, value.Value().value.v_doc.data_len});
    } else {
        writer.WriteValue(value.Value());
    }
}

void BsonCodec<BsonValue>::Deserialize(const BsonReader& reader, BsonValue& current, bool) {
    current = reader.CurrentType() == BSON_TYPE_NULL ? BsonValue() : BsonValue(reader.ReadValue());
}

void BsonCodec<BsonDocument>::Serialize(BsonWriter& writer, const BsonDocument& value) {
    if (value.IsNull()) {
        writer.WriteNull();
        return;
    }
    const std::span<const std::uint8_t> bytes = value.Bytes();
    bson_t document;
    bson_init_static(&document, bytes.data(), bytes.size());
    writer.WriteStartDocument();
    bson_iter_t iter;
    // "_id" first, then every other element in stored order.
    if (bson_iter_init_find(&iter, &document, "_id")) {
        writer.WriteName("_id");
        writer.WriteValue(*bson_iter_value(&iter));
    }
    if (bson_iter_init(&iter, &document)) {
        while (bson_iter_next(&iter)) {
            const std::string_view name(bson_iter_key(&iter), bson_iter_key_len(&iter));
            if (name == "_id") continue;
            writer.WriteName(name);
            writer.WriteValue(*bson_iter_value(&iter));
        }
    }
    writer.WriteEndDocument();
}

void BsonCodec<BsonDocument>::Deserialize(const BsonReader& reader, BsonDocument& current, bool) {
    const bson_type_t type = reader.CurrentType();
    if (type == BSON_TYPE_DOCUMENT) {
        // FromBytes checks and copies the borrowed bytes; when it throws, the target keeps its
        // former value.
        current = BsonDocument::FromBytes(reader.ReadRawDocument());
    } else if (type == BSON_TYPE_NULL) {
        current = BsonDocument();
    } else {
        throw NotSupportedException("Unable to deserialize " + std::string(BsonTypeName(type)) + " as BsonDocument");
    }
}

}  // namespace korv
