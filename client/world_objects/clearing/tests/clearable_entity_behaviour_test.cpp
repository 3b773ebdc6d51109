/*
 * Drives the clear flow of an obstacle step by step and checks the energy, the lock and the hooks
 * at each stop. Clear reserves energy, locks the object and sends a request. The flow then waits
 * until AnswerNext, or PlayNext in local play, settles that request, which lets a test look at the
 * state in between. Shown() is the stored energy less the reserved part, so it falls as soon as
 * the request goes out and rises again if the request fails.
 */
#include "client/world_objects/clearing/clearable_entity_behaviour.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/kernel/user_global.h"
#include "client/world_objects/tests/support/obstacle_world.h"
#include "shared/configs/live/offers/popup_noise.h"

namespace tamrows::client::testing {
namespace {

struct StepCase {
    const char* name;
    std::int32_t energy;
    std::int32_t cost;
    std::vector<std::int32_t> stages;
    std::int32_t energyBonus;  // 0: no discount
    std::int32_t sent;
    bool full;
    bool discountActive;
    std::int32_t shownDuringRequest;
};

// The amount sent is the smaller of the stage's need and the energy shown. With 3 energy and a
// cost of 5 it is 3, a partial step; with 20 energy and stages {4} it is 4, leaving 16 shown. A
// bonus of 1 halves the need of 10 to 5, leaving 15.
TEST(ClearableEntityBehaviour, AStepPaysWhatTheStageNeedsOrAllTheEnergyShownAndReportsTheDiscount) {
    const std::vector<StepCase> cases = {
        {"short of the stage", 3, 5, {}, 0, 3, false, false, 0},
        {"whole last stage", 20, 10, {}, 0, 10, true, false, 10},
        {"first of two stages", 20, 10, {4}, 0, 4, false, false, 16},
        {"no energy needed", 0, 0, {}, 0, 0, true, false, 0},
        {"discount halves the stage", 20, 10, {}, 1, 5, true, true, 15},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        ObstacleWorld w;
        w.SetEnergy(c.energy);
        if (c.energyBonus > 0) {
            w.scenes.obstacleDiscount = std::make_shared<configs::ActiveObstacleDiscount>();
            w.scenes.obstacleDiscount->energyBonus = c.energyBonus;
        }
        auto& rock = w.Obstacle<HookedObstacle>("Rock", 1, c.cost, c.stages);
        // The list holds the stages before the last one, so its size is the index of the last.
        // With {4}, stage 0 is not the last since 0 < 1; with an empty list stage 0 is.
        const bool last = rock.GetStageAndEnergy().stage >= static_cast<std::int32_t>(c.stages.size());
        auto flow = rock.Clear(last, ClearAnimationMode::Skipped);
        w.Frames();
        const auto clears = w.Clears();
        ASSERT_EQ(clears.size(), 1u);
        EXPECT_EQ(clears[0]->energy, c.sent);
        // The clear groups are sent only with a step that finishes the object, so their presence
        // marks a full clear.
        EXPECT_EQ(clears[0]->clearGroups.has_value(), c.full);
        EXPECT_EQ(clears[0]->discountActive, c.discountActive);
        EXPECT_EQ(clears[0]->obstacle.id, SceneId{1});
        EXPECT_EQ(w.Shown(), c.shownDuringRequest);
        EXPECT_TRUE(rock.controller()->locked());
        w.AnswerNext();
        w.entities.world.Run(std::move(flow));
        EXPECT_EQ(rock.hooks, std::vector<std::string>{c.full ? "cleared manual" : "partial"});
        EXPECT_FALSE(rock.controller()->locks() > 0);
        // The same number as during the request: the stored energy has now dropped by the amount
        // sent, and the reservation of that amount has ended.
        EXPECT_EQ(w.Shown(), c.energy - c.sent);
    }
}

TEST(ClearableEntityBehaviour, TheEnergyReservedByOneClearLeavesNothingForTheNextAndNoEnergyOpensTheBank) {
    ObstacleWorld w;
    std::vector<std::string> banks;
    UserGlobal::Screens().showEnergyBank = [&](configs::EnergyType, const ISourceTag* source) {
        banks.push_back(source->sourceType().value_or("") + " " + std::to_string(source->sourceId()) + " " +
                        std::to_string(source->sourceExtra()));
        return korv::Task<void>::Completed();
    };
    w.SetEnergy(5);
    auto& first = w.Obstacle("First", 1, 5);
    auto& second = w.Obstacle("Second", 2, 5);
    // Left unfinished on purpose: its reservation holds all 5 energy while the second clear runs.
    auto one = first.Clear(true, ClearAnimationMode::Skipped);
    w.entities.world.Run(second.Clear(true, ClearAnimationMode::Skipped));
    EXPECT_EQ(w.Clears().size(), 1u) << "the second finds 0 shown and ends quietly";
    EXPECT_TRUE(banks.empty());
    // The answer takes the 5 out of the inventory. From here the energy is really gone and not
    // merely reserved, and that difference decides between a quiet end and the bank.
    w.AnswerNext();
    w.entities.world.Run(std::move(one));

    // Now the inventory holds none: the bank opens with the clear's source, nothing is sent.
    w.entities.world.Run(second.Clear(true, ClearAnimationMode::Skipped));
    EXPECT_EQ(banks, std::vector<std::string>{"ObstacleClear 12295 2"});
    EXPECT_EQ(w.Clears().size(), 1u);
}

TEST(ClearableEntityBehaviour, AFailedRequestFreesTheReservationAndTheLockAndADestroyedObjectIsLeftAlone) {
    ObstacleWorld w;
    w.SetEnergy(10);
    auto& rock = w.Obstacle<HookedObstacle>("Rock", 1, 4);
    auto flow = rock.Clear(true, ClearAnimationMode::Skipped);
    w.Frames();
    ASSERT_EQ(w.Shown(), 6);
    // The argument true turns the answer into an error, which the flow passes on to whoever reads
    // its result.
    w.AnswerNext(true);
    w.Frames();
    EXPECT_TRUE(flow.IsCompleted());
    EXPECT_THROW(flow.GetResult(), std::exception);
    EXPECT_EQ(w.Shown(), 10);
    EXPECT_EQ(rock.controller()->locks(), 0);
    EXPECT_TRUE(rock.hooks.empty());

    auto& bush = w.Obstacle<HookedObstacle>("Bush", 2, 4);
    auto second = bush.Clear(true, ClearAnimationMode::Skipped);
    w.Frames();
    // The object goes away while its request is still open, so the resumed flow must finish
    // without touching it; the test does not use bush after this either.
    w.entities.world.table().DestroyNow(&bush.Owner());
    w.AnswerNext();
    w.Frames();
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_EQ(w.Shown(), 6) << "the reservation ends with the flow; the server took the 4";
}

struct LocalStepCase {
    const char* name;
    std::int32_t energy;
    std::int32_t cost;
    std::int32_t sent;
    bool full;
    std::int32_t shownDuringRequest;
};

// In local play the shared rules check each step (the object in its cloud cell, the energy) and
// apply it: a short step is recorded on the object, a whole one clears it, and the profile pays
// what was sent.
TEST(ClearableEntityBehaviour, InLocalPlayTheSharedRulesTakeEachStepAndRecordOrClearTheObject) {
    const std::vector<LocalStepCase> cases = {
        {"short of the stage", 3, 5, 3, false, 0},
        {"whole stage", 20, 10, 10, true, 10},
        {"no energy needed", 0, 0, 0, true, 0},
    };
    for (const LocalStepCase& c : cases) {
        SCOPED_TRACE(c.name);
        ObstacleWorld w;
        w.PlayLocally();
        w.SetEnergy(c.energy);
        auto& rock = w.Obstacle<HookedObstacle>("Rock", 1, c.cost);
        // The shared rules check that the object is in its cloud cell, so it has to be spawned
        // there before the clear.
        ASSERT_EQ(rock.controller()->spawnState(), ObjectSpawnState::Spawned) << "the scene's own cloud map shows it";
        auto flow = rock.Clear(true, ClearAnimationMode::Skipped);
        w.Frames();
        const auto clears = w.Clears();
        ASSERT_EQ(clears.size(), 1u);
        EXPECT_EQ(clears[0]->energy, c.sent);
        EXPECT_EQ(clears[0]->obstacle.group, CloudId{1});
        EXPECT_EQ(w.Shown(), c.shownDuringRequest);
        w.PlayNext();
        w.entities.world.Run(std::move(flow));
        EXPECT_EQ(rock.hooks, std::vector<std::string>{c.full ? "cleared manual" : "partial"});
        EXPECT_EQ(w.record->cleared[SceneId{1}], c.full);
        std::int32_t spent = 0;
        w.record->odata.TryGetValue(SceneId{1}, spent);
        // Spent energy is recorded only for an unfinished object: the short step leaves 3, while a
        // whole step leaves no amount.
        EXPECT_EQ(spent, c.full ? 0 : c.sent);
        EXPECT_EQ(w.profile.inventory.NormalEnergyCount(), c.energy - c.sent);
        EXPECT_EQ(w.Shown(), c.energy - c.sent);
        EXPECT_EQ(rock.controller()->locks(), 0);
    }
}

// The rules refuse a clear of a scene the player is no longer on: the flow fails, the reservation
// and the lock go, and the profile is as it was.
TEST(ClearableEntityBehaviour, InLocalPlayARefusedClearFreesTheReservationAndTheLockAndChangesNothing) {
    ObstacleWorld w;
    w.PlayLocally();
    w.SetEnergy(10);
    auto& rock = w.Obstacle<HookedObstacle>("Rock", 1, 4);
    auto flow = rock.Clear(true, ClearAnimationMode::Skipped);
    w.Frames();
    ASSERT_EQ(w.Shown(), 6);
    // Taken away only after the request has gone out, so the refusal comes from the rules that
    // process it and not from the start of the flow.
    w.scenes.scene = nullptr;
    w.PlayNext();
    w.Frames();
    ASSERT_TRUE(flow.IsCompleted());
    try {
        flow.GetResult();
        // Reached only if the result did not throw, which would mean that the clear was accepted.
        ADD_FAILURE() << "the clear is refused";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("not on this scene"), std::string::npos) << error.what();
    }
    EXPECT_EQ(w.Shown(), 10);
    EXPECT_EQ(w.profile.inventory.NormalEnergyCount(), 10);
    EXPECT_EQ(rock.controller()->locks(), 0);
    EXPECT_TRUE(rock.hooks.empty());
    EXPECT_FALSE(w.record->cleared[SceneId{1}]);
}

}  // namespace
}  // namespace tamrows::client::testing
