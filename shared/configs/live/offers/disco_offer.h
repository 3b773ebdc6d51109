#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/weighted_item.h"
#include "shared/configs/live/offers/calendar_offer.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/profile/country.h"
#include "shared/profile/economy/binary_search.h"
#include "shared/profile/value_range.h"

namespace tamrows::configs {

// A prize wheel spun again and again; every spin draws a prize not won yet. Spins are free, priced
// in an in-game stack or sold in the store, by spin number.
class DiscoOffer : public CalendarOffer {
public:
    // The price of a spin: an in-game cost, or a store purchase.
    class RollConfig {
    public:
        ItemStack cost;
        // Set for a spin sold in the store.
        std::shared_ptr<OfferDynamicPurchaseData> purchase;

        BOOST_DESCRIBE_CLASS(RollConfig, (), (cost, purchase), (), ())
    };

    // The configuration of a range of purchase groups.
    class PoolConfig {
    public:
        // The purchase groups served, both ends included.
        IntRange paymentGroups;
        // Prize pools keyed by the spin number from which each applies.
        std::vector<Dependency<std::vector<WeightedItem<ItemStack>>>> rewards;
        // Spin prices keyed by the spin number from which each applies.
        std::vector<Dependency<RollConfig>> rolls;

        BOOST_DESCRIBE_CLASS(PoolConfig, (), (paymentGroups, rewards, rolls), (), ())
    };

    // The player's wheel, kept in the offer record.
    class DiscoState {
    public:
        // The prize reserved for a store spin being paid; -1 for none.
        std::int32_t pendingPurchaseReward = -1;
        // The ids of the prizes won, in order; null until the first prize.
        std::optional<std::vector<std::int32_t>> usedRewards;

        BOOST_DESCRIBE_CLASS(DiscoState, (), (pendingPurchaseReward, usedRewards), (), ())
    };

    // One prize of the wheel for display.
    struct RewardState {
        std::int32_t id = 0;
        ItemStack reward;
        bool claimed = false;
    };

    // Login countries for which the offer may not start.
    std::vector<Country> excludeCountries;
    // One configuration per range of purchase groups; the first is the fallback.
    std::vector<PoolConfig> poolsPerPaymentGroup;

    BOOST_DESCRIBE_CLASS(DiscoOffer, (CalendarOffer), (excludeCountries, poolsPerPaymentGroup), (), ())
};

}  // namespace tamrows::configs
