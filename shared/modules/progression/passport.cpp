/*
 * Keeps a player's passports as records that move from Started through Active to Finished, and
 * pays for exercises while a record is Active. The queries and requests all find their record
 * through GetProgress, so a missing record means the passport was never started. None of the
 * requests here makes a record Active: that happens through the mutable pointer GetProgress hands
 * out, or in Validate when old data is migrated. A Finished record stays in the collection, and
 * this is what makes Start refuse the same passport a second time.
 */
#include "shared/modules/progression/passport.h"

#include <algorithm>
#include <string>

#include "shared/configs/live/offers/payments_data.h"
#include "shared/modules/progression/detail/record_of.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/stat_event.h"

namespace tamrows::modules {

using configs::PassportData;
using configs::PassportExercise;
using configs::PassportProgress;
using configs::PassportState;

namespace {

// Compares addresses, not contents, so an exercise counts as completed only if the list holds the
// very same config object.
bool Contains(const std::vector<std::shared_ptr<PassportExercise>>& list, const PassportExercise* exercise) {
    return std::any_of(list.begin(), list.end(), [&](const auto& entry) { return entry.get() == exercise; });
}

// "Passport <name><rest>".
std::string Named(const std::shared_ptr<PassportData>& data, const char* rest) {
    // Null data leaves the name empty instead of failing, so Finish can report a missing passport
    // with the same helper.
    return "Passport " + (data ? data->ToString() : std::string()) + rest;
}

}  // namespace

// The collection keeps ownership of the record; callers get a raw pointer through which they may
// change it.
PassportProgress* Passport::GetProgress(const PassportData& passport) { return detail::RecordOf(passports, passport.itemId); }

const PassportProgress* Passport::GetProgress(const PassportData* passport) const {
    // The const_cast is harmless because the other overload only looks the record up. The result
    // is const again for the caller.
    return passport ? const_cast<Passport*>(this)->GetProgress(*passport) : nullptr;
}

bool Passport::CanCompleteExercise(const PassportData* data, const PassportExercise* exercise) const {
    const PassportProgress* record = GetProgress(data);
    return record != nullptr && record->state == PassportState::Active && exercise != nullptr && exercise->CanComplete() &&
           !Contains(record->completedExercises, exercise);
}

bool Passport::CanCompletedAnyExercise(const PassportData* data) const {
    const PassportProgress* record = GetProgress(data);
    // A record exists only for non-null data, so this check also guards the data->elements access
    // below.
    if (record == nullptr || record->state != PassportState::Active) return false;
    return std::any_of(data->elements.begin(), data->elements.end(),
                       [&](const auto& exercise) { return CanCompleteExercise(data, exercise.get()); });
}

bool Passport::AllExerciseCompleted(const PassportData* data) const {
    const PassportProgress* record = GetProgress(data);
    if (record == nullptr || record->state != PassportState::Active) return false;
    // A passport without exercises counts as fully completed here, since all_of is true for an
    // empty list, while CanCompletedAnyExercise returns false for it.
    return std::all_of(data->elements.begin(), data->elements.end(),
                       [&](const auto& exercise) { return Contains(record->completedExercises, exercise.get()); });
}

void Passport::Validate() {
    // The list is cleared at the end, so a second run finds nothing to migrate and leaves the
    // records alone.
    for (const std::shared_ptr<PassportData>& started : startedPassports) {
        if (!started) continue;
        auto record = std::make_shared<PassportProgress>();
        record->state = PassportState::Finished;
        // Matched by item id. With started passports A and B and Current B, A becomes a bare
        // Finished record and B takes over the legacy fields.
        if (Current && Current->itemId == started->itemId) {
            record->state = IsActive ? PassportState::Active : PassportState::Started;
            record->IsBonusEnable = IsBonusEnable;
            record->startTime = startTime;
            record->purchaseGroup = purchaseGroup;
            record->completedExercises = completedExercises;
        }
        passports.Set(started, record);
    }
    startedPassports.clear();
    Current = nullptr;
}

void Passport::Start::Process(Passport& module) {
    if (!data) throw korv::NullReferenceException("No passport given");
    // Any record blocks the start, whatever its state.
    if (module.GetProgress(*data) != nullptr) Fail(Named(data, " was already started"));
    auto record = std::make_shared<PassportProgress>();
    record->startTime = korv::Timestamp::Now();
    record->purchaseGroup = configs::PaymentsData::CurrentPurchaseGroup();
    record->state = PassportState::Started;
    module.passports.Set(data, record);
    StatEvent("PassportStarted").SetItem(data.get(), 0).Send();
}

void Passport::CompleteExercise::Process(Passport& module, Inventory::RewardsResponse&) {
    PassportProgress* record = passportData ? module.GetProgress(*passportData) : nullptr;
    // Fail has to leave the method, because the next line dereferences the record.
    if (record == nullptr) Fail("Passport not started");
    if (record->state != PassportState::Active) Fail("Passport not active");
    if (!exercise) throw korv::NullReferenceException("No exercise given");
    // An exercise of another passport would be recorded here and paid under this passport's id.
    if (exercise->owner != passportData.get()) Fail("This exercise is not in the passport");
    if (Contains(record->completedExercises, exercise.get())) Fail("This exercise already completed");
    // The exercise's own condition is checked here too, not left to the client's offer.
    if (!exercise->CanComplete()) Fail("Exercise cannot be completed yet");
    // Recorded before the awards are made; from here on a repeated request for this exercise hits
    // the "already completed" check.
    record->completedExercises.push_back(exercise);
    const configs::PassportReward reward = exercise->GetReward();
    const TransactionInfo transaction(&TransactionSource::Passport, passportData->itemId, 0);
    transaction.Award(reward.rewards);
    if (record->IsBonusEnable) transaction.Award(reward.bonusRewards);
    StatEvent("PassportExerciseCompleted").SetItem(exercise.get()).Send();
}

void Passport::Finish::Process(Passport& module) {
    PassportProgress* record = passportData ? module.GetProgress(*passportData) : nullptr;
    if (record == nullptr) Fail(Named(passportData, " not started"));
    record->state = PassportState::Finished;
    // The list is no longer needed, as the Finished state alone already blocks further exercises.
    record->completedExercises.clear();
}

}  // namespace tamrows::modules
