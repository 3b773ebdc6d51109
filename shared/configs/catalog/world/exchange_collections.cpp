#include "shared/configs/catalog/world/exchange_collections.h"

#include <algorithm>

#include "shared/configs/catalog/world/detail/loaded_instance.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/system_errors.h"
#include "shared/profile/rng.h"

namespace tamrows::configs {

bool ExchangeData::CanCollect() const {
    return std::all_of(requiredItems.begin(), requiredItems.end(),
                       [](const std::shared_ptr<ItemData>& item) { return item && item->inventoryCount() > 0; });
}

ItemStack ExchangeData::GetReward() const {
    const std::int32_t amount = WeightedItemExtensions::SelectElementShared(
        std::span<const WeightedItem<std::int32_t>>(rewardsCount), sumWeight, RNG::Instance());
    return ItemStack::Item(rewardItem.get(), amount);
}

std::shared_ptr<ExchangeCollectionData> ExchangeCollectionData::Instance() {
    return detail::LastLoaded<ExchangeCollectionData>();
}

std::int32_t ExchangeCollectionData::totalWeight() const {
    std::int32_t total = 0;
    for (const auto& element : elements) total = korv::WrapAdd(total, element ? element->weight : 0);
    return total;
}

std::shared_ptr<ExchangeData> ExchangeCollectionData::GetRandomCollection() const {
    if (elements.empty()) throw korv::InvalidOperationException("There is no exchange collection to choose from");
    return CollectionAt(RNG::Instance().Range(0, totalWeight()));
}

std::shared_ptr<ExchangeData> ExchangeCollectionData::CollectionAt(std::int32_t r) const {
    if (elements.empty()) throw korv::InvalidOperationException("There is no exchange collection to choose from");
    // Below 1, not below 0: the game server draws this way, so the last element takes one value of
    // r more than its weight and the first one fewer (none at all with equal weights). A client that
    // chose otherwise would leave the server's profile.
    for (std::size_t i = elements.size(); i-- > 1;) {
        r = korv::WrapSub(r, elements[i] ? elements[i]->weight : 0);
        if (r < 1) return elements[i];
    }
    return elements.front();
}

bool ExchangeCollectionData::CanCollectAnyCollection() const {
    return std::any_of(elements.begin(), elements.end(), [](const auto& element) { return element && element->CanCollect(); });
}

}  // namespace tamrows::configs
