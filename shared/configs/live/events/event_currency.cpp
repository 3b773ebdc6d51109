#include "shared/configs/live/events/event_currency.h"

#include "shared/configs/catalog/world/scene_data.h"
#include "shared/profile/economy/shared_utils.h"
#include "shared/profile/economy/transaction_info.h"
#include "shared/profile/economy/transaction_source.h"

namespace tamrows::configs {

namespace {

template <class Map>
auto* FindIn(Map& map, const ItemData* item) {
    for (auto& slot : map) {
        if (slot.first == item) return &slot;
    }
    return static_cast<decltype(&map.front())>(nullptr);
}

}  // namespace

void GameEventExchangeSystem::Init() {
    exchangeMap_.clear();
    for (const auto& entry : exchange) {
        if (!entry.item) continue;
        if (auto* slot = FindIn(exchangeMap_, entry.item.get())) {
            slot->second = entry.price;
        } else {
            exchangeMap_.emplace_back(entry.item.get(), entry.price);
        }
    }
    GameEventComponent::Init();
}

const ItemStack* GameEventExchangeSystem::PriceOf(const ItemData* item) const {
    const auto* slot = FindIn(exchangeMap_, item);
    return slot ? &slot->second : nullptr;
}

void GameEventItemRewardSystem::Award(std::int32_t energy, const SceneData* scene, SceneId objectId) const {
    if (energy < 1 || energyPerItem < 1 || !reward) return;
    const std::int32_t amount = SharedUtils::FloatToIntRandom(static_cast<float>(energy) / static_cast<float>(energyPerItem));
    if (amount < 1) return;
    const korv::ItemId sceneItem = scene ? scene->itemId : korv::ItemId::None;
    TransactionInfo(&TransactionSource::ClearObstacle, sceneItem, objectId).Award(ItemStack::Item(reward.get(), amount));
}

}  // namespace tamrows::configs
