/*
 * Runs a daily reward calendar and the score rewards for the number of days collected. Collecting
 * first records the player's counters in the activity history, then pays the stack due, moves the
 * stored day on and draws a new calendar once the current one is used up. Drawing a calendar
 * measures activity from that history, uses the result to select a band, and stores the calendar
 * index and one alternative per day; the reward queries later resolve those stored numbers against
 * the loaded configuration. The history must therefore be updated before a calendar is generated,
 * and stored indexes are clamped because they may not fit the configuration.
 */
#include "shared/modules/bonuses/daily_bonus.h"

#include <algorithm>
#include <memory>
#include <span>

#include "shared/configs/catalog/weighted_item.h"
#include "shared/configs/catalog/sequence_extensions.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/module.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/rng.h"
#include "shared/profile/stat_event.h"
#include "shared/profile/status.h"

namespace tamrows::modules {

using configs::DailyBonusData;
using configs::ItemStack;

namespace {

using Calendars = std::vector<DailyBonusData::CalendarReward>;

// Used where work cannot go on without a configuration; the queries call Instance directly and
// fall back to null or 0 instead. The returned shared pointer keeps the data alive for as long as
// the caller holds it.
std::shared_ptr<DailyBonusData> RequireData() {
    std::shared_ptr<DailyBonusData> data = DailyBonusData::Instance();
    if (!data) throw korv::NullReferenceException("No daily-bonus configuration is loaded");
    return data;
}

// Labels the statistics event only: 2 gives "inactive" and 3 gives "active". The band is chosen
// from the activity number itself.
const char* Segment(std::int32_t activity) { return activity > 2 ? "active" : "inactive"; }

// The calendar at the (clamped) index of a band; null for an empty band.
const DailyBonusData::CalendarReward* CalendarAt(const Calendars* band, std::int32_t index) {
    if (band == nullptr || band->empty()) return nullptr;
    const auto last = static_cast<std::int32_t>(band->size()) - 1;
    // In a band of 3 calendars a stored index of 7 gives calendar 2 and -1 gives calendar 0. The
    // empty check above must come first, since last would be -1 and clamp needs a lower bound not
    // above the upper one.
    return &(*band)[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

// The alternative `order` (clamped) of day `dayIndex` (clamped) of the calendar; Nothing when the
// calendar or the day has none.
ItemStack DayStack(const DailyBonusData::CalendarReward* calendar, std::int32_t dayIndex, std::int32_t order) {
    if (calendar == nullptr) return ItemStack();
    const DailyBonusData::DayReward dayReward =
        Extensions::GetClamped(std::span<const DailyBonusData::DayReward>(calendar->dayRewards), dayIndex);
    return Extensions::GetClamped(std::span<const ItemStack>(dayReward.rewards), order);
}

}  // namespace

std::int32_t DailyBonus::BonusDay(korv::Timestamp time, korv::Duration playerTimezone) {
    // Taking the reset time off the timezone moves the day boundary: 04:59 local reads as 23:59 of
    // the day before, 05:00 as 00:00.
    return time.Day(playerTimezone - resetTime());
}

korv::Duration DailyBonus::timezone() const { return Status::Instance().timezone - resetTime(); }

std::int32_t DailyBonus::today() const { return BonusDay(korv::Timestamp::Now(), Status::Instance().timezone); }

std::int32_t DailyBonus::DaysSinceCollection() const { return korv::WrapSub(today(), day.day); }

// Must use the same shifted timezone as today(), otherwise the day number and its start would
// disagree about the boundary.
korv::Timestamp DailyBonus::nextRewardTime() const { return korv::Timestamp::DayStart(korv::WrapAdd(today(), 1), timezone()); }

korv::Timestamp DailyBonus::NextRewardTimeIn(std::int32_t days) const { return nextRewardTime() + korv::Duration::Days(days); }

// If the clock moves back so that the stored day is ahead of today, nothing is due until today
// passes it.
bool DailyBonus::canTakeReward() const { return day.day < today(); }

bool DailyBonus::resetRewards() const { return DaysSinceCollection() > 1; }

// With day 10 stored, on day 11 the difference is 1 and the number is kept; on day 12 it is 2 and
// the calendar reads from day 0 again.
std::int32_t DailyBonus::GetRewardDayNumber() const { return DaysSinceCollection() < 2 ? rewardDayNumber : 0; }

const Calendars* DailyBonus::Band() const {
    const std::shared_ptr<DailyBonusData> data = DailyBonusData::Instance();
    if (!data) return nullptr;
    const auto* entry = data->GetCalendars(activity);
    return entry ? &entry->value : nullptr;
}

ItemStack DailyBonus::CurrentDailyReward() const {
    const std::int32_t dayNumber = GetRewardDayNumber();
    const std::span<const std::int32_t> orders = rewardOrderIndexes ? std::span<const std::int32_t>(*rewardOrderIndexes)
                                                                    : std::span<const std::int32_t>();
    return DayStack(CalendarAt(Band(), calendarIndex), dayNumber, Extensions::GetClamped(orders, dayNumber));
}

std::vector<ItemStack> DailyBonus::GetRewards() const {
    std::vector<ItemStack> rewards;
    if (!rewardOrderIndexes) return rewards;
    const DailyBonusData::CalendarReward* calendar = CalendarAt(Band(), calendarIndex);
    const std::span<const std::int32_t> orders(*rewardOrderIndexes);
    for (std::size_t i = 0; i < orders.size(); ++i) {
        const auto dayIndex = static_cast<std::int32_t>(i);
        rewards.push_back(DayStack(calendar, dayIndex, Extensions::GetClamped(orders, dayIndex)));
    }
    return rewards;
}

// Sessions of 9, 7, 7, 4 give 3: two of the three neighbouring pairs differ, plus the starting 1.
// Energy is not compared.
std::int32_t DailyBonus::CalculateActiveDays() const {
    std::int32_t active = 1;
    for (std::size_t i = 1; i < userActivity.size(); ++i) {
        if (userActivity[i - 1].sessions != userActivity[i].sessions) ++active;
    }
    return active;
}

std::int32_t DailyBonus::ActivityDays() const {
    std::int32_t days = CalculateActiveDays();
    const std::shared_ptr<DailyBonusData> data = DailyBonusData::Instance();
    const std::int32_t period = data ? data->activityPeriod : 0;
    // With a period of 7 and a lifetime of 2 days, 5 days are added, so a new account is not rated
    // inactive for days it could not play. Once the lifetime exceeds the period the difference is
    // negative and nothing is added.
    const std::int32_t missing = korv::WrapSub(period, Status::Instance().lifetime().Days());
    if (missing >= 0) days = korv::WrapAdd(days, missing);
    return days;
}

void DailyBonus::GetUserActivity(std::int32_t& energySpent, std::int32_t& sessions, std::int32_t& totalDays) const {
    totalDays = static_cast<std::int32_t>(userActivity.size());
    // With an empty history the zero entry makes both differences equal the full counters.
    const DailyActivityInfo oldest = userActivity.empty() ? DailyActivityInfo{} : userActivity.back();
    energySpent = korv::WrapSub(Inventory::Instance().totalEnergySpent, oldest.energySpent);
    sessions = korv::WrapSub(Status::Instance().session, oldest.sessions);
}

void DailyBonus::UpdateUserActivity(std::int32_t deltaDays) {
    const std::int32_t period = RequireData()->activityPeriod;
    if (userActivity.empty()) {
        userActivity.resize(1);
    } else if (static_cast<std::int64_t>(userActivity.size()) != period) {
        const auto length = static_cast<std::int64_t>(userActivity.size());
        // With a period of 7, 3 entries and 2 days give 5, while 6 entries and 3 days stop at 7. A
        // history longer than the period is cut down to it. The 64-bit sums cannot overflow.
        const std::int64_t resized = length < static_cast<std::int64_t>(period) - deltaDays ? length + deltaDays : period;
        // A clock moved back (negative days) or a period below one day still keeps today's entry.
        userActivity.resize(static_cast<std::size_t>(std::max<std::int64_t>(resized, 1)));
    }
    // Days without any update repeat the last known counters, so they do not count as active. A
    // clock moved back shifts nothing.
    if (deltaDays > 0) {
        // Runs from the oldest entry down so that each source is read before it is overwritten.
        // History a, b, c grown to 5 entries with 2 days becomes a, a, a, b, c, and entry 0 is
        // then replaced by the current counters.
        for (std::size_t i = userActivity.size() - 1; i >= 1; --i) {
            userActivity[i] = static_cast<std::int64_t>(deltaDays) < static_cast<std::int64_t>(i)
                                  ? userActivity[i - static_cast<std::size_t>(deltaDays)]
                                  : userActivity[0];
        }
    }
    userActivity[0] = DailyActivityInfo{Inventory::Instance().totalEnergySpent, Status::Instance().session};
}

void DailyBonus::GenerateRewards() {
    const std::shared_ptr<DailyBonusData> data = RequireData();
    const std::int32_t previous = activity;
    rewardDayNumber = 0;
    // Must be set before Band() is called below, which selects by this field; the old value is
    // saved first for the event.
    activity = ActivityDays();
    StatEvent("segment_activity_assign")
        .Field("segment", Segment(activity))
        .Field("segment_prev", Segment(previous))
        .Field("activity_interval", data->activityPeriod)
        .Field("active_days", activity)
        .Send();

    const Calendars* band = Band();
    std::vector<std::int32_t> candidates;
    const auto count = band ? static_cast<std::int32_t>(band->size()) : 0;
    for (std::int32_t i = 0; i < count; ++i) {
        // In a band of 3 with current index 1, the candidates are 0 and 2. The old index is
        // skipped even when the activity now selects a different band.
        if (i != calendarIndex) candidates.push_back(i);
    }
    calendarIndex = configs::WeightedItemExtensions::GetRandomItemOfSequence<std::int32_t>(candidates);

    std::vector<std::int32_t> orders;
    if (const DailyBonusData::CalendarReward* calendar = CalendarAt(band, calendarIndex)) {
        RNG& rng = RNG::Instance();
        for (const DailyBonusData::DayReward& dayReward : calendar->dayRewards) {
            // Days without alternatives get an entry too, so position i stays day i of the
            // calendar.
            orders.push_back(rng.Range(0, static_cast<std::int32_t>(dayReward.rewards.size())));
        }
    }
    // Without a calendar this stores an empty list rather than null, so Validate does not generate
    // again.
    rewardOrderIndexes = std::move(orders);
}

void DailyBonus::Validate() {
    // The configuration is tested here because GenerateRewards throws without one.
    if (!rewardOrderIndexes && DailyBonusData::Instance()) GenerateRewards();
}

void DailyBonus::ResetRewards::Process(DailyBonus& module) {
    // Comes first because the number of days is measured from day, which changes below, and
    // GenerateRewards rates the updated history.
    module.UpdateUserActivity(module.DaysSinceCollection());
    if (module.DaysSinceCollection() > 1) {
        // Today 20 with day 15 stores 19: a reward is due at once, and repeating the request finds
        // a difference of 1 and keeps the new calendar.
        module.day = korv::ProfileDay(korv::WrapSub(module.today(), 1));
        module.GenerateRewards();
    }
}

void DailyBonus::CollectDailyReward::Process(DailyBonus& module, Inventory::RewardsResponse&) {
    // The history is updated even when no reward is due.
    module.UpdateUserActivity(module.DaysSinceCollection());
    if (!module.canTakeReward()) return;
    const ItemStack due = module.CurrentDailyReward();
    if (due == ItemStack()) Fail("Daily bonus can`t be empty");
    TransactionInfo(&TransactionSource::DailyBonusWeek).Award(Inventory::ExpandAward(due, true, 1));
    StatEvent("daily_bonus_collect").Field("source_type", "7").Field("day_number", module.rewardDayNumber).Send();
    module.day = module.day.Advance(module.timezone());
    module.rewardDayNumber = korv::WrapAdd(module.rewardDayNumber, 1);
    // With 7 entries, collecting day 6 raises the number to 7 and a new calendar starts at day 0.
    // A negative number becomes huge in the cast and also leads to a new calendar.
    if (static_cast<std::size_t>(module.rewardDayNumber) >= module.GetRewards().size()) module.GenerateRewards();
}

void DailyBonus::CollectWeeklyReward::Process(DailyBonus& module, Inventory::RewardsResponse&) {
    // Fetched before the count changes, so a missing configuration throws with the count
    // untouched.
    const std::shared_ptr<DailyBonusData> data = RequireData();
    module.totalRewardDayNumber = korv::WrapAdd(module.totalRewardDayNumber, 1);
    const auto& scores = data->scores;
    // Only an exact match pays: with scores 7 and 14, the 7th and 14th counts award and those
    // between give nothing. The last entry closes the cycle, so it has to hold the highest score.
    const auto reached = std::find_if(scores.begin(), scores.end(),
                                      [&](const configs::GameEventScoreAward& score) { return score.score == module.totalRewardDayNumber; });
    if (reached != scores.end()) {
        TransactionInfo(&TransactionSource::DailyBonusMonth).Award(reached->awards);
        StatEvent("daily_bonus_collect").Field("source_type", "30").Field("day_number", module.rewardDayNumber).Send();
    }
    // Without scores there is no cycle to close.
    if (!scores.empty() && module.totalRewardDayNumber >= scores.back().score) module.totalRewardDayNumber = 0;
}

}  // namespace tamrows::modules
