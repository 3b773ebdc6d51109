/*
 * Copies, writes and reads a wrapper that holds nothing, raw BSON bytes or a typed value. The
 * function pointers kept in Held carry the type's knowledge, so this code handles a value without
 * naming its type. On reading, a typed value already held decides how stored data is read;
 * otherwise the stored BSON type decides what is held.
 */
#include "shared/runtime/any_object_wrapper.h"

#include <string>

namespace korv {

// Names the base explicitly, since a hand-written copy constructor would otherwise
// default-construct it.
AnyObjectWrapper::AnyObjectWrapper(const AnyObjectWrapper& other) : ISelfSerializer(other) { CopyFrom(other); }

AnyObjectWrapper& AnyObjectWrapper::operator=(const AnyObjectWrapper& other) {
    if (this != &other) {
        CopyFrom(other);
    }
    return *this;
}

void AnyObjectWrapper::CopyFrom(const AnyObjectWrapper& other) {
    if (const Held* held = std::get_if<Held>(&other.obj)) {
        Held copy = *held;
        // Copying Held alone would share the pointer, and a change through one wrapper would show
        // in the other. The clone is made before obj is assigned, so if it throws, this wrapper
        // keeps its content.
        copy.value = held->clone(held->value.get());
        obj = std::move(copy);
    } else {
        obj = other.obj;
    }
    rawArray_ = other.rawArray_;
}

void AnyObjectWrapper::ThrowSingleType() {
    throw NotSupportedException("AnyObjectWrapper should be accessed as object of single type");
}

void AnyObjectWrapper::Serialize(BsonWriter& writer) const {
    if (const Bytes* raw = std::get_if<Bytes>(&obj)) {
        // BSON encodes an array like a document with index keys, so the bytes alone cannot tell
        // which it was.
        if (rawArray_) {
            writer.WriteRawArray(*raw);
        } else {
            writer.WriteRawDocument(*raw);
        }
    } else if (const Held* held = std::get_if<Held>(&obj)) {
        held->write(writer, held->value.get());
    } else {
        writer.WriteNull();
    }
}

void AnyObjectWrapper::Deserialize(const BsonReader& reader) {
    // Nothing stored leaves nothing held, a typed value included: read in place it would come back
    // as its defaults and be written again, where the stored side wrote nothing (a client applying
    // the server's patch of an emptied storage would then differ from the server).
    if (reader.CurrentType() == BSON_TYPE_NULL) {
        obj = std::monostate();
        rawArray_ = false;
        return;
    }
    // Reading into the existing object keeps its type, and pointers got earlier from TryGetPtr
    // still refer to it.
    if (Held* held = std::get_if<Held>(&obj)) {
        held->read(reader, held->value.get());
        return;
    }
    // Set for each stored type, so a flag left from an earlier array does not outlive it.
    rawArray_ = reader.CurrentType() == BSON_TYPE_ARRAY;
    switch (reader.CurrentType()) {
        case BSON_TYPE_DOCUMENT: {
            const std::span<const std::uint8_t> bytes = reader.ReadRawDocument();
            obj = Bytes(bytes.begin(), bytes.end());
            break;
        }
        case BSON_TYPE_ARRAY: {
            std::uint32_t length = 0;
            const std::uint8_t* data = nullptr;
            bson_iter_array(&reader.Iterator(), &length, &data);
            // bson_iter_array gives a pointer into the iterator's buffer, so the bytes are copied
            // out.
            obj = Bytes(data, data + length);
            break;
        }
        case BSON_TYPE_DOUBLE: obj = MakeHeld(std::make_shared<double>(reader.ReadDouble())); break;
        case BSON_TYPE_UTF8: obj = MakeHeld(std::make_shared<std::string>(reader.ReadString())); break;
        case BSON_TYPE_OID: obj = MakeHeld(std::make_shared<ObjectId>(reader.ReadObjectId())); break;
        case BSON_TYPE_BOOL: obj = MakeHeld(std::make_shared<bool>(reader.ReadBoolean())); break;
        // The C++ type must match exactly later: a value held here as std::int32_t makes
        // TryGetPtr<std::int64_t> throw.
        case BSON_TYPE_INT32: obj = MakeHeld(std::make_shared<std::int32_t>(reader.ReadInt32())); break;
        case BSON_TYPE_INT64: obj = MakeHeld(std::make_shared<std::int64_t>(reader.ReadInt64())); break;
        default: obj = std::monostate(); break;
    }
}

}  // namespace korv
