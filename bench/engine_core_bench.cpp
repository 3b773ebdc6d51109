#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/object_table.h"

namespace {

using engine::core::Component;
using engine::core::ObjectTable;
using engine::core::SceneObject;

constexpr int kObjects = 10000;

// The component looked for, and another on every object that the lookups pass over.
struct Collider : Component {};
struct Decoration : Component {};

// A tree of kObjects objects, four children each, a Collider on every other object and a
// Decoration on each; `flat` holds every component of the tree in pre-order.
struct Scene {
    ObjectTable table;
    SceneObject* root = nullptr;
    std::vector<Component*> flat;

    Scene() {
        std::vector<SceneObject*> objects;
        for (int i = 0; i < kObjects; ++i) {
            SceneObject& o = table.Create("o", i == 0 ? nullptr : objects[(i - 1) / 4]);
            o.Add<Decoration>();
            if (i % 2 == 0) o.Add<Collider>();
            objects.push_back(&o);
        }
        root = objects[0];
        root->FindAllInChildren<Component>(true).swap(flat);
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

// The tree walk: pre-order, by dynamic type, skipping nothing (every object is active).
void BM_FindAllInChildren(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        std::vector<Collider*> found = s.root->FindAllInChildren<Collider>();
        benchmark::DoNotOptimize(found.data());
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_FindAllInChildren);

// The same components scanned from a flat vector with the same type test.
void BM_FlatVectorScan(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        std::vector<Collider*> found;
        for (Component* c : s.flat) {
            if (auto* t = dynamic_cast<Collider*>(c)) found.push_back(t);
        }
        benchmark::DoNotOptimize(found.data());
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_FlatVectorScan);

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: object_lookup BM_FindAllInChildren BM_FlatVectorScan 2
