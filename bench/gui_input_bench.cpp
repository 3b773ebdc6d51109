#include <benchmark/benchmark.h>

#include <vector>

#include "client/gui/components/custom_layouts.h"
#include "client/gui/components/pointer_components.h"
#include "client/gui/core/input_module_with_tutorial.h"
#include "engine/core/object_table.h"
#include "engine/input/input_state.h"
#include "engine/platform/headless_platform.h"
#include "engine/platform/raw_input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_pointer_module.h"
#include "engine/ui/hit_tester.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_rect.h"
#include "engine/view/camera.h"

namespace {

using engine::math::Vector2;

constexpr int kTargets = 500;
constexpr int kChildren = 100;

// 500 invisible raycast targets in a 25 × 20 grid on an overlay canvas, with a click receiver on
// each, and two event systems over it: one with the game's input module, one with the engine's
// default module. Each has one finger pressed on the same target and held there.
struct Targets {
    engine::core::ObjectTable table;
    engine::platform::DisplayFacts display = engine::platform::HeadlessPlatform::PlainDisplay(1920, 1080);
    engine::ui::PointerEvents* tutorial = nullptr;
    engine::ui::PointerEvents* plain = nullptr;
    engine::input::InputState pressed, held;
    double time = 0;

    Targets() {
        engine::view::Cameras::UseDisplay(&display);
        engine::core::SceneObject& root = table.Create("Canvas");
        root.Add<engine::ui::UiRect>();
        engine::ui::Canvas& canvas = root.Add<engine::ui::Canvas>();
        root.Add<engine::ui::GraphicHitTester>();
        for (int i = 0; i < kTargets; ++i) {
            engine::core::SceneObject& object = table.Create("Target", &root);
            auto& rect = object.Add<engine::ui::UiRect>();
            rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
            rect.anchoredPosition = {(i % 25) * 76.0f, (i / 25) * 54.0f};
            rect.sizeDelta = {72, 50};
            object.Add<tamrows::client::NonDrawingRaycastTarget>();
            object.Add<tamrows::client::ClickHandler>();
        }
        canvas.Refresh();
        engine::core::SceneObject& withTutorial = table.Create("Events with the tutorial module");
        tutorial = &withTutorial.Add<engine::ui::PointerEvents>();
        withTutorial.Add<tamrows::client::InputModuleWithTutorial>();
        engine::core::SceneObject& withDefault = table.Create("Events with the default module");
        plain = &withDefault.Add<engine::ui::PointerEvents>();
        withDefault.Add<engine::ui::DefaultPointerModule>();
        engine::platform::RawInput down;
        down.kind = engine::platform::RawInput::Kind::TouchBegin;
        down.x = 12 * 76 + 36;
        down.y = 10 * 54 + 25;
        const std::vector<engine::platform::RawInput> press{down};
        pressed.Rebuild(press);
        held.Rebuild(press);
        held.Rebuild({});
        tutorial->Run(pressed, time, true);
        plain->Run(pressed, time, true);
    }
};

Targets& TheTargets() {
    static Targets targets;
    return targets;
}

// A frame of the game's input module with the finger held on a target: the hit under it, hover,
// the drag step and the long-tap check.
void BM_TutorialModuleHeldTouch(benchmark::State& state) {
    Targets& t = TheTargets();
    for (auto _ : state) {
        t.time += 1.0 / 60;
        t.tutorial->Run(t.held, t.time, true);
    }
    state.SetItemsProcessed(state.iterations() * kTargets);
}
BENCHMARK(BM_TutorialModuleHeldTouch);

// The same frame through the engine's default module.
void BM_DefaultModuleHeldTouch(benchmark::State& state) {
    Targets& t = TheTargets();
    for (auto _ : state) {
        t.time += 1.0 / 60;
        t.plain->Run(t.held, t.time, true);
    }
    state.SetItemsProcessed(state.iterations() * kTargets);
}
BENCHMARK(BM_DefaultModuleHeldTouch);

// 100 children laid out by the animated group and by the engine's column group (each row with a
// preferred size of one cell), in two lists side by side.
struct Lists {
    engine::core::ObjectTable table;
    engine::platform::DisplayFacts display = engine::platform::HeadlessPlatform::PlainDisplay(1920, 1080);
    engine::ui::UiRect* animated = nullptr;
    engine::ui::UiRect* column = nullptr;
    engine::ui::UiRect* lastAnimated = nullptr;
    engine::ui::UiRect* lastColumn = nullptr;

    Lists() {
        engine::view::Cameras::UseDisplay(&display);
        engine::core::SceneObject& root = table.Create("Canvas");
        root.Add<engine::ui::UiRect>();
        root.Add<engine::ui::Canvas>();
        engine::core::SceneObject& animatedList = table.Create("Animated", &root);
        animated = &animatedList.Add<engine::ui::UiRect>();
        animated->sizeDelta = {400, 2000};
        animatedList.Add<tamrows::client::AnimatedLayoutGroup>().elementSize = {400, 20};
        engine::core::SceneObject& columnList = table.Create("Column", &root);
        column = &columnList.Add<engine::ui::UiRect>();
        column->sizeDelta = {400, 2000};
        columnList.Add<engine::ui::ColumnGroup>().expandChildren = {true, false};
        for (int i = 0; i < kChildren; ++i) {
            lastAnimated = &table.Create("Row", &animatedList).Add<engine::ui::UiRect>();
            engine::core::SceneObject& row = table.Create("Row", &columnList);
            lastColumn = &row.Add<engine::ui::UiRect>();
            row.Add<engine::ui::LayoutHints>().SetPreferred({400, 20});
        }
        engine::ui::Layout::Run();
    }
};

Lists& TheLists() {
    static Lists lists;
    return lists;
}

// The animated group's 100 children laid out again (both passes of the tree under it).
void BM_AnimatedGroupRelaid(benchmark::State& state) {
    Lists& l = TheLists();
    for (auto _ : state) {
        engine::ui::Layout::ForceRebuild(*l.animated);
        benchmark::DoNotOptimize(l.lastAnimated->anchoredPosition);
    }
    state.SetItemsProcessed(state.iterations() * kChildren);
}
BENCHMARK(BM_AnimatedGroupRelaid);

// The engine's column group's 100 children laid out again.
void BM_ColumnGroupRelaid(benchmark::State& state) {
    Lists& l = TheLists();
    for (auto _ : state) {
        engine::ui::Layout::ForceRebuild(*l.column);
        benchmark::DoNotOptimize(l.lastColumn->anchoredPosition);
    }
    state.SetItemsProcessed(state.iterations() * kChildren);
}
BENCHMARK(BM_ColumnGroupRelaid);

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: gui_input_held_touch BM_TutorialModuleHeldTouch BM_DefaultModuleHeldTouch 1.2
// pair: gui_animated_group_relaid BM_AnimatedGroupRelaid BM_ColumnGroupRelaid 1.5
