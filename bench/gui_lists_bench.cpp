#include <benchmark/benchmark.h>

#include <vector>

#include "bench/gui_bench_host.h"
#include "client/gui/components/reorderable_list.h"
#include "engine/core/object_table.h"
#include "engine/ui/ui_rect.h"

namespace {

using tamrows::bench::GuiHost;

constexpr int kRows = 200;

class Row final : public tamrows::client::ReorderableListElement<int> {
public:
    int data = -1;
    void SetData(const int& value) override { data = value; }
};

using Rows = tamrows::client::ReorderableList<Row, int>;

// A reorderable list of kRows keyed rows under a host, a frame after it was filled (so its
// layout would animate).
struct RowsWorld {
    GuiHost gui;
    engine::core::SceneObject* object = nullptr;
    Rows* list = nullptr;
    std::vector<int> forward, reversed;

    RowsWorld() {
        auto& table = gui.host->Table();
        object = &table.Create("List");
        object->Add<engine::ui::UiRect>();
        object->SetActive(false);
        auto& blueprint = table.Create("Row", object);
        blueprint.Add<engine::ui::UiRect>();
        list = &object->Add<Rows>();
        list->viewBlueprint = &blueprint.Add<Row>();
        object->SetActive(true);
        for (int i = 0; i < kRows; ++i) forward.push_back(i);
        reversed.assign(forward.rbegin(), forward.rend());
        list->SetData(forward);
        gui.host->Step(1);
    }
};

// SetData with the default operations, alternating between the reversed and the forward order:
// every call moves the children into the other order.
void BM_ReorderableListSetData(benchmark::State& state) {
    RowsWorld world;
    bool flip = false;
    for (auto _ : state) {
        world.list->SetData(flip ? world.forward : world.reversed);
        flip = !flip;
        benchmark::DoNotOptimize(world.list->views.size());
    }
}

// The same child orders made by a plain loop of SetChildIndex calls over the rows' objects.
void BM_SetChildIndexLoop(benchmark::State& state) {
    RowsWorld world;
    std::vector<engine::core::SceneObject*> rows;
    for (int key : world.forward) {
        Row* row = nullptr;
        world.list->TryGetView(key, row);
        rows.push_back(&row->Owner());
    }
    // The template stays the first child, as in the list.
    bool flip = false;
    for (auto _ : state) {
        for (int i = 0; i < kRows; ++i) {
            const int key = flip ? i : kRows - 1 - i;
            rows[static_cast<std::size_t>(key)]->SetChildIndex(i + 1);
        }
        flip = !flip;
        benchmark::DoNotOptimize(rows.front()->SiblingIndex());
    }
}

BENCHMARK(BM_ReorderableListSetData);
BENCHMARK(BM_SetChildIndexLoop);

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: reorderable_list_set_data BM_ReorderableListSetData BM_SetChildIndexLoop 2
