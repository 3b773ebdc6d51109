#pragma once

#include <vector>

#include "shared/configs/catalog/game_item.h"
#include "shared/configs/catalog/game_item_component.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/profile/hasher.h"

// The profile hash builder's additions of config objects (beside Hasher's own value additions).
namespace tamrows::configs {

// The item's id; nothing for null.
inline Hasher& Add(Hasher& hasher, const GameItem* item) {
    if (item) item->Hash(hasher);
    return hasher;
}
// The owner's id (as Add of the owner), then the file id; nothing for null.
inline Hasher& Add(Hasher& hasher, const GameItemComponent* component) {
    if (component) component->Hash(hasher);
    return hasher;
}
// The stack's type, amount, index and item id, in this order.
inline Hasher& Add(Hasher& hasher, const ItemStack& stack) {
    return hasher.Add(static_cast<std::int32_t>(stack.type))
        .Add(stack.amount)
        .Add(stack.index)
        .Add(static_cast<std::int32_t>(stack.ItemId()));
}
// Every stack in order; nothing for null.
inline Hasher& Add(Hasher& hasher, const std::vector<ItemStack>* rewards) {
    if (rewards) {
        for (const ItemStack& stack : *rewards) Add(hasher, stack);
    }
    return hasher;
}

}  // namespace tamrows::configs
