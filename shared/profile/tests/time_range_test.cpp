/*
 * Checks time windows, duration ranges and the timestamp helpers against exact values around one
 * fixed UTC midnight. Tests that depend on the current moment first install a device clock
 * returning a constant, so that Now() and Passed() give repeatable answers, and the fixture
 * removes it after each test. The duration range, daily reset and full string cases work from
 * their arguments alone and set no clock.
 */
#include "shared/profile/time_range.h"

#include <gtest/gtest.h>

#include <chrono>

#include "shared/framework/core/game_clock.h"
#include "shared/framework/serialization/serialization_errors.h"

namespace tamrows {
namespace {

using korv::Duration;
using korv::Timestamp;

constexpr std::int32_t kDay = 86400;
// 2024-05-01 00:00:00 UTC.
constexpr std::int32_t kMay1 = 1714521600;

class TimeRangeTest : public ::testing::Test {
protected:
    // The clock is set through a static call, so one left installed would carry over into later
    // tests in the same process.
    void TearDown() override { korv::GameClock::SetDeviceClock(nullptr); }
    void SetNow(std::int32_t now) {
        // Captures now by value, because the clock is called after SetNow has returned.
        korv::GameClock::SetDeviceClock([now] { return now; });
    }
};

TEST_F(TimeRangeTest, ProgressIsMeasuredAgainstNow) {
    const Timestamp t(kMay1);
    const TimeRange range = TimeRange::FromStart(t, Duration::HOUR);
    EXPECT_EQ(range, TimeRange::FromEnd(t + Duration::HOUR, Duration::HOUR));
    EXPECT_EQ(range.duration(), Duration::HOUR);

    SetNow(kMay1 + 1800);
    EXPECT_EQ(range.timePassed(), Duration(1800));
    EXPECT_EQ(range.timeLeft(), Duration(1800));
    EXPECT_FALSE(range.passed());

    // An hour after the end, the time passed stays at the window's length instead of growing to
    // 7200.
    SetNow(kMay1 + 7200);
    EXPECT_EQ(range.timePassed(), Duration::HOUR);
    EXPECT_EQ(range.timeLeft(), Duration::Zero);
    EXPECT_TRUE(range.passed());

    // Ten minutes before the start, the time left runs to the end: 600 + 3600 = 4200, more than
    // the window's length.
    SetNow(kMay1 - 600);
    EXPECT_EQ(range.timePassed(), Duration::Zero);
    EXPECT_EQ(range.timeLeft(), Duration(4200));
}

TEST_F(TimeRangeTest, DurationRangeExcludesItsUpperEnd) {
    const DurationRange range{Duration::Minutes(1), Duration::Minutes(5)};
    EXPECT_TRUE(range.Contains(Duration::Minutes(1)));
    // Five minutes are 300 seconds, so 299 is the last whole second inside.
    EXPECT_TRUE(range.Contains(Duration(299)));
    EXPECT_FALSE(range.Contains(Duration::Minutes(5)));
    EXPECT_FALSE(range.Contains(Duration(59)));
    EXPECT_EQ(range.delta(), Duration::Minutes(4));
    EXPECT_NE(range, (DurationRange{Duration::Minutes(1), Duration::Minutes(6)}));
}

TEST_F(TimeRangeTest, NearestFutureIgnoresPassedTimes) {
    SetNow(kMay1);
    const Timestamp past(kMay1 - 10);
    const Timestamp soon(kMay1 + 10);
    const Timestamp later(kMay1 + 20);
    EXPECT_EQ(TimeExtensions::NearestFuture(past, soon), soon);
    EXPECT_EQ(TimeExtensions::NearestFuture(later, soon), soon);
    EXPECT_EQ(TimeExtensions::NearestFuture(soon, past), soon);
    // A timestamp equal to now already counts as passed, so neither argument qualifies.
    EXPECT_EQ(TimeExtensions::NearestFuture(past, Timestamp(kMay1)), Timestamp::Null);
    EXPECT_TRUE(TimeExtensions::IsNearerFuture(soon, later));
    EXPECT_FALSE(TimeExtensions::IsNearerFuture(past, later));
}

TEST_F(TimeRangeTest, NextUpdateTimeIsTheNextDailyResetAfterTheUpdate) {
    const Duration reset = Duration::Hours(3);
    struct Case {
        std::int32_t updated;
        std::int32_t expected;
    };
    // The last case is 23:00 on 1969-12-31. Its day starts at -86400 and that day's reset, -75600,
    // is already behind, so the answer is 10800, which is 03:00 on the next day.
    const Case cases[] = {
        {kMay1 + 2 * 3600, kMay1 + 3 * 3600},        // 02:00 gives 03:00 the same day
        {kMay1 + 3 * 3600, kMay1 + kDay + 3 * 3600},  // 03:00 exactly gives 03:00 the next day
        {kMay1 + 23 * 3600, kMay1 + kDay + 3 * 3600},
        {kMay1, kMay1 + 3 * 3600},
        {-3600, -kDay + 3 * 3600 + kDay},  // before 1970 the day still starts at midnight UTC
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeExtensions::GetNextUpdateTime(Timestamp(c.updated), reset), Timestamp(c.expected)) << c.updated;
    }
    // With no delay the candidate is the midnight being passed in, which is not later than itself,
    // so a whole day is added.
    EXPECT_EQ(TimeExtensions::GetNextUpdateTime(Timestamp(kMay1), Duration::Zero), Timestamp(kMay1 + kDay));
    // Catches by hand so that the message can be compared too; 24 hours is the smallest delay
    // refused.
    try {
        (void)TimeExtensions::GetNextUpdateTime(Timestamp(kMay1), Duration::Hours(24));
        FAIL() << "a delay of a day was accepted";
    } catch (const korv::NotSupportedException& error) {
        EXPECT_STREQ(error.what(), "Delay should be less than day");
    }
}

TEST_F(TimeRangeTest, FullStringShowsTheClockTimeAtTheOffset) {
    using namespace std::chrono;
    const sys_seconds utc{seconds(kMay1 + 12 * 3600 + 4 * 60 + 5)};
    EXPECT_EQ(TimeExtensions::ToFullString(utc, hours(3)), "2024-05-01T15:04:05Z+03");
    EXPECT_EQ(TimeExtensions::ToFullString(utc, minutes(0)), "2024-05-01T12:04:05Z+00");
    // Going back 13 hours from 12:04:05 crosses midnight, so the day and the month change as well.
    EXPECT_EQ(TimeExtensions::ToFullString(utc, hours(-13)), "2024-04-30T23:04:05Z-13");
}

}  // namespace
}  // namespace tamrows
