#include "shared/configs/live/events/event_currency.h"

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

}  // namespace tamrows::configs
