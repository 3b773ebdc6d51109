/*
 * Opens the real upgrade screen inside a small production world and checks what it displays for a
 * fake upgrade. The fixture builds the layout in code, points the upgrade at a workshop and five
 * planks, and replaces the hint lookup with a counting one. Each test sets the plank stock first
 * and then calls Open, because the screen reads the inventory when it is bound. One test covers
 * the resource row in its short and complete states, the other the level texts, the camera and the
 * upgrade click.
 */
#include "client/screens/home/production/upgrade_building_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "client/screens/home/production/tests/support/production_world.h"
#include "client/widgets/tests/support/counting_hint.h"
#include "client/world/world_controller.h"
#include "client/world_objects/home/craft_entity_behaviour.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;

// The upgrade node's map object: its config and building, and a count of completions asked for.
class FakeUpgrade final : public UpgradeBuildingBehaviour {
public:
    std::shared_ptr<configs::ENodeUpgradeBuilding> upgradeNode() const override { return config; }
    EntityBehaviour* upgradeEntity() const override { return building; }
    // Counts the call and hands back a task that has already finished, so nothing of the
    // completion is pending when the screen closes.
    korv::Task<void> DoComplete() override {
        ++completions;
        return korv::Task<void>::Completed();
    }
    std::shared_ptr<configs::ENodeUpgradeBuilding> config = std::make_shared<configs::ENodeUpgradeBuilding>();
    EntityBehaviour* building = nullptr;
    int completions = 0;
};

// The upgrade screen with a row template, over a building at level 3 upgraded to 4 that asks for
// 5 planks.
class UpgradeBuildingScreenTest : public ::testing::Test {
protected:
    UpgradeBuildingScreenTest() {
        // The plank must be among the loaded configs before the screen and the profile's inventory
        // use it. Members are built before this body runs, so `plank` is set here although it is
        // declared after `w`.
        w.world.configs->Reload({w.world.home, w.world.lagoon, plank});
        screen = &w.Screen<UpgradeBuildingScreen>("UpgradeBuildingScreen", [this](UpgradeBuildingScreen& s, engine::core::SceneObject& o) {
            s.fade = &w.Fade(o);
            s.entityName = &w.Label(o, "Name");
            s.entityLevel = &w.Label(o, "Level");
            s.upgradeText = &w.Label(o, "Upgrade");
            engine::core::SceneObject& rows = w.Part(o, "Rows");
            engine::core::SceneObject& row = w.Part(rows, "Row");
            auto& bg = row.Add<engine::ui::SpriteImage>();
            UpgradeBuildingExercise& r = AddRead<UpgradeBuildingExercise>(row);
            r.counter = &w.Label(row, "Counter");
            r.helpButton = &w.Part(row, "Help");
            r.goButton = &w.Part(row, "Go");
            r.completeButton = &w.Part(row, "Done");
            r.background = &bg;
            // The row built above is the list's element template; the rows under test are read
            // from Elements(), not from this object.
            s.exercises.view = &r;
            engine::core::SceneObject& rewards = w.Part(o, "Rewards");
            s.upgradeRewards.view = &AddRead<ItemStackView>(w.Part(rewards, "Reward"));
            s.upgradeButton = &w.Part(o, "UpgradeButton");
            // The first test reads `interactable` from this component, so the part needs a real
            // Button.
            s.upgradeButton->Add<engine::ui::Button>();
        });
        w.SetRecipes({ProductionWorld::Recipe(1, 100)});
        upgrade->building = &w.Object<CraftEntityBehaviour>("Workshop", 1, 2, 2, {12, 14});
        upgrade->config->level = 4;
        // With no exercises added, this single stack gives exactly one row, and holding the planks
        // is all the upgrade waits for.
        upgrade->config->resources = {ItemStack::Item(plank.get(), 5)};
        // The hook is static and captures this fixture, so the destructor has to clear it before
        // the fixture goes away.
        QuestTutorials::getTutorial = [this](const ItemStack&) { return hint; };
    }
    ~UpgradeBuildingScreenTest() override {
        QuestTutorials::getTutorial = nullptr;
        if (screen->visible()) screen->Close();
        w.Pass();
    }
    void Open() {
        (void)UpgradeBuildingScreen::Show(upgrade);
        // The promise from Show is dropped and the frames let the opening run. A failed ASSERT
        // leaves only this helper, not the test that called it.
        w.Frames(2);
        ASSERT_TRUE(screen->visible());
    }
    WorldCameraController& camera() { return w.world.controller->cameraController; }

    ProductionWorld w;
    std::shared_ptr<configs::ItemData> plank = configs::testing::MakeItem<configs::ItemData>(0x7501, "plank");
    std::shared_ptr<CountingHint> hint = std::make_shared<CountingHint>();
    std::shared_ptr<FakeUpgrade> upgrade = std::make_shared<FakeUpgrade>();
    UpgradeBuildingScreen* screen = nullptr;
};

// One resource short: the upgrade is not interactable; the row shows its count, its help and go
// buttons (the hint runs from them) and the normal colour. Held, it shows the complete mark and
// the completed colour and no hint.
TEST_F(UpgradeBuildingScreenTest, AShortResourceBlocksTheUpgradeAndItsRowOffersTheHint) {
    struct Case {
        std::int32_t held;
        bool complete;
    };
    for (const Case& c : {Case{3, false}, Case{5, true}}) {
        SCOPED_TRACE(c.held);
        // The stock changes while the screen is closed; each case opens it again so that the row
        // is bound to the new count.
        w.profile.inventory.items.Set(plank, c.held);
        w.profile.inventory.NotifyChanges();
        Open();
        EXPECT_EQ(screen->upgradeButton->Get<engine::ui::Button>()->interactable, c.complete);
        ASSERT_EQ(screen->exercises.Elements().size(), 1u);
        UpgradeBuildingExercise& row = *screen->exercises.Elements()[0];
        EXPECT_TRUE(row.counter->Owner().ActiveSelf());
        using Pair = korv::localization::LParamString<std::tuple<float, float>>;
        // The cast checks the kind of text as well as its values: any other text type gives null
        // and stops the test before data() is read.
        const auto* count = dynamic_cast<const Pair*>(row.counter->text().get());
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->data(), std::make_tuple(static_cast<float>(c.held), 5.0f));
        EXPECT_EQ(row.helpButton->ActiveSelf(), !c.complete);
        EXPECT_EQ(row.goButton->ActiveSelf(), !c.complete);
        EXPECT_EQ(row.completeButton->ActiveSelf(), c.complete);
        EXPECT_EQ(row.background->color, c.complete ? row.colorCompleted : row.colorNormal);
        // The short case raises the count from 0 to 1. The complete case has no hint, so Go does
        // nothing and the count is still 1 on the second pass.
        row.Go();
        EXPECT_EQ(hint->runs, 1) << "only the short row has a hint";
        screen->Close();
        w.Pass();
    }
}

// At level 3 upgraded to 4: the present level is 3 and the upgrade text names 4; the camera goes
// to size 7; the upgrade starts the completion once and closes the screen.
TEST_F(UpgradeBuildingScreenTest, TheLevelsTheCameraAndTheUpgrade) {
    w.profile.inventory.items.Set(plank, 5);
    w.profile.inventory.NotifyChanges();
    Open();
    const auto* level = dynamic_cast<const korv::localization::LParamString<int>*>(screen->entityLevel->text().get());
    ASSERT_NE(level, nullptr);
    // The config holds the target level 4, and the screen shows 4 - 1 = 3 as the present one.
    EXPECT_EQ(level->data(), 3);
    const auto* next = dynamic_cast<const korv::localization::LParamString<int>*>(screen->upgradeText->text().get());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->data(), 4);
    EXPECT_TRUE(screen->fade->hole.has_value());
    // The camera glides, so its size and focus are compared only after it has settled.
    w.SettleCamera();
    EXPECT_NEAR(camera().size(), 7, 1e-4f);
    // Uses the same size and view offset as the screen's OnOpen; a change to either there must be
    // repeated here.
    const engine::math::Vector2 placed =
        camera().ConvertWorldPositionToLocalPosition(upgrade->building->centerInWorldSpace(), 7, {-0.55f, -0.3f});
    EXPECT_NEAR(camera().localFocus().x, placed.x, 1e-3f);
    EXPECT_NEAR(camera().localFocus().y, placed.y, 1e-3f);
    screen->UpgradeClick();
    w.Pass();
    EXPECT_EQ(upgrade->completions, 1);
    EXPECT_EQ(screen->state(), UIScreen<>::State::None);
}

}  // namespace
}  // namespace tamrows::client::testing
