// The guidance hints' nearest-entity search: over 1,000 spawned entities against a plain loop over
// the same squared distances to the camera focus, and over 1,000 entities hidden under clouds
// against computing the scene's cloud distance map alone (the search's own cost beside it).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "client/features/expeditions/hints/quest_guidance.h"
#include "client/features/expeditions/hints/tests/support/hint_world.h"
#include "client/visuals/math/math_utils.h"
#include "client/visuals/math/world_utils.h"
#include "client/world/world_controller.h"

namespace {

using tamrows::client::EntityController;
using tamrows::client::QuestGuidance;
using tamrows::client::testing::HintWorld;

constexpr int kEntities = 1000;
constexpr int kClouds = 200;

// One world for the run (its singletons are the process's): a row of 200 clouds with only cloud 0
// open; 1,000 spawned entities around the camera focus and 1,000 hidden ones, five to a cloud.
struct Scene {
    Scene() {
        std::vector<std::pair<std::int32_t, std::int32_t>> objects;
        for (int i = 0; i < kEntities; ++i) objects.emplace_back(kEntities + 1 + i, 1 + i % (kClouds - 1));
        world.Row(kClouds, objects);
        for (int i = 0; i < kEntities; ++i) {
            const float x = static_cast<float>(i % 40) - 20.0f, y = static_cast<float>(i / 40) - 12.0f;
            spawned.push_back(&world.Target("Shown " + std::to_string(i), 1 + i, {x, y}));
            hidden.push_back(&world.Target("Hidden " + std::to_string(i), kEntities + 1 + i, {x, y}, false));
        }
    }
    HintWorld world;
    std::vector<EntityController*> spawned, hidden;
};

Scene& TheScene() {
    static Scene* scene = new Scene();
    return *scene;
}

void BM_FindNearestSpawned(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) benchmark::DoNotOptimize(QuestGuidance::FindNearestEntity(scene.spawned, nullptr, nullptr));
    state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_FindNearestSpawned);

void BM_PlainNearestLoop(benchmark::State& state) {
    Scene& scene = TheScene();
    const auto focus = scene.world.entities.world.controller->cameraController.worldFocus();
    for (auto _ : state) {
        EntityController* best = nullptr;
        float bestDistance = std::numeric_limits<float>::infinity();
        for (EntityController* entity : scene.spawned) {
            const float d = tamrows::client::MathUtils::SquareDistance(focus, tamrows::client::WorldUtils::WorldTo2dPos(entity->position()));
            if (d < bestDistance) {
                bestDistance = d;
                best = entity;
            }
        }
        benchmark::DoNotOptimize(best);
    }
    state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_PlainNearestLoop);

void BM_FindNearestCovered(benchmark::State& state) {
    Scene& scene = TheScene();
    std::vector<tamrows::client::ClientCloud*> path;
    for (auto _ : state) benchmark::DoNotOptimize(QuestGuidance::FindNearestEntity(scene.hidden, &path, nullptr));
    if (path.empty()) state.SkipWithError("no ghost path");
    state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_FindNearestCovered);

void BM_CloudDistanceMapAlone(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) benchmark::DoNotOptimize(scene.world.scene->clouds().ComputeCurrentDistanceMap(nullptr).data());
    state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_CloudDistanceMapAlone);

}  // namespace

// pair: expeditions_hints_spawned BM_FindNearestSpawned BM_PlainNearestLoop 1.5
// pair: expeditions_hints_covered BM_FindNearestCovered BM_CloudDistanceMapAlone 1.3
