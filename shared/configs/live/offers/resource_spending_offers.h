#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/offers/calendar_offer.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/framework/core/duration.h"
#include "shared/profile/icon.h"

namespace tamrows::configs {

// The base of the offers that reward spending resources while they run: spending one of
// spendingItems earns offer points, kept in the record's float counter.
class AwardForSpendingResourcesOfferBase : public CalendarOffer {
public:
    // The icon of the offer points.
    std::shared_ptr<Icon> resourceIcon;
    // The stacks whose spending earns points; an entry's amount is the spending for one point.
    std::vector<ItemStack> spendingItems;

    ~AwardForSpendingResourcesOfferBase() override = 0;

    BOOST_DESCRIBE_CLASS(AwardForSpendingResourcesOfferBase, (CalendarOffer), (resourceIcon, spendingItems), (), ())
};
inline AwardForSpendingResourcesOfferBase::~AwardForSpendingResourcesOfferBase() = default;

// A ladder of timed steps paid with the points of spending.
class EnergyMarathonOffer : public AwardForSpendingResourcesOfferBase {
public:
    // One step.
    class EnergyMarathonStepData {
    public:
        // The points needed.
        std::int32_t tokens = 0;
        // The time allowed for the step.
        korv::Duration duration;
        std::vector<ItemStack> rewards;

        BOOST_DESCRIBE_CLASS(EnergyMarathonStepData, (), (tokens, duration, rewards), (), ())
    };

    // The steps of one payment group.
    class Segment {
    public:
        std::vector<EnergyMarathonStepData> steps;

        BOOST_DESCRIBE_CLASS(Segment, (), (steps), (), ())
    };

    // One per payment group.
    std::vector<Segment> segments;

    BOOST_DESCRIBE_CLASS(EnergyMarathonOffer, (AwardForSpendingResourcesOfferBase), (segments), (), ())
};

// A small rotating shop whose goods are paid with the points of spending.
class RacoonShopOffer : public AwardForSpendingResourcesOfferBase {
public:
    // One good: its price in offer points and what it gives.
    class ShopEntry {
    public:
        std::int32_t price = 0;
        ItemStack reward;

        BOOST_DESCRIBE_CLASS(ShopEntry, (), (price, reward), (), ())
    };

    // The goods queue of one payment group.
    class RacoonShopOfferSegment {
    public:
        std::vector<ShopEntry> shopQueue;

        BOOST_DESCRIBE_CLASS(RacoonShopOfferSegment, (), (shopQueue), (), ())
    };

    // The player's shop, kept in the offer record: the slots and the next queue position.
    class ShopState {
    public:
        std::vector<ShopEntry> shop;
        std::int32_t next = 0;

        BOOST_DESCRIBE_CLASS(ShopState, (), (shop, next), (), ())
    };

    std::vector<RacoonShopOfferSegment> segments;
    // The number of shop slots.
    std::int32_t shopCount = 6;

    BOOST_DESCRIBE_CLASS(RacoonShopOffer, (AwardForSpendingResourcesOfferBase), (segments, shopCount), (), ())
};

// Tasks paid with the points of spending, unlocked by a purchase.
class RewardRushOffer : public AwardForSpendingResourcesOfferBase {
public:
    // One task: the points it needs and its rewards.
    class RewardRushTask {
    public:
        std::int32_t amount = 0;
        std::vector<ItemStack> rewards;
        std::shared_ptr<Icon> icon;

        BOOST_DESCRIBE_CLASS(RewardRushTask, (), (amount, rewards, icon), (), ())
    };

    // One instance: the unlocking purchase and its tasks.
    class Instance {
    public:
        // Priced by the store; awards nothing itself.
        std::shared_ptr<OfferDynamicPurchaseData> purchase;
        // Shown discount.
        std::int32_t discount = 0;
        std::vector<RewardRushTask> tasks;

        BOOST_DESCRIBE_CLASS(Instance, (), (purchase, discount, tasks), (), ())
    };

    // The instances of one payment group.
    class Segment {
    public:
        std::vector<Instance> instances;
        bool repeatLast = false;

        BOOST_DESCRIBE_CLASS(Segment, (), (instances, repeatLast), (), ())
    };

    std::vector<Segment> segments;
    // The next instance starts only while more than this much of the sale remains.
    korv::Duration minDuration = korv::Duration::Days(1);
    bool hasLastChance = true;
    // Read by the client.
    DiscountDisplayMode displayMode = DiscountDisplayMode::Discount;

    BOOST_DESCRIBE_CLASS(RewardRushOffer, (AwardForSpendingResourcesOfferBase),
                         (segments, minDuration, hasLastChance, displayMode), (), ())
};

}  // namespace tamrows::configs
