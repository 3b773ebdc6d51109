#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "client/visuals/math/math_utils.h"
#include "client/world/game_scene.h"
#include "client/world_objects/explosives/explosion_calculator.h"
#include "client/world_objects/explosives/tests/support/explosion_world.h"

namespace {

using tamrows::SceneId;
using tamrows::client::ExplosionCalculator;
using tamrows::client::testing::ExplosionWorld;

constexpr int kEntities = 2000;
constexpr int kRocksPerCell = 100;
constexpr float kRadius = 5;

// A scene of 2,000 registered entities: 300 rocks within reach of a radius-5 blast at the origin,
// in cells 1 to 3 of a row whose cell 0 alone is open, the nearest in cell 3 and the farthest in
// cell 1, so the blast takes three passes; 1,700 other entities stand far away. Made once (its
// singletons are the process's) and kept for the run.
ExplosionWorld& Scene() {
    static ExplosionWorld* world = [] {
        auto* made = new ExplosionWorld(5, {0});
        std::int32_t id = 1;
        for (int cell = 3; cell >= 1; --cell) {
            for (int i = 0; i < kRocksPerCell; ++i, ++id) {
                // A golden-angle spiral inside the cell's ring of distances.
                const float ring = static_cast<float>(3 - cell) * 1.3f + 1.3f * static_cast<float>(i) / kRocksPerCell;
                const float angle = 2.39996f * static_cast<float>(i);
                made->Rock(id, 1, cell, {ring * std::cos(angle), 0, ring * std::sin(angle)}, 0.1f);
            }
        }
        for (; id <= kEntities; ++id) {
            tamrows::client::EntityController& entity = made->entities.Entity("Far " + std::to_string(id), SceneId{id});
            entity.Owner().localPosition = {100.0f + static_cast<float>(id), 0, 0};
            made->entities.Attach(entity);
        }
        made->Frames(2);
        return made;
    }();
    return *world;
}

// The blast list of a radius-5 blast with energy for every rock.
void BM_CalculateExplosion(benchmark::State& state) {
    ExplosionWorld& world = Scene();
    std::size_t entries = 0;
    for (auto _ : state) {
        auto blast = ExplosionCalculator::CalculateExplosion(*world.scene, {}, kRadius, 1000);
        entries = blast.size();
        benchmark::DoNotOptimize(blast.data());
    }
    state.SetItemsProcessed(state.iterations() * kEntities);
    // 300 rocks and the four cells opened behind them.
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_CalculateExplosion);

// One plain walk of the same registry computing each entity's squared distance to the centre.
void BM_PlainRegistryWalk(benchmark::State& state) {
    ExplosionWorld& world = Scene();
    const tamrows::client::GameScene& scene = *world.scene;
    for (auto _ : state) {
        float sum = 0;
        for (const auto& [id, held] : scene.registry()) {
            if (const auto* controller = held.Get()) sum += tamrows::client::MathUtils::SquareDistance(controller->position(), {});
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_PlainRegistryWalk);

}  // namespace

// pair: world_objects_explosion BM_CalculateExplosion BM_PlainRegistryWalk 4
