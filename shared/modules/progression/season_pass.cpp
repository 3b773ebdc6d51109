/*
 * Runs one season of the pass from start to finish on the module's own records. Start copies a
 * calendar entry into currentStartup, generates exercises and stores an empty record; server
 * events then advance the exercises, and their completions are awarded as pass points. Rewards are
 * taken step by step against that record, and a completed, paid regular pass can open the extra
 * one, which replaces the exercises but keeps the regular record. Finish pays whatever is still
 * untaken and clears the season. Most queries depend on currentStartup and answer with null, 0 or
 * -1 while it is empty.
 */
#include "shared/modules/progression/season_pass.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "shared/configs/catalog/progression/daily_quest_events.h"
#include "shared/framework/core/system_errors.h"
#include "shared/modules/progression/detail/record_of.h"
#include "shared/economy/binary_search.h"
#include "shared/economy/item_stack_collection.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/stat_event.h"

namespace tamrows::modules {

using configs::BattlePassAdvantage;
using configs::BattlePassAdvantageProgress;
using configs::ItemStack;
using configs::SeasonPassData;
using configs::SeasonPassProgress;

namespace {

// Builds the step messages of TakeReward: step 3 with an empty tail gives "Can`t take reward at
// step 3".
std::string StepText(const char* before, std::int32_t step, const char* after) {
    return std::string(before) + std::to_string(step) + after;
}

// The stacks merged, equal stacks adding up, in first-seen order.
std::vector<ItemStack> Merged(const std::vector<ItemStack>& first, const std::vector<ItemStack>& second) {
    // The order of the arguments shows in the result: AwardRemaining passes the free stacks first,
    // so they lead the list.
    ItemStackCollection merged;
    merged.Add(first);
    merged.Add(second);
    return merged.ToVector();
}

}  // namespace

// Queries ------------------------------------------------------------------------------------------

bool SeasonPass::HasTakenAdvantage(const BattlePassAdvantage& advantage) const { return GetAdvantageProgress(advantage) != nullptr; }

// Step 0 is a real step, so the test is against -1 and not for a nonzero value.
bool SeasonPass::HasAdvantage(const BattlePassAdvantage& advantage) const { return GetAdvantageStep(advantage) >= 0; }

// Finish leaves the taken records in place, so a record alone is not enough: once endTime has
// passed, the advantage stops being available.
bool SeasonPass::IsAdvantageAvailable(const BattlePassAdvantage& advantage) const { return IsActive() && HasTakenAdvantage(advantage); }

// The lookup goes by item id, while IsExtraSeasonPass and GetAdvantageStep compare object
// addresses.
SeasonPassProgress* SeasonPass::GetProgress(const SeasonPassData& pass) { return detail::RecordOf(seasonPassProgresses, pass.itemId); }

// Reuses the non-const lookup so that the key rule lives in one place; the record goes back out as
// const.
const SeasonPassProgress* SeasonPass::GetProgress(const SeasonPassData& pass) const {
    return const_cast<SeasonPass*>(this)->GetProgress(pass);
}

BattlePassAdvantageProgress* SeasonPass::GetAdvantageProgress(const BattlePassAdvantage& advantage) {
    return detail::RecordOf(advantages, advantage.itemId);
}

const BattlePassAdvantageProgress* SeasonPass::GetAdvantageProgress(const BattlePassAdvantage& advantage) const {
    return const_cast<SeasonPass*>(this)->GetAdvantageProgress(advantage);
}

// The tests run from cheap to specific, and each pointer is tested before the line that
// dereferences it. A season that has ended, or one whose extra pass is already active, answers
// false whatever the points are.
bool SeasonPass::CanStartExtra() const {
    if (endTime.Passed() || isExtraSeasonPassActive || !currentStartup || !currentStartup->RegularSeasonPass()) return false;
    const SeasonPassProgress* regular = GetProgress(*currentStartup->RegularSeasonPass());
    if (regular == nullptr || !regular->isPaidActive || !currentStartup->CanStartExtra()) return false;
    return regular->IsComplete();
}

// The flag selects the pass, so when StartExtra sets it, GetActualPoints and the exercise awards
// in Event move to the extra pass together.
std::shared_ptr<SeasonPassData> SeasonPass::GetActualData() const {
    if (!currentStartup) return nullptr;
    return currentStartup->GetSeasonPassData(isExtraSeasonPassActive);
}

std::int32_t SeasonPass::GetActualPoints() const {
    const std::shared_ptr<SeasonPassData> pass = GetActualData();
    const SeasonPassProgress* record = pass ? GetProgress(*pass) : nullptr;
    return record ? record->points : 0;
}

// Compares addresses, so another object describing the same pass gives "0". The null test matters
// when the season has no extra pass: without it a null argument would equal the null pass and give
// "1".
std::string SeasonPass::IsExtraSeasonPass(const SeasonPassData* data) const {
    return currentStartup && data != nullptr && data == currentStartup->WhaleSeasonPass().get() ? "1" : "0";
}

// Searches the regular pass even while the extra one is active, so an advantage granted only by
// the extra pass gives -1. An advantage on steps 2 and 5 gives 2.
std::int32_t SeasonPass::GetAdvantageStep(const BattlePassAdvantage& advantage) const {
    if (!currentStartup || !currentStartup->RegularSeasonPass()) return -1;
    const auto& steps = currentStartup->RegularSeasonPass()->steps;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].freeAdvantage.get() == &advantage || steps[i].paidAdvantage.get() == &advantage) return static_cast<std::int32_t>(i);
    }
    return -1;
}

std::pair<std::shared_ptr<configs::SeasonPassPurchaseData>, std::shared_ptr<configs::SeasonPassPurchaseData>> SeasonPass::GetPurchases(
    const SeasonPassData* data) const {
    if (!currentStartup) return {};
    // Anything that is not the extra pass, null included, gets the regular tickets.
    const auto& start = IsExtraSeasonPass(data) == "1" ? currentStartup->whaleStartData : currentStartup->regularStartData;
    return {start.seasonPassPurchase, start.seasonPassPremiumPurchase};
}

// Both output lists are assigned at the end, so earlier contents are lost, and without a record
// both come back empty. The taken bits are only read here, so a second call gives the same rewards
// until the caller marks or clears the record.
void SeasonPass::TakeAllRewards(const SeasonPassData& data, std::vector<ItemStack>& free, std::vector<ItemStack>& paid) const {
    ItemStackCollection freeStacks;
    ItemStackCollection paidStacks;
    if (const SeasonPassProgress* record = GetProgress(data)) {
        const std::int32_t reached = data.GetStep(record->points);
        // The index is compared as a signed number: a negative reached step ends the loop at once,
        // where an unsigned comparison would turn it into a huge limit.
        for (std::size_t i = 0; i < data.steps.size() && static_cast<std::int32_t>(i) <= reached; ++i) {
            const auto index = static_cast<std::int32_t>(i);
            if (!record->freeRewardsTaken[index]) freeStacks.Add(data.steps[i].freeReward);
            if (record->isPaidActive && !record->paidRewardsTaken[index]) paidStacks.Add(data.steps[i].paidReward);
        }
    }
    free = freeStacks.ToVector();
    paid = paidStacks.ToVector();
}

// Changes ------------------------------------------------------------------------------------------

bool SeasonPass::RawIncreasePoints(const SeasonPassData& pass, std::int32_t points, std::int32_t& after) {
    SeasonPassProgress* record = GetProgress(pass);
    if (record == nullptr) {
        after = 0;
        return false;
    }
    // The sum is kept in 64 bits so that a large addition cannot overflow while the crossed steps
    // are worked out.
    const std::int64_t before = record->points;
    const std::int64_t reached = before + points;
    std::int64_t cumulative = 0;
    for (std::size_t i = 0; i < pass.steps.size(); ++i) {
        cumulative += pass.steps[i].points;
        // A step counts as crossed when its cumulative cost lies above the old points and at or
        // below the new ones. With steps of 10, 20 and 30 points the thresholds are 10, 30 and 60:
        // going from 5 to 35 reports steps 0 and 1. Starting at exactly 10 does not report step 0
        // again.
        if (before < cumulative && reached >= cumulative) {
            StatEvent("season_pass_step_complete")
                .SetItem(&pass, 0)
                .Field("step", static_cast<std::int32_t>(i))
                .Field("is_last_step", i + 1 == pass.steps.size() ? 1 : 0)
                .Field("isExtra", IsExtraSeasonPass(&pass))
                .Send();
        }
    }
    record->points = korv::WrapAdd(record->points, points);
    after = record->points;
    return true;
}

void SeasonPass::Event(const korv::ServerEvent& event, bool& changed) {
    for (const auto& [exercise, progress] : exercises) {
        if (!exercise || !progress) continue;
        // Each exercise gets its own flag, because changed is shared by the whole loop and may
        // already be true from an earlier exercise.
        bool localChanged = false;
        if (!configs::DailyQuestExerciseEvents::Deliver(exercise.get(), *progress, event, localChanged) || !localChanged) continue;
        changed = true;
        // A goal of 0 cannot repeat: it would complete without end.
        if (progress->max <= 0) continue;
        const std::shared_ptr<SeasonPassData> pass = GetActualData();
        // The limit is computed once, before the awards start moving the pass's points, and
        // completed() ends the loop earlier when the count runs out.
        for (std::int32_t left = CompletionsBeforeLastStep(pass.get(), progress->points); left > 0 && progress->completed(); --left) {
            SendExerciseComplete(*exercise, *progress);
            // Subtracting the goal keeps the overflow: a count of 12 with a goal of 5 goes to 7,
            // then to 2. The count drops before the award is made.
            progress->current -= progress->max;
            TransactionInfo(&TransactionSource::SeasonPassQuest, *exercise).Award(ItemStack::Special(pass.get(), progress->points));
        }
        // The division in PayRemainingAtOnce relies on the positive goal checked above.
        if (progress->completed()) PayRemainingAtOnce(*exercise, *progress, pass.get());
    }
}

// Completions are paid one by one while they move the pass towards its last step: at most as many
// as the configured steps ask for. Past it, without a pass or with no points to give, one
// completion is like the next, and a stored count (this progress's or one an exercise copies, such
// as the daily quests' completed count) can ask for billions of them.
std::int32_t SeasonPass::CompletionsBeforeLastStep(const SeasonPassData* pass, std::int32_t points) const {
    const SeasonPassProgress* record = pass != nullptr ? GetProgress(*pass) : nullptr;
    // Negative stored points would make the missing amount exceed the pass's total, and the
    // one-by-one loop could then run far longer than the steps ask for.
    if (record == nullptr || points <= 0 || record->points < 0) return 0;
    const std::int64_t missing = std::int64_t{pass->TotalPoints()} - record->points;
    // Rounds up, so the completion that crosses the last threshold is included. With a total of
    // 100, a record of 75 and 10 points each, 25 are missing and (25 + 9) / 10 gives 3. The result
    // never exceeds the missing points, so it fits in 32 bits.
    return missing > 0 ? static_cast<std::int32_t>((missing + points - 1) / points) : 0;
}

// Every completion the progress still holds, paid together: the progress keeps its remainder, one
// statistics event is sent and one award gives their points (capped at the Int32 range).
void SeasonPass::PayRemainingAtOnce(const configs::DailyQuestExerciseData& exercise, SeasonPassQuestProgress& progress,
                                    const SeasonPassData* pass) {
    // A count of 17 with a goal of 5 holds 3 completions and keeps 2.
    const std::int32_t completions = progress.current / progress.max;
    progress.current -= completions * progress.max;
    SendExerciseComplete(exercise, progress);
    // The product is formed in 64 bits before the clamp: 1,000,000 completions of 5,000 points
    // make 5,000,000,000, which is awarded as 2,147,483,647.
    const std::int64_t points = std::clamp<std::int64_t>(std::int64_t{completions} * progress.points,
                                                         std::numeric_limits<std::int32_t>::min(),
                                                         std::numeric_limits<std::int32_t>::max());
    TransactionInfo(&TransactionSource::SeasonPassQuest, exercise).Award(ItemStack::Special(pass, static_cast<std::int32_t>(points)));
}

// Reports the goal and points of a single completion, so the event looks the same whether one
// completion or a whole batch was paid.
void SeasonPass::SendExerciseComplete(const configs::DailyQuestExerciseData& exercise, const SeasonPassQuestProgress& progress) {
    StatEvent("SeasonPass_EventExerciseComplete")
        .SetItem(&exercise)
        .Field("cnts", progress.max)
        .Field("points", progress.points)
        .Send();
}

// currentStartup is a copy, so it does not follow a changed calendar by itself. Both dates
// identify the entry, and the first match replaces the copy; with no match the held entry stays
// and the season goes on with it.
void SeasonPass::Validate() {
    if (!currentStartup) return;
    const configs::SeasonPassCalendar* calendar = configs::SeasonPassCalendar::Instance();
    if (!calendar) return;
    for (const SeasonPassStartup& startup : calendar->startups) {
        if (startup.startDate == currentStartup->startDate && startup.endDate == currentStartup->endDate) {
            currentStartup = startup;
            return;
        }
    }
}

// The reference points into currentStartup, so it is valid only until that is replaced or reset.
const SeasonPass::SeasonPassStartup& SeasonPass::RequireStartup() const {
    if (!currentStartup) throw korv::NullReferenceException("No season pass is running");
    return *currentStartup;
}

SeasonPassProgress& SeasonPass::RequireProgress(const SeasonPassData& pass) {
    SeasonPassProgress* record = GetProgress(pass);
    if (record == nullptr) throw korv::NullReferenceException("The season pass " + pass.displayName() + " was not started");
    return *record;
}

void SeasonPass::StoreNewProgress(const std::shared_ptr<SeasonPassData>& pass) {
    if (!pass) throw korv::NullReferenceException("The season has no pass");
    seasonPassProgresses.Set(pass, std::make_shared<SeasonPassProgress>(SeasonPassProgress::Create(*pass)));
}

// IsExtraSeasonPass reads currentStartup, so the season must be stored before this runs. Clearing
// first discards all progress on the previous exercises, including when the extra pass takes over.
void SeasonPass::GenerateExercises(const SeasonPassData& pass) {
    exercises.Clear();
    const std::string isExtra = IsExtraSeasonPass(&pass);
    for (const SeasonPassData::SeasonPassExerciseData& entry : pass.exercises) {
        if (!entry.exercise) continue;
        auto progress = std::make_shared<SeasonPassQuestProgress>();
        const auto count = BinarySearch::AtCurrentLevel<Dependency<std::int32_t>>(entry.count).value;
        entry.exercise->GenerateExercise(*progress, count);
        // The points are fixed in the progress here, and Event later pays this stored value
        // without looking it up again.
        progress->points = BinarySearch::AtCurrentLevel<Dependency<std::int32_t>>(entry.points).value;
        exercises.Set(entry.exercise, progress);
        StatEvent("SeasonPass_ExerciseGenerate")
            .SetItem(entry.exercise.get())
            .Field("cnts", progress->max)
            .Field("points", progress->points)
            .Field("isExtra", isExtra)
            .Send();
    }
}

// Free and paid rewards go out as two awards so that each keeps its own transaction source. The
// step given is 0, since one award covers several steps. No taken bit is set, so the caller has to
// drop the record afterwards, as Finish does.
std::vector<ItemStack> SeasonPass::AwardRemaining(const SeasonPassData& pass) {
    std::vector<ItemStack> free;
    std::vector<ItemStack> paid;
    TakeAllRewards(pass, free, paid);
    TransactionInfo(&TransactionSource::SeasonPassFree, pass.itemId, 0).Award(free);
    TransactionInfo(&TransactionSource::SeasonPassPaid, pass.itemId, 0).Award(paid);
    return Merged(free, paid);
}

// Requests -----------------------------------------------------------------------------------------

void SeasonPass::Start::Process(SeasonPass& module) {
    // A held season (also one that ended and was not finished) keeps its records: starting over it
    // would wipe a bought ticket, the points and the advantages.
    if (module.currentStartup) Fail("Season pass already started");
    const configs::SeasonPassCalendar* calendar = configs::SeasonPassCalendar::Instance();
    const SeasonPassStartup* entry = nullptr;
    if (calendar) {
        // The time is read once, so every calendar entry is judged against the same moment.
        const korv::Timestamp now = korv::Timestamp::Now();
        for (const SeasonPassStartup& startup : calendar->startups) {
            // The start is inclusive and the end exclusive: where one season ends at the moment
            // the next starts, that moment belongs to the next.
            if (startup.startDate == data.startDate && startup.endDate == data.endDate && startup.startDate <= now && now < startup.endDate) {
                entry = &startup;
                break;
            }
        }
    }
    if (entry == nullptr || !entry->RegularSeasonPass()) Fail("Season pass is not running now");
    const std::shared_ptr<SeasonPassData> regular = entry->RegularSeasonPass();
    // The calendar's own entry is stored; the request's data serves only to find it by its dates.
    // This comes before GenerateExercises, which needs the season to tell the regular pass from
    // the extra one.
    module.currentStartup = *entry;
    module.endTime = entry->endDate;
    // Finish does not clear the advantages, so those of the previous season are dropped here.
    module.advantages.Clear();
    module.GenerateExercises(*regular);
    module.StoreNewProgress(regular);
    StatEvent("SeasonPass_Start")
        .SetItem(regular.get(), 0)
        .Field("isExtra", "0")
        .PaymentPackage(static_cast<const IPurchaseData*>(entry->regularStartData.seasonPassPurchase.get()), nullptr)
        .Send();
}

void SeasonPass::StartExtra::Process(SeasonPass& module) {
    // A repeated request is accepted and changes nothing, so the running extra pass keeps its
    // points and exercises.
    if (module.isExtraSeasonPassActive) return;
    const SeasonPassStartup& startup = module.RequireStartup();
    const std::shared_ptr<SeasonPassData> regularPass = startup.RegularSeasonPass();
    if (!regularPass) throw korv::NullReferenceException("The season has no regular pass");
    const SeasonPassProgress& regular = module.RequireProgress(*regularPass);
    if (regular.points < regularPass->TotalPoints()) Fail("Can`t start extra SP. Default SP not completed");
    if (!regular.isPaidActive) Fail("Can`t start extra SP. Ticket not purchased");
    const std::shared_ptr<SeasonPassData> extra = startup.WhaleSeasonPass();
    if (!extra) throw korv::NullReferenceException("The season has no extra pass");
    // Every check is behind this point, so a refused request leaves the module as it was.
    module.isExtraSeasonPassActive = true;
    module.GenerateExercises(*extra);
    // The regular record stays beside the new one, so its untaken rewards can still be taken or
    // are paid by Finish.
    module.StoreNewProgress(extra);
    StatEvent("SeasonPass_StartExtra")
        .SetItem(extra.get(), 0)
        .Field("isExtra", "1")
        .PaymentPackage(static_cast<const IPurchaseData*>(startup.whaleStartData.seasonPassPurchase.get()), nullptr)
        .Send();
}

void SeasonPass::TakeReward::Process(SeasonPass& module, Inventory::RewardsResponse&) {
    if (!data) throw korv::NullReferenceException("No season pass given");
    // A step equal to the number of steps is accepted without a reward: in a pass of 10 steps, 0
    // to 9 can be taken and 10 does nothing.
    if (step == static_cast<std::int32_t>(data->steps.size())) return;
    SeasonPassProgress& record = module.RequireProgress(*data);
    if (data->GetStep(record.points) < step) Fail(StepText("Can`t take reward at step ", step, ""));
    if (paid && !record.isPaidActive) Fail("Can`t take paid reward. Must buy paid first");
    // The step is read, checked, before its bit: a step outside the list (a negative one) fails
    // here and changes nothing.
    if (step < 0 || static_cast<std::size_t>(step) >= data->steps.size()) throw korv::IndexOutOfRangeException();
    const SeasonPassData::SeasonPassStep& taken = data->steps[static_cast<std::size_t>(step)];
    // This has to be a reference, since the bit set after the award must land in the stored
    // record. Free and paid rewards of one step are tracked apart, so taking one leaves the other
    // open.
    BitArray& bits = paid ? record.paidRewardsTaken : record.freeRewardsTaken;
    if (bits[step]) Fail(StepText(paid ? "Paid reward at step " : "Free reward at step ", step, " already taken"));
    // The bit is set after the award, so an exception thrown by the award leaves the step untaken.
    TransactionInfo(paid ? &TransactionSource::SeasonPassPaid : &TransactionSource::SeasonPassFree, data->itemId, step)
        .Award(taken.GetReward(paid));
    bits.Set(step, true);
    // The advantage is optional on a step. The record stored for it is what makes
    // HasTakenAdvantage true.
    if (const std::shared_ptr<BattlePassAdvantage>& advantage = taken.GetAdvantage(paid)) {
        auto progress = std::make_shared<BattlePassAdvantageProgress>();
        progress->time = korv::Timestamp::Now();
        module.advantages.Set(advantage, progress);
    }
}

void SeasonPass::UseAdvantage::Process(SeasonPass& module, Inventory::RewardsResponse&) {
    if (!advantage || !module.IsAdvantageAvailable(*advantage)) Fail("Advantage not taken yet");
    // The availability check has already established that the record exists, so the pointer can be
    // dereferenced.
    BattlePassAdvantageProgress& progress = *module.GetAdvantageProgress(*advantage);
    // An advantage that cannot be used right now ends the request without an error and without a
    // statistics event.
    if (!advantage->CanUse(progress)) return;
    advantage->Use(progress);
    StatEvent("SeasonPass_PerkApply").SetItem(advantage.get(), 0).Send();
}

// The rewards are computed from the records, so everything is awarded before anything is cleared.
// With currentStartup gone, a second Finish stops in RequireStartup and pays nothing.
void SeasonPass::Finish::Process(SeasonPass& module, FinishResponse& response) {
    if (!module.endTime.Passed()) Fail("Season pass not finished yet");
    const SeasonPassStartup& startup = module.RequireStartup();
    const std::shared_ptr<SeasonPassData> regular = startup.RegularSeasonPass();
    if (!regular) throw korv::NullReferenceException("The season has no regular pass");
    // Copied into the response now, because the record is dropped below.
    response.isRegularPaidActive = module.RequireProgress(*regular).isPaidActive;
    response.regularResult = module.AwardRemaining(*regular);
    if (module.isExtraSeasonPassActive && startup.WhaleSeasonPass()) {
        response.extraResult = module.AwardRemaining(*startup.WhaleSeasonPass());
    }
    module.seasonPassProgresses.Clear();
    module.exercises.Clear();
    // Ends the life of the entry that startup refers to, so startup must not be used after this.
    // The tutorialShown flag is not reset and carries over to later seasons.
    module.currentStartup.reset();
    module.isExtraSeasonPassActive = false;
    module.notificationShown = false;
}

}  // namespace tamrows::modules
