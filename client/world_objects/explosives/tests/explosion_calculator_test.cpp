#include "client/world_objects/explosives/explosion_calculator.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/world/world_services.h"
#include "client/world_objects/explosives/tests/support/explosion_world.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/expeditions/expedition_node.h"

namespace tamrows::client::testing {
namespace {

struct RockSpec {
    std::int32_t id;
    std::int32_t cost;
    std::int32_t cell;
    float x;
    std::int32_t spent = 0;
};

std::vector<std::int32_t> Ids(const std::vector<ObstacleBehaviour*>& obstacles) {
    std::vector<std::int32_t> ids;
    for (const ObstacleBehaviour* obstacle : obstacles) ids.push_back(static_cast<std::int32_t>(obstacle->id()));
    return ids;
}

// The blast list as (id, group) pairs.
std::vector<std::pair<std::int32_t, std::int32_t>> Pairs(const std::vector<ObjectWithGroup>& blast) {
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
    for (const ObjectWithGroup& entry : blast) pairs.emplace_back(static_cast<std::int32_t>(entry.id), static_cast<std::int32_t>(entry.group));
    return pairs;
}

struct BlastCase {
    const char* name;
    std::vector<RockSpec> rocks;
    std::int32_t energy;
    std::vector<std::int32_t> prediction;
    std::vector<std::pair<std::int32_t, std::int32_t>> blast;
    std::int32_t unplayableCell = -1;
};

// A row of five cells with only cell 0 open; the blast of radius 5 at the origin.
TEST(ExplosionCalculator, TheBlastListOpensTheFogPassByPassWithinTheEnergy) {
    const std::vector<BlastCase> cases = {
        {"behind closed fog not next to an open group", {{3, 2, 3, 2}}, 10, {3}, {}},
        {"reached in the second pass after the flood opened its neighbour",
         {{3, 2, 3, 1.5f}, {1, 2, 1, 3}},
         10,
         {3, 1},
         {{1, 1}, {0, 1}, {0, 2}, {3, 3}, {0, 3}, {0, 4}}},
        {"the obstacle that exhausts the energy is listed and stays closed", {{1, 5, 1, 2}, {2, 1, 2, 3}}, 3, {1}, {{1, 1}}},
        {"a partial clear is followed by the flood behind an earlier full clear",
         {{1, 2, 1, 2}, {4, 10, 0, 3}},
         5,
         {1, 4},
         {{1, 1}, {4, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}},
        {"energy already spent counts", {{1, 6, 1, 2, 4}}, 2, {1}, {{1, 1}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}},
        {"equal distances come in scene-id order", {{5, 1, 1, -3}, {2, 1, 1, 3}}, 10, {2, 5},
         {{2, 1}, {5, 1}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}},
        {"an obstacle without a playable group is never reachable", {{2, 1, 1, 2}}, 10, {2}, {}, 1},
        {"out of reach", {{2, 1, 1, 7}}, 10, {}, {}},
        {"no energy", {{1, 1, 1, 2}}, 0, {1}, {}},
        {"negative energy", {{1, 1, 1, 2}}, -3, {1}, {}},
    };
    for (const BlastCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExplosionWorld w(5, {0});
        for (const RockSpec& rock : c.rocks) {
            w.Rock(rock.id, rock.cost, rock.cell, {rock.x, 0, 0});
            if (rock.spent > 0) w.SetSpent(rock.id, rock.spent);
        }
        if (c.unplayableCell >= 0) w.Unplayable(c.unplayableCell);
        const auto groupsBefore = w.record->groups.GetBackingData();
        const auto clearedBefore = w.record->cleared.GetBackingData();

        EXPECT_EQ(Ids(ExplosionCalculator::GetExplosionPrediction(*w.scene, {}, 5, c.energy)), c.prediction);
        EXPECT_EQ(Pairs(ExplosionCalculator::CalculateExplosion(*w.scene, {}, 5, c.energy)), c.blast);
        // Working state only: the progress stays as it was.
        EXPECT_EQ(w.record->groups.GetBackingData(), groupsBefore);
        EXPECT_EQ(w.record->cleared.GetBackingData(), clearedBefore);
    }
}

TEST(ExplosionCalculator, CandidatesKeepTheCheapPrefilterTheBlastEdgeAndThePrerequisites) {
    ExplosionWorld w(5, {0, 1});
    // Radius-6 rocks against a radius-6 blast: the prefilter drops 11.5 (11.5² > 11²) although the
    // edges would touch (11.5 < 6 + 6); 10.5 passes both tests.
    w.Rock(1, 1, 1, {11.5f, 0, 0}, 6);
    w.Rock(2, 1, 1, {0, 0, 10.5f}, 6);
    // Centre inside the rock: a negative distance.
    w.Rock(3, 1, 1, {-1, 0, 0}, 2);
    // An unmet prerequisite of the scene keeps a rock out of both lists.
    w.Rock(4, 1, 1, {2, 0, 0});
    auto node = std::make_shared<configs::ExpeditionNode>();
    configs::SceneObstacleExtraData extra;
    extra.id = SceneId{4};
    extra.prerequisite = node;
    w.entities.world.lagoon->obstacleExtras = {extra};
    // A cleared rock is no candidate.
    w.Rock(5, 1, 1, {1, 0, 0});
    w.record->cleared.Set(SceneId{5}, true);
    w.scenes.NotifyChanges();

    const auto candidates = ExplosionCalculator::GetExplosionCandidates(*w.scene, {}, 6);
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0].obstacle->id(), SceneId{3});
    EXPECT_FLOAT_EQ(candidates[0].distance, -1);
    EXPECT_EQ(candidates[1].obstacle->id(), SceneId{2});
    EXPECT_FLOAT_EQ(candidates[1].distance, 4.5f);
    ASSERT_NE(candidates[1].groups, nullptr);
    EXPECT_EQ(candidates[1].groups->size(), 1u);
    EXPECT_EQ(Ids(ExplosionCalculator::GetExplosionPrediction(*w.scene, {}, 6, 10)), (std::vector<std::int32_t>{3, 2}));

    // Once the prerequisite holds the rock is a candidate again.
    auto& completed = WorldServices::Current().expeditionNodeCompleted;
    const auto before = completed;
    completed = [node](const configs::ExpeditionNode& n) { return &n == node.get(); };
    // All three stand in the open cell 1: no group opens behind them.
    EXPECT_EQ(Pairs(ExplosionCalculator::CalculateExplosion(*w.scene, {}, 6, 10)),
              (std::vector<std::pair<std::int32_t, std::int32_t>>{{3, 1}, {4, 1}, {2, 1}}));
    completed = before;
}

TEST(ExplosionCalculator, APredictionSkipsObstaclesThatAreNotSpawned) {
    ExplosionWorld w(3, {0});
    // Rock 1 stays under clouds that never uncover it.
    w.entities.clouds.visibility[SceneId{1}] = 0;
    w.Rock(1, 1, 1, {2, 0, 0});
    w.Rock(2, 1, 1, {3, 0, 0});
    ASSERT_FALSE(w.entities.world.lagoon == nullptr);
    EXPECT_EQ(Ids(ExplosionCalculator::GetExplosionPrediction(*w.scene, {}, 5, 10)), (std::vector<std::int32_t>{2}));
}

}  // namespace
}  // namespace tamrows::client::testing
