#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/weighted_item.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/framework/core/duration.h"
#include "shared/profile/asset_reference.h"
#include "shared/profile/economy/binary_search.h"

namespace tamrows::configs {

// The purchase of one extra try of the lucky draw.
class GachaPurchaseData : public PurchaseData {
public:
    BOOST_DESCRIBE_CLASS(GachaPurchaseData, (PurchaseData), (), (), ())
};

// One lucky draw, opened by buying a package of its offer.
class GachaData : public GameItem {
public:
    // Buying a package of this offer opens the draw.
    std::shared_ptr<OfferBase> offer;
    // How long the draw stays open.
    korv::Duration duration;
    // Free tries at the opening.
    std::int32_t startTryCount = 0;
    // Key: the lowest payment group of the entry; value: the weighted rewards.
    std::vector<Dependency<std::vector<WeightedItem<ItemStack>>>> rewards;
    // The extra-try purchase by payment group.
    std::vector<Dependency<std::shared_ptr<GachaPurchaseData>>> purchases;
    // The draw's screen.
    AssetReferenceScene skin;

    BOOST_DESCRIBE_CLASS(GachaData, (GameItem), (offer, duration, startTryCount, rewards, purchases, skin), (), ())
};

}  // namespace tamrows::configs
