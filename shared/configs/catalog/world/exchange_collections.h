#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/weighted_item.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/localization/plain_lkey.h"
#include "shared/economy/inventory.h"

namespace tamrows::configs {

// One exchange collection: items gathered one of each and traded in for a reward
// (Inventory::CompleteExchangeCollection).
class ExchangeData : public GameItemComponent, public IExchangeData {
public:
    korv::localization::Lkey<> title;
    std::vector<std::shared_ptr<ItemData>> requiredItems;
    // The collection's weight when a drop chooses a collection.
    std::int32_t weight = 1;
    // The percent chance that a drop takes the collection's last item.
    std::int32_t lastCollectionItemPercent = 1;
    std::shared_ptr<ItemData> rewardItem;
    // The reward amount, a weighted choice.
    std::vector<WeightedItem<std::int32_t>> rewardsCount;

    const std::vector<std::shared_ptr<ItemData>>& GetRequiredItems() const override { return requiredItems; }
    // Every required item is held at least once (a missing item never is); true for none.
    bool CanCollect() const override;
    // rewardItem in an amount picked from rewardsCount by weight (one draw of the profile's
    // generator; the total is cached on first use).
    ItemStack GetReward() const override;
    // The item a drop takes by lastCollectionItemPercent: always none, so drops take a random
    // required item instead.
    std::shared_ptr<ItemData> LastCollectionItem() const { return nullptr; }

    BOOST_DESCRIBE_CLASS(ExchangeData, (GameItemComponent),
                         (title, requiredItems, weight, lastCollectionItemPercent, rewardItem, rewardsCount), (), ())

private:
    // Run time: the total weight of rewardsCount, 0 until the first reward fills it.
    mutable float sumWeight = 0.0f;
};

// The exchange collections (one loaded).
class ExchangeCollectionData : public GameItemContainer<ExchangeData> {
public:
    // The exchange collections of the loaded configuration (the last loaded one); null before
    // loading.
    static std::shared_ptr<ExchangeCollectionData> Instance();

    // The sum of the elements' weights (32-bit wrap-around).
    std::int32_t totalWeight() const;
    // A collection chosen by weight: CollectionAt(r) for r = a profile-generator draw below
    // totalWeight (no draw, and r = 0, for a total below 2).
    std::shared_ptr<ExchangeData> GetRandomCollection() const;
    // The collection for a drawn r: walking from the last element down, each element but the first
    // takes its weight off r and is chosen once r falls below 1; the first element is chosen when
    // the walk reaches it. So the last element takes one value of r more than its weight and the
    // first one fewer, as the game server draws. InvalidOperationException without elements.
    std::shared_ptr<ExchangeData> CollectionAt(std::int32_t r) const;
    // Some element's CanCollect holds.
    bool CanCollectAnyCollection() const;

    BOOST_DESCRIBE_CLASS(ExchangeCollectionData, (GameItemContainer<ExchangeData>), (), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ExchangeCollectionData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ExchangeData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemContainer<tamrows::configs::ExchangeData>)
