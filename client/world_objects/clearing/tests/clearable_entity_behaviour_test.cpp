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

// An obstacle that records its hooks.
class HookedObstacle final : public ObstacleBehaviour {
public:
    std::vector<std::string> hooks;
    void OnCleared(bool manual) override { hooks.push_back(manual ? "cleared manual" : "cleared auto"); }
    void OnPartialClear() override { hooks.push_back("partial"); }
};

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
        const bool last = rock.GetStageAndEnergy().stage >= static_cast<std::int32_t>(c.stages.size());
        auto flow = rock.Clear(last, ClearAnimationMode::Skipped);
        w.Frames();
        const auto clears = w.Clears();
        ASSERT_EQ(clears.size(), 1u);
        EXPECT_EQ(clears[0]->energy, c.sent);
        EXPECT_EQ(clears[0]->clearGroups.has_value(), c.full);
        EXPECT_EQ(clears[0]->discountActive, c.discountActive);
        EXPECT_EQ(clears[0]->obstacle.id, SceneId{1});
        EXPECT_EQ(w.Shown(), c.shownDuringRequest);
        EXPECT_TRUE(rock.controller()->locked());
        w.AnswerNext();
        w.entities.world.Run(std::move(flow));
        EXPECT_EQ(rock.hooks, std::vector<std::string>{c.full ? "cleared manual" : "partial"});
        EXPECT_FALSE(rock.controller()->locks() > 0);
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
    auto one = first.Clear(true, ClearAnimationMode::Skipped);
    w.entities.world.Run(second.Clear(true, ClearAnimationMode::Skipped));
    EXPECT_EQ(w.Clears().size(), 1u) << "the second finds 0 shown and ends quietly";
    EXPECT_TRUE(banks.empty());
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
    w.entities.world.table().DestroyNow(&bush.Owner());
    w.AnswerNext();
    w.Frames();
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_EQ(w.Shown(), 6) << "the reservation ends with the flow; the server took the 4";
}

}  // namespace
}  // namespace tamrows::client::testing
