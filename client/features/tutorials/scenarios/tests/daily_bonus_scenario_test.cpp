#include "client/features/tutorials/configs/daily_bonus_scenario.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/features/tutorials/scenarios/tests/support/building_scenario_world.h"
#include "client/features/tutorials/tutorial_services.h"
#include "client/gui/core/ui_screen.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/abtests/ab_test.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/framework/configloader/config_type_of.h"
#include "shared/modules/bonuses/daily_bonus.h"

namespace tamrows::client {

// A daily bonus screen as the retention features make it: a screen implementing the tutorials'
// interface, found by cast.
class TestDailyBonusScreen : public UIScreen<>, public IDailyBonusScreen {
public:
    BOOST_DESCRIBE_CLASS(TestDailyBonusScreen, (), (), (), ())
};

namespace testing {
namespace {

using Result = TutorialSystem::Result;

// The scenario world with the DailyBonus module (its bonus day behind today or not), the daily
// bonus screen and, when given, the player's group in a daily-bonus starter A/B test.
class DailyBonusWorld : public BuildingScenarioWorld {
public:
    DailyBonusWorld(bool canTake, std::optional<std::int32_t> testGroup) {
        profile.Add(daily);
        daily.day = korv::ProfileDay(daily.today() - (canTake ? 1 : 0));
        std::vector<std::shared_ptr<korv::GameItemBase>> items{entities.world.home, entities.world.lagoon};
        if (testGroup.has_value()) {
            auto test = configs::testing::MakeItem<configs::ABTestDummy>(0x7610, "starter test");
            test->selector.algorithm = ABTestGroupSelector::Algorithm::FinalFixedGroup;
            test->selector.fixedGroup = *testGroup;
            test->elements = {configs::testing::MakeComponent<configs::ABTestActionStarterDailyBonus>(1, "starter")};
            items.push_back(test);
        }
        entities.world.configs->Reload(items);
        // The index files entries by their described config types, which the client's start-up
        // describes for every shared class; here only these two are needed.
        (void)korv::ConfigType::Of<configs::ABTestDummy>();
        (void)korv::ConfigType::Of<configs::ABTestActionStarterDailyBonus>();
        System<configs::ABTestsData>::CreateSystem();
        screen = &Screen<TestDailyBonusScreen>("DailyBonus", [](TestDailyBonusScreen&, engine::core::SceneObject&) {});
    }
    ~DailyBonusWorld() {
        EndTutorials();
        TutorialServices::Reset();
        entities.world.configs->Reload({entities.world.home, entities.world.lagoon});
        System<configs::ABTestsData>::CreateSystem();
    }
    // The retention features' slot: opens the screen and counts the openings.
    void FillSlot() {
        TutorialServices::Current().showDailyBonusScreen = [this] {
            ++opened;
            (void)UIScreen<>::ShowRaw<TestDailyBonusScreen>();
            return true;
        };
    }

    modules::DailyBonus daily;
    TestDailyBonusScreen* screen = nullptr;
    int opened = 0;
};

// "Daily bonus: a player in group 1 or higher of an active daily-bonus starter A/B test sees
// nothing, even when the bonus can be taken; a player in group 0 or in no such test gets the daily
// bonus screen opened."
TEST(DailyBonusScenario, TheScreenOpensWhileTheBonusCanBeTakenUnlessTheStarterTestHoldsThePlayerBack) {
    struct Case {
        const char* name;
        bool canTake;
        std::optional<std::int32_t> group;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"no starter test", true, std::nullopt, true},
        {"group 0 of the starter test", true, 0, true},
        {"group 1 of the starter test", true, 1, false},
        {"group 2 of the starter test", true, 2, false},
        {"the bonus was taken today", false, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DailyBonusWorld w(c.canTake, c.group);
        w.FillSlot();
        auto scenario = BuildingScenarioWorld::Scenario<ShowDailyBonusTutorial>("DailyBonus");
        EXPECT_EQ(scenario->Check(), c.canTake) << "the node starts it while the bonus can be taken";
        const korv::Task<Result> run = w.Run(scenario);
        w.Frames(30);
        EXPECT_EQ(w.opened, c.opens ? 1 : 0);
        ASSERT_TRUE(run.IsCompleted()) << "ends once the screen is on top, or at once";
        EXPECT_EQ(run.GetResult(), Result::Finished);
        EXPECT_EQ(w.screen->visible(), c.opens) << "the screen stays open for the player";
    }
}

// Without the retention features the slot shows nothing and answers false: the tutorial ends at
// once instead of waiting for a screen that never comes.
TEST(DailyBonusScenario, WithTheNeutralSlotTheTutorialEndsAtOnce) {
    DailyBonusWorld w(true, std::nullopt);
    const korv::Task<Result> run = w.Run(BuildingScenarioWorld::Scenario<ShowDailyBonusTutorial>("DailyBonus"));
    w.Frames(2);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), Result::Finished);
    EXPECT_FALSE(w.screen->visible());
}

}  // namespace
}  // namespace testing
}  // namespace tamrows::client
