#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/object_table.h"
#include "engine/platform/headless_platform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_rect.h"
#include "engine/view/camera.h"

namespace {

constexpr int kChildren = 1000;

// A column of 1,000 rows, each with a preferred height, as a long list shows them.
struct Column {
    engine::core::ObjectTable table;
    engine::platform::DisplayFacts display = engine::platform::HeadlessPlatform::PlainDisplay(1920, 1080);
    engine::ui::UiRect* group = nullptr;
    std::vector<engine::ui::UiRect*> rows;
    std::vector<engine::ui::LayoutHints*> hints;

    Column() {
        engine::view::Cameras::UseDisplay(&display);
        engine::core::SceneObject& root = table.Create("Canvas");
        root.Add<engine::ui::UiRect>();
        root.Add<engine::ui::Canvas>();
        engine::core::SceneObject& list = table.Create("List", &root);
        group = &list.Add<engine::ui::UiRect>();
        group->sizeDelta = {400, 20000};
        auto& column = list.Add<engine::ui::ColumnGroup>();
        column.expandChildren = {true, false};
        for (int i = 0; i < kChildren; ++i) {
            engine::core::SceneObject& object = table.Create("Row", &list);
            rows.push_back(&object.Add<engine::ui::UiRect>());
            auto& h = object.Add<engine::ui::LayoutHints>();
            h.SetPreferred({400, 20});
            hints.push_back(&h);
        }
        engine::ui::Layout::Run();
    }
};

Column& TheColumn() {
    static Column column;
    return column;
}

// One row's preferred height changes; the next layout phase's passes relay the column.
void BM_ColumnRelaidAfterOneChange(benchmark::State& state) {
    Column& column = TheColumn();
    bool taller = false;
    for (auto _ : state) {
        taller = !taller;
        column.hints[kChildren / 2]->SetPreferred({400, taller ? 21.0f : 20.0f});
        engine::ui::Layout::Run();
        benchmark::DoNotOptimize(column.rows.back()->anchoredPosition);
    }
}
BENCHMARK(BM_ColumnRelaidAfterOneChange);

// A plain loop placing the same 1,000 rects one under another.
void BM_LoopPlacingRects(benchmark::State& state) {
    Column& column = TheColumn();
    bool taller = false;
    for (auto _ : state) {
        taller = !taller;
        float y = 0;
        for (int i = 0; i < kChildren; ++i) {
            engine::ui::UiRect& rect = *column.rows[i];
            const float height = i == kChildren / 2 && taller ? 21.0f : 20.0f;
            rect.anchorMin = {0, 1};
            rect.anchorMax = {0, 1};
            rect.sizeDelta = {400, height};
            rect.anchoredPosition = {400 * rect.pivot.x, -y - height * (1 - rect.pivot.y)};
            y += height;
        }
        benchmark::DoNotOptimize(column.rows.back()->anchoredPosition);
    }
}
BENCHMARK(BM_LoopPlacingRects);

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: layout_column_relaid BM_ColumnRelaidAfterOneChange BM_LoopPlacingRects 2

