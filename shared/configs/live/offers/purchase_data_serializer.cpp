/*
 * Stores purchase references as ids and resolves them against the loaded configuration when they
 * are read. Write emits the purchase id; Read accepts that form and also packed component ids,
 * which Write does not produce. ReadShared relies on Read for everything but packed ids and adds
 * shared ownership.
 */
#include "shared/configs/live/offers/purchase_data_serializer.h"

#include <string>

#include "shared/configs/catalog/game_item_component.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/framework/core/system_errors.h"

namespace tamrows::configs {

void PurchaseDataSerializer::Write(korv::BsonWriter& writer, const IPurchaseData* purchase) {
    // A purchase without an id is written like a null reference, so it reads back as null.
    const std::optional<std::string> id = purchase ? purchase->purchaseId() : std::nullopt;
    if (id) {
        writer.WriteString(*id);
    } else {
        writer.WriteNull();
    }
}

const IPurchaseData* PurchaseDataSerializer::Read(const korv::BsonReader& reader) {
    switch (reader.CurrentType()) {
        case BSON_TYPE_UTF8:
            return PurchasesList::GetPurchaseByPurchaseId(std::string(reader.ReadString()));
        case BSON_TYPE_INT64: {
            const auto component = GameItemComponent::Unpack(reader.ReadInt64());
            return dynamic_cast<const PurchaseData*>(component.get());
        }
        case BSON_TYPE_NULL:
            return nullptr;
        default:
            throw korv::InvalidOperationException("Unexpected bson type " +
                                                  std::string(korv::BsonTypeName(reader.CurrentType())));
    }
}

std::shared_ptr<const PurchaseData> PurchaseDataSerializer::ReadShared(const korv::BsonReader& reader) {
    // Handled apart from Read, which would reduce the shared pointer from Unpack to a plain one.
    if (reader.CurrentType() == BSON_TYPE_INT64) {
        return std::dynamic_pointer_cast<const PurchaseData>(GameItemComponent::Unpack(reader.ReadInt64()));
    }
    const auto* purchase = dynamic_cast<const PurchaseData*>(Read(reader));
    if (!purchase) return nullptr;
    // The loaded configuration owns its purchases through their items.
    std::shared_ptr<const void> owner;
    if (purchase->owner) owner = purchase->owner->shared_from_this();
    // The result counts references on the owning item but points at the purchase; with an empty
    // owner it is non-null yet keeps nothing alive.
    return std::shared_ptr<const PurchaseData>(owner, purchase);
}

}  // namespace tamrows::configs
