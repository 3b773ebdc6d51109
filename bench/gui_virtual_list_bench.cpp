#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/gui_bench_host.h"
#include "client/gui/components/data_view.h"
#include "client/gui/components/virtual_scroll_list.h"
#include "engine/core/object_table.h"
#include "engine/ui/ui_rect.h"

namespace {

using tamrows::bench::GuiHost;

constexpr int kRows = 10000;
constexpr float kViewLength = 300;
constexpr float kRowLength = 50;

class Row final : public engine::core::Component, public tamrows::client::IDataView<int> {
public:
    int data = -1;
    static inline long binds = 0;
    void SetData(int value) override {
        data = value;
        ++binds;
    }
};

using List = tamrows::client::VirtualScrollList<Row, int>;

// A vertical virtual list of kRows rows of 50 in a viewport of 300, filled and laid out.
struct ListWorld {
    GuiHost gui;
    engine::core::SceneObject* object = nullptr;
    List* list = nullptr;

    ListWorld() {
        auto& table = gui.host->Table();
        object = &table.Create("List");
        object->SetActive(false);
        object->Add<engine::ui::UiRect>().sizeDelta = {100, kViewLength};
        auto& blueprint = table.Create("Row", object);
        blueprint.Add<engine::ui::UiRect>().sizeDelta = {100, kRowLength};
        list = &object->Add<List>();
        list->blueprint = &blueprint.Add<Row>();
        object->SetActive(true);
        std::vector<int> items(kRows);
        for (int i = 0; i < kRows; ++i) items[static_cast<std::size_t>(i)] = i;
        list->SetData(items);
        gui.host->Step(1);
    }
    std::size_t Views() const { return list->viewList.size() + list->viewPool.size(); }
};

// Scrolls from the first row to the last and back in steps of a quarter of the viewport. The
// label carries the views made after the first screen, which must stay 0 (the pool serves all).
void BM_VirtualListScrollEndToEnd(benchmark::State& state) {
    ListWorld world;
    const std::size_t firstScreen = world.Views();
    const float travel = kRows * kRowLength - kViewLength;
    long rebinds = 0;
    for (auto _ : state) {
        const long before = Row::binds;
        for (float moved = 0; moved < travel; moved += kViewLength / 4) world.list->MoveBy(kViewLength / 4);
        for (float moved = 0; moved < travel; moved += kViewLength / 4) world.list->MoveBy(-kViewLength / 4);
        rebinds = Row::binds - before;
        benchmark::DoNotOptimize(world.list->viewOffset());
    }
    // At most one view more than a screen: the one entering while the last leaves.
    const long extra = static_cast<long>(world.Views()) - static_cast<long>(firstScreen) - 1;
    state.SetLabel("rebinds=" + std::to_string(rebinds) + " views made after the first screen=" +
                   std::to_string(extra > 0 ? extra : 0));
}
BENCHMARK(BM_VirtualListScrollEndToEnd)->Unit(benchmark::kMillisecond);

// The baseline: the same number of rebinds of one screen of views from a plain loop, each one as
// a recycled view needs it by hand: put away (deactivated), taken out (activated), bound, its
// size read and placed.
void BM_RebindViewsLoop(benchmark::State& state) {
    ListWorld world;
    const float travel = kRows * kRowLength - kViewLength;
    // Each quarter-view step brings a quarter of a view's worth of rows in at both ends: count
    // the rebinds of one pass as the scroll makes them.
    const long before = Row::binds;
    for (float moved = 0; moved < travel; moved += kViewLength / 4) world.list->MoveBy(kViewLength / 4);
    for (float moved = 0; moved < travel; moved += kViewLength / 4) world.list->MoveBy(-kViewLength / 4);
    const long rebinds = Row::binds - before;
    std::vector<Row*> views = world.list->viewList;
    std::vector<engine::ui::UiRect*> rects;
    for (Row* view : views) rects.push_back(view->Owner().Get<engine::ui::UiRect>());
    for (auto _ : state) {
        for (long i = 0; i < rebinds; ++i) {
            const std::size_t k = static_cast<std::size_t>(i) % views.size();
            engine::core::SceneObject& owner = views[k]->Owner();
            owner.SetActive(false);
            owner.SetActive(true);
            views[k]->SetData(static_cast<int>(i % kRows));
            const float height = rects[k]->sizeDelta.y;
            rects[k]->anchoredPosition = {0, -height * static_cast<float>(i % kRows + 1)};
        }
        benchmark::DoNotOptimize(views.front()->data);
    }
    state.SetLabel("rebinds=" + std::to_string(rebinds));
}
BENCHMARK(BM_RebindViewsLoop)->Unit(benchmark::kMillisecond);

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: virtual_list_scroll BM_VirtualListScrollEndToEnd BM_RebindViewsLoop 1.5
