// A mini-game level's tap routing: one frame of the kit controller's per-frame hook with a tap
// held over 200 flat colliders stacked under the pointer, in which the holding handler lets the
// tap go and the controller casts again for the next handler (the heaviest frame a held tap
// gives), against one bare flat cast into the same 10-hit buffer. A frame in which the handler
// keeps the tap (no cast at all) is measured beside them.
#include <benchmark/benchmark.h>

#include <array>
#include <limits>
#include <string>

#include "client/features/expeditions/minigames/kit_controller.h"
#include "client/world/tests/support/world.h"
#include "engine/host/input_script.h"
#include "engine/physics/shapes.h"

namespace {

using tamrows::client::ITapHandler;

constexpr int kColliders = 200;

class Level final : public tamrows::client::minigame_kit::MinigameController {};

// A tappable box that lets every held tap go when `keep` is false.
class Target final : public engine::core::Component, public ITapHandler {
public:
    bool keep = false;
    int taps = 0;
    bool OnTapUpdate(const engine::math::Ray&, bool) override { return keep; }
    void OnTap(const engine::math::Ray&) override { ++taps; }
};

// One world for the run: the level's camera looks along +z from z = -10; 200 boxes of 2 × 2 at
// the centre of the view, one behind the other, each with its handler; the mouse is held down at
// the centre of the screen.
struct Scene {
    Scene() {
        engine::core::SceneObject& cameraObject = world.table().Create("LevelCamera");
        cameraObject.localPosition = {0, 0, -10};
        camera = &cameraObject.Add<engine::view::Camera>();
        camera->orthographic = true;
        level = &world.table().Create("Level").Add<Level>();
        level->mainCamera = camera;
        for (int i = 0; i < kColliders; ++i) {
            engine::core::SceneObject& object = world.table().Create("Box " + std::to_string(i));
            object.localPosition = {0, 0, static_cast<float>(i) * 0.01f};
            object.Add<engine::physics::FlatBox>().size = {2, 2};
            targets[static_cast<std::size_t>(i)] = &object.Add<Target>();
        }
        const engine::math::Vector3 centre = camera->WorldToScreen({0, 0, 0});
        screen = {centre.x, centre.y};
        ray = camera->ScreenToRay(screen);
        engine::host::testing::InputScript script(world.host());
        script.mouse = true;
        script.Press(screen).Then();
        script.Run();
        world.Frames(1);
    }
    void Keep(bool keep) {
        for (Target* target : targets) target->keep = keep;
    }
    tamrows::client::testing::World world;
    engine::view::Camera* camera = nullptr;
    Level* level = nullptr;
    std::array<Target*, kColliders> targets{};
    engine::math::Vector2 screen{};
    engine::math::Ray ray;
};

Scene& TheScene() {
    static Scene* scene = new Scene();
    return *scene;
}

void BM_HeldTapRoutingFrame(benchmark::State& state) {
    Scene& scene = TheScene();
    scene.Keep(false);
    for (auto _ : state) scene.level->OnFrame();
    if (scene.level->currentInputTapHandler() == nullptr) state.SkipWithError("no handler holds the tap");
}
BENCHMARK(BM_HeldTapRoutingFrame);

void BM_BareFlatCast(benchmark::State& state) {
    Scene& scene = TheScene();
    std::array<engine::physics::Hit, tamrows::client::minigame_kit::MinigameController::kMaxTapHits> hits{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::physics::RayQueries::CastFlat(
            scene.ray, std::numeric_limits<float>::infinity(), engine::content::LayerSet{0xFFFFFFFFu}, hits));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BareFlatCast);

void BM_HeldTapKeptFrame(benchmark::State& state) {
    Scene& scene = TheScene();
    scene.Keep(true);
    for (auto _ : state) scene.level->OnFrame();
    if (scene.level->currentInputTapHandler() == nullptr) state.SkipWithError("no handler holds the tap");
}
BENCHMARK(BM_HeldTapKeptFrame);

}  // namespace

// pair: expeditions_minigame_taps BM_HeldTapRoutingFrame BM_BareFlatCast 1.5
