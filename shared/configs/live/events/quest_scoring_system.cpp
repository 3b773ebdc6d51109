/*
 * Scores an event by the expedition tasks the player has completed instead of by points paid in.
 * Init wraps each extraPoints entry in an ExpeditionNodeGlobalQuest, whose index also addresses
 * that quest's entry in the stored collected list. Total points are recomputed from expedition
 * progress on every call; this code stores just the level and, per quest, the number of tasks
 * collected. Interact updates that number, and the collected and uncollected sums are measured
 * against it. Until Init has run there are no quests, so totals are 0 and every collect request is
 * out of range.
 */
#include "shared/configs/live/events/scoring_systems.h"

#include <algorithm>
#include <string>

#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/expedition_facts.h"
#include "shared/configs/live/expeditions/expedition_progress.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/profile.h"
#include "shared/economy/shared_utils.h"

namespace tamrows::configs {
void GameEventQuestScoringSystem::Init() {
    // Clearing first lets Init run again without doubling the quests. Each quest receives a
    // pointer back to this system, which GetUncollectedScoreAward uses to read the collected
    // count.
    rewardsMap_.clear();
    rewardsMap_.reserve(extraPoints.size());
    for (std::size_t i = 0; i < extraPoints.size(); ++i) {
        rewardsMap_.push_back(
            std::make_shared<ExpeditionNodeGlobalQuest>(this, static_cast<std::int32_t>(i), extraPoints[i].tasks));
    }
    GameEventTieredScoringSystem::Init();
}

// Accepts the award and changes nothing, because points come from task completion alone.
bool GameEventQuestScoringSystem::Award(std::int32_t, const TransactionInfo&, std::int32_t&) { return true; }

std::int32_t GameEventQuestScoringSystem::level() const {
    QuestScoringSystemData* storage = nullptr;
    return TryGetComponentStorage(storage) ? storage->level : 0;
}

void GameEventQuestScoringSystem::setLevel(std::int32_t value) const {
    if (auto* storage = GetComponentStorageOrCreateEmpty<QuestScoringSystemData>(false)) storage->level = value;
}

// Completing expedition nodes is what moves the scores, so the Expedition module is the one named
// here.
const korv::ModuleBase* GameEventQuestScoringSystem::moduleAffectingScores() const {
    korv::Profile* profile = korv::Profile::current();
    return profile ? &profile->GetModule("Expedition", true) : nullptr;
}

std::int32_t GameEventQuestScoringSystem::CalculateTotalPoints() const {
    return ExpeditionNodeGlobalQuest::CompletedTaskPoints(rewardsMap_);
}

std::int32_t GameEventQuestScoringSystem::CalculateCollectedPoints() const {
    // Outside individual collection there is no separate collecting step, so every earned point
    // counts as collected.
    if (rewardCollectionMode() != RewardCollectionMode::CollectIndividualTaskRewards) return CalculateTotalPoints();
    QuestScoringSystemData* storage = nullptr;
    if (!TryGetComponentStorage(storage)) return 0;
    return ExpeditionNodeGlobalQuest::CollectedPoints(rewardsMap_, storage->collected);
}

// The result is a number of tasks, not points. The list grows only as far as the highest quest
// collected so far, so an index past its end means nothing has been collected yet and gives 0.
std::int32_t GameEventQuestScoringSystem::GetTaskRewardsCollectionProgress(std::int32_t questIndex) const {
    QuestScoringSystemData* storage = nullptr;
    if (!TryGetComponentStorage(storage) || questIndex < 0 || static_cast<std::size_t>(questIndex) >= storage->collected.size()) {
        return 0;
    }
    return storage->collected[static_cast<std::size_t>(questIndex)];
}

// The request's p is the quest index. It is checked before the storage is fetched, so a bad
// request creates nothing.
void GameEventQuestScoringSystem::Interact(const InteractWithComponent& request) const {
    if (request.p < 0 || static_cast<std::size_t>(request.p) >= rewardsMap_.size()) {
        throw korv::ArgumentOutOfRangeException(
            "index", "Index was out of range. Must be non-negative and less than the size of the collection.");
    }
    const ExpeditionNodeGlobalQuest& quest = *rewardsMap_[static_cast<std::size_t>(request.p)];
    auto* storage = GetComponentStorageOrCreateEmpty<QuestScoringSystemData>(false);
    if (!storage) return;
    quest.CollectInto(storage->collected);
}

void ExpeditionNodeGlobalQuest::CollectInto(std::vector<std::int32_t>& collected) const {
    const auto position = static_cast<std::size_t>(index);
    // Collecting quest 2 on an empty list makes three entries, with zeros for quests 0 and 1.
    if (collected.size() <= position) collected.resize(position + 1, 0);
    // The count is overwritten, not added to, so repeating the request without new progress
    // changes nothing.
    collected[position] = GetCompletedTasks();
}

// Every completed task counts, even behind an unfinished one, whereas GetCompletedTasks stops at
// the first gap. For tasks worth 10, 20 and 30 with the first and third done, this gives 40 while
// GetCompletedTasks gives 1.
std::int32_t ExpeditionNodeGlobalQuest::CompletedTaskPoints(std::span<const std::shared_ptr<ExpeditionNodeGlobalQuest>> quests) {
    const IExpeditionFacts* facts = IExpeditionFacts::Current();
    if (!facts) return 0;
    std::int32_t total = 0;
    // Consecutive tasks mostly share an expedition, so its record is looked up once per run.
    const ExpeditionData* expedition = nullptr;
    const ExpeditionProgress* progress = nullptr;
    for (const auto& quest : quests) {
        for (const GameEventQuestScoringSystem::GameEventTask& task : quest->tasks) {
            if (!task.node) continue;
            const ExpeditionData* owner = task.node->owner();
            // A null owner matches the initial null expedition, leaving progress null, so such
            // tasks add nothing.
            if (owner != expedition) {
                expedition = owner;
                progress = owner ? facts->GetExpeditionProgress(*owner) : nullptr;
            }
            if (progress && progress->completed[task.node->fileId]) total = korv::WrapAdd(total, task.points);
        }
    }
    return total;
}

std::int32_t ExpeditionNodeGlobalQuest::CollectedPoints(std::span<const std::shared_ptr<ExpeditionNodeGlobalQuest>> quests,
                                                        std::span<const std::int32_t> collected) {
    std::int32_t total = 0;
    for (const auto& quest : quests) {
        if (quest->index < 0 || static_cast<std::size_t>(quest->index) >= collected.size()) continue;
        // The smaller number wins, so a stored count of 3 on a quest that has only 2 tasks does
        // not read past the end.
        const std::int32_t count = std::min(collected[static_cast<std::size_t>(quest->index)], quest->TaskCount());
        for (std::int32_t i = 0; i < count; ++i) total = korv::WrapAdd(total, quest->tasks[static_cast<std::size_t>(i)].points);
    }
    return total;
}

std::int32_t ExpeditionNodeGlobalQuest::totalPoints() const noexcept {
    std::int32_t sum = 0;
    for (const auto& task : tasks) sum = korv::WrapAdd(sum, task.points);
    return sum;
}

// Counts the unbroken run of completed tasks from the start. A task without a node does not end
// the run.
std::int32_t ExpeditionNodeGlobalQuest::GetCompletedTasks() const {
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        if (tasks[i].node && !SharedUtils::IsCompleted(tasks[i].node.get())) return static_cast<std::int32_t>(i);
    }
    return TaskCount();
}

// The first unfinished task, or the last one when all are done, so a finished quest keeps showing
// its final task. Null only for a quest without tasks.
const GameEventQuestScoringSystem::GameEventTask* ExpeditionNodeGlobalQuest::activeTask() const {
    if (tasks.empty()) return nullptr;
    for (const auto& task : tasks) {
        if (!SharedUtils::IsCompleted(task.node.get())) return &task;
    }
    return &tasks.back();
}

// For tasks worth 10, 20 and 30, this gives 20 once the first is done and the full 60 once all
// are. In that finished state points() still gives 30, the last task's own value.
std::int32_t ExpeditionNodeGlobalQuest::scoreAward() const {
    if (GetCompletedTasks() >= TaskCount()) return totalPoints();
    const auto* task = activeTask();
    return task ? task->points : 0;
}

// Null when there are no tasks or the active task has no node. The icon, text, total and
// singular-action getters below build on this and fall back to an empty value.
std::shared_ptr<ExpeditionNode> ExpeditionNodeGlobalQuest::node() const {
    const auto* task = activeTask();
    return task ? task->node : nullptr;
}

std::int32_t ExpeditionNodeGlobalQuest::points() const {
    const auto* task = activeTask();
    return task ? task->points : 0;
}

std::shared_ptr<Icon> ExpeditionNodeGlobalQuest::icon() const {
    const auto active = node();
    return active ? active->icon() : nullptr;
}

korv::localization::Lkey<> ExpeditionNodeGlobalQuest::GetText() const {
    const auto active = node();
    return active ? active->text : korv::localization::Lkey<>();
}

std::int32_t ExpeditionNodeGlobalQuest::total() const {
    const auto active = node();
    return active ? active->total() : 0;
}

bool ExpeditionNodeGlobalQuest::isSingularAction() const {
    const auto active = node();
    return active && active->isSingularAction();
}

// Unlike the getters above, a bad index or a task without a node throws here instead of yielding a
// default.
std::int32_t ExpeditionNodeGlobalQuest::GetTaskFileId(std::int32_t task) const {
    if (task < 0 || task >= TaskCount()) {
        throw korv::ArgumentOutOfRangeException(
            "index", "Index was out of range. Must be non-negative and less than the size of the collection.");
    }
    const auto& taskNode = tasks[static_cast<std::size_t>(task)].node;
    if (!taskNode) throw korv::NullReferenceException("Object reference not set to an instance of an object.");
    return static_cast<std::int32_t>(taskNode->fileId);
}

GlobalQuestStatus ExpeditionNodeGlobalQuest::GetStatus(const IGlobalQuests& system, std::int32_t& progress) const {
    (void)system;
    const auto* task = activeTask();
    // Completion is tested first because activeTask also returns a task when everything is done. A
    // quest without tasks passes as Completed with progress 0; otherwise progress is the last
    // node's total, so it reads as full.
    if (GetCompletedTasks() >= TaskCount()) {
        progress = task && task->node ? task->node->total() : 0;
        return GlobalQuestStatus::Completed;
    }
    if (!task || !task->node || task->node->state() == NodeState::None) {
        progress = 0;
        return GlobalQuestStatus::Locked;
    }
    progress = task->node->GetProgress();
    return GlobalQuestStatus::Active;
}

// Sums the tasks between the collected count and the completed run. With tasks worth 10, 20 and
// 30, one collected and all completed, the result is 50; right after CollectInto both counts match
// and it is 0.
std::int32_t ExpeditionNodeGlobalQuest::GetUncollectedScoreAward() const {
    const std::int32_t completed = GetCompletedTasks();
    std::int32_t sum = 0;
    for (std::int32_t i = owner ? owner->GetTaskRewardsCollectionProgress(index) : 0; i < completed; ++i) {
        // Keeps a negative stored count from being used as an index.
        if (i >= 0) sum = korv::WrapAdd(sum, tasks[static_cast<std::size_t>(i)].points);
    }
    return sum;
}

}  // namespace tamrows::configs
