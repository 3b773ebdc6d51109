#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/offers/calendar_offer.h"
#include "shared/configs/live/offers/detail/config_set_holder.h"
#include "shared/configs/live/offers/resource_spending_offers.h"

namespace tamrows::configs {

// A gift for making a number of real-money purchases while the offer runs.
class AnyPurchaseBonusOffer : public CalendarOffer {
public:
    // The offer screen.
    AssetReferenceScene skin;
    // The gift.
    std::vector<ItemStack> awards;
    // Payments needed while the offer runs.
    std::int32_t requirePurchases = 1;
    // The HUD icon's background.
    bool iconBackground = true;

    BOOST_DESCRIBE_CLASS(AnyPurchaseBonusOffer, (CalendarOffer), (skin, awards, requirePurchases, iconBackground), (), ())
};

// The any-purchase bonus started once a node is completed, counting bank payments only.
class AnyPurchaseBonusOfferStarter : public AnyPurchaseBonusOffer {
public:
    std::shared_ptr<ExpeditionNode> node;

    // The offer of the loaded configuration; null before its initialisation and after a reload
    // without one.
    static AnyPurchaseBonusOfferStarter* Instance() noexcept { return instance_.Get(); }
    // Publishes Instance, then the base initialisation.
    void Init() override;

    BOOST_DESCRIBE_CLASS(AnyPurchaseBonusOfferStarter, (AnyPurchaseBonusOffer), (node), (), ())

private:
    static inline detail::ConfigSetPointer<AnyPurchaseBonusOfferStarter> instance_;
};

// Extra drops from clearing obstacles while the offer runs.
class BonusObstacleDropOffer : public CalendarOffer {
public:
    // Awarded stacks that get extra drops (matched by type, item and index).
    std::vector<ItemStack> fixedItemsMultiplier;
    // Also give extra expedition items of the scene's obstacle-type nodes.
    bool enodeClearObstaclesByTypeMultiplier = true;
    // The size of the extra drop relative to the awarded amount.
    float extraRewardMultiplier = 1.0f;

    BOOST_DESCRIBE_CLASS(BonusObstacleDropOffer, (CalendarOffer),
                         (fixedItemsMultiplier, enodeClearObstaclesByTypeMultiplier, extraRewardMultiplier), (), ())
};

// Step awards for the points of spending.
class EnergyAwardOffer : public AwardForSpendingResourcesOfferBase {
public:
    // One step, keyed by the cumulative points it needs.
    class ScoreAward {
    public:
        std::int32_t score = 0;
        std::vector<ItemStack> awards;

        BOOST_DESCRIBE_CLASS(ScoreAward, (), (score, awards), (), ())
    };

    // The steps of one payment group, in rising order.
    class GroupSettings {
    public:
        std::vector<ScoreAward> awards;

        BOOST_DESCRIBE_CLASS(GroupSettings, (), (awards), (), ())
    };

    // Index = payment group (clamped).
    std::vector<GroupSettings> groups;

    // Pays the step at variant (clamped, in the record's group, clamped) once f reaches its score:
    // its awards (source EnergyAwardOffer, this offer), then variant + 1, or Completed at now after
    // the last step; true. False when the record is not Active, has no step or the points fall
    // short.
    bool TryCollectNextReward(OfferInfo& state) const;
    // Collects every due step, then the base time-out while the record is still Active (a record
    // the last step completed stays Completed).
    void OnTimeout(OfferInfo& state) const override;
    // Collects every due step.
    void OnInteract(OfferInfo& state, const InteractWithOffer& request) const override;
    // group = the payment settings' purchase group; on sale with nothing to buy.
    void OnActivate(OfferInfo& state) const override;
    // Active and f reaches the current step's score.
    bool NeedShowExcMark(const OfferInfo& state) const override;
    // The current step of the record, or null.
    const ScoreAward* CurrentStep(const OfferInfo& state) const;

    BOOST_DESCRIBE_CLASS(EnergyAwardOffer, (AwardForSpendingResourcesOfferBase), (groups), (), ())
};

}  // namespace tamrows::configs
