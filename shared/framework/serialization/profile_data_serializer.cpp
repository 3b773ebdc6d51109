/*
 * Converts a ProfileData to and from one BSON document. Writing puts the identity fields that are
 * set first, then the modules from Data as embedded documents copied byte for byte. Reading walks
 * the elements once and picks the target by name, so the stored order does not matter, and any
 * name it does not recognise becomes a module.
 */
#include "shared/framework/serialization/profile_data_serializer.h"

#include <exception>
#include <string>
#include <vector>

#include "shared/framework/serialization/object_id.h"
#include "shared/framework/serialization/serialization_errors.h"

namespace korv {

void SerializeProfileData::Serialize(BsonWriter& writer, const ProfileData& value) {
    writer.WriteStartDocument();
    if (value.Id) {
        writer.WriteName("_id");
        writer.WriteString(*value.Id);
    }
    if (value.Hash) {
        writer.WriteName("_hash");
        writer.WriteString(*value.Hash);
    }
    if (value.Version) {
        writer.WriteName("_version");
        writer.WriteString(value.Version->ToString());
    }
    for (const auto& [name, bytes] : value.Data) {
        writer.WriteName(name);
        writer.WriteRawDocument(bytes);
    }
    writer.WriteEndDocument();
}

void SerializeProfileData::Deserialize(const BsonReader& reader, ProfileData& current, bool) {
    BsonReader element;
    if (!reader.EnterDocument(element)) {
        throw SerializationException("ReadStartDocument can only be called when CurrentBsonType is Document, not when "
                                     "CurrentBsonType is " +
                                     std::string(BsonTypeName(reader.CurrentType())) + ".");
    }
    // Next also moves onto the first element, so nothing may be read before it. When a name occurs
    // twice, the later element replaces the earlier one.
    while (element.Next()) {
        const std::string_view name = element.Name();
        if (name == "_id") {
            if (element.CurrentType() == BSON_TYPE_OID) {
                current.Id = element.ReadObjectId().ToString();
            } else {
                current.Id = std::string(element.ReadString());
            }
        } else if (name == "pstate") {
            continue;
        } else if (name == "_hash") {
            current.Hash = std::string(element.ReadString());
        } else if (name == "_version") {
            // Read outside the try block, so a wrong BSON type keeps the reader's own error; only
            // a parse failure is reported as an invalid version.
            const std::string_view text = element.ReadString();
            try {
                current.Version = StringVersion::FromString(text);
            } catch (const std::exception& error) {
                // Stored profiles come from outside; a bad label is bad input like any other.
                throw SerializationException("Invalid profile version '" + std::string(text) + "': " + error.what());
            }
        } else {
            // The span covers the embedded document whole, so its bytes are copied into Data
            // without being decoded here.
            const std::span<const std::uint8_t> bytes = element.ReadRawDocument();
            current.Data.insert_or_assign(std::string(name), Bytes(bytes.begin(), bytes.end()));
        }
    }
}

}  // namespace korv
