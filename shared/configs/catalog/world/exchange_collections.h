#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/weighted_item.h"
#include "shared/localization/plain_lkey.h"

namespace tamrows::configs {

// One exchange collection: items gathered one of each and traded in for a reward.
class ExchangeData : public GameItemComponent {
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

    BOOST_DESCRIBE_CLASS(ExchangeData, (GameItemComponent),
                         (title, requiredItems, weight, lastCollectionItemPercent, rewardItem, rewardsCount), (), ())

private:
    // Run time: the total weight of rewardsCount, 0 until the first reward fills it.
    [[maybe_unused]] mutable float sumWeight = 0.0f;
};

// The exchange collections (one loaded).
class ExchangeCollectionData : public GameItemContainer<ExchangeData> {
public:
    // The exchange collections of the loaded configuration (the last loaded one); null before
    // loading.
    static std::shared_ptr<ExchangeCollectionData> Instance();

    BOOST_DESCRIBE_CLASS(ExchangeCollectionData, (GameItemContainer<ExchangeData>), (), (), ())
};

}  // namespace tamrows::configs
