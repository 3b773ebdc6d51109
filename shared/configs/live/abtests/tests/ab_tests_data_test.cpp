#include "shared/configs/live/abtests/ab_tests_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/abtests/drop_table_ab_test.h"
#include "shared/configs/live/abtests/tests/support/ab_test_profile.h"

namespace tamrows::configs {
namespace {

using korv::Duration;
using korv::Timestamp;
using Algorithm = ABTestGroupSelector::Algorithm;

constexpr Timestamp kCreated{1'000'000};

template <class T = ABTestDummy>
std::shared_ptr<T> MakeTest(std::int32_t id, Algorithm algorithm, std::int32_t fixedGroup,
                            std::vector<std::shared_ptr<ABTestAction>> actions = {}) {
    auto test = testing::MakeItem<T>(id, "test");
    test->selector.algorithm = algorithm;
    test->selector.fixedGroup = fixedGroup;
    test->elements = std::move(actions);
    return test;
}

// Loads the items, builds the A/B index over them and gives a three-day-old player.
class ABTestsDataTest : public ::testing::Test {
protected:
    void Load(const std::vector<std::shared_ptr<korv::GameItemBase>>& items) {
        configs.Reload(items);
        System<ABTestsData>::CreateSystem();
    }
    ABTests& tests() { return player->Module<ABTests>(); }
    // The group the short and the long lookup give for entries of T for the target, -2 when the
    // long lookup finds none; `found` is the entry the long lookup gives.
    template <class T>
    std::int32_t Lookup(const korv::GameItemOrComponent* target, const T** found = nullptr,
                        bool* applies = nullptr) {
        const T* config = nullptr;
        std::int32_t group = -1;
        const bool active = ABTestsData::GetAbTestByType(config, group, target);
        EXPECT_EQ(active, config != nullptr);
        const T* shortConfig = nullptr;
        const bool shortAnswer = ABTestsData::GetAbTestByType(shortConfig, target);
        EXPECT_EQ(shortAnswer, active && group > 0);
        if (found) *found = config;
        if (applies) *applies = shortAnswer;
        return active ? group : -2;
    }

    bool registered = (testing::RegisterSharedLogicOnce(), true);
    testing::LoadedConfigs configs{{}};
    std::unique_ptr<testing::ABTestProfile> player = std::make_unique<testing::ABTestProfile>(kCreated);
    void SetUp() override { player->AdvanceTime(Duration::Days(3)); }
};

// FinalFixedGroup decides alone: its group holds without a join, a profile, a passing condition
// or a running stopper, and -1 never applies.
TEST_F(ABTestsDataTest, FinalFixedGroupAppliesWithoutAJoinAndMinusOneNever) {
    const struct {
        std::int32_t fixedGroup;
        std::int32_t group;
        bool applies;
    } cases[] = {{1, 1, true}, {2, 2, true}, {0, 0, false}, {-1, -2, false}};
    for (const auto& c : cases) {
        auto test = MakeTest(0x10, Algorithm::FinalFixedGroup, c.fixedGroup);
        test->condition = std::make_shared<ABTestCondition>();
        test->condition->levelRange = {50, 60};
        test->stopper = std::make_shared<ABTestStopper>();
        test->stopper->disableTime = kCreated;
        Load({test});
        bool applies = false;
        EXPECT_EQ(Lookup<ABTestDummy>(nullptr, nullptr, &applies), c.group) << c.fixedGroup;
        EXPECT_EQ(applies, c.applies) << c.fixedGroup;
        tests().Check("phone");
        EXPECT_EQ(tests().activeGroups.Count(), 0) << "a fixed test is never joined";

        korv::Profile::SetCurrent(nullptr);
        EXPECT_EQ(Lookup<ABTestDummy>(nullptr), c.group) << "without a profile " << c.fixedGroup;
        korv::Profile::SetCurrent(player.get());
    }
}

// Entries are filed under their class and each base, for their own target. The first registered
// entry whose test is active decides, even in the control group 0, where the short lookup is false.
TEST_F(ABTestsDataTest, TheFirstActiveEntryDecidesEvenInTheControlGroup) {
    // Event start-ups are components of an event; the index needs only their identity.
    auto startup = testing::MakeComponent<CalendarGameEventStartup>(0x20, "startup");
    auto other = testing::MakeComponent<CalendarGameEventStartup>(0x21, "other");
    auto controlAction = testing::MakeComponent<ABTestActionReplaceEventOffers>(1, "control");
    controlAction->startup = startup;
    auto fixedAction = testing::MakeComponent<ABTestActionReplaceEventOffers>(1, "fixed");
    fixedAction->startup = startup;
    auto globalAction = testing::MakeComponent<ABTestActionRoulettePlacement>(2, "global");
    auto control = MakeTest(0x10, Algorithm::FixedGroupKeepOld, 0, {controlAction});
    auto fixed = MakeTest(0x11, Algorithm::FinalFixedGroup, 1, {fixedAction, globalAction});
    Load({control, fixed});

    const ABTestActionReplaceEventOffers* found = nullptr;
    bool applies = false;
    EXPECT_EQ(Lookup(startup.get(), &found, &applies), 1) << "the control test is not joined yet";
    EXPECT_EQ(found, fixedAction.get());
    EXPECT_TRUE(applies);
    EXPECT_EQ(Lookup<ABTestActionReplaceEventOffers>(other.get()), -2) << "another target has no entries";
    EXPECT_EQ(Lookup<ABTestActionReplaceEventOffers>(nullptr), -2);

    ASSERT_TRUE(tests().TryJoinAbTest(control.get(), "phone", false));
    EXPECT_EQ(Lookup(startup.get(), &found, &applies), 0);
    EXPECT_EQ(found, controlAction.get());
    EXPECT_FALSE(applies) << "group 0 keeps the config's own values";

    const ABTestsData& index = *ABTestsData::Instance();
    EXPECT_EQ(index.GetAllTestsByType<ABTestAction>(startup.get()),
              (std::vector<const ABTestAction*>{controlAction.get(), fixedAction.get()}));
    EXPECT_EQ(index.GetAllTestsByType<ABTestAction>(nullptr),
              (std::vector<const ABTestAction*>{globalAction.get()}));
    EXPECT_EQ(index.GetAllTestsByType<ABTest>(nullptr),
              (std::vector<const ABTest*>{control.get(), fixed.get()}));
    EXPECT_EQ(index.GetTestByType<ABTestDummy>(nullptr), control.get());
    EXPECT_EQ(index.GetTestByType<ABTestTrigger>(nullptr), nullptr);

    // The global lookup of every active entry gives each with its group, control groups included.
    using Active = std::vector<std::pair<const ABTest*, std::int32_t>>;
    EXPECT_EQ(ABTestsData::GetActiveAbTestsByType<ABTest>(), (Active{{control.get(), 0}, {fixed.get(), 1}}));
    EXPECT_EQ(ABTestsData::GetActiveAbTestsByType<ABTestActionReplaceEventOffers>().size(), 0u);
}

// A trigger test switches the feature of its own target, from group 1.
TEST_F(ABTestsDataTest, TriggerActiveForItsTargetFromGroupOne) {
    auto feature = testing::MakeItem<ItemData>(0x20, "feature");
    auto other = testing::MakeItem<ItemData>(0x21, "other");
    const struct {
        std::int32_t group;
        bool active;
    } cases[] = {{1, true}, {0, false}, {-1, false}};
    for (const auto& c : cases) {
        auto trigger = MakeTest<ABTestTrigger>(0x10, Algorithm::FinalFixedGroup, c.group);
        trigger->target = feature;
        Load({feature, other, trigger});
        EXPECT_EQ(ABTestTrigger::TriggerActive(feature.get()), c.active) << c.group;
        EXPECT_FALSE(ABTestTrigger::TriggerActive(other.get()));
        EXPECT_FALSE(ABTestTrigger::TriggerActive(nullptr));
    }
}

// A stopped test reads as not active and keeps its record. maxPlayerLifetime stops the test for
// accounts not older than it: 7 days stop a 3-day-old account, not a 10-day-old one.
TEST_F(ABTestsDataTest, StoppedTestsAreInactiveAndKeepTheirRecords) {
    const struct {
        Duration maxPlayerLifetime;
        Timestamp disableTime;
        Duration age;
        std::int32_t group;
    } cases[] = {
        {Duration::Days(7), Timestamp::Null, Duration::Days(3), -2},
        {Duration::Days(7), Timestamp::Null, Duration::Days(7), -2},
        {Duration::Days(7), Timestamp::Null, Duration::Days(10), 1},
        {Duration::Zero, kCreated + Duration::Days(5), Duration::Days(3), 1},
        {Duration::Zero, kCreated + Duration::Days(5), Duration::Days(5), -2},
        {Duration::Zero, Timestamp::Null, Duration::Days(3), 1},
    };
    for (const auto& c : cases) {
        auto test = MakeTest(0x10, Algorithm::FixedGroupKeepOld, 1);
        test->stopper = std::make_shared<ABTestStopper>();
        test->stopper->maxPlayerLifetime = c.maxPlayerLifetime;
        test->stopper->disableTime = c.disableTime;
        Load({test});
        player.reset();
        player = std::make_unique<testing::ABTestProfile>(kCreated);
        ASSERT_TRUE(tests().TryJoinAbTest(test.get(), "phone", false));
        player->AdvanceTime(c.age);
        EXPECT_EQ(Lookup<ABTestDummy>(nullptr), c.group) << c.maxPlayerLifetime.value << " " << c.age.value;
        EXPECT_EQ(tests().GetTestGroup(*test), 1);
    }
}

// The login check joins every test whose condition holds, except manual ones; the typed join
// takes a manual test of its kind.
TEST_F(ABTestsDataTest, TypedJoinTakesAManualTestTheLoginCheckLeaves) {
    auto manual = MakeTest(0x10, Algorithm::FixedGroupKeepOld, 1);
    manual->manualStart = true;
    auto refused = MakeTest<ABTestTrigger>(0x11, Algorithm::FixedGroupKeepOld, 1);
    refused->condition = std::make_shared<ABTestCondition>();
    refused->condition->devices = {"tablet"};
    Load({manual, refused});

    tests().Check("phone");
    EXPECT_EQ(tests().activeGroups.Count(), 0);
    EXPECT_TRUE(ABTestsData::TryJoinAbTest<ABTestDummy>(tests(), "phone"));
    EXPECT_EQ(tests().GetTestGroup(*manual), 1);
    EXPECT_FALSE(ABTestsData::TryJoinAbTest<ABTestDummy>(tests(), "phone")) << "joined once";
    EXPECT_FALSE(ABTestsData::TryJoinAbTest<ABTestTrigger>(tests(), "phone"))
        << "its condition refuses the device";
    EXPECT_TRUE(ABTestsData::TryJoinAbTest<ABTestTrigger>(tests(), "tablet"));
}

// The drop table gives testDrop only to a player in a group above 0.
TEST_F(ABTestsDataTest, DropTableAbTestGivesTestDropOnlyAboveGroupZero) {
    const std::vector<ItemStack> control = {ItemStack::Money(10)};
    const std::vector<ItemStack> test = {ItemStack::Cash(5), ItemStack::Money(1)};
    const struct {
        Algorithm algorithm;
        std::int32_t group;
        bool join;
        bool hasSelector;
        const std::vector<ItemStack>* drop;
    } cases[] = {
        {Algorithm::FinalFixedGroup, 1, false, true, &test},
        {Algorithm::FinalFixedGroup, 2, false, true, &test},
        {Algorithm::FinalFixedGroup, 0, false, true, &control},
        {Algorithm::FinalFixedGroup, -1, false, true, &control},
        {Algorithm::FixedGroupKeepOld, 1, false, true, &control},
        {Algorithm::FixedGroupKeepOld, 1, true, true, &test},
        {Algorithm::FixedGroupKeepOld, 0, true, true, &control},
        {Algorithm::FinalFixedGroup, 1, false, false, &control},
    };
    for (const auto& c : cases) {
        auto selector = MakeTest(0x10, c.algorithm, c.group);
        auto table = testing::MakeItem<DropTableAbTest>(0x11, "table");
        if (c.hasSelector) table->selectorABTest = selector;
        table->controlDrop = control;
        table->testDrop = test;
        Load({selector, table});
        player.reset();
        player = std::make_unique<testing::ABTestProfile>(kCreated);
        if (c.join) {
            ASSERT_TRUE(tests().TryJoinAbTest(selector.get(), "phone", false));
        }
        EXPECT_EQ(table->Drop(1), *c.drop) << static_cast<int>(c.algorithm) << " " << c.group;
        EXPECT_EQ(table->GetPossibleDrop(), *c.drop);
    }
}

}  // namespace
}  // namespace tamrows::configs
