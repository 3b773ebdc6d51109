#pragma once

#include "shared/framework/core/profile_data.h"
#include "shared/framework/serialization/serializer.h"

namespace korv {

// The profile document: a whole profile or a patch of one as one BSON document. Written: "_id",
// "_hash" and "_version" as strings when set (in that order), then one embedded document per
// entry of Data in the map's order, named by the module and holding the module's bytes unchanged.
// IsCheater and AdditionalInfo are not part of it.
struct SerializeProfileData {
    // Throws SerializationException when a module's bytes are not one complete BSON document.
    static void Serialize(BsonWriter& writer, const ProfileData& value);
    // Reads the document into `current` without clearing it first: the identity elements and
    // modules the document holds replace those held, all others stay (so a patch reads over a
    // whole profile). An "_id" stored as an ObjectId reads as its 24 lower-case hex digits; a
    // "pstate" element is skipped. Throws SerializationException when the value is not a
    // document, an identity element has another type, a module is not a document or the version
    // text does not parse; `current` keeps what was read before.
    static void Deserialize(const BsonReader& reader, ProfileData& current, bool safeMode);
};

template <>
struct BsonCodec<ProfileData> : SerializeProfileData {
    static bool ShouldSerialize(const ProfileData&) { return true; }
};

}  // namespace korv
