/*
 * Works out where a player stands on a season's reward track and lets a ticket purchase move that
 * standing. A pass stores its steps as point increments, and the progress record stores one
 * running total that it turns into a step through the pass it is keyed to. The live season comes
 * from the profile's "SeasonPass" module, while icons, skins and tickets are taken from the
 * calendar entry with the same dates. A purchase crosses both: the ticket finds its pass in the
 * calendar entry, the module gives that pass's record, and the record is then activated.
 */
#include "shared/configs/catalog/progression/season_pass.h"

#include <algorithm>
#include <cstddef>

#include "shared/configs/catalog/world/detail/loaded_instance.h"
#include "shared/configs/catalog/world/npe_progression.h"
#include "shared/configs/live/events/scoring_systems.h"
#include "shared/configs/live/offers/payment_records.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/profile.h"

namespace tamrows::configs {

namespace {

constexpr std::string_view kSeasonPassModule = "SeasonPass";

// Facts is the const or the mutable interface, and readOnly has to agree with it: Current asks for
// const with true, CurrentForUpdate for mutable with false.
template <class Facts>
Facts* SeasonPassFacts(bool readOnly) {
    korv::Profile* profile = korv::Profile::current();
    if (profile == nullptr || !korv::ModuleBase::ModuleExists(kSeasonPassModule)) return nullptr;
    // The cast is on a pointer, so a module that does not implement the interface gives null here;
    // a reference cast would throw.
    return dynamic_cast<Facts*>(&profile->GetModule(kSeasonPassModule, readOnly));
}

// The start data of the current season for the pass: the regular one when the pass is the
// regular pass, else the whale one; null without a season.
const SeasonPassCalendar::SeasonPassStartup::SeasonPassStartData* StartDataOf(const SeasonPassData* data) {
    const SeasonPassCalendar::SeasonPassStartup* startup = SeasonPassExtensions::GetStartup();
    if (startup == nullptr) return nullptr;
    // Passes are compared by address. The null test keeps a null pass from matching an unset
    // regular one, so null, like a pass of another season, ends at the whale data.
    return data != nullptr && data == startup->regularStartData.seasonPass.get() ? &startup->regularStartData
                                                                                  : &startup->whaleStartData;
}

}  // namespace

const ISeasonPassFacts* ISeasonPassFacts::Current() { return SeasonPassFacts<const ISeasonPassFacts>(true); }
ISeasonPassFacts* ISeasonPassFacts::CurrentForUpdate() { return SeasonPassFacts<ISeasonPassFacts>(false); }

// Steps ------------------------------------------------------------------------------------------

std::int32_t SeasonPassData::GetStep(std::int32_t points) const noexcept {
    // With step points 10, 20 and 30 the running sums are 10, 30 and 60: 35 points give step 1, 60
    // or more give step 2. Both 5 and 10 points give 0, so the result alone does not tell whether
    // the first step is reached.
    std::int32_t step = 0;
    // Summed in 64 bits, so large step values cannot overflow before the comparison with points.
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        sum += steps[i].points;
        if (sum > points) break;
        step = static_cast<std::int32_t>(i);
    }
    return step;
}

std::int32_t SeasonPassData::GetStepPoints(std::int32_t stepIndex) const noexcept {
    std::int32_t sum = 0;
    // The index is compared as a signed 64-bit value; a negative stepIndex therefore runs no
    // iteration and gives 0 instead of turning into a huge unsigned number.
    for (std::size_t i = 0; i < steps.size() && static_cast<std::int64_t>(i) <= stepIndex; ++i) {
        sum = korv::WrapAdd(sum, steps[i].points);
    }
    return sum;
}

std::int32_t SeasonPassData::TotalPoints() const noexcept {
    // Passes the step count, one past the last index, and relies on the size bound in
    // GetStepPoints to stop at the end. The clamp keeps the cast within 32 bits.
    return GetStepPoints(static_cast<std::int32_t>(std::min<std::size_t>(steps.size(), 0x7fffffff)));
}

bool SeasonPassData::HasAdvantage(const BattlePassAdvantage* advantage) const noexcept {
    // Without this test a null advantage would match the first step that has an empty free or paid
    // slot.
    if (advantage == nullptr) return false;
    return std::any_of(steps.begin(), steps.end(), [advantage](const SeasonPassStep& step) {
        return step.freeAdvantage.get() == advantage || step.paidAdvantage.get() == advantage;
    });
}

std::vector<std::shared_ptr<BattlePassAdvantage>> SeasonPassData::GetAllAdvantages() const {
    std::vector<std::shared_ptr<BattlePassAdvantage>> advantages;
    for (const SeasonPassStep& step : steps) {
        // A step with both advantages contributes just the free one, and an advantage shared by
        // two steps is listed twice.
        if (step.freeAdvantage) {
            advantages.push_back(step.freeAdvantage);
        } else if (step.paidAdvantage) {
            advantages.push_back(step.paidAdvantage);
        }
    }
    return advantages;
}

SeasonPassProgress SeasonPassProgress::Create(const SeasonPassData& pass) {
    const auto steps = static_cast<std::int32_t>(std::min<std::size_t>(pass.steps.size(), BitArray::MaxBitIndex));
    SeasonPassProgress progress;
    // The record keeps a plain pointer to the pass and does not own it, so the pass has to outlive
    // the record.
    progress.key = &pass;
    // The free line has one bit fewer than the paid one, 4 against 5 for five steps;
    // UnclaimedCount likewise leaves the last step's free reward out.
    progress.freeRewardsTaken = BitArray(steps - 1);
    progress.paidRewardsTaken = BitArray(steps);
    return progress;
}

// Reaching the total exactly is enough. A record without a pass is not complete.
bool SeasonPassProgress::IsComplete() const { return key != nullptr && points >= key->TotalPoints(); }

// Counts open slots, without looking at whether a step's reward lists are empty. With five steps,
// step 2 reached, the ticket active and nothing taken, it gives 3 free and 3 paid, 6 in all; at
// step 4 it gives 4 and 5, so 9.
std::int32_t SeasonPassProgress::UnclaimedCount() const {
    if (key == nullptr) return 0;
    const std::int32_t reached = key->GetStep(points);
    const auto last = static_cast<std::int32_t>(key->steps.size()) - 1;
    std::int32_t count = 0;
    for (std::int32_t i = 0; i <= reached && i <= last; ++i) {
        if (i != last && !freeRewardsTaken[i]) ++count;
        if (isPaidActive && !paidRewardsTaken[i]) ++count;
    }
    return count;
}

// Steps with an empty reward list are passed over. Paid rewards are checked whether or not the
// ticket is active, so an untaken one gives false for a player without the ticket too.
bool SeasonPassProgress::AllRewardsTaken() const {
    if (key == nullptr) return true;
    for (std::size_t i = 0; i < key->steps.size(); ++i) {
        const auto index = static_cast<std::int32_t>(i);
        if (!key->steps[i].freeReward.empty() && !freeRewardsTaken[index]) return false;
        if (!key->steps[i].paidReward.empty() && !paidRewardsTaken[index]) return false;
    }
    return true;
}

bool SeasonPassProgress::CanClaimReward(std::int32_t index, bool paid) const {
    // The step is tested first, so the taken bits are not read for a step beyond the one reached.
    if (key == nullptr || index > key->GetStep(points)) return false;
    return paid ? !paidRewardsTaken[index] && isPaidActive : !freeRewardsTaken[index];
}

void SeasonPassProgress::ActivatePaidTicket(std::int32_t premiumSteps) {
    // The total is set to the threshold of the target step, and points already gathered inside the
    // current step are not added on top. With steps of 10, 20 and 30, 35 points and one premium
    // step lead from step 1 to step 2 and so to 60, not 65. A jump past the end stops at the sum
    // of the existing steps.
    if (premiumSteps > 0 && key != nullptr) points = key->GetStepPoints(korv::WrapAdd(key->GetStep(points), premiumSteps));
    isPaidActive = true;
}

// Points as a special reward -------------------------------------------------------------------

bool SeasonPassData::Award(std::int32_t amount, const TransactionInfo&, std::int32_t& after) {
    ISeasonPassFacts* seasonPass = ISeasonPassFacts::CurrentForUpdate();
    if (seasonPass == nullptr) {
        after = 0;
        return false;
    }
    // The pass itself selects the record, so points go to this pass even when the other one of the
    // season is active.
    return seasonPass->RawIncreasePoints(*this, amount, after);
}

void SeasonPassData::Spend(std::int32_t, const TransactionInfo&, std::int32_t&) {
    // Thrown for any amount, and the after argument is left unwritten.
    throw korv::InvalidOperationException("Season pass points cannot be subtracted");
}

std::int32_t SeasonPassData::resourceCount() const {
    const ISeasonPassFacts* seasonPass = ISeasonPassFacts::Current();
    if (seasonPass == nullptr || seasonPass->currentStartup() == nullptr) return 0;
    // The count is that of the season's active pass, not of this object: calling it on the regular
    // pass while the extra one runs gives the whale pass's points.
    const auto& pass = seasonPass->currentStartup()->GetSeasonPassData(seasonPass->isExtraSeasonPassActive());
    const SeasonPassProgress* progress = pass ? seasonPass->GetProgress(*pass) : nullptr;
    return progress ? progress->points : 0;
}

korv::localization::Lkey<> SeasonPassData::resourceName() const { return GameEventScoringSystem::Name; }

// The calendar -------------------------------------------------------------------------------------

Requirement SeasonPassCalendar::requirement() const {
    return Requirement::NpeRequirement(NewPlayerExperienceProgression::SeasonPass);
}

// With the default of two days and a season ending on day 30, the extra pass can start until day
// 28.
bool SeasonPassCalendar::SeasonPassStartup::CanStartExtra() const { return !(endDate - extraSeasonPassStartMinDuration).Passed(); }

bool SeasonPassCalendar::SeasonPassStartup::HasPurchase(const IPurchaseData* purchase, std::shared_ptr<SeasonPassData>& data) const {
    // The output is written on both outcomes, so a value left from an earlier call does not
    // survive. A ticket listed in both start data counts for the regular pass.
    for (const SeasonPassStartData* start : {&regularStartData, &whaleStartData}) {
        if (start->ContainsPurchase(purchase)) {
            data = start->seasonPass;
            return true;
        }
    }
    data = nullptr;
    return false;
}

const SeasonPassCalendar::SeasonPassStartup* SeasonPassExtensions::GetStartup() {
    const ISeasonPassFacts* seasonPass = ISeasonPassFacts::Current();
    const SeasonPassCalendar::SeasonPassStartup* current = seasonPass ? seasonPass->currentStartup() : nullptr;
    const SeasonPassCalendar* calendar = SeasonPassCalendar::Instance();
    if (current == nullptr || calendar == nullptr) return nullptr;
    for (const auto& startup : calendar->startups) {
        // The result points into the calendar's own list, not at the module's entry, and is valid
        // only as long as that list is unchanged.
        if (startup.startDate == current->startDate && startup.endDate == current->endDate) return &startup;
    }
    return nullptr;
}

std::shared_ptr<Icon> SeasonPassExtensions::GetIcon(const SeasonPassData* data) {
    const auto* start = StartDataOf(data);
    return start ? start->icon : nullptr;
}
std::shared_ptr<Icon> SeasonPassExtensions::GetMainPrizeIcon(const SeasonPassData* data) {
    const auto* start = StartDataOf(data);
    return start ? start->mainPrizeIcon : nullptr;
}
const AssetReferenceScene* SeasonPassExtensions::GetSkin(const SeasonPassData* data) {
    const auto* start = StartDataOf(data);
    // This is the address of a field inside the calendar entry: the caller does not own it, and it
    // is non-null even when no scene is set there.
    return start ? &start->skin : nullptr;
}
const AssetReferenceScene* SeasonPassExtensions::GetPurchaseSkin(const SeasonPassData* data) {
    const auto* start = StartDataOf(data);
    return start ? &start->purchaseSkin : nullptr;
}

// The ticket -----------------------------------------------------------------------------------------

std::shared_ptr<SeasonPassData> SeasonPassPurchaseData::GetData() const {
    const SeasonPassCalendar::SeasonPassStartup* startup = SeasonPassExtensions::GetStartup();
    if (startup == nullptr) return nullptr;
    const IPurchaseData* self = this;
    for (const auto* start : {&startup->regularStartData, &startup->whaleStartData}) {
        // The ticket's own premiumSteps decide which slot is compared, so a ticket with 0 steps
        // placed in the premium slot is not found.
        const IPurchaseData* ticket = premiumSteps < 1 ? static_cast<const IPurchaseData*>(start->seasonPassPurchase.get())
                                                       : static_cast<const IPurchaseData*>(start->seasonPassPremiumPurchase.get());
        if (ticket != nullptr && ticket == self) return start->seasonPass;
    }
    return nullptr;
}

namespace {

// The pass's record when the ticket can be bought now; null otherwise.
SeasonPassProgress* OpenTicketRecord(const SeasonPassPurchaseData& ticket, std::shared_ptr<SeasonPassData>& pass) {
    // Taken for update because Purchase changes the record it gets from here.
    ISeasonPassFacts* seasonPass = ISeasonPassFacts::CurrentForUpdate();
    if (seasonPass == nullptr || seasonPass->endTime().Passed() || seasonPass->currentStartup() == nullptr) return nullptr;
    // The pass may already be filled in when null is returned below, for a missing record or an
    // active ticket; callers have to test the returned pointer, not the pass.
    pass = ticket.GetData();
    if (!pass) return nullptr;
    SeasonPassProgress* progress = seasonPass->GetProgress(*pass);
    return progress != nullptr && !progress->isPaidActive ? progress : nullptr;
}

}  // namespace

bool SeasonPassPurchaseData::CalculatePreProcessInfo(PaymentPreProcessInfo& info) const {
    std::shared_ptr<SeasonPassData> pass;
    if (OpenTicketRecord(*this, pass) == nullptr) return false;
    info.purchasable = pass;
    return true;
}

bool SeasonPassPurchaseData::Purchase(const TransactionInfo& transaction, PaymentPreProcessInfo& info) const {
    std::shared_ptr<SeasonPassData> pass;
    // The checks run again here and do not depend on an earlier CalculatePreProcessInfo. Once the
    // ticket is active they fail, so a repeated call awards no second set of bonus items.
    SeasonPassProgress* progress = OpenTicketRecord(*this, pass);
    if (progress == nullptr) return false;
    // The key has to be set before activation: ActivatePaidTicket needs it to turn premiumSteps
    // into points and skips them without one.
    progress->SetKey(pass.get());
    progress->ActivatePaidTicket(premiumSteps);
    transaction.Award(bonusItems);
    return PurchaseData::Purchase(transaction, info);
}

// The exercises ---------------------------------------------------------------------------------

std::shared_ptr<SeasonPassExercisesData> SeasonPassExercisesData::Instance() {
    return detail::LastLoaded<SeasonPassExercisesData>();
}

}  // namespace tamrows::configs
