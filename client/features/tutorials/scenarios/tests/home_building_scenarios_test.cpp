/*
 * Drives the home-building tutorials frame by frame and plays the player's part between frames. A
 * test prepares a HomeBuildingWorld, starts a tutorial body, waits until the arrow reaches the
 * expected control, and then performs what that control would do. Outcomes are read from the run's
 * result, the top screen, the requests sent and the log. DynamiteRun and ChickenRun bring longer
 * tutorials to the step under test; both keep a reference to the world, so the world has to be
 * created first and outlive them.
 */
#include "client/features/tutorials/scenarios/home_building_scenario_bodies.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/features/tutorials/configs/home_building_scenarios.h"
#include "client/features/tutorials/configs/production_scenarios.h"
#include "client/features/tutorials/scenarios/early_game_scenario_bodies.h"
#include "client/features/tutorials/scenarios/tests/support/home_building_world.h"
#include "client/features/tutorials/tutorial_arrow.h"
#include "client/visuals/content/global_content.h"
#include "client/world/game_scene_home.h"
#include "client/world/grid/game_scene_cell_grid.h"
#include "client/world/guidance/quest_highlight_registry.h"
#include "client/world_objects/home/home_object_services.h"
#include "client/world_objects/explosives/dynamite_behaviour.h"
#include "client/world_objects/obstacle_behaviour.h"
#include "engine/view/camera.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/modules/home/player_map.h"

namespace tamrows::client::testing {
namespace {

using Result = TutorialSystem::Result;
using engine::core::SceneObject;
using engine::math::Vector2;
using engine::math::Vector3;

// Runs frames until `done` holds (at most `frames`); whether it did.
bool FramesUntil(HomeBuildingWorld& w, const std::function<bool()>& done, int frames = 600) {
    // The condition is tested before each frame, so one that already holds costs no frames. It is
    // evaluated again for the return value, so it should be a plain query without side effects. At
    // 60 frames a second the default of 600 is a limit of 10 seconds.
    for (int i = 0; i < frames && !done(); ++i) w.Frames(1);
    return done();
}

// The tutorial's arrow points at `target`.
bool PointsAt(const HomeBuildingWorld& w, const SceneObject* target) { return target != nullptr && w.layer->arrowTarget() == target; }

// The first shown card of the open shop, or null.
ShopItemView* ShownCard(HomeBuildingWorld& w) {
    // Null when the shop is not the top screen, which covers both a shop that never opened and one
    // with another screen above it.
    ShopScreen* open = w.TopOf<ShopScreen>();
    if (open == nullptr) return nullptr;
    for (ShopItemView* card : open->shopItems.Elements()) {
        if (card != nullptr && card->Owner().ActiveSelf()) return card;
    }
    return nullptr;
}

// The forced click on the shop button taken and the shop opened, as the button does.
void OpenShopThroughTheButton(HomeBuildingWorld& w) {
    ASSERT_TRUE(FramesUntil(w, [&] { return PointsAt(w, w.shopButton); }, 120)) << "the arrow is on the shop button";
    // Click only tells whether the tutorial lets the click through to the object. The button's
    // effect is therefore produced separately, here by showing the shop, and the same pairing
    // recurs in the tests below.
    ASSERT_TRUE(w.Click(*w.shopButton));
    (void)ShopScreen::Show();
    w.Frames(30);
    ASSERT_NE(w.TopOf<ShopScreen>(), nullptr);
}

TEST(PlaceBuildingFromShop, AnItemItCannotBuyEndsTheTaskWithoutAPurchaseAfterPointingAtALockedOne) {
    struct Case {
        const char* name;
        bool listed;
        float pointedFor;  // seconds the shop points at the card before the task ends
    };
    const std::vector<Case> cases = {
        {"locked (level 8 at level 5): the shop points at the item for 5 s", true, 5},
        {"not in the shop: the task ends as the shop opens", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HomeBuildingWorld w;
        const auto farm = HomeBuildingWorld::Tileable(0x7301, 8);
        const auto other = HomeBuildingWorld::Tileable(0x7302, 0);
        // The unlisted case still sells another item, so the task ends because the wanted item is
        // missing and not because the shop is empty.
        w.Sell({c.listed ? farm : other});
        auto scenario = std::make_shared<BuildFarmTutorial>();
        scenario->farm = farm;
        const korv::Task<Result> run = w.Start(scenario->GetTutorial(nullptr));
        OpenShopThroughTheButton(w);
        if (c.pointedFor > 0) {
            ShopItemView* card = ShownCard(w);
            ASSERT_NE(card, nullptr);
            EXPECT_TRUE(PointsAt(w, &card->Owner()));
            // The two waits straddle the 5 s limit: after 4.5 s the arrow must still be on the
            // card, and the further 1 s carries the run past the end.
            w.Seconds(c.pointedFor - 0.5f);
            EXPECT_TRUE(PointsAt(w, &card->Owner())) << "still pointing just before 5 s";
            EXPECT_FALSE(run.IsCompleted());
            w.Seconds(1);
        } else {
            w.Frames(3);
        }
        ASSERT_TRUE(run.IsCompleted());
        EXPECT_EQ(run.GetResult(), Result::Finished);
        EXPECT_NE(w.TopOf<ShopScreen>(), nullptr) << "no purchase: the shop is still open, no placement tool";
        EXPECT_TRUE(w.world.sender->sent.empty()) << "no request was sent";
    }
}

// The sawmill bought in the shop as the player does it: the card's click starts the purchase of
// the shop config's one home object, whose placement tool the tutorial moves onto the focus.
TEST(PlaceSawmillTutorial, TheSawmillIsBoughtInTheShopAndPlacedWhereTheFocusStandsWithThePlaceText) {
    HomeBuildingWorld w;
    // The placement hook set below lives in a shared service, so it is reset by a destructor. That
    // also happens when a fatal assertion leaves the test early.
    struct PlacementToolSlot {
        ~PlacementToolSlot() { HomeObjectServices::Reset(); }
    } slot;
    InstallProductionScenarios();
    // Connects the purchase to the real placement screen. The card's click reaches the tool
    // through this hook, and the purchase waits for the screen's result.
    HomeObjectServices::Current().editEntityTool = [](PlayerEntityBehaviour& editing, bool regular, bool captureControl) {
        return EditEntityToolScreen::ShowAndWait(editing, regular, captureControl);
    };
    auto sawmill = configs::testing::MakeItem<configs::CraftBuildingData>(0x7320, "sawmill");
    auto offer = std::make_shared<configs::PlayerEntityShopConfig>();
    // Object 60 links the parts of this test: the offer sells it, the site placed below carries
    // the id, and the request sent at the end must name it.
    offer->objects = {w.Ref(60)};
    offer->instances = {{0, {}}};
    configs::testing::SetLoadedField<configs::PlayerEntityData>(*sawmill, "shopConfig", offer);
    w.Sell({sawmill});
    // The site starts at cell (12, 12), far from the focus, so finding it at (3, 4) later shows
    // that the tutorial moved it.
    PlayerEntityBehaviour& site = w.Placed("Sawmill", 60, 2, 2, {12, 12}, false);
    site.data = sawmill;
    // The focus stands on the centre of the 2 x 2 footprint at cell (3, 4).
    EntityController& focus = w.Spot("Focus", 61, GameSceneCellGrid::GridToWorld({4, 5}));
    // How far from the screen's centre the focus shows (the home's view area keeps the camera
    // from centring it sideways).
    const auto offCentre = [&] {
        const Vector3 at = w.world.camera->WorldToScreen(focus.Owner().Position());
        return engine::math::Length(Vector2{at.x, at.y} - ScreenController::ScreenCenterPosition());
    };
    // Measured before the tutorial starts, as the baseline for both camera checks.
    const float away = offCentre();
    auto scenario = std::make_shared<PlaceSawmillTutorial>();
    scenario->focus = w.Ref(61);
    scenario->sawmill = sawmill;

    const korv::Task<Result> run = w.Start(scenario->GetTutorial(nullptr));
    w.Frames(2);
    EXPECT_TRUE(PointsAt(w, w.shopButton)) << "the shop button at once";
    // After two frames more than 90% of the distance is still left although the arrow is already
    // up, so the pointing did not wait for the camera.
    EXPECT_GT(offCentre(), 0.9f * away) << "the camera move is not awaited";
    // Half the starting distance is enough as proof of movement; waiting for zero could fail,
    // because the view area may keep the focus off centre.
    EXPECT_TRUE(FramesUntil(w, [&] { return offCentre() < 0.5f * away; })) << "the camera glides to the focus meanwhile";
    OpenShopThroughTheButton(w);
    ShopItemView* card = ShownCard(w);
    ASSERT_NE(card, nullptr);
    SceneObject& icon = card->icon->Owner();
    ASSERT_TRUE(PointsAt(w, &icon)) << "the sawmill's icon";
    ASSERT_TRUE(w.Click(icon));
    // This starts the purchase; the accepted click on the icon above only showed that the tutorial
    // lets it through.
    card->OnPointerClick(w.pointer);
    w.Frames(30);
    EditEntityToolScreen* editor = w.TopOf<EditEntityToolScreen>();
    ASSERT_NE(editor, nullptr) << "the purchase's placement tool";
    // The focus point (4, 5) is the middle of the footprint. Taking off half of its 2 x 2 size, 1
    // each way, gives the origin cell (3, 4).
    EXPECT_EQ(site.gridPosition(), (engine::math::Vector2Int{3, 4})) << "forced onto the focus";
    SceneObject& confirm = editor->confirmButton->Owner();
    ASSERT_TRUE(FramesUntil(w, [&] { return PointsAt(w, &confirm); }, 120)) << "the valid placement's confirm button";
    EXPECT_TRUE(w.layer->textActive()) << "the place text";
    // While the click on the confirm button is forced, a click elsewhere must be refused; the shop
    // button stands in for the rest of the interface.
    EXPECT_FALSE(w.Click(*w.shopButton)) << "only the confirm button";
    ASSERT_TRUE(w.Click(confirm));
    editor->ConfirmEdit();
    w.Frames(3);
    const std::vector<modules::PlayerMap::InitEntityFromShop*> bought = w.Sent<modules::PlayerMap::InitEntityFromShop>();
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0]->id, SceneId{60});
    EXPECT_EQ(bought[0]->x, 3);
    EXPECT_EQ(bought[0]->y, 4);
    ASSERT_TRUE(FramesUntil(w, [&] { return run.IsCompleted(); }, 120)) << "done once the main screen is on top again";
    EXPECT_EQ(run.GetResult(), Result::Finished);
    EXPECT_NE(w.TopOf<MainScreen>(), nullptr);
    // The run has completed above while the purchase request was still unanswered. Ownership is
    // set and the answer delivered only now, so the tutorial's end does not depend on the reply.
    w.Own(60, {3, 4});
    w.AnswerNext();
    w.Frames(3);
}

TEST(HomeBuildingTutorials, MissingObjectsAndAnotherScreenOnTopAbortTheTutorial) {
    struct Case {
        const char* name;
        // Prepares the case in its own fresh world and returns the tutorial body not yet started,
        // so that screens and entities are in place before the first step runs.
        std::function<DelayedTask(HomeBuildingWorld&)> body;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"the shop placement over the placement tool",
         [](HomeBuildingWorld& w) {
             (void)EditEntityToolScreen::Show(w.Placed("Bench", 40, 1, 1, {4, 4}), true, false);
             // Lets the placement tool settle as the top screen before the tutorial checks for the
             // main screen.
             w.Frames(30);
             auto scenario = std::make_shared<BuildFarmTutorial>();
             scenario->farm = HomeBuildingWorld::Tileable(0x7301, 0);
             return scenario->GetTutorial(nullptr);
         },
         "Tutorial aborted: Top screen is not MainScreen"},
        {"the dynamite's camera focus not on the scene",
         [](HomeBuildingWorld& w) {
             // Only the focus, 77, lacks an entity. The target, 20, is put on the scene, so the
             // abort can be put down to the focus.
             auto scenario = std::make_shared<DynamiteTutorial>();
             scenario->dynamiteFocus = w.Ref(77);
             scenario->dynamiteTarget = w.Ref(20);
             (void)w.Spot("Target", 20, {5, 0, 5});
             return scenario->GetTutorial(nullptr);
         },
         "Tutorial aborted: No entity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HomeBuildingWorld w;
        const korv::Task<Result> run = w.Start(c.body(w));
        ASSERT_TRUE(FramesUntil(w, [&] { return run.IsCompleted(); }, 120));
        EXPECT_EQ(run.GetResult(), Result::Failed);
        // Both cases end as Failed, so the logged message is what tells the causes apart.
        EXPECT_TRUE(w.world.Logged(c.message));
    }
}

// The dynamite tutorial run up to its drag step: the focus and target on the scene, the dynamite
// under the scene, the map position tool opened through the dynamite button.
struct DynamiteRun {
    // The target entity is made with id 20 whatever targetId says. Passing another id, such as 78,
    // gives the scenario a reference that resolves to nothing while the rest of the setup stays
    // the same.
    explicit DynamiteRun(HomeBuildingWorld& world, std::int32_t targetId = 20) : w(world) {
        target = &w.Spot("Target", 20, {5, 0, 5});
        (void)w.Spot("Focus", 21, {2, 0, 2});
        SceneObject& charge = w.world.table().Create("Dynamite", &w.home->Owner());
        dynamite = &charge.Add<DynamiteBehaviour>();
        auto scenario = std::make_shared<DynamiteTutorial>();
        scenario->dynamiteFocus = w.Ref(21);
        scenario->dynamiteTarget = w.Ref(targetId);
        run = w.Start(scenario->GetTutorial(nullptr));
    }
    // Through the dynamite button to the map position tool.
    void OpenTool() {
        ASSERT_TRUE(FramesUntil(w, [&] { return PointsAt(w, w.dynaButton); }, 300)) << "the arrow is on the dynamite button";
        ASSERT_TRUE(w.Click(*w.dynaButton));
        (void)MapPositionToolScreen::Show(*dynamite);
        w.Frames(30);
        tool = w.TopOf<MapPositionToolScreen>();
        ASSERT_NE(tool, nullptr);
    }
    // On to the drag step.
    void ToDragStep() {
        OpenTool();
        // A fatal assertion in OpenTool returns from OpenTool alone, so this function has to stop
        // by itself when no tool was found.
        if (tool == nullptr) return;
        ASSERT_TRUE(FramesUntil(w, [&] { return PointsAt(w, &dynamite->Owner()); }, 60)) << "the drag arrow starts at the dynamite";
    }
    // The dynamite `distance` beside the target on the ground, with the tool's state.
    void Place(float distance, bool valid, bool dragging) {
        // The offset is along x only, so the distance is exactly the argument: with the target at
        // (5, 0, 5), 1.5 puts the dynamite at (6.5, 0, 5). The tool's flags are written directly
        // instead of acting out a drag, and the frames after them let the waiting step notice.
        dynamite->Owner().SetPosition(target->Owner().Position() + Vector3{distance, 0, 0});
        tool->canPlace = valid;
        tool->dragging = dragging;
        w.Frames(3);
    }

    HomeBuildingWorld& w;
    EntityController* target = nullptr;
    DynamiteBehaviour* dynamite = nullptr;
    // Null until OpenTool has found the screen; Place dereferences it, so ToDragStep or OpenTool
    // has to come first.
    MapPositionToolScreen* tool = nullptr;
    korv::Task<Result> run;
};

// Each of the first three cases breaks one condition and keeps the other two. The limit is strict:
// 1.5 is exactly representable as a float and must not finish the step, while 1.49 must.
TEST(DynamiteTutorial, TheDragStepFinishesOnlyOnAValidRestingPlacementBelowOneAndAHalfUnits) {
    struct Case {
        const char* name;
        float distance;
        bool valid;
        bool dragging;
        bool finishes;
    };
    const std::vector<Case> cases = {
        {"exactly 1.5 units away", 1.5f, true, false, false},
        {"close but the placement is invalid", 1.0f, false, false, false},
        {"close but still being dragged", 1.0f, true, true, false},
        {"close, valid and let go", 1.49f, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HomeBuildingWorld w;
        DynamiteRun d(w);
        d.ToDragStep();
        d.Place(c.distance, c.valid, c.dragging);
        SceneObject* confirm = &d.tool->confirmButton->Owner();
        EXPECT_EQ(PointsAt(w, confirm), c.finishes) << "the forced click on the confirm button follows the drag";
        // Together with the check above this demands that the arrow is on exactly one of the two,
        // so a step that merely lost its arrow would fail.
        EXPECT_EQ(PointsAt(w, &d.dynamite->Owner()), !c.finishes) << "the drag step goes on";
        // Holds for the finishing case too, since the forced click on the confirm button is still
        // outstanding.
        EXPECT_FALSE(d.run.IsCompleted());
    }
}

// A missing focus ends the tutorial without any input, but a missing target shows only later:
// OpenTool must first succeed, arrow on the dynamite button included, and the abort follows.
TEST(DynamiteTutorial, ATargetNotOnTheSceneAbortsOnceThePlacementToolIsOpen) {
    HomeBuildingWorld w;
    DynamiteRun d(w, 78);
    d.OpenTool();
    w.Frames(3);
    ASSERT_TRUE(d.run.IsCompleted());
    EXPECT_EQ(d.run.GetResult(), Result::Failed);
    EXPECT_TRUE(w.world.Logged("Tutorial aborted: No entity"));
}

TEST(AltEnergyTutorial, MayStartOnlyOnASceneRunningOnTheSecondaryEnergy) {
    HomeBuildingWorld w;
    // Check takes no arguments, so the scene it judges is supplied through the world's scene slot.
    // The loop then changes the energy type of that same scene.
    w.scenes.scene = w.world.home;
    for (const auto& [energy, starts] : {std::pair{configs::EnergyType::Normal, false}, std::pair{configs::EnergyType::Secondary, true}}) {
        w.world.home->energyType = energy;
        EXPECT_EQ(AltEnergyTutorial().Check(), starts) << static_cast<int>(energy);
    }
}

TEST(AltEnergyTutorial, OfTwoObstaclesEquallyNearTheSpawnPointTheFirstInTheScenesOrderIsShown) {
    HomeBuildingWorld w;
    // The spawn point corresponds to (0, 0, 1) in the world. The obstacles at z = 3 and z = -1 are
    // both 2 away from it, and the one at (6, 0, 6) is about 7.8 away, so only the order can
    // decide between the first two.
    w.home->avatarSpawnPos = {0, 1};
    // Both 2 units from the spawn point, one behind the other as the camera looks (the home's view
    // area holds the camera sideways); the later-made one comes first in the scene's order.
    auto obstacle = [&](const char* name, std::int32_t id, Vector3 at) -> ObstacleBehaviour& {
        EntityController& entity = w.Entity(name, id);
        // The position is set before the entity is attached, so the obstacle is already in its
        // place when it joins the scene.
        entity.Owner().localPosition = at;
        ObstacleBehaviour& behaviour = entity.Owner().Add<ObstacleBehaviour>();
        w.Attach(entity);
        return behaviour;
    };
    ObstacleBehaviour& second = obstacle("Second", 31, {0, 0, 3});
    ObstacleBehaviour& first = obstacle("First", 30, {0, 0, -1});
    (void)obstacle("Far", 29, {6, 0, 6});
    // Guards the premise: with either obstacle not spawned there would be no tie to break, and the
    // test could pass for the wrong reason.
    ASSERT_TRUE(first.controller()->spawned() && second.controller()->spawned());
    const korv::Task<Result> run = w.Start(std::make_shared<AltEnergyTutorial>()->GetTutorial(nullptr));
    w.Frames(120);
    ASSERT_FALSE(run.IsCompleted());
    // The camera aims 2 units above the obstacle's centre, so that raised point is the one
    // expected at mid-screen. Only its height is compared, which is enough because the two
    // candidates differ along the view.
    const Vector3 centre = w.world.camera->WorldToScreen(first.controller()->centerInWorldSpace() + Vector3{0, 2, 0});
    const Vector2 screenCentre = ScreenController::ScreenCenterPosition();
    EXPECT_NEAR(centre.y, screenCentre.y, 2) << "the camera went to the obstacle met first";
    EXPECT_TRUE(w.layer->textActive()) << "the first text waits for a tap";
}

// The chicken's extended flow after an item the shop could not sell: the placement tool that is
// open when the flow starts, the highlight on the bought chicken.
class ChickenRun {
public:
    explicit ChickenRun(HomeBuildingWorld& world) : w(world) {
        marker.SetActive(false);
        auto content = std::make_shared<GlobalContent>();
        content->questHighlight = ObjectTemplateReference(korv::Guid::Parse("00000000-0000-0000-0000-000000000f31"));
        // Answers every load with the marker and ignores the requested id. The shared pointer is
        // an alias with no owner, so releasing it does not delete the marker, which belongs to the
        // object table.
        AssetLoading::SetLoader([this](const korv::Guid&, std::type_index, bool) {
            return korv::Task<std::shared_ptr<void>>::FromResult(std::shared_ptr<void>(std::shared_ptr<void>(), &marker));
        });
        GlobalContent::Install(content);
        (void)w.Spot("Chicken", 50, {8, 0, 8});
        // Level 8 keeps the item locked, so the shop step ends without a purchase and the flow
        // goes on to its extended part.
        const auto chicken = HomeBuildingWorld::Tileable(0x7311, 8);
        w.Sell({chicken});
        auto scenario = std::make_shared<BuyChickenTutorial>();
        scenario->farm = chicken;
        scenario->extended = true;
        scenario->boughtChicken = w.Ref(50);
        scenario->delayBeforeArrow = 5;
        run = w.Start(scenario->GetTutorial(nullptr));
    }
    // Undoes the two global installs. The loader captures this object, so it must not stay
    // installed once the object is gone.
    ~ChickenRun() {
        GlobalContent::Install(nullptr);
        AssetLoading::SetLoader({});
    }
    // Through the shop (the locked chicken pointed at) with the placement tool opened over it, to
    // the start of the extended flow.
    void ToExtendedFlow() {
        OpenShopThroughTheButton(w);
        (void)EditEntityToolScreen::Show(w.Placed("Coop", 41, 1, 1, {4, 4}), true, false);
        w.Frames(30);
        editor = w.TopOf<EditEntityToolScreen>();
        ASSERT_NE(editor, nullptr);
        // The limit of 400 frames, about 6.7 s, leaves room for the 5 s during which the shop
        // points at the locked item before the extended flow begins.
        ASSERT_TRUE(FramesUntil(w, [&] { return highlighted(); }, 400)) << "the highlight goes on the bought chicken";
    }
    bool highlighted() const { return w.home->highlightRegistry().Marker(w.Ref(50)) != nullptr; }

    // Has to stay declared before marker, whose initializer creates its object through w; members
    // are initialized in declaration order.
    HomeBuildingWorld& w;
    SceneObject& marker = w.world.table().Create("Marker");
    EditEntityToolScreen* editor = nullptr;
    korv::Task<Result> run;
};

TEST(BuyChickenTutorial, TheExtendedFlowPointsAtTheConfirmButtonOnlyAfterTheDelayAndRemovesTheHighlightHoweverItEnds) {
    enum class End { ClosedWithinDelay, OpenPastDelay, Skipped };
    struct Case {
        const char* name;
        End end;
        Result result;
    };
    const std::vector<Case> cases = {
        {"the tool closed within 5 s: no arrow", End::ClosedWithinDelay, Result::Finished},
        {"the tool still open after 5 s: the arrow, then the end on closing", End::OpenPastDelay, Result::Finished},
        {"skipped while waiting", End::Skipped, Result::Skipped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HomeBuildingWorld w;
        ChickenRun chicken(w);
        chicken.ToExtendedFlow();
        SceneObject* confirm = &chicken.editor->confirmButton->Owner();
        bool arrowSeen = false;
        // Looks at the arrow after every frame, so one shown only briefly is still caught. The
        // flag accumulates over successive calls and is never cleared within a case.
        const auto watch = [&](float seconds) {
            for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
                w.Frames(1);
                arrowSeen = arrowSeen || PointsAt(w, confirm);
            }
        };
        switch (c.end) {
            case End::ClosedWithinDelay:
                watch(3);
                chicken.editor->Close();
                // 3 s before closing and 2.5 s after make 5.5 s, past the 5 s delay, so an arrow
                // that ignored the closing would have appeared by now.
                watch(2.5f);
                EXPECT_FALSE(arrowSeen);
                break;
            case End::OpenPastDelay:
                // 4.5 s stays short of the delay and the next 1 s crosses it. The arrow alone does
                // not end the flow; closing the tool does.
                watch(4.5f);
                EXPECT_FALSE(arrowSeen) << "not before the delay";
                watch(1);
                EXPECT_TRUE(arrowSeen);
                EXPECT_FALSE(chicken.run.IsCompleted());
                chicken.editor->Close();
                w.Frames(30);
                break;
            case End::Skipped:
                watch(1);
                w.layer->Skip();
                w.Frames(3);
                break;
        }
        ASSERT_TRUE(chicken.run.IsCompleted());
        EXPECT_EQ(chicken.run.GetResult(), c.result);
        // Checked for each ending, the skip included, so the removal cannot depend on the flow
        // reaching its last step.
        EXPECT_FALSE(chicken.highlighted()) << "the highlight goes with the flow";
    }
}

}  // namespace
}  // namespace tamrows::client::testing
