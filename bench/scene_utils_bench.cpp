/*
 * Times finding the screen points of 1,000 rects through the client's helper against projecting
 * their already known world points with the camera directly. Both benchmarks share one scene,
 * built on first use and laid out before any timing, and write into the same buffer. The gap
 * between them is therefore the cost of getting from a rect to its camera and world point.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "client/scene/scene_utils.h"
#include "engine/core/object_table.h"
#include "engine/platform/headless_platform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/view/camera.h"

// pair: scene_get_screen_pos BM_GetScreenPosOfRects BM_CameraWorldToScreenOfPositions 1.5

namespace {

using engine::math::Quaternion;
using engine::math::Vector2;
using engine::math::Vector3;

constexpr int kRects = 1000;

// 1,000 rects on a canvas shown by a turned perspective camera, as a world-anchored UI lays them out.
struct CameraCanvas {
    engine::core::ObjectTable table;
    engine::platform::DisplayFacts display = engine::platform::HeadlessPlatform::PlainDisplay(1920, 1080);
    engine::view::Camera* camera = nullptr;
    std::vector<engine::core::SceneObject*> rects;
    std::vector<Vector3> positions;
    // Sized up front so that the timed loops write by index without allocating.
    std::vector<Vector2> screen = std::vector<Vector2>(kRects);

    CameraCanvas() {
        // A member's address is handed out here, so the struct must stay in place; the
        // function-local static in TheCanvas keeps it there until exit.
        engine::view::Cameras::UseDisplay(&display);
        engine::core::SceneObject& eye = table.Create("Camera");
        eye.localPosition = {3, -2, 5};
        eye.localRotation = Quaternion::FromEuler(10, 20, 0);
        camera = &eye.Add<engine::view::Camera>();
        engine::core::SceneObject& root = table.Create("Canvas");
        root.Add<engine::ui::UiRect>();
        auto& canvas = root.Add<engine::ui::Canvas>();
        canvas.mode = engine::ui::CanvasMode::Camera;
        canvas.camera = camera;
        for (int i = 0; i < kRects; ++i) {
            engine::core::SceneObject& object = table.Create("Rect", &root);
            auto& rect = object.Add<engine::ui::UiRect>();
            rect.sizeDelta = {40, 40};
            // The grid has 40 columns and 25 rows, with integer division picking the row. Rect 83
            // is in column 3, row 2, so x = 3 * 45 - 900 = -765 and y = 2 * 40 - 500 = -420.
            rect.anchoredPosition = {static_cast<float>(i % 40) * 45 - 900, static_cast<float>(i / 40) * 40 - 500};
            rects.push_back(&object);
        }
        // World positions are read only after the refresh, so the camera benchmark projects the
        // points of the laid-out canvas.
        canvas.Refresh();
        for (const auto* rect : rects) positions.push_back(rect->Position());
    }
};

CameraCanvas& TheCanvas() {
    static CameraCanvas canvas;
    return canvas;
}

// The client's screen position of each rect's pivot: its canvas, its camera, its world point.
void BM_GetScreenPosOfRects(benchmark::State& state) {
    CameraCanvas& c = TheCanvas();
    for (auto _ : state) {
        for (int i = 0; i < kRects; ++i) c.screen[i] = tamrows::client::SceneUtils::GetScreenPos(*c.rects[i]);
        benchmark::DoNotOptimize(c.screen.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRects);
}
BENCHMARK(BM_GetScreenPosOfRects);

// The camera's world-to-screen of the same world positions, known in advance.
void BM_CameraWorldToScreenOfPositions(benchmark::State& state) {
    CameraCanvas& c = TheCanvas();
    for (auto _ : state) {
        for (int i = 0; i < kRects; ++i) {
            const Vector3 s = c.camera->WorldToScreen(c.positions[i]);
            // The third component is dropped, which leaves the same two values per rect as the
            // other benchmark stores.
            c.screen[i] = {s.x, s.y};
        }
        benchmark::DoNotOptimize(c.screen.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRects);
}
BENCHMARK(BM_CameraWorldToScreenOfPositions);

}  // namespace
