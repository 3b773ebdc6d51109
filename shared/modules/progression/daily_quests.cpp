/*
 * Runs a daily cycle of quests inside a longer sprint whose points unlock step rewards. Generation
 * fills the visible slots and a hidden queue, server events then advance the visible quests, and
 * collecting one pays it, adds its points and pulls a replacement from the queue. Those points are
 * what the sprint reward request compares with the step scores. Generation also restarts the
 * points and the reward index when the sprint has ended, so both requests depend on the state it
 * leaves.
 */
#include "shared/modules/progression/daily_quests.h"

#include <string>

#include "shared/configs/catalog/progression/daily_quest_events.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/module.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/stat_event.h"

namespace tamrows::modules {

using configs::DailyQuestProgress;
using configs::DailyQuestsData;
using configs::ItemStack;

namespace {

// "DailyQuestGenerate" for a quest put into a slot.
void SendGenerated(const DailyQuestProgress& quest) {
    StatEvent("DailyQuestGenerate")
        .SetItem(quest.itemId)
        .SetItemExtra(quest.fileId)
        .Amount(static_cast<float>(quest.max))
        .Field("task", quest.exercise ? quest.exercise->displayName() : std::string())
        .Send();
}

}  // namespace

korv::Timestamp DailyQuests::sprintTimer() const {
    if (!sprint) return korv::Timestamp::Null;
    return sprintStarTime + korv::Duration::Days(sprint->sprintDays);
}

std::int32_t DailyQuests::LastStepScore() const {
    // The empty check must come before back(), which is undefined on an empty vector.
    if (!sprint || sprint->sprintSteps.empty()) return 0;
    return sprint->sprintSteps.back().score;
}

// Without a sprint the top score is 0, so 0 points already count as complete: quests with points
// then pay pointsExchange and the points do not grow.
bool DailyQuests::IsLadderComplete() const { return sprintPoitns >= LastStepScore(); }

std::vector<ItemStack> DailyQuests::GetRewards(const DailyQuestProgress& quest) const {
    std::vector<ItemStack> rewards;
    if (quest.points > 0) {
        const std::shared_ptr<DailyQuestsData> data = DailyQuestsData::Instance();
        if (!data) throw korv::NullReferenceException("No daily-quest configuration is loaded");
        rewards.push_back(IsLadderComplete() ? data->pointsExchange : ItemStack::Special(data.get(), quest.points));
    }
    rewards.insert(rewards.end(), quest.rewards.begin(), quest.rewards.end());
    return rewards;
}

// With 7-day sprints from day 0 and now at day 17.5, the remainder is 3.5 days and the sprint
// starts at day 14. Whoever asks during the same sprint gets the same start, whatever the moment
// of the request.
korv::Timestamp DailyQuests::SprintStartAt(korv::Timestamp now, korv::Timestamp startTime, std::int32_t sprintDays) {
    const korv::Duration elapsed = now - startTime;
    const korv::Duration length = korv::Duration::Days(sprintDays);
    // The remainder by a zero length is the dividend itself.
    const korv::Duration intoSprint = length == korv::Duration::Zero ? elapsed : elapsed % length;
    return now - intoSprint;
}

void DailyQuests::Validate() {
    if (!sprint) {
        if (const std::shared_ptr<DailyQuestsData> data = DailyQuestsData::Instance()) sprint = data->GetSprint();
    }
    // A generation that left no active quests becomes due again here, without waiting for the next
    // sprint day.
    if (active.empty()) timer = korv::Timestamp::Null;
}

void DailyQuests::Event(const korv::ServerEvent& event, bool& changed) {
    for (DailyQuestProgress& quest : active) {
        // Completed quests are passed over, so their progress stands still until they are
        // collected.
        if (!quest.completed()) configs::DailyQuestExerciseEvents::Deliver(quest, event, changed);
    }
}

void DailyQuests::CollectSlot(std::size_t slot) {
    DailyQuestProgress& quest = active[slot];
    if (!quest.exercise || !quest.completed()) korv::RequestBase<>::Fail("Exercise reward cannot be collected");
    // The rewards are fixed before the points rise, because GetRewards depends on whether the
    // ladder is complete. With a top score of 100 and 95 points, a 10-point quest still shows its
    // points and brings the total to 105; the next one gives pointsExchange and the total stays
    // 105.
    const std::vector<ItemStack> rewards = GetRewards(quest);
    TransactionInfo(&TransactionSource::DailyQuestExercise, *quest.exercise).Award(rewards);
    ++completedCount;
    // The last addition may pass the top score; from then on the points stay.
    if (!IsLadderComplete()) sprintPoitns += quest.points;
    StatEvent("dq_exercise_complete")
        .SetItem(quest.exercise.get())
        .Field("sprint_id", sprintStarTime)
        .Field("scores", quest.points)
        .Field("scores_after", sprintPoitns)
        .Send();
    // From here `quest` refers to the replacement or a cleared slot, so everything read from the
    // collected quest has to come earlier. The slot itself stays, which keeps the other slot
    // indices valid.
    if (!queued.empty()) {
        active[slot] = std::move(queued.back());
        queued.pop_back();
        SendGenerated(active[slot]);
    } else {
        active[slot].Clear();
    }
}

void DailyQuests::GenerateQuests::Process(DailyQuests& module, Inventory::RewardsResponse&) {
    if (!module.timer.Passed()) return;
    const std::shared_ptr<DailyQuestsData> data = DailyQuestsData::Instance();
    if (!data) throw korv::NullReferenceException("No daily-quest configuration is loaded");
    const korv::Timestamp now = korv::Timestamp::Now();
    if (module.sprintTimer().Passed()) {
        module.sprint = data->GetSprint();
        const std::int32_t days = module.sprint ? module.sprint->sprintDays : 0;
        module.sprintStarTime = SprintStartAt(now, data->startTime, days);
        // Points and index restart together: old points would unlock steps of the new sprint at
        // once, and an old index would skip its first steps.
        module.sprintPoitns = 0;
        module.sprintRewardedIndx = -1;
        StatEvent("dq_sprint_update").Field("sprint_id", module.sprintStarTime).Send();
    }
    // Zero-based day of the sprint. For a start at day 14 and now at day 17.5 it is 3, and the
    // timer is set to day 18, the next day boundary counted from the sprint start rather than 24
    // hours from now.
    const std::int32_t day = (now - module.sprintStarTime).Days();
    module.timer = module.sprintStarTime + korv::Duration::Days(day + 1);
    // The quests come from the sprint the configuration gives now, while module.sprint is kept
    // until its own end.
    if (const std::shared_ptr<configs::DailyQuestsSprint> generating = data->GetSprint()) {
        generating->Generate(module.active, module.queued, day, data->showCount);
    } else {
        module.active.clear();
        module.queued.clear();
    }
    module.completedCount = 0;
    for (const DailyQuestProgress& quest : module.active) SendGenerated(quest);
}

void DailyQuests::CollectExerciseRewards::Process(DailyQuests& module, Inventory::RewardsResponse&) {
    if (questId >= 0) {
        if (static_cast<std::size_t>(questId) >= module.active.size()) throw korv::IndexOutOfRangeException();
        module.CollectSlot(static_cast<std::size_t>(questId));
    } else {
        // A quest moved into a slot during the walk is not looked at again.
        for (std::size_t slot = 0; slot < module.active.size(); ++slot) {
            const DailyQuestProgress& quest = module.active[slot];
            // CollectSlot fails on an unfinished quest, so the walk tests the same condition first
            // and passes over such slots.
            if (quest.exercise && quest.completed()) module.CollectSlot(slot);
        }
    }
    if (const std::shared_ptr<DailyQuestsData> data = DailyQuestsData::Instance()) korv::ModuleBase::DispatchServerEvent(*data);
}

void DailyQuests::CollectSprintReward::Process(DailyQuests& module, Inventory::RewardsResponse&) {
    std::vector<ItemStack> awarded;
    if (module.sprint) {
        const auto& steps = module.sprint->sprintSteps;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const auto index = static_cast<std::int32_t>(i);
            // With step scores 10, 30 and 60, 35 points and index -1, steps 0 and 1 are paid and
            // the index becomes 1. Repeating the request pays nothing; at 60 points it pays step 2
            // alone.
            if (index <= module.sprintRewardedIndx || steps[i].score > module.sprintPoitns) continue;
            module.sprintRewardedIndx = index;
            TransactionInfo(&TransactionSource::DailyQuestSprint, korv::ItemId::None, korv::FileId::None).Award(steps[i].awards);
            awarded.insert(awarded.end(), steps[i].awards.begin(), steps[i].awards.end());
        }
    }
    // Parallel arrays: the same position in all four describes one stack. They stay empty when no
    // step was due, and the event is sent even then.
    std::vector<std::int32_t> ids, extras, types, amounts;
    for (const ItemStack& stack : awarded) {
        ids.push_back(static_cast<std::int32_t>(stack.ItemId()));
        extras.push_back(stack.index);
        types.push_back(static_cast<std::int32_t>(stack.type));
        amounts.push_back(stack.amount);
    }
    StatEvent("dq_sprint_award")
        .Field("sprint_id", module.sprintStarTime)
        .FieldJson("item_ids", ids)
        .FieldJson("item_extra_ids", extras)
        .FieldJson("item_types", types)
        .FieldJson("amounts", amounts)
        .Send();
}

}  // namespace tamrows::modules
