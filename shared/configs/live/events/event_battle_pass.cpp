/*
 * Turns the score of an event's scoring system into claimable rewards on a free and a paid line.
 * The ladder, the offer and the score are fetched afresh on each call, while the component's
 * storage keeps one collected bit per step index and line. Rewards leave one at a time through
 * CollectReward, or in bulk through CollectUnclaimedRewards when the event completes. Buying the
 * pass only sets a flag, which opens the paid line to both routes.
 */
#include "shared/configs/live/events/event_battle_pass.h"

#include "shared/configs/catalog/drop_table.h"
#include "shared/configs/catalog/exception_extensions.h"
#include "shared/configs/live/abtests/ab_test_kinds.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/events/game_event_progress.h"
#include "shared/configs/live/offers/payment_records.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/profile.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/stat_event.h"

namespace tamrows::configs {
namespace {

// The lookup's answer decides, not the pointer it fills, so callers get null whenever no test
// applies and fall back to the component's own fields.
const ABTestGameEventBattlePass* ActiveTest(const GameEventBattlePassSystem& pass) {
    const ABTestGameEventBattlePass* test = nullptr;
    return ABTestsData::GetAbTestByType(test, pass.owner()) ? test : nullptr;
}

// Without a scoring system the score is 0, so only steps at 0 points or less count as reached.
std::int32_t Score(const GameEventBattlePassSystem& pass) {
    return pass.scoreSource ? pass.scoreSource->currentScore() : 0;
}

}  // namespace

// The span is a view and owns nothing. Collected bits are kept by index, so bit 2 stands for the
// third step of whichever ladder is active.
std::span<const GameEventBattlePassStep> GameEventBattlePassSystem::Steps() const {
    if (const auto* test = ActiveTest(*this)) return test->steps;
    return steps;
}

const GameEventPurchaseData* GameEventBattlePassSystem::PurchaseData() const {
    if (const auto* test = ActiveTest(*this)) return test->purchase.get();
    return purchase.get();
}

GameEventBattlePassSystemData* GameEventBattlePassSystem::GetStorageOrCreateEmpty() const {
    return GetComponentStorageOrCreateEmpty<GameEventBattlePassSystemData>(false);
}

bool GameEventBattlePassSystem::TryGetStorage(GameEventBattlePassSystemData*& data) const { return TryGetComponentStorage(data); }

bool GameEventBattlePassSystem::HasUnclaimedReward() const {
    GameEventBattlePassSystemData* storage = nullptr;
    if (!TryGetStorage(storage)) return false;
    const std::int32_t score = Score(*this);
    const auto ladder = Steps();
    // Stopping at the first step out of reach relies on points rising. With steps at 10, 20 and 30
    // and a score of 25, only indexes 0 and 1 are tested.
    for (std::size_t i = 0; i < ladder.size() && score >= ladder[i].points; ++i) {
        const auto index = static_cast<std::int32_t>(i);
        if (!storage->free[index] || (storage->purchased && !storage->paid[index])) return true;
    }
    return false;
}

void GameEventBattlePassSystem::CollectReward(std::int32_t step, bool paid) const {
    const auto ladder = Steps();
    if (step < 0 || static_cast<std::size_t>(step) >= ladder.size()) throw korv::IndexOutOfRangeException();
    const GameEventBattlePassStep& entry = ladder[static_cast<std::size_t>(step)];
    if (Score(*this) < entry.points) ExceptionExtensions::Fail(this, "Not enough score to collect reward");
    GameEventBattlePassSystemData* storage = GetStorageOrCreateEmpty();
    // Tested before the null check below, so missing storage reads as "not bought" on the paid
    // line and as "not active" on the free one.
    if (paid && !(storage && storage->purchased)) ExceptionExtensions::Fail(this, "The battle pass is not bought");
    // Fail must not return here: the next line dereferences storage.
    if (!storage) ExceptionExtensions::Fail(this, "Game event " + (owner() ? owner()->name() : std::string()) + " is not active");
    BitArray& line = paid ? storage->paid : storage->free;
    if (line[step]) ExceptionExtensions::Fail(this, "Reward already collected");
    line.Set(step, true);
    TransactionInfo(paid ? &TransactionSource::GameEventBattlePassPaid : &TransactionSource::GameEventBattlePassFree, *this)
        .Award(paid ? entry.paidReward : entry.freeReward);
    StatEvent stat("GameEventBattlePassGetAward");
    // The reported amount is the zero-based step index, not the size of the reward.
    stat.Field("type", paid ? "paid" : "free").Amount(static_cast<float>(step)).SetItem(owner(), static_cast<std::int32_t>(fileId));
    stat.Send();
}

// The output lists are added to, never cleared. With markCollected false the storage is only read,
// which lets the purchase preview share this walk. For steps at 10, 20 and 30, a score of 25 and
// free bit 0 set, the free line yields just the reward of index 1.
std::vector<ItemStack> GameEventBattlePassSystem::CollectUnclaimedRewards(GameEventBattlePassSystemData& storage, bool free, bool paid,
                                                                        bool markCollected, std::vector<ItemStack>& freeRewards,
                                                                        std::vector<ItemStack>& paidRewards) const {
    std::vector<ItemStack> result;
    const std::int32_t score = Score(*this);
    const auto ladder = Steps();
    for (std::size_t i = 0; i < ladder.size() && score >= ladder[i].points; ++i) {
        const auto index = static_cast<std::int32_t>(i);
        if (free && !storage.free[index]) {
            if (markCollected) storage.free.Set(index, true);
            AddMerged(result, ladder[i].freeReward);
            AddMerged(freeRewards, ladder[i].freeReward);
        }
        if (paid && !storage.paid[index]) {
            if (markCollected) storage.paid.Set(index, true);
            AddMerged(result, ladder[i].paidReward);
            AddMerged(paidRewards, ladder[i].paidReward);
        }
    }
    return result;
}

korv::Task<> GameEventBattlePassSystem::EventCompleted(GameEventProgress& progress, GameEventCompletionResponse& response) const {
    GameEventBattlePassSystemData* storage = nullptr;
    if (TryGetStorage(storage)) {
        std::vector<ItemStack> freeRewards;
        std::vector<ItemStack> paidRewards;
        // Passing the purchased flag as the paid switch leaves the paid bits untouched for players
        // without the pass. Bits are set before the awards below, so a second walk would find
        // nothing left.
        const auto collected = CollectUnclaimedRewards(*storage, true, storage->purchased, true, freeRewards, paidRewards);
        if (!collected.empty()) {
            // Two transactions keep the free and paid sources apart; the merged list serves only
            // the response.
            TransactionInfo(&TransactionSource::GameEventBattlePassFree, *this).Award(freeRewards);
            TransactionInfo(&TransactionSource::GameEventBattlePassPaid, *this).Award(paidRewards);
            AddMerged(response.uncollectedAwards, collected);
        }
    }
    return GameEventComponent::EventCompleted(progress, response);
}

void GameEventBattlePassSystem::EventStarted(GameEventProgress& progress) const {
    // EventCompleted only looks storage up, so it must exist from the start, or a player who never
    // collected anything would get no payout at the end.
    GetStorageOrCreateEmpty();
    GameEventComponent::EventStarted(progress);
}

bool GameEventBattlePassSystem::CanHandlePurchase(const IPurchaseData* offered) const {
    const GameEventPurchaseData* pass = PurchaseData();
    // The offer is matched by identity, not by content. While a test is active, its purchase is
    // the one accepted, not the component's own.
    if (offered == nullptr || pass == nullptr || offered != static_cast<const IPurchaseData*>(pass)) return false;
    GameEventBattlePassSystemData* storage = nullptr;
    if (korv::Profile::current() == nullptr || !TryGetStorage(storage)) return true;
    return !storage->purchased;
}

bool GameEventBattlePassSystem::CalculatePreProcessInfo(const IPurchaseData*, PaymentPreProcessInfo& info) const {
    // Stands in when no storage exists: with no bits set, the paid reward of each reached step is
    // listed.
    GameEventBattlePassSystemData empty;
    GameEventBattlePassSystemData* storage = nullptr;
    std::vector<ItemStack> freeRewards;
    std::vector<ItemStack> paidRewards;
    CollectUnclaimedRewards(TryGetStorage(storage) ? *storage : empty, false, true, false, freeRewards, paidRewards);
    info.rewards.insert(info.rewards.end(), paidRewards.begin(), paidRewards.end());
    return true;
}

// Also returns false without a storage slot. Nothing is awarded here; reached paid rewards stay
// open for CollectReward or the payout at completion.
bool GameEventBattlePassSystem::Purchase(const IPurchaseData*, const TransactionInfo&, PaymentPreProcessInfo&) const {
    GameEventBattlePassSystemData* storage = GetStorageOrCreateEmpty();
    if (!storage || storage->purchased) return false;
    storage->purchased = true;
    return true;
}

}  // namespace tamrows::configs
