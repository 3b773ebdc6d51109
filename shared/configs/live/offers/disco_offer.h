#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/weighted_item.h"
#include "shared/configs/live/offers/calendar_offer.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/profile/country.h"
#include "shared/economy/binary_search.h"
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

        // One prize of a configuration: its pool's position, its position in the pool and its
        // stack.
        struct PrizeRef {
            std::int32_t pool = 0;
            std::int32_t prize = 0;
            ItemStack stack;
        };

        // The distinct non-null store spins of rolls, in order.
        std::vector<const IPurchaseData*> GetAllPurchases() const;
        // The sum of the pool sizes.
        std::int32_t totalRewardsCount() const;
        // Every prize of every pool, pools in order, prizes in order.
        std::vector<PrizeRef> AllRewards() const;

        BOOST_DESCRIBE_CLASS(PoolConfig, (), (paymentGroups, rewards, rolls), (), ())
    };

    // The player's wheel, kept in the offer record.
    class DiscoState {
    public:
        // The prize reserved for a store spin being paid; -1 for none.
        std::int32_t pendingPurchaseReward = -1;
        // The ids of the prizes won, in order; null until the first prize.
        std::optional<std::vector<std::int32_t>> usedRewards;

        // Appends an id to usedRewards (creating the list).
        void AppendReward(std::int32_t id);
        // Appends pendingPurchaseReward when it is 0 or more, then sets it to -1.
        void AppendPending();
        // Whether usedRewards holds the id.
        bool IsUsed(std::int32_t id) const;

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

    // A prize drawn from the pool of the current spin: its stack and id.
    struct DrawnReward {
        ItemStack stack;
        std::int32_t id = -1;
    };

    // The most prizes a pool may hold: a prize id is pool position x 100 + prize position.
    static constexpr std::int32_t kMaxPoolSize = 100;

    // pool x 100 + prize.
    static constexpr std::int32_t GetRewardId(std::int32_t poolId, std::int32_t itemId) { return poolId * 100 + itemId; }
    // Refuses (InvalidOperationException) a pool of more than 100 prizes, whose ids would run into
    // the next pool's; then the base initialisation.
    void Init() override;
    // The limit requirement for a player whose login country is excluded, else the calendar
    // offer's.
    Requirement requirement() const override;
    // The first configuration whose paymentGroups hold the record's group, else the first; null
    // without configurations.
    const PoolConfig* GetPoolConfig(const OfferInfo& state) const;
    // The spin price in force at the record's spin number; null when none applies.
    const RollConfig* GetActiveRollConfig(const OfferInfo& state) const;
    // The prize pool in force at the record's spin number with its position in `poolId`; null (and
    // -1) when none applies.
    const std::vector<WeightedItem<ItemStack>>* GetActiveReward(const OfferInfo& state, std::int32_t& poolId) const;
    // Draws one prize of the current pool not won yet, by weight, with one draw of the profile
    // generator; an exhausted pool logs "[DiscoOffer] No active rewards left for variant {0},
    // rolling full pool" and draws from the whole pool. Records nothing; id -1 without a pool.
    DrawnReward SelectReward(OfferInfo& state) const;
    // SelectReward, its id appended to usedRewards and the roll statistic sent; the stack.
    ItemStack FixAndRecordReward(OfferInfo& state) const;
    // "DiscoOfferRoll": the prize and the current spin's cost as admin fields, the offer, and for a
    // store spin its purchase's payment package.
    void SendRollStatistic(const OfferInfo& state, const ItemStack& reward) const;
    // variant + 1; Completed at now once it reaches the configuration's number of prizes.
    void AdvanceVariant(OfferInfo& state) const;
    // The wheel for display: every prize of the configuration with its id, stack and whether it
    // was won, each inserted at a position drawn by a generator seeded with the offer's item id
    // (the same order on every call and device; the game's generators are not touched).
    std::vector<RewardState> GetRewards(OfferInfo& state) const;
    // The id won `lastIndex` spins ago (1 is the latest); -1 when fewer were won or there is no
    // state.
    static std::int32_t GetLastRewardId(OfferInfo& state, std::int32_t lastIndex);

    // A store spin before its payment: the reserved prize when one is pending (no new draw and no
    // second statistic, so a player cannot reroll before paying), else a new draw, reported and
    // reserved; its expansion goes into info.rewards. False (the payment is refused) when no pool
    // applies.
    bool CalculatePreProcessInfo(OfferInfo& state, const IPurchaseData& purchase, PaymentPreProcessInfo& info) const override;
    // The reserved prize becomes won, then the spin advances; the purchase does not complete the
    // offer.
    void OnPurchase(OfferInfo& state, const IPurchaseData& purchase) const override;
    // A free or in-game spin after the base interaction: refused with an error log at a store
    // spin; otherwise the cost spent, a prize drawn, recorded and awarded (drop tables rolled
    // once, source FreePartOfOffers, this offer), "OfferGiftReceived" ("free_roll", the spin) and
    // the spin advanced. Nothing without a pool.
    void OnInteract(OfferInfo& state, const InteractWithOffer& request) const override;
    // Every configuration's store spins on sale (duplicates removed), the group the payment
    // settings' purchase group.
    void OnActivate(OfferInfo& state) const override;
    // variant 0, then the base start.
    void OnStart(OfferInfo& state) const override;
    bool showIconBackground() const override { return false; }

    BOOST_DESCRIBE_CLASS(DiscoOffer, (CalendarOffer), (excludeCountries, poolsPerPaymentGroup), (), ())
};

}  // namespace tamrows::configs

template <>
struct korv::SerializationTraits<tamrows::configs::DiscoOffer::DiscoState> {
    static constexpr korv::SharedSerializable sharedSerializable{};
};

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::Dependency<tamrows::configs::DiscoOffer::RollConfig>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DiscoOffer)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DiscoOffer::PoolConfig)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DiscoOffer::RollConfig)
