/*
 * Drives a test level through its resource, tap, camera and tutorial code. The KitLevel fixture
 * supplies the level, its camera, a bridge that records what the level sends out, and targets that
 * log their tap callbacks. A simulated tap has to pass the UI check and the tap filter before a
 * handler under the pointer gets it. The tap tests compare a target's whole log, so an extra,
 * missing or reordered callback fails them.
 */
#include "client/features/expeditions/minigames/kit_controller.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/features/expeditions/minigames/tap_filters.h"
#include "client/features/expeditions/minigames/tests/support/kit_level.h"
#include "engine/content/json_record.h"
#include "engine/ui/canvas.h"
#include "engine/ui/hit_tester.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client {
namespace {

using engine::math::Vector2;
using engine::math::Vector3;
using testing::KitLevel;
using testing::Resource;
using testing::TapTarget;

TEST_F(KitLevel, SpendingFromABoosterUsesTheLevelsOwnAmountBeforeAnyBooster) {
    const auto booster = Resource(true);
    bridge->inventoryBoosters = 3;
    // The count set is the total: with 3 boosters in the inventory, 5 is stored as an own amount
    // of 2.
    level->SetResourceCount(booster, 5);
    ASSERT_EQ(level->resourceCount.Get(booster.get()), 2);
    ASSERT_EQ(level->GetResourceCount(*booster), 5);

    struct Case {
        std::int32_t spend;
        bool spent;
        std::int32_t own, consumed, count;
    };
    // 5 → 4: the own amount pays; 4 → 2: the own amount runs out and one booster is taken; asking
    // for more than is left changes nothing.
    const Case cases[] = {{1, true, 1, 0, 4}, {2, true, 0, 1, 2}, {3, false, 0, 1, 2}};
    // The cases build on each other: each spends from what the one before left, and `consumed` is
    // a running total. The refused spend must not take the 2 that remain.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spend);
        EXPECT_EQ(level->TrySpend({booster, c.spend}), c.spent);
        EXPECT_EQ(level->resourceCount.Get(booster.get()), c.own);
        EXPECT_EQ(bridge->consumed, c.consumed);
        EXPECT_EQ(level->GetResourceCount(*booster), c.count);
    }
}

TEST_F(KitLevel, AnAwardWithoutHudEntryFliesUntargetedAndTheEndReportsOnlyOwnAmounts) {
    const auto coin = Resource(false);
    const auto booster = Resource(true);
    bridge->inventoryBoosters = 4;
    level->Award({coin, 3}, &level->Owner());
    level->Award({booster, 1}, &level->Owner());
    ASSERT_EQ(bridge->flyTargets.size(), 2u);
    // The coin has no HUD entry, so its award flies with a null target and is still counted.
    EXPECT_EQ(bridge->flyTargets[0], nullptr);
    EXPECT_EQ(level->GetResourceCount(*coin), 3);
    EXPECT_EQ(level->GetResourceCount(*booster), 5);

    level->EndMinigame(1);
    EXPECT_FALSE(level->isPlaying());
    ASSERT_EQ(bridge->ends.size(), 1u);
    EXPECT_EQ(bridge->ends[0].Get(coin.get()), 3);
    // Of the 5 boosters counted, 4 come from the inventory, so only the awarded 1 is reported.
    EXPECT_EQ(bridge->ends[0].Get(booster.get()), 1);
}

TEST_F(KitLevel, TheHighestPriorityUnderThePointerGetsTheTapAndTheFirstHitWinsATie) {
    struct Case {
        int firstPriority, secondPriority;
        bool secondWins;
    };
    // The nearer object (z = -1) is the first hit.
    const Case cases[] = {{0, 5, true}, {5, 0, false}, {3, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondPriority);
        TapTarget& first = Target("First", {0, 0, -1}, c.firstPriority);
        TapTarget& second = Target("Second", {0.5f, 0, 0}, c.secondPriority);
        world.Frames(1);
        Tap({0.2f, 0, 0}, {0.2f, 0, 0});
        const std::vector<std::string> taken{"start", "update hit", "tap"};
        EXPECT_EQ(second.events, c.secondWins ? taken : std::vector<std::string>{});
        EXPECT_EQ(first.events, c.secondWins ? std::vector<std::string>{} : taken);
        // Old targets left at these spots would compete for the next case's tap.
        engine::core::Destroy(&first.Owner());
        engine::core::Destroy(&second.Owner());
        world.Frames(1);
    }
}

TEST_F(KitLevel, ATapStartedOverUiReachesNoHandler) {
    engine::core::SceneObject& canvas = world.table().Create("Canvas");
    canvas.Add<engine::ui::UiRect>();
    canvas.Add<engine::ui::Canvas>();
    canvas.Add<engine::ui::GraphicHitTester>();
    engine::core::SceneObject& panel = world.table().Create("Panel", &canvas);
    auto& rect = panel.Add<engine::ui::UiRect>();
    rect.sizeDelta = {4000, 4000};
    panel.Add<engine::ui::UiGraphic>();
    TapTarget& target = Target("Target", {0, 0, 0});
    world.Frames(2);
    Tap({0, 0, 0}, {0, 0, 0});
    EXPECT_TRUE(target.events.empty());
    EXPECT_EQ(level->currentInputTapHandler(), nullptr);

    // Over the camera-drag surface alone the pointer reaches the level.
    panel.name = "CameraMoveRect";
    // Only the name has changed: the same rectangle blocked the previous tap.
    Tap({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(target.events, (std::vector<std::string>{"start", "update hit", "tap"}));
}

TEST_F(KitLevel, AHandlerThatRefusesTheHeldTapLosesItToAnotherUnderThePointer) {
    TapTarget& front = Target("Front", {0, 0, -1}, 5);
    TapTarget& back = Target("Back", {0, 0, 0}, 0);
    // Front wins the start by priority, then gives the tap up at its first update, which is
    // answered with a cancel.
    front.keepTap = false;
    world.Frames(1);
    Tap({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(front.events, (std::vector<std::string>{"start", "update hit", "cancel"}));
    // Taken in the frame the first let it go, and completed on release.
    EXPECT_EQ(back.events, (std::vector<std::string>{"start", "tap"}));
}

TEST_F(KitLevel, ATapReleasedOffTheHandlerStillCompletesUnlessTheFilterRefuses) {
    TapTarget& target = Target("Target", {0, 0, 0});
    world.Frames(1);
    // Pressed on the target and released 6 units away: the update reports a miss, yet the handler
    // keeps the tap and completes it.
    Tap({0, 0, 0}, {6, 0, 0});
    EXPECT_EQ(target.events, (std::vector<std::string>{"start", "update miss", "tap"}));

    target.events.clear();
    auto single = std::make_shared<TapFilterSingleObject>(&target);
    level->SetTapFilter(single);
    Tap({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(target.events, (std::vector<std::string>{"start", "update hit", "tap"}));
    EXPECT_TRUE(single->finished());

    target.events.clear();
    // Replaces the single-object filter; under this one a tap does not even start.
    level->SetTapFilter(TapFilterNothing::Instance());
    Tap({0, 0, 0}, {0, 0, 0});
    EXPECT_TRUE(target.events.empty());
}

TEST_F(KitLevel, ASingleObjectFilterLetsNoOtherHandlerStart) {
    TapTarget& target = Target("Target", {0, 0, 0});
    TapTarget& other = Target("Other", {5, 0, 0});
    world.Frames(1);
    auto single = std::make_shared<TapFilterSingleObject>(&target);
    level->SetTapFilter(single);
    // The tap lands on Other, which gets not even a start, and it does not finish the filter
    // either: that takes a tap on the filter's own target.
    Tap({5, 0, 0}, {5, 0, 0});
    EXPECT_TRUE(other.events.empty());
    EXPECT_FALSE(single->finished());
}

TEST_F(KitLevel, TheCameraViewReachesOneScreenBeyondEachEdge) {
    struct Case {
        Vector2 viewport;
        bool inView;
    };
    // In viewport units the screen spans 0 to 1, so the accepted range is -1 to 2 on each axis.
    // The cases stay slightly off those limits, where float rounding could tip the result.
    const Case cases[] = {{{0.5f, 0.5f}, true},  {{-0.99f, -0.99f}, true}, {{1.99f, 1.99f}, true},      {{1.5f, 0.5f}, true},
                          {{0.5f, -0.9f}, true}, {{-1.05f, 0.5f}, false}, {{2.05f, 0.5f}, false},
                          {{0.5f, -1.05f}, false}, {{0.5f, 2.05f}, false}};
    const Vector2 size{static_cast<float>(camera->PixelWidth()), static_cast<float>(camera->PixelHeight())};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.viewport.x << ", " << c.viewport.y);
        // With the camera at z = -10, depth 10 puts the points on the plane z = 0. This `world`
        // hides the fixture's inside the loop.
        const Vector3 world = camera->ScreenToWorld({c.viewport.x * size.x, c.viewport.y * size.y}, 10);
        EXPECT_EQ(level->IsInCameraView(world), c.inView);
    }
}

TEST_F(KitLevel, TheCameraDeltaReplacesTheLastOffset) {
    engine::core::SceneObject& object = camera->Owner();
    level->SetCameraDelta(1, 2);
    // Added offsets would give (0, 2.5); the expected (-1, 0.5) is measured from the camera's
    // starting place, so (0, 0) returns it there, with z still -10.
    level->SetCameraDelta(-1, 0.5f);
    EXPECT_NEAR(object.Position().x, -1, 1e-5);
    EXPECT_NEAR(object.Position().y, 0.5f, 1e-5);
    level->SetCameraDelta(0, 0);
    EXPECT_NEAR(object.Position().x, 0, 1e-5);
    EXPECT_NEAR(object.Position().z, -10, 1e-5);
}

TEST(KitLevelFile, ALevelReadsTheKitsFieldsFromItsSceneFile) {
    // The parsed level is dropped, as only the warnings matter: the three fields have to be read,
    // nulls and empty object included, without one.
    std::vector<std::string> warnings;
    (void)engine::content::FromJson<testing::TestLevel>(R"({"mainCamera": null, "animatedText": null, "awards": {}})",
                                                        "level", &warnings);
    EXPECT_TRUE(warnings.empty());
}

TEST(MinigamesTutorialStep, BuildersPickTheirFilterAndTarget) {
    TapTarget handler;
    const MinigamesTutorialStep world = MinigamesTutorialStep::ClickWorld(handler, nullptr);
    EXPECT_EQ(world.type, MinigamesTutorialStepType::TapFilter);
    ASSERT_NE(world.tapFilter, nullptr);
    EXPECT_TRUE(world.tapFilter->FilterTapStart(handler, {}));
    EXPECT_EQ(world.target.Get(), nullptr);
    const MinigamesTutorialStep anywhere = MinigamesTutorialStep::ClickAnywhere(nullptr);
    // Clicking anywhere uses the shared filter that lets no handler start, so the click does not
    // also reach the level's objects.
    EXPECT_EQ(anywhere.tapFilter, TapFilterNothing::Instance());
    EXPECT_EQ(anywhere.anchor, 1);
    EXPECT_TRUE(anywhere.focus);
}

}  // namespace
}  // namespace tamrows::client
