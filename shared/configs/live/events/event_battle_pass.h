#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/progression/passport.h"
#include "shared/configs/live/events/event_purchase.h"
#include "shared/configs/live/events/scoring_systems.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/profile/bit_array.h"

namespace tamrows::configs {

// One step of an event battle pass, keyed by its points for level-keyed lookups.
class GameEventBattlePassStep : public IBinarySearchable {
public:
    // The score needed.
    std::int32_t points = 0;
    std::vector<ItemStack> freeReward;
    std::vector<ItemStack> paidReward;
    // The client shows the line's reward as a teaser.
    bool teaseFree = false;
    bool teasePaid = false;

    std::int32_t key() const override { return points; }

    BOOST_DESCRIBE_CLASS(GameEventBattlePassStep, (), (points, freeReward, paidReward, teaseFree, teasePaid), (), ())
};

class GameEventBattlePassSystemData;

// The event component that turns an event score into a ladder of steps with a free and a paid
// reward line; the paid line is bought with an event purchase. Rewards of reached steps are
// collected one by one; what is left at the event's end is paid out then.
class GameEventBattlePassSystem : public GameEventComponent, public ICustomPurchasable {
public:
    // The scoring system whose current score is the pass score.
    std::shared_ptr<GameEventScoringSystem> scoreSource;
    // The store purchase of the paid line.
    std::shared_ptr<GameEventPurchaseData> purchase;
    // The steps in rising order of points.
    std::vector<GameEventBattlePassStep> steps;

    // The steps and the purchase of an active battle-pass A/B test on the owner event, else the
    // component's own; every rule reads these.
    std::span<const GameEventBattlePassStep> Steps() const;
    const GameEventPurchaseData* PurchaseData() const;
    // The storage, created empty when missing (also outside a run); null without a slot for it.
    GameEventBattlePassSystemData* GetStorageOrCreateEmpty() const;
    bool TryGetStorage(GameEventBattlePassSystemData*& data) const;
    // A reached step (walking the steps up to the first one the score does not reach) has its
    // free reward, or with the pass its paid reward, not collected yet.
    bool HasUnclaimedReward() const;
    // Collects one reward of a reached step (the event module's request): fails with "Not enough
    // score to collect reward" below the step's points, without the pass for the paid line, and
    // with "Reward already collected"; awards the line's reward and reports it.
    void CollectReward(std::int32_t step, bool paid) const;
    // Walks the reached steps and merges the uncollected rewards of the chosen lines into the
    // result and into freeRewards / paidRewards, marking them collected when markCollected.
    std::vector<ItemStack> CollectUnclaimedRewards(GameEventBattlePassSystemData& storage, bool free, bool paid,
                                                   bool markCollected, std::vector<ItemStack>& freeRewards,
                                                   std::vector<ItemStack>& paidRewards) const;

    // Pays out every reached and uncollected reward (the paid line only when bought) into the
    // response's uncollected awards, then the base.
    korv::Task<> EventCompleted(GameEventProgress& progress, GameEventCompletionResponse& response) const override;
    // Creates the storage, then the base.
    void EventStarted(GameEventProgress& progress) const override;
    bool NeedShowExclamationMark() const override { return HasUnclaimedReward(); }

    // The pass's purchase while it is not bought yet (or with no player to ask).
    bool CanHandlePurchase(const IPurchaseData* purchase) const override;
    // Lists the paid rewards of the reached steps not yet collected in info.rewards (shown with
    // the purchase; the purchase itself does not award them).
    bool CalculatePreProcessInfo(const IPurchaseData* purchase, PaymentPreProcessInfo& info) const override;
    // Marks the pass bought; false when it already was.
    bool Purchase(const IPurchaseData* purchase, const TransactionInfo& transaction, PaymentPreProcessInfo& info) const override;

    BOOST_DESCRIBE_CLASS(GameEventBattlePassSystem, (GameEventComponent), (scoreSource, purchase, steps), (), ())
};

// The storage of an event battle pass: the collected bits of both lines and whether it was bought.
class GameEventBattlePassSystemData : public GameEventStorage {
public:
    BitArray free;
    BitArray paid;
    bool purchased = false;

    BOOST_DESCRIBE_CLASS(GameEventBattlePassSystemData, (GameEventStorage), (free, paid, purchased), (), ())
};

}  // namespace tamrows::configs

// Stored field by field in the event record's component slot.
KORV_PUBLIC_SET_SERIALIZATION(tamrows::configs::GameEventBattlePassSystemData)

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameEventBattlePassStep)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameEventBattlePassSystem)
