/*
 * Completes the quest-like expedition nodes, checks their settings and supplies a fallback icon or
 * name. Quest and building-upgrade nodes require all exercises to be completed, then settle in one
 * step and leave the completed flag as the caller set it. A task-action node takes several
 * requests: Activate puts its end time in t, collected subtasks set bits in p, and it completes
 * when the masked bits are all set or when a time request finds t passed.
 */
#include "shared/configs/live/expeditions/quest_nodes.h"

#include <algorithm>

#include "shared/configs/catalog/exception_extensions.h"
#include "shared/configs/live/expeditions/complete_node.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/expedition_facts.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/stat_event.h"

namespace tamrows::configs {

// ENodeQuestLike -------------------------------------------------------------------------------

bool ENodeQuestLike::AllExercisesCompleted() const {
    // An empty list counts as completed. Entries must not be null, since each one visited is
    // dereferenced.
    return std::all_of(exercises.begin(), exercises.end(), [](const auto& exercise) { return exercise->completed(); });
}

// The slot is assigned first, so it already holds the exercises while the base Init runs.
void ENodeQuestLike::Init() {
    exerciseSlot = exercises;
    ExpeditionNode::Init();
}

// ENodeQuest -----------------------------------------------------------------------------------

std::shared_ptr<Icon> ENodeQuest::defaultIcon() const {
    return exercises.empty() || !exercises.front() ? nullptr : exercises.front()->icon();
}

void ENodeQuest::Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const {
    (void)progress;
    (void)args;
    (void)completed;
    if (!AllExercisesCompleted()) ExceptionExtensions::Fail(this, "Exercises not completed");
    const ExpeditionData* expedition = owner();
    const IExpeditionFacts* facts = IExpeditionFacts::Current();
    if (expedition && facts && facts->GetExpeditionProgress(*expedition)) {
        // This node is left out of the test because its own completion is still in progress.
        // Elements that are not quests, null ones included, do not hold the event back: with two
        // quests and one completed earlier, finishing the other sends it.
        const bool last = std::all_of(expedition->elements.begin(), expedition->elements.end(), [&](const auto& node) {
            return node.get() == this || !dynamic_cast<const ENodeQuest*>(node.get()) || node->completed();
        });
        if (last) StatEvent("expedition_quests_complete").SetItem(expedition->itemId).Send();
    }
    if (!rewards.empty()) TransactionInfo(&TransactionSource::Quest, *this).Award(rewards);
}

// Returns the first problem found, so the order of the checks decides which message appears; null
// exercises are skipped.
std::optional<std::string> ENodeQuest::validate() const {
    if (exercises.empty()) return "Нет эксерсайза";
    if (!ItemStackExtensions::Validate(rewards)) return "Награда некорректна";
    for (const auto& exercise : exercises) {
        if (exercise && !exercise->text.hasNonEmptyKey())
            return "~Нет локализации эксерсайза: " + exercise->name();
    }
    if (text.hasNonEmptyKey()) return "~У квеста есть текст, больше не требуется (удали чтобы не копипастилось)";
    return std::nullopt;
}

// ENodeUpgradeBuilding -------------------------------------------------------------------------

void ENodeUpgradeBuilding::Complete(ExpeditionNodeProgress& progress, const CompleteNode& args,
                                    bool& completed) const {
    (void)progress;
    (void)args;
    (void)completed;
    if (!AllExercisesCompleted()) ExceptionExtensions::Fail(this, "Exercises not completed");
    // The resources are spent before the rewards are awarded, both under the same transaction
    // source.
    TransactionInfo(&TransactionSource::UpgradeBuilding, *this).Spend(resources).Award(rewards);
}

std::optional<std::string> ENodeUpgradeBuilding::validate() const {
    if (!entityName.hasNonEmptyKey()) return "Не прописано название объекта";
    if (sceneRef.empty()) return "Не прописана ссылка на объект";
    if (exercises.empty()) return "Нет заданий";
    return std::nullopt;
}

// ENodeTaskAction ------------------------------------------------------------------------------

void ENodeTaskAction::Init() {
    exerciseSlot = exercises;
    ExpeditionNode::Init();
}

void ENodeTaskAction::Activate(ExpeditionNodeProgress& progress) const {
    // A non-zero timer wins over fixedTime and counts from activation. With neither set, t keeps
    // its value.
    if (timer.value != 0) {
        progress.t = korv::Timestamp::Now() + timer;
    } else if (!fixedTime.IsNull()) {
        progress.t = fixedTime;
    }
}

// One low bit per exercise: three exercises give (1 << 3) - 1 = 7, binary 111.
std::uint32_t ENodeTaskAction::TaskMask() const {
    const std::uint32_t n = static_cast<std::uint32_t>(exercises.size()) % 32;
    return (std::uint32_t{1} << n) - 1;
}

void ENodeTaskAction::Finish(bool& completed) const {
    completed = true;
    if (rewards) TransactionInfo(&TransactionSource::ExpeditionTaskAction, *this).Award(*rewards);
}

void ENodeTaskAction::Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const {
    completed = false;
    const std::uint32_t mask = TaskMask();
    // Reads p afresh on each call, so it sees bits set by DoCompleteTask earlier in the same
    // request. Bits outside the mask are ignored.
    const auto collected = [&] { return (static_cast<std::uint32_t>(progress.p) & mask) == mask; };
    // A time request looks only at t; it neither checks subtasks nor awards anything.
    if (args.p == -3) {
        completed = progress.t.Passed();
        return;
    }
    // Collects every finished subtask not yet collected, in index order, then finishes the node if
    // none is left. Unfinished subtasks are passed over without an error.
    if (args.p == -2) {
        for (std::size_t i = 0; i < exercises.size(); ++i) {
            const auto task = static_cast<std::int32_t>(i);
            const bool done = (static_cast<std::uint32_t>(progress.p) >> (task % 32) & 1) != 0;
            if (!done && exercises[i]->completed()) DoCompleteTask(task, progress);
        }
        if (collected()) Finish(completed);
        return;
    }
    if (args.p == -1) {
        if (!collected()) ExceptionExtensions::Fail(this, "Not all subtasks completed");
        Finish(completed);
        return;
    }
    // Must come before the bit test and the lookup below, which use p as an index.
    if (args.p < 0 || static_cast<std::size_t>(args.p) >= exercises.size())
        ExceptionExtensions::Fail(this, "Task index out of range");
    if ((static_cast<std::uint32_t>(progress.p) >> (args.p % 32) & 1) != 0)
        ExceptionExtensions::Fail(this, "Rewards already collected");
    if (!exercises[static_cast<std::size_t>(args.p)]->completed()) ExceptionExtensions::Fail(this, "Task not completed");
    // Collecting a single subtask leaves completed false, even for the last one; a -1 or -2
    // request then finishes the node.
    DoCompleteTask(args.p, progress);
}

void ENodeTaskAction::DoCompleteTask(std::int32_t task, ExpeditionNodeProgress& progress) const {
    // The shift is done unsigned so that bit 31 can be set too. With p = 1, task 2 gives 1 | 4 =
    // 5.
    progress.p = static_cast<std::int32_t>(static_cast<std::uint32_t>(progress.p) | std::uint32_t{1} << (task % 32));
    if (!taskRewards || taskRewards->empty()) return;
    // Tasks beyond the list share its last entry: with two entries, task 0 gets entry 0 and tasks
    // 1, 2 and 3 get entry 1.
    const std::size_t entry = std::min(static_cast<std::size_t>(task), taskRewards->size() - 1);
    const ExpeditionNode& node = *exercises[static_cast<std::size_t>(task)];
    TransactionInfo(&TransactionSource::ExpeditionTaskAction, node).Award((*taskRewards)[entry].list);
}

// ENodeTutorial --------------------------------------------------------------------------------

void ENodeTutorial::Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const {
    (void)progress;
    (void)args;
    (void)completed;
    if (hiddenReward.exists()) TransactionInfo(&TransactionSource::Tutorial).Award(hiddenReward);
}

std::optional<std::string> ENodeTutorial::defaultDisplayName() const {
    if (!tutorial) return std::nullopt;
    return "Туториал: " + tutorial->assetName;
}

}  // namespace tamrows::configs
