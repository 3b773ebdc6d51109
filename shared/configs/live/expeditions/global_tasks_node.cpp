/*
 * Runs a points ladder in which collected quest tasks give points and award lines are paid as the
 * points reach their scores. The state lives in the QuestScoringSystemData of the node's record:
 * Activate resets it, Interact has a quest update the collected counts, and each claim raises the
 * level. ReachableTier is the shared test behind single claims and the collect-all loop. Init must
 * have built the quests before points can be counted. Completing the node, or closing the
 * expedition with it unfinished, pays the lines still reachable.
 */
#include "shared/configs/live/expeditions/global_tasks_node.h"

#include "shared/configs/live/expeditions/complete_node.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/expedition_facts.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/stat_event.h"

namespace tamrows::configs {

void ENodeGlobalTasks::Init() {
    ExpeditionNode::Init();
    // Cleared first, so running Init again does not double the quests.
    tasksList.clear();
    tasksList.reserve(tasks.size());
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        // The index is the quest's place in `tasks`, the same number Interact takes as p to pick
        // it.
        tasksList.push_back(
            std::make_shared<ExpeditionNodeGlobalQuest>(this, static_cast<std::int32_t>(i), tasks[i].tasks));
    }
}

std::span<const GameEventScoreAward> ENodeGlobalTasks::lines() const {
    // An empty span in place of null lets callers compare a tier with size() without a null check.
    return scoreAwards ? std::span<const GameEventScoreAward>(*scoreAwards) : std::span<const GameEventScoreAward>();
}

QuestScoringSystemData* ENodeGlobalTasks::Storage(ExpeditionNodeProgress* progress, bool create) {
    if (!progress) return nullptr;
    return create ? &progress->x.GetOrCreateNew<QuestScoringSystemData>() : progress->x.TryGetPtr<QuestScoringSystemData>();
}

std::int32_t ENodeGlobalTasks::CollectedPointsOf(ExpeditionNodeProgress* progress) const {
    const QuestScoringSystemData* storage = Storage(progress, false);
    // Points come from the collected counts, so a task that is completed but not yet collected
    // does not move the ladder.
    return storage ? ExpeditionNodeGlobalQuest::CollectedPoints(tasksList, storage->collected) : 0;
}

bool ENodeGlobalTasks::ReachableTier(ExpeditionNodeProgress* progress, std::int32_t& tier) const {
    const QuestScoringSystemData* storage = Storage(progress, false);
    tier = storage ? storage->level : 0;
    return GameEventTieredScoringSystem::NextRewardAvailable(tier, CollectedPointsOf(progress), lines());
}

bool ENodeGlobalTasks::ClaimLine(ExpeditionNodeProgress* progress, std::vector<ItemStack>* allRewards) const {
    std::int32_t tier = 0;
    // Without a record there is nowhere to keep the claimed level, so nothing is claimed.
    if (!progress || !ReachableTier(progress, tier)) return false;
    // Refers to the configuration's own list, not to the record, so it stays valid while the level
    // changes below.
    const std::vector<ItemStack>& awards = lines()[static_cast<std::size_t>(tier)].awards;
    // Paid before the level is raised, so an award that throws leaves the line unclaimed.
    TransactionInfo(&TransactionSource::GameEvent, *this).Award(awards);
    Storage(progress, true)->level = tier + 1;
    // Appended, so a caller can gather several claims in one list.
    if (allRewards) allRewards->insert(allRewards->end(), awards.begin(), awards.end());
    StatEvent line("GetAwardFromLine");
    line.SetItemOrComponent(this).Field("nmb_award", tier).Field("scores", CollectedPointsOf(progress));
    line.Send();
    // With 3 lines, claiming tier 2 gives 3 >= 3 and sends the second event.
    if (static_cast<std::size_t>(tier + 1) >= lines().size()) {
        StatEvent complete("award_line_complete");
        complete.SetItemOrComponent(this);
        complete.Send();
    }
    return true;
}

void ENodeGlobalTasks::CollectRewards(ExpeditionNodeProgress& progress) const {
    std::int32_t tier = 0;
    // Each pass raises the level, so the loop ends when the points or the lines run out. With
    // scores 10, 20 and 50 and 25 points, it pays tiers 0 and 1 and stops at level 2.
    while (ReachableTier(&progress, tier)) {
        TransactionInfo(&TransactionSource::ExpeditionTaskAction, *this).Award(lines()[static_cast<std::size_t>(tier)].awards);
        Storage(&progress, true)->level = tier + 1;
    }
}

void ENodeGlobalTasks::Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const {
    (void)args;
    (void)completed;
    CollectRewards(progress);
}

// Replaces any extra already in the record, so a node activated again starts over.
void ENodeGlobalTasks::Activate(ExpeditionNodeProgress& progress) const { progress.x.Set(QuestScoringSystemData()); }

void ENodeGlobalTasks::Interact(ExpeditionNodeProgress& progress, std::int32_t p) const {
    if (p < 0) {
        // The result is dropped: a request with no reachable line changes nothing and raises no
        // error.
        ClaimLine(&progress, nullptr);
        return;
    }
    if (static_cast<std::size_t>(p) >= tasksList.size()) {
        throw korv::ArgumentOutOfRangeException(
            "index", "Index was out of range. Must be non-negative and less than the size of the collection.");
    }
    // The quest receives the whole list of collected counts, not just its own entry.
    tasksList[static_cast<std::size_t>(p)]->CollectInto(Storage(&progress, true)->collected);
}

void ENodeGlobalTasks::ExpeditionClosing(ExpeditionNodeProgress* progress, bool isCompleted, korv::Timestamp endTime,
                                         CompleteExpeditionResponse* response) const {
    (void)endTime;
    (void)response;
    // A completed node is skipped because Complete has already collected its reachable lines.
    if (progress && !isCompleted) CollectRewards(*progress);
}

std::int32_t ENodeGlobalTasks::level() const {
    const QuestScoringSystemData* storage = Storage(GetNodeProgress(), false);
    return storage ? storage->level : 0;
}

void ENodeGlobalTasks::setLevel(std::int32_t value) const {
    if (QuestScoringSystemData* storage = Storage(GetNodeProgress(), true)) storage->level = value;
}

// True as well when there are no lines, since 0 >= 0.
bool ENodeGlobalTasks::allAwardsCollected() const { return static_cast<std::size_t>(level()) >= lines().size(); }

std::int32_t ENodeGlobalTasks::CalculateCollectedPoints() const { return CollectedPointsOf(GetNodeProgress()); }

std::int32_t ENodeGlobalTasks::CalculateTotalPoints() const {
    const IExpeditionFacts* facts = IExpeditionFacts::Current();
    if (!facts || !owner() || !facts->GetExpeditionProgress(*owner())) return 0;
    // Counts completed tasks whether or not they were collected, so this can be higher than
    // CalculateCollectedPoints.
    return ExpeditionNodeGlobalQuest::CompletedTaskPoints(tasksList);
}

bool ENodeGlobalTasks::NextRewardAvailable(std::int32_t& tier, bool includeUncollectedPoints) const {
    (void)includeUncollectedPoints;
    return ReachableTier(GetNodeProgress(), tier);
}

std::int32_t ENodeGlobalTasks::GetTaskRewardsCollectionProgress(std::int32_t taskIndex) const {
    const QuestScoringSystemData* storage = Storage(GetNodeProgress(), false);
    // The bound is the stored list, not the number of quests: a valid quest without an entry yet
    // reads as 0.
    if (!storage || taskIndex < 0 || static_cast<std::size_t>(taskIndex) >= storage->collected.size()) return 0;
    return storage->collected[static_cast<std::size_t>(taskIndex)];
}

bool ENodeGlobalTasks::ClaimNextReward(std::vector<ItemStack>* allRewards, bool includeUncollectedPoints) const {
    (void)includeUncollectedPoints;
    return ClaimLine(GetNodeProgress(), allRewards);
}

void ENodeGlobalTasks::ClaimReward() const { ClaimNextReward(nullptr, false); }

bool ENodeGlobalTasks::Award(std::int32_t amount, const TransactionInfo& info, std::int32_t& after) {
    (void)amount;
    (void)info;
    (void)after;
    // Reports success although nothing is booked, and leaves `after` as the caller set it.
    return true;
}

void ENodeGlobalTasks::Spend(std::int32_t amount, const TransactionInfo& info, std::int32_t& after) {
    (void)amount;
    (void)info;
    (void)after;
    throw korv::NotSupportedException("Game event score cannot be subtracted");
}

}  // namespace tamrows::configs
