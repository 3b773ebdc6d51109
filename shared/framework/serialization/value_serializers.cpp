/*
 * Reads a GUID from its binary form, telling a value of another type from binary of the wrong
 * length.
 */
#include "shared/framework/serialization/value_serializers.h"

#include "shared/framework/serialization/serialization_errors.h"

namespace korv {

void BsonCodec<Guid>::Deserialize(const BsonReader& reader, Guid& current, bool) {
    if (reader.CurrentType() != BSON_TYPE_BINARY) {
        current = Guid();
        return;
    }
    const std::span<const std::uint8_t> bytes = reader.ReadBinary();
    // Checked before the assignment, so current keeps its old value when this throws.
    if (bytes.size() != 16) {
        throw SerializationException("A GUID must be stored as 16 bytes, not " + std::to_string(bytes.size()));
    }
    current = Guid::FromByteArray(bytes);
}

}  // namespace korv
