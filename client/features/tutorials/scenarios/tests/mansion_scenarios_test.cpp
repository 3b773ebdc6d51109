#include "client/features/tutorials/configs/mansion_scenarios.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/features/tutorials/configs/first_order_scenario.h"
#include "client/features/tutorials/scenarios/tests/support/building_scenario_world.h"
#include "client/screens/home/production/need_resources_build_screen.h"
#include "client/screens/home/production/upgrade_building_screen.h"
#include "client/widgets/tests/support/counting_hint.h"
#include "client/world_objects/obstacle_behaviour.h"
#include "engine/ui/controls.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/expeditions/quest_nodes.h"
#include "shared/configs/live/expeditions/simple_nodes.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"

namespace tamrows::client::testing {
namespace {

using W = BuildingScenarioWorld;
using configs::ItemStack;
using Result = TutorialSystem::Result;
using engine::math::Vector2;

constexpr Vector2 kCentre{960, 540};
constexpr Vector2 kAside{1400, 700};
// The camera size the repair and the first upgrade walk zoom to at the building.
constexpr float kBuildingZoom = 8;

// A screen standing over the main screen when a walk starts.
class OtherScreen final : public UIScreen<> {
public:
    BOOST_DESCRIBE_CLASS(OtherScreen, (), (), (), ())
};

// The upgrade node's map object as the upgrade screen reads it, counting the upgrades asked for.
class CountingUpgrade final : public UpgradeBuildingBehaviour {
public:
    std::shared_ptr<configs::ENodeUpgradeBuilding> upgradeNode() const override { return node; }
    EntityBehaviour* upgradeEntity() const override { return nullptr; }
    korv::Task<void> DoComplete() override {
        ++upgrades;
        return korv::Task<void>::Completed();
    }
    std::shared_ptr<configs::ENodeUpgradeBuilding> node = std::make_shared<configs::ENodeUpgradeBuilding>();
    int upgrades = 0;
};

// The world with the house (object 3, at the screen centre) of an upgrade node whose tap opens the
// upgrade screen: rows of a go button each (laid out one under the other) and the upgrade button.
// A row's hint is `hint`, which counts its runs.
class UpgradeWorld : public BuildingScenarioWorld {
public:
    UpgradeWorld() {
        screen = &Screen<UpgradeBuildingScreen>(
            "Upgrade", [this](UpgradeBuildingScreen& s, engine::core::SceneObject& o) {
                engine::core::SceneObject& rows = Part(o, "Rows");
                engine::core::SceneObject& row = Part(rows, "Row");
                UpgradeBuildingExercise& view = AddRead<UpgradeBuildingExercise>(row);
                view.goButton = &ButtonPart(row, "Go", {0, 0});
                view.helpButton = &Part(row, "Help", {200, 0});
                s.exercises.view = &view;
                s.upgradeButton = &ButtonPart(o, "Upgrade button", {0, -400});
            });
        upgrade->node->sceneRef =
            Building("House", 3, kCentre, [this] { (void)UpgradeBuildingScreen::Show(upgrade); });
        QuestTutorials::getTutorial = [this](const ItemStack&) { return hint; };
        entities.world.configs->Reload({entities.world.home, entities.world.lagoon, plank, nail});
    }
    ~UpgradeWorld() {
        EndTutorials();
        QuestTutorials::getTutorial = nullptr;
    }
    // The rows shown, each taking its own taps.
    std::vector<UpgradeBuildingExercise*> Rows() { return Spread(screen->exercises.Elements(), "Row"); }

    UpgradeBuildingScreen* screen = nullptr;
    std::shared_ptr<CountingUpgrade> upgrade = std::make_shared<CountingUpgrade>();
    std::shared_ptr<CountingHint> hint = std::make_shared<CountingHint>();
    std::shared_ptr<configs::ItemData> plank = configs::testing::MakeItem<configs::ItemData>(0x7501, "plank");
    std::shared_ptr<configs::ItemData> nail = configs::testing::MakeItem<configs::ItemData>(0x7502, "nail");
};

// "UpgradeMansionTutorial2 for a player who lacks what the upgrade needs (button not
// interactable): the tutorial opens the upgrade screen and ends as finished without a further
// pointer."; with what it needs, the pointed click reaches the upgrade button.
TEST(MansionScenarios, TheSecondUpgradeWalkPointsAtTheUpgradeButtonOnlyWhenTheUpgradeCanBeDone) {
    struct Case {
        const char* name;
        std::int32_t planksHeld;
        bool pointed;
    };
    const std::vector<Case> cases = {
        {"the player lacks the planks: the button is not interactable", 0, false},
        {"the player holds the planks", 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpgradeWorld w;
        w.upgrade->node->resources = {ItemStack::Item(w.plank.get(), 5)};
        w.profile.inventory.items.Set(w.plank, c.planksHeld);
        w.profile.inventory.NotifyChanges();
        auto scenario = W::Scenario<UpgradeMansionTutorial2>("UpgradeTwo");
        scenario->upgradeNode = w.upgrade->node;
        const float zoom = w.CameraSize();
        ASSERT_GT(std::abs(zoom - kBuildingZoom), 0.5f)
            << "the walk starts at another zoom than the others' 8";
        const korv::Task<Result> run = w.Run(scenario);
        w.Frames(120);
        EXPECT_FLOAT_EQ(w.CameraSize(), zoom) << "the current zoom is kept";
        w.TapBuilding(w.upgrade->node->sceneRef);
        w.Frames(5);
        ASSERT_TRUE(w.screen->visible()) << "the tap opened the upgrade screen";
        ASSERT_EQ(w.screen->upgradeButton->Get<engine::ui::Button>()->interactable, c.pointed);
        if (!c.pointed) {
            ASSERT_TRUE(run.IsCompleted());
            EXPECT_EQ(run.GetResult(), Result::Finished);
            EXPECT_EQ(w.layer->arrowTarget(), nullptr) << "no further pointer";
            EXPECT_TRUE(w.screen->visible()) << "the screen stays for the player";
            continue;
        }
        ASSERT_FALSE(run.IsCompleted());
        EXPECT_EQ(w.layer->arrowTarget(), w.screen->upgradeButton.Get());
        w.TapUi(*w.screen->upgradeButton);
        EXPECT_EQ(w.upgrade->upgrades, 1) << "the click reached the upgrade button";
        ASSERT_TRUE(run.IsCompleted());
        EXPECT_EQ(run.GetResult(), Result::Finished);
    }
}

// "UpgradeMansionTutorial1: pressing the pointed go button does not trigger the button's action;
// the screens close and the camera moves to the helping obstacle." An obstacle that does not
// resolve leaves the camera where it is, and the clearing after it completes at once.
TEST(MansionScenarios, TheFirstUpgradeWalkSwallowsTheGoClickThenLeadsToTheHelpingObstacle) {
    struct Case {
        const char* name;
        bool obstacleStands;
    };
    const std::vector<Case> cases = {
        {"the helping obstacle stands", true},
        {"the helping obstacle does not resolve", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpgradeWorld w;
        w.SetEnergy(5);
        w.upgrade->node->resources = {ItemStack::Item(w.plank.get(), 5), ItemStack::Item(w.nail.get(), 5)};
        ObstacleBehaviour* rock =
            c.obstacleStands ? &w.Obstacle("Rock", 4, 3, {}, w.AlongRay(kAside, 100)) : nullptr;
        auto scenario = W::Scenario<UpgradeMansionTutorial1>("UpgradeOne");
        scenario->upgradeNode = w.upgrade->node;
        scenario->obstacleHelp = configs::SceneIdRef(w.entities.world.lagoon, c.obstacleStands ? 4 : 77);
        const korv::Task<Result> run = w.Run(scenario);
        w.Frames(120);
        EXPECT_NEAR(w.CameraSize(), kBuildingZoom, 0.01) << "the camera zoomed to the building";
        w.TapBuilding(w.upgrade->node->sceneRef);
        w.Frames(5);
        ASSERT_TRUE(w.screen->visible());
        const std::vector<UpgradeBuildingExercise*> rows = w.Rows();
        ASSERT_EQ(rows.size(), 2u);
        ASSERT_EQ(w.layer->arrowTarget(), rows[1]->goButton.Get()) << "the second exercise's go button";

        const Vector2 cameraBefore = w.ScreenOf(*w.entities.scene->GetEntity(SceneId{3}));
        w.TapUi(*rows[1]->goButton);
        EXPECT_EQ(w.hint->runs, 0) << "the go button's own action did not run";
        w.Frames(120);
        EXPECT_FALSE(w.screen->visible()) << "the screens were closed";
        if (!c.obstacleStands) {
            ASSERT_TRUE(run.IsCompleted());
            EXPECT_EQ(run.GetResult(), Result::Finished);
            const Vector2 cameraAfter = w.ScreenOf(*w.entities.scene->GetEntity(SceneId{3}));
            EXPECT_NEAR(cameraAfter.x, cameraBefore.x, 1) << "the camera stayed";
            EXPECT_NEAR(cameraAfter.y, cameraBefore.y, 1);
            continue;
        }
        const Vector2 onScreen = w.ScreenOf(*rock->controller());
        // It stood 440 pixels right of the centre; the tooltip's opening may shift the view a little.
        EXPECT_NEAR(onScreen.x, kCentre.x, 150) << "the camera moved to the obstacle";
        EXPECT_NE(ObstacleWorld::TooltipOf(*rock), nullptr) << "its tooltip was opened";
        EXPECT_FALSE(run.IsCompleted()) << "the clearing runs until the obstacle is gone";
    }
}

// "RepairMansionTutorial with an empty cutscene: the screens close and the quest hint follows at
// once"; after the swallowed click on the exercise the player taps the mansion (the camera zoomed
// to 8) and presses the build button of its construction screen, which the click reaches.
TEST(MansionScenarios, TheRepairClosesTheScreensHintsAtTheQuestThenLeadsToTheBuildButton) {
    BuildingScenarioWorld w;
    auto exercise = configs::testing::MakeNode<configs::ENodeCharacterMilestone>(2, "restore the manor");
    auto quest = QuestWorld::Quest(1, "Manor quest", {exercise});
    w.Begin({w.Expedition(7340, {quest}, configs::ExpeditionAccessibility::AutoStart, false)});
    NeedResourcesBuildScreen& construction = w.Screen<NeedResourcesBuildScreen>(
        "Construction", [&w](NeedResourcesBuildScreen& s, engine::core::SceneObject& o) {
            s.buildButton = &w.ButtonPart(o, "Build", {0, -400});
        });
    OtherScreen& other = w.Screen<OtherScreen>("Other", [](OtherScreen&, engine::core::SceneObject&) {});
    auto scenario = W::Scenario<RepairMansionTutorial>("Repair");
    scenario->mansion =
        w.Building("Mansion", 3, kCentre, [] { (void)NeedResourcesBuildScreen::Show(nullptr); });
    auto node = configs::testing::MakeNode<configs::ENodeTutorial>(40, "repair node");
    node->activeQuest = quest;
    node->activeNode = exercise;
    (void)UIScreen<>::ShowRaw<OtherScreen>();
    w.Frames(5);
    ASSERT_TRUE(other.visible());

    const korv::Task<Result> run = w.Run(scenario, node);
    w.Frames(40);
    EXPECT_FALSE(other.visible()) << "the screens were closed first";
    MainScreenNotificationViewQuest* panel = w.Panel();
    ASSERT_NE(panel, nullptr) << "the quest hint opened the quest";
    MainScreenNotificationViewQuestExercise* row = panel->exercises.Find(
        [&exercise](MainScreenNotificationViewQuestExercise& r) { return r.node == exercise; });
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(w.layer->arrowTarget(), &row->Owner());
    EXPECT_FALSE(w.Passes(row->Owner(), InputEvent::Click)) << "the click on the exercise is swallowed";

    w.Frames(120);
    EXPECT_NEAR(w.CameraSize(), kBuildingZoom, 0.01) << "the camera zoomed to the mansion";
    w.TapBuilding(scenario->mansion);
    w.Frames(5);
    ASSERT_TRUE(construction.visible());
    ASSERT_EQ(w.layer->arrowTarget(), construction.buildButton.Get());
    w.TapUi(*construction.buildButton);
    w.Frames(60);
    EXPECT_FALSE(construction.visible()) << "the click reached the build button";
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), Result::Finished);
}

// A building reference that does not resolve aborts at the forced tap with "No entity".
TEST(MansionScenarios, AnUnresolvedBuildingAbortsWithNoEntity) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<TutorialScenario>(BuildingScenarioWorld&)> make;
    };
    const std::vector<Case> cases = {
        {"the first upgrade walk without an upgrade node",
         [](BuildingScenarioWorld&) { return W::Scenario<UpgradeMansionTutorial1>("U1"); }},
        {"the second upgrade walk whose building is not on the scene",
         [](BuildingScenarioWorld& w) {
             auto scenario = W::Scenario<UpgradeMansionTutorial2>("U2");
             scenario->upgradeNode = std::make_shared<configs::ENodeUpgradeBuilding>();
             scenario->upgradeNode->sceneRef = configs::SceneIdRef(w.entities.world.lagoon, 77);
             return scenario;
         }},
        {"the mansion screen walk without a global mansion",
         [](BuildingScenarioWorld&) { return W::Scenario<MansionRestorationTutorial>("M"); }},
        {"the first orders without their order board",
         [](BuildingScenarioWorld&) { return W::Scenario<FirstOrderTutorial>("F"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildingScenarioWorld w;
        const korv::Task<Result> run = w.Run(c.make(w));
        w.Frames(10);
        ASSERT_TRUE(run.IsCompleted());
        EXPECT_EQ(run.GetResult(), Result::Failed);
        EXPECT_TRUE(w.entities.world.Logged("Tutorial aborted: No entity"));
    }
}

}  // namespace
}  // namespace tamrows::client::testing
