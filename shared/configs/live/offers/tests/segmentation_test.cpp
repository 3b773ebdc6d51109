/*
 * Checks the conditions that decide which players an offer is meant for, from the range text up to
 * whole lists. The range tests call the integer and duration parsers directly. The fixture tests
 * then set facts on a player's profile, build conditions and compare both answers they give:
 * whether the player passes, and which requirement is still missing. Conditions read the current
 * profile when asked, so a test must set the facts before it calls Check or ToRequirement.
 */
#include "shared/configs/live/offers/segmentation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/configs/live/abtests/ab_test.h"
#include "shared/configs/live/offers/tests/support/offer_world.h"
#include "shared/profile/ab_tests.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/framework/core/system_errors.h"
#include "shared/economy/inventory.h"

namespace tamrows::configs::testing {
namespace {

TEST(SegmentationRangeTest, IntegerRangesFollowTheGrammar) {
    struct Case {
        const char* range;
        std::int32_t value;
        bool contains;
    };
    // A lone number matches itself, a plus sign leaves the top open up to the largest 32-bit
    // value, and a dash includes both ends. Reversed bounds such as 7-3 contain neither 5 nor 7,
    // and text that cannot be read contains nothing instead of raising an error. Spaces around a
    // number are accepted.
    const Case cases[] = {
        {"5", 5, true},           {"5", 4, false},          {"5", 6, false},       {"5+", 5, true},
        {"5+", 2147483647, true}, {"5+", 4, false},         {"3-7", 3, true},      {"3-7", 7, true},
        {"3-7", 8, false},        {"3-7", 2, false},        {"7-3", 5, false},     {"7-3", 7, false},
        {"5-", 5, false},         {"-5", 5, false},         {"-5", -5, false},     {"+", 0, false},
        {"", 0, false},           {" 5 ", 5, true},         {"x", 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Segmentation::IntRange.Contains(c.range, c.value), c.contains) << '"' << c.range << "\" " << c.value;
    }
}

TEST(SegmentationRangeTest, DurationRangesReadTheDurationForm) {
    struct Case {
        const char* range;
        std::int32_t seconds;
        bool contains;
    };
    // One day is 86400 seconds and 2h is 7200, so the rows sit on each bound and one second
    // outside it. Unlike the integer form, a trailing space makes the duration unreadable and the
    // range matches nothing.
    const Case cases[] = {
        {"1d+", 86400, true},  {"1d+", 86399, false}, {"2h-1d", 7200, true}, {"2h-1d", 86400, true},
        {"2h-1d", 7199, false}, {"2h-1d", 86401, false}, {"1d ", 86400, false}, {"90m", 5400, true},
        {"1d", 86400, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Segmentation::DurationRange.Contains(c.range, korv::Duration::Seconds(c.seconds)), c.contains)
            << '"' << c.range << "\" " << c.seconds;
    }
}

TEST(SegmentationRangeTest, TheNextValueInRangeIsTheLowerBoundOnlyBelowIt) {
    struct Case {
        const char* range;
        std::int32_t current;
        bool found;
        std::int32_t next;
    };
    // From 7 the next value in 10+ is 10. Inside the range (6 in 5-8), above it (12) or with
    // unreadable text there is no next value, and the current one comes back.
    for (const Case c : {Case{"10+", 7, true, 10}, Case{"10+", 12, false, 12}, Case{"5-8", 12, false, 12},
                         Case{"5-8", 6, false, 6}, Case{"x", 1, false, 1}}) {
        // Starts at a value no row expects, which proves that the output is written even when the
        // call returns false.
        std::int32_t next = -1;
        EXPECT_EQ(Segmentation::IntRange.TryGetNextInRange(c.range, c.current, next), c.found) << c.range;
        EXPECT_EQ(next, c.next) << c.range;
    }
}

class SegmentationTest : public ::testing::Test {
protected:
    // The creation time is kept by Status and the install time by the payments, so both are set to
    // one day ago. The second copies the first and must follow it.
    SegmentationTest() {
        world.profile->Module<Status>().created = world.now() - korv::Duration::Days(1);
        world.payments().installTime = world.profile->Module<Status>().created;
    }

    // A null value becomes an absent optional, which keeps a condition without a value distinct
    // from one with text.
    static Segmentation Of(SegmentationType type, const char* value, bool invert = false) {
        return Segmentation(type, value ? std::optional<std::string>(value) : std::nullopt, invert, nullptr);
    }

    OfferWorld world;
};

TEST_F(SegmentationTest, ConditionsTestThePlayersFacts) {
    world.profile->Module<Status>().geoCountry = Country::US;
    world.profile->Module<Inventory>().level = 7;
    // The payments are 500 nine days ago and 300 two days ago. A seven-day window therefore sums
    // to 300, a ten-day window to 800 and a one-day window to 0.
    world.payments().history = {{"old", world.now() - korv::Duration::Days(9), 500},
                                {"new", world.now() - korv::Duration::Days(2), 300}};
    struct Case {
        SegmentationType type;
        const char* value;
        bool invert;
        bool passes;
    };
    // Country codes match whole and in either case, but a space after the comma spoils the entry,
    // while the payment sum tolerates one. A payment window without a sum range fails. Inversion
    // applies to the final result, so the unreadable level range, which contains nothing, passes
    // when inverted.
    const Case cases[] = {
        {SegmentationType::None, nullptr, false, true},
        {SegmentationType::Country, "ru,us", false, true},
        {SegmentationType::Country, "RU, US", false, false},
        {SegmentationType::Country, "USA", false, false},
        {SegmentationType::Country, "us", true, false},
        {SegmentationType::LevelRange, "5-8", false, true},
        {SegmentationType::LevelRange, "10+", false, false},
        {SegmentationType::LevelRange, "bad", true, true},
        {SegmentationType::TimeAfterInstallRange, "1d+", false, true},
        {SegmentationType::TimeAfterInstallRange, "3d+", false, false},
        {SegmentationType::TimeAfterLastPaymentRange, "2d", false, true},
        {SegmentationType::SumOfRecentPaymentsRange, "7d", false, false},
        {SegmentationType::SumOfRecentPaymentsRange, "7d,1+", false, true},
        {SegmentationType::SumOfRecentPaymentsRange, "7d, 300", false, true},
        {SegmentationType::SumOfRecentPaymentsRange, "1d,1+", false, false},
        {SegmentationType::SumOfRecentPaymentsRange, "10d , 800", false, true},
        {SegmentationType::PlayerCreatedAfter, "", false, true},
        {SegmentationType::PlayerCreatedAfter, "2030-01-01", false, false},
        {SegmentationType::PlayerCreatedAfter, "2001-01-01T00:00", false, true},
        {SegmentationType::PlayerCreatedAfter, "not a date", false, false},
        {SegmentationType::AbTest, "0", false, false},
        {SegmentationType::NodeCompleted, nullptr, false, false},
    };
    // The message replaces a null value with a marker, since streaming a null character pointer is
    // undefined behaviour.
    for (const Case& c : cases) {
        EXPECT_EQ(Of(c.type, c.value, c.invert).Check(), c.passes)
            << static_cast<int>(c.type) << " \"" << (c.value ? c.value : "<null>") << '"';
    }
    world.profile->Module<Status>().geoCountry = Country::RU;
    // RU must not match as the beginning of a longer entry; the next check finds it as the last
    // entry of a list.
    EXPECT_FALSE(Of(SegmentationType::Country, "RUS").Check());
    EXPECT_TRUE(Of(SegmentationType::Country, "us,ru").Check());
}

// A player without a group in a test that selects by algorithm counts as group 0.
TEST_F(SegmentationTest, AnAbTestRangeCountsAPlayerWithoutAGroupAsGroupZero) {
    auto test = testing::MakeItem<ABTestDummy>(0x310, "test");
    test->selector.algorithm = ABTestGroupSelector::Algorithm::PercentageGroup;
    struct Case {
        std::int32_t group;  // -1: no group
        const char* range;
        bool passes;
    };
    // The rows with -1 must agree with those for group 0: they pass 0 and 0-1 but fail 1.
    const Case cases[] = {
        {-1, "0", true}, {0, "0", true}, {1, "0", false}, {-1, "1", false}, {1, "1", true}, {2, "1-2", true}, {-1, "0-1", true},
    };
    for (const Case& c : cases) {
        // Overwrites the group left by the previous row, as all rows share one test and one
        // profile.
        world.profile->Module<ABTests>().SetTestGroup(*test, c.group);
        EXPECT_EQ(Segmentation(SegmentationType::AbTest, c.range, false, test).Check(), c.passes)
            << "group " << c.group << ", range " << c.range;
    }
    // Group zero is assumed only when there is a test to belong to; without one, even the range 0
    // fails.
    EXPECT_FALSE(Segmentation(SegmentationType::AbTest, "0", false, nullptr).Check()) << "no test";
}

TEST_F(SegmentationTest, AFailingConditionExplainsWhatIsMissing) {
    world.profile->Module<Inventory>().level = 7;
    const korv::Timestamp created = world.profile->Module<Status>().created;
    struct Case {
        SegmentationType type;
        const char* value;
        bool invert;
        Requirement expected;
    };
    // A requirement names something to wait for only when the player is below the lower bound:
    // level 7 against 10+ gives level 10, and an account one day old against 3d+ gives creation
    // plus three days. Being above the range, inverted, unreadable or in another country gives
    // Closed. A condition that already passes gives None.
    const Case cases[] = {
        {SegmentationType::LevelRange, "10+", false, Requirement::Level(10)},
        {SegmentationType::LevelRange, "5-8", false, Requirement::None()},
        {SegmentationType::LevelRange, "1-5", false, Requirement::Closed()},
        {SegmentationType::LevelRange, "5-8", true, Requirement::Closed()},
        {SegmentationType::TimeAfterInstallRange, "3d+", false, Requirement::Time(created + korv::Duration::Days(3))},
        {SegmentationType::TimeAfterInstallRange, "3d ", false, Requirement::Closed()},
        {SegmentationType::Country, "ru", false, Requirement::Closed()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Of(c.type, c.value, c.invert).ToRequirement(), c.expected) << static_cast<int>(c.type) << " " << c.value;
    }
    // Level 12 is past the top of 5-8, so no level is offered as a goal.
    world.profile->Module<Inventory>().level = 12;
    EXPECT_EQ(Of(SegmentationType::LevelRange, "5-8").ToRequirement(), Requirement::Closed());
}

TEST_F(SegmentationTest, AListPassesWhenAllPassAndReportsItsFirstForeverRequirement) {
    world.profile->Module<Inventory>().level = 7;
    EXPECT_TRUE(SegmentationExtensions::Check({}));
    EXPECT_EQ(SegmentationExtensions::ToRequirement({}), Requirement::None());

    const std::vector<Segmentation> waiting = {Of(SegmentationType::LevelRange, "10+"),
                                               Of(SegmentationType::None, nullptr)};
    EXPECT_FALSE(SegmentationExtensions::Check(waiting));
    EXPECT_EQ(SegmentationExtensions::ToRequirement(waiting), Requirement::Level(10));

    // The unmet level 10 comes first, yet the country condition behind it decides the result: one
    // Closed entry outweighs a requirement that could still be met.
    const std::vector<Segmentation> closed = {Of(SegmentationType::LevelRange, "10+"),
                                              Of(SegmentationType::Country, "zz"),
                                              Of(SegmentationType::LevelRange, "20+")};
    EXPECT_EQ(SegmentationExtensions::ToRequirement(closed), Requirement::Closed());
}

TEST_F(SegmentationTest, AnUnknownTypeIsReportedWithItsOwnerAndFailsTheCheck) {
    auto logger = std::make_shared<korv::MemoryLogger>();
    // The current logger is global, so it is swapped for one that keeps its entries in memory.
    korv::Logger::SetCurrent(logger);
    const std::vector<Segmentation> conditions = {Of(SegmentationType::None, nullptr),
                                                  Of(static_cast<SegmentationType>(42), "1")};
    EXPECT_FALSE(SegmentationExtensions::ReportUnknownTypes(conditions, "spring_offer"));
    const auto entries = logger->Entries();
    // Reset before the assertion on the size, which leaves the test when it fails and would
    // otherwise keep this logger installed for later tests.
    korv::Logger::SetCurrent(nullptr);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text, "[Segmentation] spring_offer: unknown segmentation type 42");
    // A view of just the first condition, whose type is known, so there is nothing to report.
    EXPECT_TRUE(SegmentationExtensions::ReportUnknownTypes({conditions.data(), 1}, "spring_offer"));
    // Checking the unknown type throws instead of returning false, so a caller that continues
    // after the report must expect the exception.
    EXPECT_THROW(conditions[1].Check(), korv::ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace tamrows::configs::testing
