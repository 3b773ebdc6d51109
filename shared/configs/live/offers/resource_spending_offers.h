#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/offers/calendar_offer.h"
#include "shared/configs/live/offers/detail/offer_points_reward.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/configs/live/offers/offer_event_observer.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/economy/inventory.h"
#include "shared/profile/icon.h"

namespace tamrows::configs {

// The base of the offers that reward spending resources while they run: spending one of
// spendingItems earns offer points, kept in the record's float counter.
// The points are the offer's own Special stack: the inventory hands their awards and spends to
// Award and Spend, which change the current profile's Active record.
class AwardForSpendingResourcesOfferBase : public CalendarOffer,
                                           public detail::OfferPointsReward,
                                           public IOfferEventObserver<Inventory::ItemStackSpending> {
public:
    // The icon of the offer points.
    std::shared_ptr<Icon> resourceIcon;
    // The stacks whose spending earns points; an entry's amount is the spending for one point.
    std::vector<ItemStack> spendingItems;

    ~AwardForSpendingResourcesOfferBase() override = 0;

    bool showIconBackground() const override { return false; }
    bool isNonMonetizationOffer() const override { return true; }
    // The offer's caption.
    korv::localization::Lkey<> resourceName() const override { return caption; }
    korv::localization::Lkey<> resourceDescription() const override { return caption; }
    SpecialRewardType type() const override { return SpecialRewardType::OfferCurrency; }
    // Earning: the first spendingItems entry of the spent stack's kind turns the spent amount into
    // spent / entry amount points, rounded at random (one request draw, only for a fraction);
    // points above 0 arrive as the offer's stack through the spending's transaction (or straight
    // through Award when spawnFakeCurrency is false), and `changed` is set. An entry amount below
    // 1 earns nothing.
    void Event(const Inventory::ItemStackSpending& spending, OfferInfo& state, bool& changed) const override;
    // Whether earned points arrive as a visible stack of the offer; true.
    virtual bool spawnFakeCurrency() const { return true; }

    // The first entry of spendingItems of the stack's kind (amounts ignored), or null.
    const ItemStack* FindSpendingItem(const ItemStack& spent) const;
    // The offer's own points stack.
    ItemStack PointsStack(std::int32_t amount) const { return ItemStack::Special(this, amount); }

    BOOST_DESCRIBE_CLASS(AwardForSpendingResourcesOfferBase, (CalendarOffer), (resourceIcon, spendingItems), (), ())

protected:
    std::shared_ptr<Icon> PointsIcon() const override { return resourceIcon; }
    const OfferBase& PointsOffer() const override { return *this; }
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

    // The segment at the record's group (clamped); null without segments.
    const Segment* GetSegment(const OfferInfo& state) const { return detail::ClampedAt(segments, state.group); }
    // Pays the step at variant once f reaches its tokens (rewards with drop tables rolled once,
    // source EnergyMarathon, this offer); f 0 (extra points are lost), variant + 1, and either the
    // next step's deadline (ends = now + its duration) or Completed at now after the last step.
    void OnInteract(OfferInfo& state, const InteractWithOffer& request) const override;
    // The player's payment group, data 0, ends = now + the first step's duration, variant 0; on
    // sale with nothing to buy.
    void OnActivate(OfferInfo& state) const override;
    bool HasLastChance(const OfferInfo&) const override { return false; }
    bool hasScreen() const override { return false; }
    // Earning in whole points: the spent amount plus the carry kept in data, divided by the entry
    // amount in integers; the remainder is carried to the next spending.
    void Event(const Inventory::ItemStackSpending& spending, OfferInfo& state, bool& changed) const override;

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

    // The shop in the record (created on first use).
    static ShopState& GetShopState(OfferInfo& state) { return *GetOrCreateOfferState<ShopState>(&state); }
    // Sizes the shop to shopCount (slots that fit stay) and fills every empty slot, first to last,
    // with the group's queue entry at next (cyclically; an empty queue gives an empty entry),
    // next + 1 each.
    void GenerateShop(ShopState& shop, std::int32_t group) const;
    // After the base interaction, buys slot p when it is one (its price in the offer's points,
    // "Not enough resources" when short; its reward; source RacoonShopOffer, no item) and empties
    // it; then refills the shop in every case.
    void OnInteract(OfferInfo& state, const InteractWithOffer& request) const override;
    // On sale with nothing to buy, the player's payment group, the shop filled.
    void OnActivate(OfferInfo& state) const override;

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

    // The segment at the record's group and its instance at variant, each clamped; false (both
    // null) without them.
    bool GetCurrentSegmentInfo(const OfferInfo& state, const Segment*& segment, const Instance*& instance) const;
    // The player's payment group.
    static std::int32_t GetSegmentationId();
    // The instance's purchase: the player's payment group again, and the purchases list emptied,
    // which unlocks the tasks; the offer stays Active.
    void OnPurchase(OfferInfo& state, const IPurchaseData& purchase) const override;
    // Once the instance was bought, collects every reached task not yet taken; then the base
    // time-out.
    void OnTimeout(OfferInfo& state) const override;
    // Collects task p: "Unable to collect this award" while the instance is not bought, the points
    // are below its amount, it was taken or there is no such task. Otherwise its bit is set, its
    // rewards paid (source RewardRushOffer, no item), the finish check runs, then the base
    // interaction.
    void OnInteract(OfferInfo& state, const InteractWithOffer& request) const override;
    // The player's payment group, then the instance at variant starts.
    void OnActivate(OfferInfo& state) const override;
    // hasLastChance and f reaches the first task's amount.
    bool HasLastChance(const OfferInfo& state) const override;
    bool showIconBackground() const override { return true; }
    // 1 when f reaches the last task's amount, else 0.
    std::int32_t GetAutoShowValue(const OfferInfo& state) const override;
    bool spawnFakeCurrency() const override { return false; }
    // No task taken, f 0, and the instance's purchase as the only one on sale.
    void StartInstance(OfferInfo& state) const;
    // Once every task is taken: with more than minDuration left, the player's payment group,
    // variant + 1 and the next instance (the last again when repeatLast) when there is one;
    // otherwise Completed at now.
    void CheckFinish(OfferInfo& state) const;

    BOOST_DESCRIBE_CLASS(RewardRushOffer, (AwardForSpendingResourcesOfferBase),
                         (segments, minDuration, hasLastChance, displayMode), (), ())
};

}  // namespace tamrows::configs

template <>
struct korv::SerializationTraits<tamrows::configs::RacoonShopOffer::ShopState> {
    static constexpr korv::SharedSerializable sharedSerializable{};
};

template <>
struct korv::SerializationTraits<tamrows::configs::RacoonShopOffer::ShopEntry> {
    static constexpr korv::SharedSerializable sharedSerializable{};
};

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::AwardForSpendingResourcesOfferBase)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::EnergyMarathonOffer)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::EnergyMarathonOffer::EnergyMarathonStepData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::EnergyMarathonOffer::Segment)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::RacoonShopOffer)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::RacoonShopOffer::RacoonShopOfferSegment)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::RacoonShopOffer::ShopEntry)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::RewardRushOffer)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::RewardRushOffer::Instance)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::RewardRushOffer::RewardRushTask)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::RewardRushOffer::Segment)
