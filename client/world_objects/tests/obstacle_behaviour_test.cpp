/*
 * Drives obstacles in a small simulated world and checks what a tap does to them, from the energy
 * arithmetic of one step up to navigation and placement. Taps go in through ObstacleWorld::Tap,
 * frames run, and the outcome is read from the obstacle's open tooltip, the jobs handed to a
 * registered TestExcavator and the Clear requests recorded at the sender. A job means the clear
 * went through the queue; a request means it was sent to the server. Loops that tap or place
 * objects build a fresh world for each case, so energy, jobs and tooltips start from nothing.
 */
#include "client/world_objects/obstacle_behaviour.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/characters_base/navigation/game_scene_navigation.h"
#include "client/world/world_services.h"
#include "engine/host/input_script.h"
#include "client/world_objects/tests/support/obstacle_world.h"
#include "client/world_objects/tooltips/obstacle_tooltip.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"

namespace tamrows::client::testing {
namespace {

using engine::ui::PointerButton;

constexpr engine::math::Vector2 kSpot{960, 540};

TEST(ObstacleBehaviour, TheStepRunsToTheNextStageBoundaryAndTheDiscountLowersWhatItPays) {
    struct Case {
        const char* what;
        std::int32_t cost;
        std::vector<std::int32_t> stages;
        std::int32_t spent;
        std::int32_t energyBonus;  // 0: no discount
        // In order: the stage the object is in, the progress the step adds, and the energy paid
        // for it. The last two differ in the discount cases.
        StageAndEnergy expected;
    };
    // Thresholds are running totals, not stage sizes. With cost 10 and stages {4, 7}, 4 spent is
    // already stage 1 and the step runs to 7, so 3; 8 spent is past both, so it runs to the cost,
    // 10 - 8 = 2. Bonus 1 takes half off a total, rounded down: 10 becomes 5 and 3 becomes 2, so 7
    // progress costs 5 - 2 = 3.
    const Case cases[] = {
        {"no stages: all of it", 10, {}, 0, 0, {0, 10, 10}},
        {"below the first threshold", 10, {4, 7}, 0, 0, {0, 4, 4}},
        {"part of the first stage paid", 10, {4, 7}, 3, 0, {0, 1, 1}},
        {"on a threshold", 10, {4, 7}, 4, 0, {1, 3, 3}},
        {"the last stage", 10, {4, 7}, 8, 0, {2, 2, 2}},
        {"bonus 1 halves a stage of 10", 10, {}, 0, 1, {0, 10, 5}},
        {"bonus 1 over odd progress: (10 - 5) - (3 - 1)", 10, {}, 3, 1, {0, 7, 3}},
    };
    for (const Case& c : cases) {
        auto data = configs::testing::MakeItem<configs::ObstacleData>(1, "Rock");
        data->energyCost = c.cost;
        for (const std::int32_t key : c.stages) data->clearStages.emplace_back(key, "s");
        configs::ActiveObstacleDiscount discount;
        discount.energyBonus = c.energyBonus;
        // A null pointer means no discount is running; bonus 0 is passed that way, not as a
        // discount of zero.
        EXPECT_EQ(ObstacleStep(*data, c.spent, c.energyBonus > 0 ? &discount : nullptr), c.expected) << c.what;
    }
}

TEST(ObstacleBehaviour, AFirstTapOpensTheTooltipsOfTheObstaclesUnderItTheLastOnTopAndASecondTapClears) {
    ObstacleWorld w;
    w.SetEnergy(20);
    TestExcavator avatar(w.Character("Avatar"), 1);
    ObstacleQueueSystem::Instance()->RegisterExcavator(avatar);
    std::vector<ObstacleBehaviour*> pile;
    // Distances 100, 103 and 106 on one ray put the three under the same screen point with pile[0]
    // nearest, so one tap can reach them together.
    for (int i = 0; i < 3; ++i) pile.push_back(&w.Obstacle("Rock" + std::to_string(i), i + 1, 5, {}, w.AlongRay(kSpot, 100.0f + 3 * i)));
    w.Tap(kSpot);
    w.Frames(5);
    // Scale shows which tooltip is on top, since SetTop(false) shrinks a tooltip to 0.8.
    std::vector<float> scales;
    for (ObstacleBehaviour* rock : pile) {
        ObstacleTooltip* tooltip = ObstacleWorld::TooltipOf(*rock);
        ASSERT_NE(tooltip, nullptr);
        scales.push_back(tooltip->Owner().localScale.x);
    }
    // The ray meets them nearest first; the last one opened is on top.
    EXPECT_EQ(scales, (std::vector<float>{0.8f, 0.8f, 1.0f}));
    // 20 energy covers the cost of 5, so the empty job list means the first tap asked for no
    // clear, not that energy ran short.
    EXPECT_TRUE(avatar.jobs.empty());

    // The tapped one (the nearest, the scene's tap target) clears on the second tap.
    w.Tap(kSpot);
    ASSERT_EQ(avatar.jobs.size(), 1u);
    EXPECT_EQ(avatar.jobs[0].entity, pile[0]);
}

TEST(ObstacleBehaviour, DuringATutorialOnlyTheTappedObstacleOpensAndItsTooltipStaysOpen) {
    for (const bool tutorial : {true, false}) {
        ObstacleWorld w;
        WorldServices::Current().tutorialActive = [tutorial] { return tutorial; };
        auto& front = w.Obstacle("Front", 1, 5, {}, w.AlongRay(kSpot, 100));
        auto& back = w.Obstacle("Back", 2, 5, {}, w.AlongRay(kSpot, 103));
        w.Tap(kSpot);
        w.Frames(5);
        EXPECT_NE(ObstacleWorld::TooltipOf(front), nullptr) << tutorial;
        EXPECT_EQ(ObstacleWorld::TooltipOf(back) != nullptr, !tutorial) << tutorial;
        // Enough frames for the tooltip's own time limit to pass, which a tutorial must suspend.
        w.Frames(6 * 60);
        EXPECT_EQ(ObstacleWorld::TooltipOf(front) != nullptr, tutorial) << "five seconds later, tutorial " << tutorial;
    }
}

TEST(ObstacleBehaviour, ControlOrTheRightButtonClearsAtOnceTheRightButtonWithoutTheQueue) {
    struct Case {
        const char* what;
        bool control;
        PointerButton button;
        // A queued clear has sent nothing yet when the checks run, so one of the two counts is 1
        // and the other 0 in both cases.
        std::size_t jobs;
        std::size_t requests;
    };
    const Case cases[] = {
        {"left Control: through the queue", true, PointerButton::Left, 1, 0},
        {"right button: straight to the request", false, PointerButton::Right, 0, 1},
    };
    for (const Case& c : cases) {
        ObstacleWorld w;
        w.SetEnergy(20);
        TestExcavator avatar(w.Character("Avatar"), 1);
        ObstacleQueueSystem::Instance()->RegisterExcavator(avatar);
        auto& rock = w.Obstacle("Rock", 1, 5, {}, w.AlongRay(kSpot, 100));
        if (c.control) {
            engine::host::testing::InputScript hold(w.entities.world.host());
            // The key goes down and is not released, so it still counts as held when the tap
            // arrives.
            hold.Key(engine::platform::Key::LeftControl, true).Then(1);
            hold.Run();
        }
        w.Tap(kSpot, c.button);
        EXPECT_EQ(ObstacleWorld::TooltipOf(rock), nullptr) << c.what;
        EXPECT_EQ(avatar.jobs.size(), c.jobs) << c.what;
        EXPECT_EQ(w.Clears().size(), c.requests) << c.what;
    }
}

TEST(ObstacleBehaviour, AStepInsideItsStageOpensNothingAndOneCrossingABoundaryReopensTheTooltip) {
    ObstacleWorld w;
    auto& rock = w.Obstacle("Rock", 1, 10, {5}, w.AlongRay(kSpot, 100));
    // Three of the five the first stage needs: the step stays in stage 0.
    w.SetEnergy(3);
    // The right button skips the tooltip, so one seen later was opened by the clear's progress and
    // not by the tap.
    w.Tap(kSpot, PointerButton::Right);
    // The answer takes the 3 energy and records 3 spent on the rock, leaving a balance of 0.
    w.AnswerNext();
    w.Frames(3);
    EXPECT_EQ(ObstacleWorld::TooltipOf(rock), nullptr);
    EXPECT_EQ(rock.GetOverriddenViewState(), std::nullopt);
    // The last two cross into stage 1: the tooltip opens again and the view follows the stage.
    w.SetEnergy(2);
    w.Tap(kSpot, PointerButton::Right);
    ASSERT_EQ(w.Clears().size(), 2u);
    // The boundary at 5 less the 3 already spent leaves 2. Clears() still lists the answered
    // request, hence index 1.
    EXPECT_EQ(w.Clears()[1]->energy, 2);
    w.AnswerNext();
    w.Frames(3);
    EXPECT_NE(ObstacleWorld::TooltipOf(rock), nullptr);
    EXPECT_EQ(rock.GetOverriddenViewState(), std::optional<std::string>("stage1"));
}

TEST(ObstacleTooltip, TheDiscountBlockShowsOnlyWhenTheDiscountLowersTheEnergy) {
    for (const std::int32_t bonus : {0, 1}) {
        ObstacleWorld w;
        if (bonus > 0) {
            w.scenes.obstacleDiscount = std::make_shared<configs::ActiveObstacleDiscount>();
            w.scenes.obstacleDiscount->energyBonus = bonus;
        }
        auto& rock = w.Obstacle("Rock", 1, 10);
        ObstacleTooltip* tooltip = w.entities.world.Run(rock.ShowTooltip(ShowTooltipMode::NoCameraScroll));
        ASSERT_NE(tooltip, nullptr);
        // Bonus 1 halves the step of 10, so the label shows 5 and the old price moves to the
        // discount block. The qualified call picks TextLabel's own text().
        EXPECT_EQ(tooltip->text.Get()->engine::ui::TextLabel::text(), bonus > 0 ? "5" : "10");
        EXPECT_EQ(tooltip->discountBlock.Get()->ActiveSelf(), bonus > 0);
        if (bonus > 0) {
            EXPECT_EQ(tooltip->discountPrevText.Get()->engine::ui::TextLabel::text(), "10");
        }
        tooltip->SetTop(false);
        EXPECT_FLOAT_EQ(tooltip->Owner().localScale.x, 0.8f);
        EXPECT_FLOAT_EQ(tooltip->anim.Get()->progress(), 0.7f);
        tooltip->Close();
        EXPECT_EQ(ObstacleWorld::TooltipOf(rock), nullptr);
    }
}

TEST(ObstacleBehaviour, ASpawnedObstacleBlocksTheSceneNavigationUntilItIsCleared) {
    ObstacleWorld w;
    auto& navigation = w.entities.root->Add<GameSceneNavigation>();
    navigation.Start(*w.scene);
    auto& rock = w.Obstacle("Rock", 1, 5);
    // Rebuilds before counting the sources the rock owns, so each call reflects the scene at that
    // moment and not an earlier build.
    const auto blocks = [&] {
        navigation.RebuildNow();
        int count = 0;
        for (const auto& source : navigation.sourceList()) count += source.owner.Get() == &rock.Owner() ? 1 : 0;
        return count;
    };
    EXPECT_EQ(blocks(), 1);
    // Marks the rock cleared straight in the profile, with no request sent. The notification,
    // RefreshVisible and the frames then let the object despawn before navigation is rebuilt.
    w.record->cleared.Set(SceneId{1}, true);
    w.scenes.NotifyChanges();
    rock.RefreshVisible();
    w.Frames();
    EXPECT_FALSE(rock.controller()->spawned());
    EXPECT_EQ(blocks(), 0);
}

TEST(GameScenePositionClear, AnObstaclesRadiusKeepsThePositionBusy) {
    struct Case {
        float offset;
        bool clear;
    };
    // The probe radius is 0.3. Busy at 1.2 and clear at 1.4 puts the rock's own radius between 0.9
    // and 1.1 when the two radii add up. The cloud is reported in both cases, even when the
    // position is busy.
    for (const Case c : {Case{1.2f, false}, Case{1.4f, true}}) {
        ObstacleWorld w;
        const engine::math::Vector3 point = w.scene->clouds().clientClouds.at(1).worldPosition;
        w.Obstacle("Rock", 1, 5, {}, {point.x + c.offset, point.y, point.z});
        ClientCloud* cloud = nullptr;
        EXPECT_EQ(w.scene->PositionClear(point, nullptr, 0.3f, cloud), c.clear) << c.offset;
        EXPECT_NE(cloud, nullptr);
    }
}

}  // namespace
}  // namespace tamrows::client::testing
