/*
 * Checks ABTestCondition, the rule set that decides whether a player may enter an A/B test. A
 * fixture builds one known player; a table then pairs a rule, a change to that player and an
 * optional device model with the expected answer of Check. Boundary values get their own rows, so
 * the table also records which ends of the time and sum ranges are inclusive. A second test covers
 * the order of the rules, by showing when the payments are read at all.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shared/configs/live/abtests/ab_test.h"
#include "shared/configs/live/abtests/tests/support/ab_test_profile.h"
#include "shared/framework/core/system_errors.h"
#include "shared/economy/inventory.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status.h"

namespace tamrows::configs {
namespace {

using korv::Duration;
using korv::Timestamp;

// The account was created at kCreated and is three days old; level 1, organic, language "en",
// country FR, store GooglePlay, no payments.
constexpr Timestamp kCreated{1'000'000};
// All ages in the table are measured back from this moment, so it must match the three days by
// which Reset advances the player's clock.
const Timestamp kNow = kCreated + Duration::Days(3);

// Holds the player under test. The table runs many cases inside one test body, so the set-up sits
// in Reset, callable again, and not only in the constructor.
class ABTestConditionTest : public ::testing::Test {
public:
    ABTestConditionTest() { Reset(); }
    // A new player as described above.
    void Reset() {
        // Must come before the profile is built; the name says once, and it is reached on every
        // Reset.
        testing::RegisterSharedLogicOnce();
        // Destroys the old profile before the next one is built. Assigning straight away would
        // keep both alive for a moment, since the new object is made before the old one is
        // released.
        player.reset();
        player = std::make_unique<testing::ABTestProfile>(kCreated);
        player->AdvanceTime(Duration::Days(3));
        Status& status = player->Module<Status>();
        status.useLanguage = "en";
        status.geoCountry = Country::FR;
        status.pstore = PlatformStore::GooglePlay;
        // Equal to the creation time, which is what makes the player count as being on the first
        // login. The refusing row moves it one hour later.
        status.lastAuth = kCreated;
        player->Module<Inventory>().level = 1;
    }
    // Appends to the end of the history, which is kept oldest first, so several payments must be
    // added with a falling `ago`: 8 days, then 7, then 1.
    void Pay(Duration ago, std::int32_t cents) {
        player->payments.history.push_back({"pack", kNow - ago, cents});
    }
    Status& status() { return player->Module<Status>(); }

    std::unique_ptr<testing::ABTestProfile> player;
};

using Rule = std::function<void(ABTestCondition&)>;
using Player = std::function<void(ABTestConditionTest&)>;

// Each row starts from the same new player and an otherwise default condition, so a wrong answer
// points to the one rule the row sets.
TEST_F(ABTestConditionTest, EachRuleAdmitsOrRefusesThePlayer) {
    const Player level5 = [](ABTestConditionTest& t) { t.player->Module<Inventory>().level = 5; };
    const Player nothing = [](ABTestConditionTest&) {};
    // The payment sum over the last 7 days must lie in (min, max).
    const auto sumOver7Days = [](std::int32_t min, std::int32_t max) -> Rule {
        // Captures the two bounds by value, as the returned rule runs after this call has ended.
        return [=](ABTestCondition& c) {
            // The payments exactly 7 days old still count. With bounds (500, 600) the payments of
            // 300 at 7 days and 300 at 1 day give 600, which is admitted: a sum equal to the upper
            // end passes. Without the older one the sum would be 300 and fail the lower end.
            c.paymentsSumOver = Duration::Days(7);
            // A maximum of 0 means no upper bound: with (500, 0) a sum of 300 + 100000 = 100300 is
            // admitted. Payments of 5000 at 8 days and 300 at 2 days count as 300, not 5300, and
            // are refused.
            c.paymentsSumRequirementCents = {min, max};
        };
    };
    // Payments of (days ago, cents), oldest first.
    const auto pays = [](std::vector<std::pair<std::int32_t, std::int32_t>> payments) -> Player {
        // Copies the list into the closure, because the parameter is gone by the time the row is
        // run.
        return [=](ABTestConditionTest& t) {
            for (const auto& [days, cents] : payments) t.Pay(Duration::Days(days), cents);
        };
    };
    // One row: the rule under test, the change made to the player, the device model passed to
    // Check (none for most rules) and the expected answer. The name is printed when the row fails.
    const struct Case {
        const char* name;
        Rule rule;
        Player player;
        std::optional<std::string> device;
        bool admitted;
    } cases[] = {
        {"no rule", [](auto&) {}, nothing, std::nullopt, true},
        {"level below the range",
         [](ABTestCondition& c) {
             // The new player is level 1, just under the lower end of 2.
             c.levelRange = {2, 5};
         },
         nothing, std::nullopt, false},
        {"level in the range",
         [](ABTestCondition& c) {
             // Level 5 is the upper end itself and is admitted, so the range includes it.
             c.levelRange = {2, 5};
         },
         level5, std::nullopt, true},
        {"range ending below 1 is ignored",
         [](ABTestCondition& c) {
             // Level 1 lies below 5 and would be refused if the lower end were still read; an
             // upper end of 0 switches the whole range off.
             c.levelRange = {5, 0};
         },
         nothing, std::nullopt, true},
        {"grouping not yet open",
         [](ABTestCondition& c) { c.startGroupingTime = kNow + Duration::Seconds(1); }, nothing, std::nullopt,
         false},
        {"grouping opens now", [](ABTestCondition& c) { c.startGroupingTime = kNow; }, nothing, std::nullopt,
         true},
        {"grouping closed now", [](ABTestCondition& c) { c.endGroupingTime = kNow; }, nothing, std::nullopt,
         false},
        {"installed before the lower bound",
         [](ABTestCondition& c) { c.installTimeAfter = kCreated + Duration::Seconds(1); }, nothing,
         std::nullopt, false},
        {"installed at the lower bound", [](ABTestCondition& c) { c.installTimeAfter = kCreated; }, nothing,
         std::nullopt, true},
        {"installed at the upper bound", [](ABTestCondition& c) { c.installTimeBefore = kCreated; }, nothing,
         std::nullopt, false},
        {"younger than lifetimeMin", [](ABTestCondition& c) { c.lifetimeMin = Duration::Days(4); }, nothing,
         std::nullopt, false},
        {"as old as lifetimeMin", [](ABTestCondition& c) { c.lifetimeMin = Duration::Days(3); }, nothing,
         std::nullopt, true},
        {"as old as lifetimeMax", [](ABTestCondition& c) { c.lifetimeMax = Duration::Days(3); }, nothing,
         std::nullopt, false},
        {"first login, logged in since", [](ABTestCondition& c) { c.firstLoginOnly = true; },
         [](ABTestConditionTest& t) { t.status().lastAuth = kCreated + Duration::Hours(1); }, std::nullopt,
         false},
        {"first login", [](ABTestCondition& c) { c.firstLoginOnly = true; }, nothing, std::nullopt, true},
        {"purchase inside noPurchasesFor", [](ABTestCondition& c) { c.noPurchasesFor = Duration::Days(1); },
         [](ABTestConditionTest& t) { t.Pay(Duration::Days(1), 100); }, std::nullopt, false},
        {"purchase before noPurchasesFor", [](ABTestCondition& c) { c.noPurchasesFor = Duration::Days(1); },
         [](ABTestConditionTest& t) { t.Pay(Duration::Days(1) + Duration::Seconds(1), 100); }, std::nullopt,
         true},
        {"sum (500, 0) has no upper bound", sumOver7Days(500, 0), pays({{8, 5000}, {7, 300}, {1, 100000}}),
         std::nullopt, true},
        {"sum below the lower end, older payment outside the window", sumOver7Days(500, 0),
         pays({{8, 5000}, {2, 300}}), std::nullopt, false},
        {"sum above the upper end", sumOver7Days(500, 550), pays({{2, 300}, {1, 300}}), std::nullopt, false},
        {"sum within both ends, from the start of the window", sumOver7Days(500, 600),
         pays({{7, 300}, {1, 300}}), std::nullopt, true},
        {"language not listed",
         [](ABTestCondition& c) {
             // The player uses "en", so a list without it refuses; an empty list, as in the first
             // row, admits.
             c.languages = {"de", "fr"};
         },
         nothing, std::nullopt, false},
        {"language listed",
         [](ABTestCondition& c) {
             // One match anywhere in the list is enough, here the second entry.
             c.languages = {"de", "en"};
         },
         nothing, std::nullopt, true},
        {"no language in use", [](ABTestCondition& c) { c.languages = {"en"}; },
         [](ABTestConditionTest& t) { t.status().useLanguage.reset(); }, std::nullopt, false},
        {"device listed", [](ABTestCondition& c) { c.devices = {"pixel"}; }, nothing, "pixel", true},
        {"no device model", [](ABTestCondition& c) { c.devices = {"pixel"}; }, nothing, std::nullopt, false},
        {"country listed", [](ABTestCondition& c) { c.countries = {Country::FR}; }, nothing, std::nullopt,
         true},
        {"country not listed", [](ABTestCondition& c) { c.countries = {Country::DE}; }, nothing, std::nullopt,
         false},
        {"inverted: all but DE admits FR",
         [](ABTestCondition& c) {
             c.countries = {Country::DE};
             // Turns the list from the allowed countries into the excluded ones: FR is not listed
             // and so passes.
             c.invertCountries = true;
         },
         nothing, std::nullopt, true},
        {"inverted: all but DE refuses DE",
         [](ABTestCondition& c) {
             c.countries = {Country::DE};
             // Same rule as the row before; only the player's country changes, so the pair shows
             // both answers of the inverted list.
             c.invertCountries = true;
         },
         [](ABTestConditionTest& t) { t.status().geoCountry = Country::DE; }, std::nullopt, false},
        {"organic player, organic allowed",
         [](ABTestCondition& c) { c.flags = ABTestConditionFlags::Organic; }, nothing, std::nullopt, true},
        {"organic player, only non-organic",
         [](ABTestCondition& c) { c.flags = ABTestConditionFlags::NonOrganic; }, nothing, std::nullopt,
         false},
        {"non-organic player, only organic",
         [](ABTestCondition& c) { c.flags = ABTestConditionFlags::Organic; },
         [](ABTestConditionTest& t) {
             // A player counts as organic until this flag is set, so the rows without it test the
             // organic side.
             t.player->Module<ProfileExtra>().SetFlag(ProfileFlag::IsNonOrganicUser, true);
         },
         std::nullopt, false},
        {"store shares a bit",
         [](ABTestCondition& c) {
             // The store rule is a bit mask. The enum has to go through int to combine two stores,
             // and the GooglePlay player matches on one shared bit.
             c.store = static_cast<PlatformStore>(static_cast<int>(PlatformStore::AppStore) |
                                                  static_cast<int>(PlatformStore::GooglePlay));
         },
         nothing, std::nullopt, true},
        {"store shares no bit", [](ABTestCondition& c) { c.store = PlatformStore::AppStore; }, nothing,
         std::nullopt, false},
    };
    for (const Case& c : cases) {
        // Removes the payments, level and country that the previous row left behind.
        Reset();
        // The player is changed before the condition is filled and checked, since the answer
        // depends on the state at the time of Check.
        c.player(*this);
        ABTestCondition condition;
        c.rule(condition);
        // Prints the row's name, as the line number is the same for the whole table.
        EXPECT_EQ(condition.Check(c.device), c.admitted) << c.name;
    }
}

// The rules run in their order: a payment rule is read only when the rules before it admit the
// player; then the registered payments module answers from its history; without a profile the
// rule fails instead of answering.
TEST_F(ABTestConditionTest, PaymentRulesReadThePaymentsOnlyAfterTheEarlierRules) {
    // Drops the fixture's player first, so that `plain` is the only profile left.
    player.reset();
    TestProfile plain(kCreated);
    ABTestCondition condition;
    condition.noPurchasesFor = Duration::Days(1);
    // Set next to the payment rule so that both could refuse. The refusal expected here comes from
    // the level, and it must come without an exception.
    condition.levelRange = {2, 5};
    EXPECT_FALSE(condition.Check(std::nullopt));
    // Clears the level rule, so that Check now gets as far as the payments. Only the absence of an
    // exception is tested, not the answer.
    condition.levelRange = {};
    EXPECT_NO_THROW(condition.Check(std::nullopt));
    korv::Profile::SetCurrent(nullptr);
    // The same exception type that IPaymentFacts::Current throws when there is no current profile.
    EXPECT_THROW(condition.Check(std::nullopt), korv::NullReferenceException);
}

}  // namespace
}  // namespace tamrows::configs
