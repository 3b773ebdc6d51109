#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/progression/daily_bonus.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/profile_day.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serializer_instance.h"
#include "shared/economy/inventory.h"

namespace tamrows::modules {

// The player's counters at the last update of one bonus day.
struct DailyActivityInfo {
    // The inventory's totalEnergySpent.
    std::int32_t energySpent = 0;
    // Status.session.
    std::int32_t sessions = 0;
    friend bool operator==(const DailyActivityInfo&, const DailyActivityInfo&) = default;
    BOOST_DESCRIBE_CLASS(DailyActivityInfo, (), (energySpent, sessions), (), ())
};

// The daily bonus: one reward per bonus day from a calendar of day rewards, chosen from the band
// of calendars of the player's recent activity, and the score rewards for the number of days
// collected. A bonus day starts at 05:00 in the player's timezone. A profile module: changed
// inside its requests, on the profile's thread.
class DailyBonus : public korv::Module<DailyBonus> {
public:
    // Where the bonus day starts after local midnight.
    static constexpr std::int32_t kResetHours = 5;
    static korv::Duration resetTime() { return korv::Duration::Hours(kResetHours); }

    // The 0-based day of the current calendar whose reward is collected next.
    std::int32_t rewardDayNumber = 0;
    // Days collected towards the score rewards; back to 0 after the last score.
    std::int32_t totalRewardDayNumber = 0;
    // The activity days taken when the calendar was last generated; selects the band.
    std::int32_t activity = 0;
    // The chosen calendar within the band.
    std::int32_t calendarIndex = 0;
    // Per day of the chosen calendar, which of that day's alternatives is given; null until the
    // first generation.
    std::optional<std::vector<std::int32_t>> rewardOrderIndexes;
    // The bonus day of the last collection (yesterday after a reset).
    korv::ProfileDay day;
    // One entry per bonus day, index 0 = today, at most activityPeriod entries.
    std::vector<DailyActivityInfo> userActivity;

    // The bonus day number of `time` for a player of that timezone (Status.timezone): days counted
    // from 05:00 local time.
    static std::int32_t BonusDay(korv::Timestamp time, korv::Duration playerTimezone);

    // Queries (the current profile's clock and Status) -------------------------------------------
    // Status.timezone minus resetTime.
    korv::Duration timezone() const;
    // The bonus day number of now.
    std::int32_t today() const;
    // The start of the next bonus day.
    korv::Timestamp nextRewardTime() const;
    // nextRewardTime plus that many days.
    korv::Timestamp NextRewardTimeIn(std::int32_t days) const;
    // The stored day is behind today: a reward is due.
    bool canTakeReward() const;
    // A bonus day was missed (today minus day is more than 1).
    bool resetRewards() const;
    // rewardDayNumber while the streak holds (today minus day below 2), else 0.
    std::int32_t GetRewardDayNumber() const;
    // The stack due now (every index clamped into its array); Nothing without a calendar.
    configs::ItemStack CurrentDailyReward() const;
    // The whole current calendar for display, one stack per entry of rewardOrderIndexes.
    std::vector<configs::ItemStack> GetRewards() const;
    // The active days of the history, plus for an account younger than activityPeriod days the days
    // the period reaches back before the account existed.
    std::int32_t ActivityDays() const;
    // 1 for a history of at most one entry; else 1 plus the neighbouring entries whose sessions
    // differ.
    std::int32_t CalculateActiveDays() const;
    // totalDays = history length; energySpent and sessions = the counters now minus the oldest entry.
    void GetUserActivity(std::int32_t& energySpent, std::int32_t& sessions, std::int32_t& totalDays) const;

    // Changes (inside a request) -----------------------------------------------------------------
    // Shifts the history by deltaDays bonus days (growing it up to activityPeriod) and records
    // today's counters in entry 0.
    void UpdateUserActivity(std::int32_t deltaDays);
    // Picks a new calendar from the band of the player's activity (another index than the current
    // one when the band has one) and the alternative of each of its days; sends
    // "segment_activity_assign".
    void GenerateRewards();

    // Generates the first calendar when none was generated and a configuration is loaded.
    void Validate() override;

    // Requests -----------------------------------------------------------------------------------
    // After a missed bonus day: a new calendar, with yesterday as the last collection.
    class ResetRewards : public Request<> {
    public:
        void Process(DailyBonus& module) override;
        BOOST_DESCRIBE_CLASS(ResetRewards, (Request<>), (), (), ())
    };
    // Collects the day's reward when one is due.
    class CollectDailyReward : public Request<Inventory::RewardsResponse> {
    public:
        void Process(DailyBonus& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(CollectDailyReward, (Request<Inventory::RewardsResponse>), (), (), ())
    };
    // Counts a collected day towards the score rewards (sent by the client after each daily
    // collection).
    class CollectWeeklyReward : public Request<Inventory::RewardsResponse> {
    public:
        void Process(DailyBonus& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(CollectWeeklyReward, (Request<Inventory::RewardsResponse>), (), (), ())
    };

    BOOST_DESCRIBE_CLASS(DailyBonus, (),
                         (rewardDayNumber, totalRewardDayNumber, activity, calendarIndex, rewardOrderIndexes, day, userActivity),
                         (), ())

private:
    // today minus day.
    std::int32_t DaysSinceCollection() const;
    // The calendars of the band `activity` selects; null when none.
    const std::vector<configs::DailyBonusData::CalendarReward>* Band() const;
};

}  // namespace tamrows::modules

template <>
struct korv::SerializationTraits<tamrows::modules::DailyActivityInfo> {
    static constexpr korv::SharedSerializable sharedSerializable{.valueType = true};
};
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::DailyBonus)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::DailyBonus::ResetRewards)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::DailyBonus::CollectDailyReward)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::DailyBonus::CollectWeeklyReward)

// Made once, in a source file of the library (see KORV_EXTERN_SERIALIZER).
KORV_EXTERN_SERIALIZER(tamrows::modules::DailyActivityInfo)
KORV_EXTERN_SERIALIZER(tamrows::modules::DailyBonus)
KORV_EXTERN_SERIALIZER(tamrows::modules::DailyBonus::CollectDailyReward)
KORV_EXTERN_SERIALIZER(tamrows::modules::DailyBonus::CollectWeeklyReward)
KORV_EXTERN_SERIALIZER(tamrows::modules::DailyBonus::ResetRewards)
