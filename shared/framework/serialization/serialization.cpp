/*
 * Moves objects whose type is known only at run time to and from BSON bytes, and turns BSON into
 * debug text, JSON or stream data. Typed calls get their serializer through RequireSerializer,
 * which asks GetSerializer; that tries a per-thread table before the locked registry. Incoming
 * bytes are validated first, then viewed in place by a bson_t and handed to the serializer through
 * a BsonReader.
 */
#include "shared/framework/serialization/serialization.h"

#include <array>
#include <cstdint>

#include "shared/framework/core/logger.h"
#include "shared/framework/serialization/detail/registry_generation.h"
#include "shared/framework/serialization/type_name.h"

namespace korv {

std::string Serialization::ToDebugString(const std::vector<std::uint8_t>* buffer) {
    if (buffer == nullptr) {
        return "null";
    }
    return ToDebugString(std::span<const std::uint8_t>(*buffer));
}

// Formatting failures do not reach the caller: the exception is logged and its message becomes the
// result. On success the byte count follows the text, so a 5-byte buffer ends in " :: 5b".
std::string Serialization::ToDebugString(std::span<const std::uint8_t> buffer) {
    try {
        return BsonToDebugText(buffer) + " :: " + std::to_string(buffer.size()) + "b";
    } catch (const std::exception& error) {
        Logger::Current().LogException(error);
        return error.what();
    }
}

std::string Serialization::ByteArrayToString(std::span<const std::uint8_t> data) {
    // Handled before validation because zero bytes are not a BSON document and would otherwise
    // yield an error message.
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

// The target must really be an object of the given type, since the void pointer carries no check.
// The serializer is looked up first, so an unknown type throws before the bytes are examined or
// the target is touched.
void Serialization::Populate(std::span<const std::uint8_t> bson, std::type_index type, void* target, bool safeMode) {
    const ISerializer& serializer = RequireSerializer(type);
    ValidateBsonDocument(bson);
    // Only a view over the caller's bytes: nothing is copied or needs destroying, but the bytes
    // must stay alive and unchanged until the read ends.
    bson_t document;
    bson_init_static(&document, bson.data(), bson.size());
    serializer.DeserializeUntyped(BsonReader::ForDocument(document, safeMode), target, false);
}

std::vector<std::uint8_t> Serialization::SerializeDynamic(const void* data, std::type_index type) {
    const ISerializer& serializer = RequireSerializer(type);
    BsonWriter writer;
    serializer.SerializeUntyped(writer, data);
    return writer.ToBytes();
}

// A given object is filled in place and the same pointer is returned; a null one is replaced by a
// new instance.
std::shared_ptr<void> Serialization::Deserialize(std::span<const std::uint8_t> bson, std::type_index type,
                                                 std::shared_ptr<void> populate) {
    const ISerializer& serializer = RequireSerializer(type);
    if (!populate) {
        populate = CreateInstance(type);
        // Reached when a serializer was registered for the type but no named type with a factory
        // was.
        if (!populate) {
            throw NotSupportedException("No factory for type " + FullTypeName(type));
        }
    }
    ValidateBsonDocument(bson);
    bson_t document;
    bson_init_static(&document, bson.data(), bson.size());
    serializer.DeserializeUntyped(BsonReader::ForDocument(document), populate.get(), false);
    return populate;
}

void Serialization::WriteToStream(std::ostream& stream, const std::vector<std::uint8_t>& bytes) {
    stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Tested after the write, so a stream that had already failed throws as well.
    if (!stream) {
        throw SerializationException("Unable to write the document to the stream");
    }
}

// Takes exactly one document and leaves the stream just behind it, so repeated calls read
// consecutive documents. Only the length is checked here, not the content.
std::vector<std::uint8_t> Serialization::ReadDocument(std::istream& stream) {
    std::uint8_t prefix[4] = {};
    stream.read(reinterpret_cast<char*>(prefix), sizeof(prefix));
    if (stream.gcount() != static_cast<std::streamsize>(sizeof(prefix))) {
        throw SerializationException("Invalid BSON document: the stream ends before the document length");
    }
    // The length is little-endian and counts its own four bytes: 16 00 00 00 in hex gives 22,
    // leaving 18 bytes to read. Widening before the shifts keeps a high top byte out of the sign
    // bit of an int.
    const std::uint32_t length = static_cast<std::uint32_t>(prefix[0]) | static_cast<std::uint32_t>(prefix[1]) << 8 |
                                 static_cast<std::uint32_t>(prefix[2]) << 16 | static_cast<std::uint32_t>(prefix[3]) << 24;
    // Five bytes is the smallest document, a length and a closing zero. Checking before the
    // allocation bounds its size and keeps length - 4 from wrapping below zero.
    if (length < 5 || length > BsonLimits::MaxDocumentSize) {
        throw SerializationException("Invalid BSON document: length " + std::to_string(length) + " out of range");
    }
    std::vector<std::uint8_t> bytes(length);
    std::copy(std::begin(prefix), std::end(prefix), bytes.begin());
    stream.read(reinterpret_cast<char*>(bytes.data() + 4), static_cast<std::streamsize>(length - 4));
    if (stream.gcount() != static_cast<std::streamsize>(length - 4)) {
        throw SerializationException("Invalid BSON document: the stream ends inside the document");
    }
    return bytes;
}

namespace {

// One remembered lookup: the type (by the address of its name, which is unique per type_info
// object), the serializer found and the registry generation it was found under.
struct RememberedLookup {
    // Null in a slot not yet used, which matches no type.
    const char* typeName;
    std::uint64_t generation;
    // Not owned. It stays usable after a replacement because the registry keeps replaced
    // serializers alive.
    const ISerializer* serializer;
};

// Lookups by run-time type happen for every module saved and every request read; each thread
// remembers its recent ones so the registry's lock and the type-name hash are paid once per type
// and registry change. A plain aggregate: no per-thread construction or destruction.
constexpr std::size_t kRememberedLookups = 64;
thread_local std::array<RememberedLookup, kRememberedLookups> rememberedLookups{};

// Mixes two shifts of the address into a slot index: 0x2430 gives 0x243 ^ 0x9 = 0x24a, which
// modulo 64 is slot 10. Types that share a slot merely evict each other, because GetSerializer
// compares the name pointer as well.
RememberedLookup& RememberedSlot(const char* typeName) noexcept {
    const auto address = reinterpret_cast<std::uintptr_t>(typeName);
    return rememberedLookups[((address >> 4) ^ (address >> 10)) % kRememberedLookups];
}

// The serializer of a run-time type through the registry (see Serialization::GetSerializer).
const ISerializer* LookUpSerializer(std::type_index type, bool warn) {
    // Held across both queries so that no other thread can register something between them; the
    // registry calls take it again, which needs a re-entrant lock.
    std::lock_guard lock(detail::SerializerRegistry::Lock());
    if (ISerializer* registered = detail::SerializerRegistry::Find(type)) {
        return registered;
    }
    if (const SerializableType* known = detail::SerializerRegistry::FindType(type)) {
        // May be null for a named type that has no serializer, and then no warning is logged here.
        return known->serializer();
    }
    if (warn) {
        Logger::Current().LogWarning("Type " + FullTypeName(type) +
                                     " is not registered with the serializer");
    }
    return nullptr;
}

}  // namespace

const ISerializer* Serialization::GetSerializer(std::type_index type, bool warn) {
    // Read before the lookup: a change made while it runs leaves the remembered entry stale.
    const std::uint64_t generation = detail::RegistryGeneration();
    RememberedLookup& remembered = RememberedSlot(type.name());
    // Both parts must match: the name pointer rules out another type in the same slot, the
    // generation an entry from before a registry change. A hit takes no lock.
    if (remembered.typeName == type.name() && remembered.generation == generation) {
        return remembered.serializer;
    }
    const ISerializer* found = LookUpSerializer(type, warn);
    // Types without a serializer are not remembered, so every such lookup still warns.
    if (found != nullptr) remembered = RememberedLookup{type.name(), generation, found};
    return found;
}

// For callers that cannot go on without a serializer: a null result becomes an exception, so the
// returned reference is valid.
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
    // The size is passed explicitly, so the text need not end in a zero byte.
    bson_t* document = bson_new_from_json(reinterpret_cast<const std::uint8_t*>(json.data()),
                                          static_cast<ssize_t>(json.size()), &error);
    if (document == nullptr) {
        throw SerializationException(std::string("Invalid JSON: ") + error.message);
    }
    const std::uint8_t* data = bson_get_data(document);
    // Copied out before bson_destroy, which frees the buffer data points into.
    std::vector<std::uint8_t> bytes(data, data + document->len);
    bson_destroy(document);
    return bytes;
}

}  // namespace korv
