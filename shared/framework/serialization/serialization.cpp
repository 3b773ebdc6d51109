#include "shared/framework/serialization/serialization.h"

#include "shared/framework/core/logger.h"
#include "shared/framework/serialization/type_name.h"

namespace korv {

std::string Serialization::ToDebugString(const std::vector<std::uint8_t>* buffer) {
    if (buffer == nullptr) {
        return "null";
    }
    return ToDebugString(std::span<const std::uint8_t>(*buffer));
}

std::string Serialization::ToDebugString(std::span<const std::uint8_t> buffer) {
    try {
        return BsonToDebugText(buffer) + " :: " + std::to_string(buffer.size()) + "b";
    } catch (const std::exception& error) {
        Logger::Current().LogException(error);
        return error.what();
    }
}

std::string Serialization::ByteArrayToString(std::span<const std::uint8_t> data) {
    if (data.empty()) {
        return "<Empty>";
    }
    try {
        ValidateBsonDocument(data);
        bson_t document;
        bson_init_static(&document, data.data(), data.size());
        return BsonToJson(document, JsonOutputMode::Shell);
    } catch (const std::exception& error) {
        return error.what();
    }
}

void Serialization::Populate(std::span<const std::uint8_t> bson, std::type_index type, void* target, bool safeMode) {
    const ISerializer& serializer = RequireSerializer(type);
    ValidateBsonDocument(bson);
    bson_t document;
    bson_init_static(&document, bson.data(), bson.size());
    serializer.DeserializeUntyped(BsonReader::ForDocument(document, safeMode), target, false);
}

const ISerializer* Serialization::GetSerializer(std::type_index type, bool warn) {
    std::lock_guard lock(detail::SerializerRegistry::Lock());
    if (ISerializer* registered = detail::SerializerRegistry::Find(type)) {
        return registered;
    }
    if (const SerializableType* known = detail::SerializerRegistry::FindType(type)) {
        return known->serializer();
    }
    if (warn) {
        Logger::Current().LogWarning("Type " + FullTypeName(type) +
                                     " is not registered with the serializer");
    }
    return nullptr;
}

const ISerializer& Serialization::RequireSerializer(std::type_index type) {
    const ISerializer* serializer = GetSerializer(type, true);
    if (serializer == nullptr) {
        throw NotSupportedException("No serializer for type " + FullTypeName(type));
    }
    return *serializer;
}

std::shared_ptr<void> Serialization::CreateInstance(std::type_index type) {
    const SerializableType* known = detail::SerializerRegistry::FindType(type);
    return known == nullptr ? nullptr : known->create();
}

std::string Serialization::WriterToJson(const BsonWriter& writer, JsonOutputMode mode, bool indented) {
    const bson_t* document = writer.Document();
    if (document == nullptr) {
        throw SerializationException("Nothing complete was written");
    }
    return BsonToJson(*document, mode, indented, writer.TopLevelIsPlainValue());
}

std::vector<std::uint8_t> Serialization::JsonToBson(std::string_view json) {
    bson_error_t error;
    bson_t* document = bson_new_from_json(reinterpret_cast<const std::uint8_t*>(json.data()),
                                          static_cast<ssize_t>(json.size()), &error);
    if (document == nullptr) {
        throw SerializationException(std::string("Invalid JSON: ") + error.message);
    }
    const std::uint8_t* data = bson_get_data(document);
    std::vector<std::uint8_t> bytes(data, data + document->len);
    bson_destroy(document);
    return bytes;
}

}  // namespace korv
