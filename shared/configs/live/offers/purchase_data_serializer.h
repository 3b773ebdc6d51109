#pragma once

#include <memory>

#include "shared/framework/serialization/bson_reader.h"
#include "shared/framework/serialization/bson_writer.h"
#include "shared/framework/serialization/serializer.h"
#include "shared/economy/purchase_data.h"

namespace tamrows::configs {

class PurchaseData;

// The stored form of a reference to a purchase config, wherever a record keeps one: the
// purchase's purchaseId as a BSON string, a null reference as BSON null. Reading takes a string as
// a purchase id (null when none is registered), an Int64 as a packed component id (kept only when
// it names a PurchaseData component, else null) and BSON null as null; any other stored type fails
// with InvalidOperationException "Unexpected bson type " and the type's name. The purchases belong
// to the loaded configuration; a record holds them while it is loaded.
class PurchaseDataSerializer {
public:
    // Writes the reference at the writer's position.
    static void Write(korv::BsonWriter& writer, const IPurchaseData* purchase);
    // Reads the reference at the reader's position.
    static const IPurchaseData* Read(const korv::BsonReader& reader);
    // Reads the reference as a shared pointer: a packed component id through the configuration's
    // containers, a purchase id as the registered purchase held through its owning item (without
    // ownership for a purchase that has none). Null as Read gives null, or for a purchase that is
    // not a PurchaseData.
    static std::shared_ptr<const PurchaseData> ReadShared(const korv::BsonReader& reader);
};


}  // namespace tamrows::configs

// Purchase references in records (a member, or an element of a purchase list) go through the
// purchase serializer; a null member is left out.
template <>
struct korv::BsonCodec<const tamrows::IPurchaseData*> {
    static bool ShouldSerialize(const tamrows::IPurchaseData* value) { return value != nullptr; }
    static void Serialize(BsonWriter& writer, const tamrows::IPurchaseData* value) {
        tamrows::configs::PurchaseDataSerializer::Write(writer, value);
    }
    static void Deserialize(const BsonReader& reader, const tamrows::IPurchaseData*& current, bool) {
        current = tamrows::configs::PurchaseDataSerializer::Read(reader);
    }
};
