#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/weighted_item.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/profile/asset_reference.h"
#include "shared/economy/binary_search.h"

namespace tamrows::configs {

// The purchase of one extra try of the lucky draw, sold by the open draw of the player's "Gacha"
// module (IGachaFacts). Inside requests on the profile's thread.
class GachaPurchaseData : public PurchaseData {
public:
    // Refuses (false) while no draw is open or a try is left; otherwise the open draw's config
    // becomes info.purchasable, with no rewards; true.
    bool CalculatePreProcessInfo(PaymentPreProcessInfo& info) const override;
    // 0 for every currency.
    float GetCurrencyValue(CurrencyType) const override { return 0.0f; }
    // False while no draw is open or info.purchasable is not the open draw; otherwise one more try
    // in the draw, then the base record; true.
    bool Purchase(const TransactionInfo& transaction, PaymentPreProcessInfo& info) const override;

    BOOST_DESCRIBE_CLASS(GachaPurchaseData, (PurchaseData), (), (), ())
};

// One lucky draw, opened by buying a package of its offer; the "Gacha" module keeps the open
// draw and runs its tries. Read-only after loading.
class GachaData : public GameItem {
public:
    using RewardsEntry = Dependency<std::vector<WeightedItem<ItemStack>>>;
    using PurchaseEntry = Dependency<std::shared_ptr<GachaPurchaseData>>;

    // Buying a package of this offer opens the draw.
    std::shared_ptr<OfferBase> offer;
    // How long the draw stays open.
    korv::Duration duration;
    // Free tries at the opening.
    std::int32_t startTryCount = 0;
    // Key: the lowest payment group of the entry; value: the weighted rewards.
    std::vector<RewardsEntry> rewards;
    // The extra-try purchase by payment group.
    std::vector<PurchaseEntry> purchases;
    // The draw's screen.
    AssetReferenceScene skin;

    // The weighted rewards of the entry with the largest key not above paymentGroup; null when
    // every key is above it.
    const std::vector<WeightedItem<ItemStack>>* GetRewards(std::int32_t paymentGroup) const;
    // The extra-try purchase of the entry with the largest key not above paymentGroup; null when
    // every key is above it.
    std::shared_ptr<GachaPurchaseData> GetPurchase(std::int32_t paymentGroup) const;

    BOOST_DESCRIBE_CLASS(GachaData, (GameItem), (offer, duration, startTryCount, rewards, purchases, skin), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::Dependency<std::shared_ptr<tamrows::configs::GachaPurchaseData>>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GachaData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GachaPurchaseData)
