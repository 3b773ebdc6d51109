/*
 * Runs a board of quest slots, grouped into pools, from which the player works on one selected
 * quest at a time. DoStart fills the board, Interact routes the player's actions, and CheckEvent
 * feeds server events to the selected quest. Selecting moves a quest out of its slot and leaves
 * null there; completing or abandoning it clears the selection first and then refills the null
 * slots. A quest's timer has two meanings: the end of the cooldown while it sits in a slot, the
 * deadline once it is selected.
 */
#include "shared/configs/live/events/marathon_event.h"

#include <algorithm>
#include <span>
#include <string>

#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/exception_extensions.h"
#include "shared/configs/catalog/progression/daily_quest_events.h"
#include "shared/configs/live/events/scoring_systems.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/framework/core/system_errors.h"
#include "shared/economy/inventory.h"
#include "shared/economy/shared_utils.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/rng.h"
#include "shared/profile/stat_event.h"

namespace tamrows::configs {
namespace {

MarathonProgress& StorageOf(GameEventProgress& progress) { return progress.extra.GetOrCreateNew<MarathonProgress>(); }

[[noreturn]] void SlotOutOfRange(std::int32_t slot) {
    throw korv::ArgumentOutOfRangeException("p", "Marathon slot " + std::to_string(slot) + " is outside the quest pools");
}

}  // namespace

void MarathonQuestProgress::CheckCooldown() const {
    if (!timer.Passed()) throw korv::AssertionException("Quest is on cooldown");
}

// The total is the board size that DoStart allocates, so it must be set before a run starts. Pools
// of 3 and 2 quests give 5 slots: 0 to 2 belong to pool 0, 3 and 4 to pool 1. The sum is unsigned
// so that an overflow wraps instead of being undefined.
void MarathonGameEventData::Init() {
    std::uint32_t total = 0;
    if (questPools) {
        for (const auto& pool : *questPools) total += static_cast<std::uint32_t>(pool.questCount);
    }
    totalQuestCount_ = static_cast<std::int32_t>(total);
    GameEventData::Init();
}

MarathonProgress* MarathonGameEventData::marathonProgress() const { return GetStorage<MarathonProgress>(); }

void MarathonGameEventData::DoStart(GameEventProgress& progress) const {
    GameEventData::DoStart(progress);
    // The fresh storage goes in before the reference is taken, so the lines below fill the new
    // run's board and not the previous one's.
    progress.extra.Set(MarathonProgress());
    MarathonProgress& storage = StorageOf(progress);
    progress.ResetTutorial(0);
    // The clamp keeps a negative total from turning into a huge size in the cast.
    storage.quests.assign(static_cast<std::size_t>(std::max(totalQuestCount_, 0)), nullptr);
    if (!initialQuests || initialQuests->empty()) return;
    const auto last = initialQuests->size() - 1;
    for (std::size_t slot = 0; slot < storage.quests.size(); ++slot) {
        // The last initial quest repeats for the remaining slots: with 2 entries and 5 slots,
        // slots 1 to 4 all use entry 1. Level, weight and duplicates are not considered here, and
        // the quests start without a cooldown.
        storage.quests[slot] = GenerateQuest((*initialQuests)[std::min(slot, last)], korv::Duration());
    }
}

// The request's p is the slot for select, abandon and speed-up; completing ignores it, since it
// acts on the selected quest. An action that matches none of the four changes nothing and raises
// no error.
void MarathonGameEventData::Interact(GameEventProgress& progress, const struct Interact& request) const {
    MarathonProgress& storage = StorageOf(progress);
    const std::string action = request.action.value_or(std::string());
    if (action == SelectActiveQuest) {
        Select(storage, request.p);
    } else if (action == AbandonQuest) {
        Abandon(storage, request.p);
    } else if (action == CompleteQuest) {
        Complete(storage);
    } else if (action == SpeedupCooldown) {
        PayCooldown(storage, request.p, request.cash);
    }
}

void MarathonGameEventData::CheckEvent(GameEventProgress& progress, const korv::ServerEvent& event, bool& changed) const {
    MarathonProgress* storage = progress.extra.TryGetPtr<MarathonProgress>();
    // After the deadline events no longer count, but the quest stays selected here; it does not
    // free itself and still blocks a new selection.
    if (storage == nullptr || !storage->selected || storage->selected->timer.Passed()) return;
    MarathonQuestProgress& selected = *storage->selected;
    DailyQuestExerciseEvents::Deliver(selected.quest.get(), selected, event, changed);
}

// Walks the pools and subtracts each one's size until the rest falls inside a pool. With sizes 3
// and 2, slot 4 leaves a rest of 1, which is below 2, so poolId is 1. poolId is written only on
// success, and the returned reference points into the config.
const MarathonQuestPool& MarathonGameEventData::GetPoolFromIndex(std::int32_t slot, std::int32_t& poolId) const {
    if (slot < 0 || !questPools) SlotOutOfRange(slot);
    std::int32_t rest = slot;
    for (std::size_t index = 0; index < questPools->size(); ++index) {
        const MarathonQuestPool& pool = (*questPools)[index];
        if (rest < pool.questCount) {
            poolId = static_cast<std::int32_t>(index);
            return pool;
        }
        rest -= pool.questCount;
    }
    SlotOutOfRange(slot);
}

// Compares generators by identity, not by content. The selected quest has left its slot, so it is
// not seen here and its generator may be offered again.
bool MarathonGameEventData::QuestExists(const MarathonProgress& progress, const DailyQuestExerciseData* generator) {
    return std::any_of(progress.quests.begin(), progress.quests.end(),
                       [generator](const auto& quest) { return quest && quest->quest.get() == generator; });
}

// The returned pointers refer to the pool's own entries and stay valid only as long as that config
// does. sumWeight covers exactly the returned candidates, which the weighted draw relies on.
std::vector<const MarathonQuestConfig*> MarathonGameEventData::GeneratePossibleQuests(const MarathonQuestPool& pool,
                                                                                      const MarathonProgress& progress,
                                                                                      std::int32_t& sumWeight) const {
    std::vector<const MarathonQuestConfig*> result;
    std::uint32_t sum = 0;
    if (pool.quests) {
        const std::int32_t level = Inventory::InstanceReadonly().level;
        for (const MarathonQuestConfig& config : *pool.quests) {
            if (config.minLevel > level || QuestExists(progress, config.generator.get())) continue;
            result.push_back(&config);
            sum += static_cast<std::uint32_t>(config.weight);
        }
    }
    sumWeight = static_cast<std::int32_t>(sum);
    return result;
}

std::shared_ptr<MarathonQuestProgress> MarathonGameEventData::GenerateQuest(const MarathonQuestConfig& config, korv::Duration cooldown) {
    auto quest = std::make_shared<MarathonQuestProgress>();
    if (config.generator) config.generator->GenerateExercise(*quest, config.baseCount);
    // The duration is only stored here; Select turns it into a deadline, so a quest waiting on the
    // board does not use up its time.
    quest->duration = config.timer;
    quest->quest = config.generator;
    const std::span<const std::int32_t> rewards = config.reward ? std::span<const std::int32_t>(*config.reward) : std::span<const std::int32_t>();
    quest->scoreAward = SharedUtils::RandomElement(rewards);
    if (cooldown > korv::Duration()) quest->timer = korv::Timestamp::Now() + cooldown;
    return quest;
}

void MarathonGameEventData::GenerateOneQuest(MarathonProgress& progress, std::int32_t slot, korv::Duration cooldown,
                                             const MarathonQuestPool& pool) const {
    std::shared_ptr<MarathonQuestProgress>& entry = SlotAt(progress, slot);
    // With a cooldown to apply, a quest still waiting out its own cannot be replaced; an empty
    // slot passes.
    if (cooldown > korv::Duration() && entry) entry->CheckCooldown();
    std::int32_t sumWeight = 0;
    const std::vector<const MarathonQuestConfig*> candidates = GeneratePossibleQuests(pool, progress, sumWeight);
    if (candidates.size() >= 2) {
        std::int32_t r = RNG::AsyncRandom().Next(sumWeight);
        for (const MarathonQuestConfig* candidate : candidates) {
            // For weights 5, 3 and 2 the sum is 10. A draw of 6 is not below 5, so it becomes 1,
            // which is below 3, and the second candidate is taken. A candidate of weight 0 is
            // never picked this way.
            if (candidate->weight > r) {
                entry = GenerateQuest(*candidate, cooldown);
                return;
            }
            r -= candidate->weight;
        }
        return;
    }
    // A single candidate is taken without the draw, so its weight does not matter.
    if (candidates.size() == 1) {
        entry = GenerateQuest(*candidates.front(), cooldown);
    } else if (pool.quests && !pool.quests->empty()) {
        // Every candidate is taken or above the player's level: the pool's first quest fills the
        // slot, even when another slot holds it.
        entry = GenerateQuest(pool.quests->front(), cooldown);
    }
}

// Slots are filled in order, and each new quest is on the board before the next is drawn, so later
// slots avoid repeating it while their pool has other candidates. Slots that were left empty at
// the start are filled here too.
void MarathonGameEventData::RestartNullQuests(MarathonProgress& progress, korv::Duration cooldown) const {
    for (std::size_t slot = 0; slot < progress.quests.size(); ++slot) {
        if (progress.quests[slot]) continue;
        std::int32_t poolId = 0;
        const auto index = static_cast<std::int32_t>(slot);
        GenerateOneQuest(progress, index, cooldown, GetPoolFromIndex(index, poolId));
    }
}

// The bound is the stored board, while GetPoolFromIndex checks the config's pools. The reference
// lets callers replace or empty the slot in place.
std::shared_ptr<MarathonQuestProgress>& MarathonGameEventData::SlotAt(MarathonProgress& storage, std::int32_t slot) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= storage.quests.size()) SlotOutOfRange(slot);
    return storage.quests[static_cast<std::size_t>(slot)];
}

void MarathonGameEventData::Select(MarathonProgress& storage, std::int32_t slot) const {
    if (storage.selected) ExceptionExtensions::Fail(this, "Quest already selected");
    std::int32_t poolId = 0;
    GetPoolFromIndex(slot, poolId);
    std::shared_ptr<MarathonQuestProgress>& entry = SlotAt(storage, slot);
    if (!entry) ExceptionExtensions::Fail(this, "Cannot select null task");
    // A slot waiting through its cooldown cannot be taken: selecting it would skip the cooldown
    // the player is asked to wait out or pay for.
    entry->CheckCooldown();
    StatEvent stat("MarathonQuestStart");
    stat.SetItem(entry->quest.get()).Amount(0.0f).Field("pool", poolId).Field("item_count", entry->max);
    stat.Send();
    // Outside its slot the quest's pool can no longer be derived from an index, so it is
    // remembered for the later cancel and complete statistics.
    entry->poolId = poolId;
    storage.selected = std::move(entry);
    entry = nullptr;
    // Overwrites the passed cooldown with the deadline: a two-hour quest selected at 10:00 runs
    // until 12:00.
    storage.selected->timer = korv::Timestamp::Now() + storage.selected->duration;
}

// Slot -1 means the selected quest, and without one the call does nothing. Any other slot swaps
// the quest waiting there and leaves the selection alone.
void MarathonGameEventData::Abandon(MarathonProgress& storage, std::int32_t slot) const {
    if (slot == -1) {
        if (!storage.selected) return;
        StatEvent stat("MarathonQuestCancelActive");
        stat.Amount(0.0f).Field("pool", storage.selected->poolId);
        stat.Send();
        storage.selected = nullptr;
        RestartNullQuests(storage, cooldown);
        return;
    }
    std::int32_t poolId = 0;
    const MarathonQuestPool& pool = GetPoolFromIndex(slot, poolId);
    if (const std::shared_ptr<MarathonQuestProgress>& entry = SlotAt(storage, slot)) {
        // The refill refuses a quest still in its cooldown; checked first so a refused cancel is
        // not reported.
        if (cooldown > korv::Duration()) entry->CheckCooldown();
        StatEvent stat("MarathonQuestCancel");
        stat.Amount(0.0f).Field("pool", poolId).Field("item_count", entry->max);
        stat.Send();
    }
    // The old quest is still in its slot during the draw, so it counts as taken and can return
    // only through the fallback to the pool's first quest. An empty slot is simply filled.
    GenerateOneQuest(storage, slot, cooldown, pool);
}

void MarathonGameEventData::Complete(MarathonProgress& storage) const {
    if (!storage.selected || !storage.selected->completed()) ExceptionExtensions::Fail(this, "No complete active quest");
    // This reference ends with the selection, so the statistics and the award must come before the
    // selection is cleared.
    const MarathonQuestProgress& quest = *storage.selected;
    StatEvent stat("MarathonQuestComplete");
    stat.Amount(static_cast<float>(quest.scoreAward)).Field("pool", quest.poolId).Field("item_count", quest.max);
    stat.Send();
    // Without a scoring component the quest still completes, but no score is awarded.
    if (const auto scoring = GetComponent<GameEventScoringSystem>()) {
        TransactionInfo(&TransactionSource::GameEvent, itemId, korv::FileId::None).Award(ItemStack::Special(scoring.get(), quest.scoreAward));
    }
    storage.selected = nullptr;
    // Completing uses its own cooldown, separate from the one for abandoning.
    RestartNullQuests(storage, cooldownComplete);
}

void MarathonGameEventData::PayCooldown(MarathonProgress& storage, std::int32_t slot, std::int32_t cash) const {
    std::shared_ptr<MarathonQuestProgress>& entry = SlotAt(storage, slot);
    if (!entry) ExceptionExtensions::Fail(this, "Cannot speed up an empty slot");
    const GlobalConfigs* global = GlobalConfigs::Instance();
    if (!global) throw korv::InvalidOperationException("No global configs are loaded to price the speed-up");
    global->Speedup(SpeedupType::GameEvent, entry->timer, cash, *this);
    // The wait ends only after Speedup has returned; if it throws, the cooldown stands. The quest
    // itself stays in its slot and can then be selected.
    entry->timer = korv::Timestamp::Now();
}

}  // namespace tamrows::configs
