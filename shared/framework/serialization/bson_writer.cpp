#include "shared/framework/serialization/bson_writer.h"

#include "shared/framework/serialization/object_id.h"
#include "shared/framework/serialization/serialization_errors.h"

#include <cstring>

namespace korv {

BsonWriter::BsonWriter() { bson_init(&root_); }

BsonWriter::~BsonWriter() { bson_destroy(&root_); }

bson_t* BsonWriter::TopLevelTarget() {
    if (state_ != TopState::Empty) {
        throw SerializationException("BsonWriter: a top-level value has already been written");
    }
    state_ = TopState::PlainValue;
    key_ = "";
    keyLength_ = 0;
    return &root_;
}

void BsonWriter::StartChild(bool isArray) {
    if (depth_ == 0) {
        if (state_ != TopState::Empty) {
            throw SerializationException("BsonWriter: a top-level value has already been written");
        }
        Frame& frame = At(0);
        frame.isRoot = true;
        frame.isArray = isArray;
        frame.index = 0;
        state_ = isArray ? TopState::Array : TopState::Document;
        depth_ = 1;
        return;
    }
    if (depth_ >= BsonLimits::MaxDepth) {
        throw SerializationException("BsonWriter: nesting deeper than " +
                                     std::to_string(BsonLimits::MaxDepth) + " levels");
    }
    bson_t* parent = Target();
    if (depth_ >= kInlineDepth && static_cast<std::size_t>(depth_ - kInlineDepth) >= extra_.size()) {
        extra_.push_back(std::make_unique<Frame>());
    }
    Frame& frame = At(depth_);
    frame.isRoot = false;
    frame.isArray = isArray;
    frame.index = 0;
    if (isArray) {
        bson_append_array_begin(parent, key_, keyLength_, &frame.document);
    } else {
        bson_append_document_begin(parent, key_, keyLength_, &frame.document);
    }
    ++depth_;
}

void BsonWriter::EndChild() {
    if (depth_ == 0) {
        throw SerializationException("BsonWriter: no document or array to end");
    }
    --depth_;
    Frame& frame = At(depth_);
    if (frame.isRoot) {
        return;
    }
    Frame& parentFrame = At(depth_ - 1);
    bson_t* parent = parentFrame.isRoot ? &root_ : &parentFrame.document;
    if (frame.isArray) {
        bson_append_array_end(parent, &frame.document);
    } else {
        bson_append_document_end(parent, &frame.document);
    }
}

void BsonWriter::WriteObjectId(const ObjectId& id) {
    bson_oid_t oid;
    std::memcpy(oid.bytes, id.Bytes().data(), sizeof(oid.bytes));
    Append(&bson_append_oid, &oid);
}

void BsonWriter::WriteRawDocument(std::span<const std::uint8_t> document) { WriteRaw(document, false); }

void BsonWriter::WriteRawArray(std::span<const std::uint8_t> array) { WriteRaw(array, true); }

void BsonWriter::WriteRaw(std::span<const std::uint8_t> document, bool asArray) {
    bson_t embedded;
    if (!bson_init_static(&embedded, document.data(), document.size())) {
        throw SerializationException("BsonWriter: the embedded bytes are not a BSON document");
    }
    if (depth_ == 0 && state_ == TopState::Empty) {
        // At the top level the embedded document is the output document itself.
        bson_concat(&root_, &embedded);
        state_ = TopState::Document;
        return;
    }
    if (asArray) {
        Append(&bson_append_array, &embedded);
    } else {
        Append(&bson_append_document, &embedded);
    }
}

std::vector<std::uint8_t> BsonWriter::ToBytes() const {
    if (!IsComplete()) {
        throw SerializationException("BsonWriter: no complete document has been written");
    }
    if (state_ == TopState::PlainValue) {
        throw SerializationException("BsonWriter: a top-level value must be a document or an array");
    }
    const std::uint8_t* data = bson_get_data(&root_);
    return std::vector<std::uint8_t>(data, data + root_.len);
}

}  // namespace korv
