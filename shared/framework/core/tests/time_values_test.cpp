/*
 * Checks the arithmetic, parsing and text output of Duration, Timestamp and ProfileDay against
 * fixed numbers. Tests that depend on the present time first set a device clock through the
 * fixture, whose teardown removes that clock and any duration formatter, since both are static
 * state shared between tests. The expected values spell out the edge rules: wrapping on overflow,
 * defined results for a zero divisor, and a zeroed output after a failed parse.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "shared/framework/core/game_clock.h"
#include "shared/framework/core/profile_day.h"
#include "shared/framework/core/timestamp.h"

namespace korv {
namespace {

// Pins the device clock (no profile is installed in this library's tests).
class TimeValuesTest : public ::testing::Test {
protected:
    // The lambda keeps its own copy of seconds, so time stands still until a test calls this
    // again.
    void SetNow(std::int64_t seconds) {
        GameClock::SetDeviceClock([seconds] { return seconds; });
    }
    void TearDown() override {
        GameClock::SetDeviceClock(nullptr);
        Duration::SetFormatter(nullptr);
    }
};

TEST_F(TimeValuesTest, DurationParseTable) {
    struct Case {
        const char* text;
        bool ok;
        std::int32_t seconds;
    };
    // The number must fit 32 bits before its unit is applied, but the product need not. So
    // 2147483648s fails, while 24856d parses and 24856 * 86400 = 2147558400 wraps to -2147408896.
    const Case cases[] = {
        {"90m", true, 5400},       {"-2h", true, -7200},      {"1d", true, 86400},    {"1D", true, 86400},
        {"45s", true, 45},         {"3H", true, 10800},       {" 7 m", true, 420},    {"+5s", true, 5},
        {"0d", true, 0},           {"3", false, 0},           {"h", false, 0},        {"1x", false, 0},
        {"", false, 0},            {"1.5h", false, 0},        {"--1h", false, 0},     {"2147483648s", false, 0},
        {"-2147483648s", true, -2147483647 - 1},
        // The product wraps in 32 bits.
        {"24856d", true, -2147408896},
    };
    for (const Case& c : cases) {
        // Starting from 123 shows that a failed parse writes 0 instead of leaving the old value.
        Duration result(123);
        EXPECT_EQ(Duration::TryParse(c.text, result), c.ok) << c.text;
        EXPECT_EQ(result.value, c.seconds) << c.text;
    }
}

TEST_F(TimeValuesTest, DurationArithmeticTable) {
    EXPECT_EQ(Duration(7) / Duration(2), 3);
    EXPECT_EQ(Duration(0) / Duration(5), 0);
    // Dividing by a Duration gives a plain count, here 0 for a negative dividend, while dividing
    // by a number keeps the sign, as -10 / 5 = -2 below shows.
    EXPECT_EQ(Duration(-10) / Duration(5), 0);
    EXPECT_EQ(Duration(10) / Duration(0), 0);
    EXPECT_EQ((Duration(-10) / 5).value, -2);
    // The true quotient 2147483648 does not fit 32 bits, so it wraps back to the lowest value.
    EXPECT_EQ((Duration(-2147483647 - 1) / -1).value, -2147483647 - 1);
    EXPECT_EQ((Duration(10) / 0).value, 0);
    EXPECT_EQ((Duration(-7) % Duration(2)).value, -1);
    EXPECT_EQ((Duration(7) % Duration(0)).value, 7);
    EXPECT_EQ(Duration(7).DivideRoundUp(3), 3);
    EXPECT_EQ(Duration(6).DivideRoundUp(3), 2);
    EXPECT_EQ(Duration(0).DivideRoundUp(3), 0);
    EXPECT_EQ(Duration(5).DivideRoundUp(0), 1);
    EXPECT_EQ(Duration::Lerp(Duration(10), Duration(20), 0.5f).value, 15);
    // 9.9 and, below, -9.9 both lose their fraction toward zero.
    EXPECT_EQ((Duration(10) * 0.99f).value, 9);
    EXPECT_EQ((Duration(-10) * 0.99f).value, -9);
    EXPECT_EQ((Duration::MAX + Duration(1)).value, -2147483647 - 1);
    EXPECT_EQ((-Duration(-2147483647 - 1)).value, -2147483647 - 1);
    EXPECT_EQ(Duration::Hours(2).Minutes(), 120);
    EXPECT_EQ(Duration(-90).Minutes(), -1);
    const std::vector<Duration> parts = {Duration(5), Duration(-2), Duration(10)};
    EXPECT_EQ(TimeUtils::Sum(parts).value, 13);
    EXPECT_EQ(TimeUtils::Sum(std::vector<Duration>{}).value, 0);
    EXPECT_EQ(DurationComparer::Instance.Compare(Duration(1), Duration(2)), -1);
}

TEST_F(TimeValuesTest, TimestampCalendarArithmetic) {
    // The timezone is added before dividing: 75600 + 10800 = 86400, the first second of day 1.
    EXPECT_EQ(Timestamp(75600).Day(Duration(10800)), 1);
    EXPECT_EQ(Timestamp::DayStart(1, Duration(10800)).value, 75600);
    EXPECT_EQ(Timestamp(90000).Hour(Duration(0)), 1);
    EXPECT_EQ(Timestamp(7199).ToStartOfHour().value, 3600);
    EXPECT_EQ(Timestamp::DayAndHour(2, 5, Duration(3600)).value, 2 * 86400 + 5 * 3600 - 3600);
    EXPECT_EQ(Timestamp(100).Period(Duration(30), Duration(5)), 3);
    EXPECT_EQ(Timestamp(100).Period(Duration(0), Duration(5)), 0);
    // Undoes Period: 3 * 30 - 5 = 85 is the first second for which (value + 5) / 30 gives 3.
    EXPECT_EQ(Timestamp::PeriodStart(3, Duration(30), Duration(5)).value, 85);
    EXPECT_EQ((Timestamp(100) % Duration(30)).value, 10);
    EXPECT_EQ((Timestamp::Never + Duration(1)).value, -2147483647 - 1);
    EXPECT_EQ((Timestamp(50) - Timestamp(80)).value, -30);
    EXPECT_EQ(Timestamp(3).ToUnixTimeMilliseconds(), 3000);
    EXPECT_DOUBLE_EQ(Timestamp(3).asJsTimestamp(), 3000.0);
    EXPECT_EQ(Timestamp(5).CompareTo(Timestamp(9)), -1);
}

TEST_F(TimeValuesTest, PassedTimeLeftAndClamp) {
    SetNow(1000);
    EXPECT_TRUE(Timestamp::Null.Passed());
    EXPECT_FALSE(Timestamp::Never.Passed());
    EXPECT_TRUE(Timestamp(1000).Passed());
    EXPECT_FALSE(Timestamp(1001).Passed());
    EXPECT_EQ(Timestamp(1500).TimeLeft().value, 500);
    EXPECT_EQ(Timestamp::Null.TimeLeft().value, -1000);
    // 500 seconds remain until 1500, so 800 is cut to 500 and the shorter 300 below stays.
    EXPECT_EQ(Duration(800).ClampFromNow(Timestamp(1500)).value, 500);
    EXPECT_EQ(Duration(300).ClampFromNow(Timestamp(1500)).value, 300);
}

TEST_F(TimeValuesTest, ProfileDayAdvance) {
    SetNow(5 * 86400 + 100);
    // With the clock still in day 5, Advance moves on to 6; with the clock in day 9 it skips the
    // days between and gives 9.
    EXPECT_EQ(ProfileDay(5).Advance(Duration(0)).day, 6);
    EXPECT_FALSE(ProfileDay(5).NeedAdvance(Duration(0)));
    EXPECT_TRUE(ProfileDay(4).NeedAdvance(Duration(0)));
    SetNow(9 * 86400 + 100);
    EXPECT_EQ(ProfileDay(5).Advance(Duration(0)).day, 9);
    // Day 1 ends where day 2 starts, which a timezone of 10800 puts three hours before midnight
    // UTC.
    EXPECT_EQ(ProfileDay(1).CurrentDayEnd(Duration(10800)).value, 2 * 86400 - 10800);
}

TEST_F(TimeValuesTest, TextForms) {
    // ToString prints local time, so the zone is fixed first; tzset makes the C library read the
    // changed TZ.
    setenv("TZ", "UTC", 1);
    tzset();
    SetNow(0);
    EXPECT_EQ(Timestamp::Never.ToString(), "Never");
    EXPECT_EQ(Timestamp::Null.ToString(), "-");
    SetNow(3600);
    EXPECT_EQ(Timestamp(3600).ToString(), "Thursday, 01 January 1970 01:00");
    // The future form has no space before its bracket and the past form has one; both are compared
    // exactly.
    EXPECT_EQ(Timestamp(3600 + 90).ToString(), "Thursday, 01 January 1970 01:01(in 1m 30s)");
    EXPECT_EQ(Timestamp(60).ToString(), "Thursday, 01 January 1970 00:01 (59m ago)");

    struct Case {
        std::int32_t seconds;
        const char* text;
    };
    const Case durations[] = {{0, ""}, {59, "59s"}, {3600, "1h"}, {90061, "1d 1h 1m 1s"}, {86405, "1d 5s"}, {-7200, "-2h"}};
    for (const Case& c : durations) {
        EXPECT_EQ(Duration(c.seconds).ToString(), c.text) << c.seconds;
    }
    Duration::SetFormatter([](Duration d) { return "long " + std::to_string(d.value); });
    EXPECT_EQ(Duration(5).ToString(), "long 5");
}

TEST_F(TimeValuesTest, TimestampParseTable) {
    struct Case {
        const char* text;
        bool ok;
        std::int32_t seconds;
    };
    // An offset is subtracted to reach UTC: 00:00:00.750-01:00 drops its fraction and gives 0 +
    // 3600. 2038-01-19T03:14:08Z is 2147483648 seconds and wraps to the lowest value.
    const Case cases[] = {
        {"", true, 0},
        {"1970-01-02", true, 86400},
        {"1970-01-01T01:00:00", true, 3600},
        {"1970-01-01 01:00", true, 3600},
        {"1970-01-01T01:00:00Z", true, 3600},
        {"1970-01-01T03:00:00+03:00", true, 0},
        {"1970-01-01T00:00:00.750-01:00", true, 3600},
        {"01/02/1970 00:00:10", true, 86410},
        {"2038-01-19T03:14:08Z", true, -2147483647 - 1},
        {"1970-02-30", false, 0},
        {"yesterday", false, 0},
        {"1970-01-01T25:00:00", false, 0},
    };
    for (const Case& c : cases) {
        Timestamp result(99);
        EXPECT_EQ(Timestamp::TryParse(c.text, result), c.ok) << c.text;
        EXPECT_EQ(result.value, c.seconds) << c.text;
    }
}

}  // namespace
}  // namespace korv
