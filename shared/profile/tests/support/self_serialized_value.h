#pragma once

// Writes and reads a self-serializing value as the one member of a document, so a test sees the
// exact binary value it stores.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "shared/framework/serialization/bson_reader.h"
#include "shared/framework/serialization/bson_writer.h"
#include "shared/framework/serialization/serializer.h"

namespace tamrows::testing {

using Bytes = std::vector<std::uint8_t>;

// The bytes of the binary value a self-serializing array writes as a document member.
inline Bytes StoredBytes(const korv::ISelfSerializer& value) {
    korv::BsonWriter writer;
    writer.WriteStartDocument();
    writer.WriteName("v");
    value.Serialize(writer);
    writer.WriteEndDocument();
    const Bytes document = writer.ToBytes();
    bson_t bson;
    bson_init_static(&bson, document.data(), document.size());
    korv::BsonReader members;
    EXPECT_TRUE(korv::BsonReader::ForDocument(bson).EnterDocument(members));
    EXPECT_TRUE(members.Next());
    bson_subtype_t subtype = BSON_SUBTYPE_USER;
    const auto bytes = members.ReadBinary(&subtype);
    EXPECT_EQ(subtype, BSON_SUBTYPE_BINARY);
    return Bytes(bytes.begin(), bytes.end());
}

// Reads `value` from a document member holding `bytes` as binary.
inline void ReadStored(korv::ISelfSerializer& value, const Bytes& bytes) {
    korv::BsonWriter writer;
    writer.WriteStartDocument();
    writer.WriteName("v");
    writer.WriteBinary(bytes);
    writer.WriteEndDocument();
    const Bytes document = writer.ToBytes();
    bson_t bson;
    bson_init_static(&bson, document.data(), document.size());
    korv::BsonReader members;
    ASSERT_TRUE(korv::BsonReader::ForDocument(bson).EnterDocument(members));
    ASSERT_TRUE(members.Next());
    value.Deserialize(members);
}

}  // namespace tamrows::testing
