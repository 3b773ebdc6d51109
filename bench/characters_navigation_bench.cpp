#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/gui_bench_host.h"
#include "client/characters_base/navigation/game_scene_navigation.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/game_scene.h"
#include "engine/render/mesh.h"

namespace {

using engine::math::Vector3;
using tamrows::client::EntityBehaviour;
using tamrows::client::GameScene;
using tamrows::client::GameSceneNavigation;

constexpr int kBlockers = 200;

// A started navigation over a 60 × 60 walkable plane with 200 blockers on a grid of 3-unit steps.
struct NavigationScene {
    tamrows::bench::GuiHost host;
    engine::render::Mesh mesh{"walkable"};
    GameScene* scene = nullptr;
    GameSceneNavigation* navigation = nullptr;
    std::vector<EntityBehaviour*> blockers;

    NavigationScene() {
        mesh.SetPositions({{-30, 0, -30}, {30, 0, -30}, {30, 0, 30}, {-30, 0, 30}});
        mesh.SetIndices(0, {0, 2, 1, 0, 3, 2});
        engine::core::SceneObject& root = host.host->Table().Create("Scene");
        scene = &root.Add<GameScene>();
        navigation = &root.Add<GameSceneNavigation>();
        navigation->bounds = {{0, 0, 0}, {31, 5, 31}};
        navigation->useMesh = &mesh;
        for (int i = 0; i < kBlockers; ++i) {
            engine::core::SceneObject& object = host.host->Table().Create("Blocker " + std::to_string(i), &root);
            object.SetPosition(Position(i));
            blockers.push_back(&object.Add<EntityBehaviour>());
        }
        navigation->Start(*scene);
        ChangeAll();
        navigation->RebuildNow();
        host.host->Step(1);
    }
    ~NavigationScene() { navigation->Dispose(); }

    static Vector3 Position(int i) { return {-28.5f + 3.0f * static_cast<float>(i % 20), 0, -28.5f + 3.0f * static_cast<float>(i / 20)}; }
    // Every blocker registered again with the same rectangle: 200 changes.
    void ChangeAll() {
        for (int i = 0; i < kBlockers; ++i) navigation->AddNavigationBlocker(*blockers[static_cast<std::size_t>(i)], Position(i), 1, 1);
    }
};

// 200 blocker changes in one frame: the frame ends with one rebuild.
void BM_BlockerChangesInOneFrame(benchmark::State& state) {
    NavigationScene scene;
    const int before = scene.navigation->rebuildCount();
    for (auto _ : state) {
        scene.ChangeAll();
        scene.host.host->Step(1);
    }
    if (scene.navigation->rebuildCount() - before != static_cast<int>(state.iterations())) state.SkipWithError("not one rebuild a frame");
}
BENCHMARK(BM_BlockerChangesInOneFrame)->Unit(benchmark::kMillisecond);

// One rebuild of the same sources at once, in a frame of its own.
void BM_OneRebuildNow(benchmark::State& state) {
    NavigationScene scene;
    for (auto _ : state) {
        scene.navigation->RebuildNow();
        scene.host.host->Step(1);
    }
}
BENCHMARK(BM_OneRebuildNow)->Unit(benchmark::kMillisecond);

}  // namespace

// pair: characters_navigation_coalescing BM_BlockerChangesInOneFrame BM_OneRebuildNow 1.1
