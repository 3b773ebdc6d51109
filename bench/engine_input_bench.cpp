#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/object_table.h"
#include "engine/input/input_state.h"
#include "engine/platform/headless_platform.h"
#include "engine/platform/raw_input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/hit_tester.h"
#include "engine/ui/default_pointer_module.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/view/camera.h"

namespace {

using engine::math::Vector2;

constexpr int kGraphics = 1000;
constexpr int kPoints = 64;

// 1,000 graphics in a 40 × 25 grid on an overlay canvas, an event system with the default module,
// and the points a mouse moves through, across the grid.
struct Grid {
    engine::core::ObjectTable table;
    engine::platform::DisplayFacts display = engine::platform::HeadlessPlatform::PlainDisplay(1920, 1080);
    engine::ui::GraphicHitTester* tester = nullptr;
    engine::ui::PointerEvents* events = nullptr;
    std::vector<Vector2> points;

    Grid() {
        engine::view::Cameras::UseDisplay(&display);
        engine::core::SceneObject& root = table.Create("Canvas");
        root.Add<engine::ui::UiRect>();
        engine::ui::Canvas& canvas = root.Add<engine::ui::Canvas>();
        tester = &root.Add<engine::ui::GraphicHitTester>();
        for (int i = 0; i < kGraphics; ++i) {
            engine::core::SceneObject& object = table.Create("Cell", &root);
            auto& rect = object.Add<engine::ui::UiRect>();
            rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
            rect.anchoredPosition = {(i % 40) * 48.0f, (i / 40) * 43.0f};
            rect.sizeDelta = {44, 40};
            object.Add<engine::ui::UiGraphic>();
        }
        canvas.Refresh();
        engine::core::SceneObject& system = table.Create("Events");
        events = &system.Add<engine::ui::PointerEvents>();
        system.Add<engine::ui::DefaultPointerModule>();
        for (int i = 0; i < kPoints; ++i) points.push_back({17.0f + i * 29.0f, 11.0f + i * 16.0f});
    }
};

Grid& TheGrid() {
    static Grid grid;
    return grid;
}

// The pointer phase's work with the mouse moving to the next point each frame: the input rebuilt
// from the move, the hit under it, hover exit and enter.
void BM_PointerPhaseMovingMouse(benchmark::State& state) {
    Grid& g = TheGrid();
    engine::input::InputState input;
    std::vector<engine::platform::RawInput> frame(1);
    frame[0].kind = engine::platform::RawInput::Kind::MouseMove;
    int i = 0;
    double time = 0;
    for (auto _ : state) {
        frame[0].x = g.points[i].x;
        frame[0].y = g.points[i].y;
        i = (i + 1) % kPoints;
        input.Rebuild(frame);
        g.events->Run(input, time += 1.0 / 60, true);
    }
    state.SetItemsProcessed(state.iterations() * kGraphics);
}
BENCHMARK(BM_PointerPhaseMovingMouse);

// The hit tester alone at the same points.
void BM_HitAtMovingPoints(benchmark::State& state) {
    Grid& g = TheGrid();
    std::vector<engine::ui::UiHit> hits;
    hits.reserve(16);
    int i = 0;
    for (auto _ : state) {
        hits.clear();
        g.tester->Hit(g.points[i], hits);
        i = (i + 1) % kPoints;
        benchmark::DoNotOptimize(hits.data());
    }
    state.SetItemsProcessed(state.iterations() * kGraphics);
}
BENCHMARK(BM_HitAtMovingPoints);

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: input_pointer_phase BM_PointerPhaseMovingMouse BM_HitAtMovingPoints 1.3
