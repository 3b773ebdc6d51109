#pragma once

#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/serialization/serializer.h"

namespace tamrows {

// The stored form of an item stack inside profile data, requests and responses: a document of its
// four words under their member names in order (type, itemId, index, amount), each left out when 0
// and read back as 0 when absent. Installed by the economy's registration.
class ItemStackSerializer final : public korv::Serializer<configs::ItemStack> {
public:
    void Serialize(korv::BsonWriter& writer, const configs::ItemStack& value) const override;
    // A value that is not a document reads as ItemStack::None.
    void Deserialize(const korv::BsonReader& reader, configs::ItemStack& current, bool safeMode) const override;
    // Installs the serializer for ItemStack.
    static void Register();
};

}  // namespace tamrows
