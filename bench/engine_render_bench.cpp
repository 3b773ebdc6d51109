/*
 * Times culling and sorting 10,000 mesh displays for one camera, against std::sort on ready-made
 * keys of the displays that pass the same culling. Both benchmarks use one scene, built on first
 * use and kept until the program ends. The first culls and sorts in every iteration; the second
 * culls once before timing, so its loop holds just a copy of the keys and the sort.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

#include "bench/no_render_device.h"
#include "engine/core/object_table.h"
#include "engine/math/global_random.h"
#include "engine/platform/headless_platform.h"
#include "engine/render/display.h"
#include "engine/render/pipeline.h"
#include "engine/render/sorting_layers.h"
#include "engine/view/camera.h"

namespace {

using engine::math::Vector3;
namespace render = engine::render;

constexpr int kDisplays = 10000;

using NoDevice = tamrows::bench::NoRenderDevice;

// A world camera over 10,000 displays of two materials on four sorting layers, about nine in ten
// of them in view, as a busy home scene has.
struct Scene {
    engine::core::ObjectTable table;
    engine::platform::DisplayFacts display = engine::platform::HeadlessPlatform::PlainDisplay(1920, 1080);
    // The rendering is made from the device and the context from the rendering, so these three
    // have to stay in this order.
    NoDevice device;
    render::Rendering rendering{device};
    render::RenderContext context{rendering};
    render::Mesh quad{"quad"};
    render::Shader shader;
    render::Material a{&shader, "a"}, b{&shader, "b"};
    engine::view::Camera* camera = nullptr;

    Scene() {
        engine::view::Cameras::UseDisplay(&display);
        render::SortingLayers::Use(render::SortingLayers::Read(R"({"sortingLayers":["Background","Default","WorldUI","Selection"]})"));
        shader.name = "World";
        shader.passes.push_back({"SRPDefaultUnlit", {}, render::BlendMode::Opaque});
        quad.SetPositions({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
        quad.SetIndices(0, {0, 1, 2, 2, 3, 0});
        engine::core::SceneObject& eye = table.Create("Camera");
        eye.localPosition = {0, 0, -60};
        camera = &eye.Add<engine::view::Camera>();
        // Seeded before the first draw, so the layout comes out the same in each run.
        engine::math::GlobalRandom::Seed(7);
        const auto range = [](float lo, float hi) { return lo + (hi - lo) * engine::math::GlobalRandom::Value(); };
        for (int i = 0; i < kDisplays; ++i) {
            engine::core::SceneObject& object = table.Create("d");
            object.localPosition = {range(-40, 40), range(-25, 25), range(0, 100)};
            auto& shown = object.Add<render::MeshDisplay>();
            shown.mesh = &quad;
            shown.materials = {i % 3 == 0 ? &b : &a};
            // The four values match the four layer names read above. As the material repeats every
            // 3 displays and the layer every 4, all 12 combinations occur.
            shown.sortingLayer = i % 4;
            // The cast drops the fraction towards zero, so the orders are whole numbers from about
            // -50 to 50 and many displays share one. Those ties are left to the later sort keys.
            shown.sortingOrder = static_cast<int>(range(-50, 50));
        }
    }
    ~Scene() {
        // The display facts are a member of this scene, so the cameras must let go of their
        // address before it is destroyed.
        engine::view::Cameras::UseDisplay(nullptr);
        render::SortingLayers::Use({});
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

// The tag is the same string as that of the shader's one pass in Scene; change them together.
const render::DrawSettings kOpaque{"SRPDefaultUnlit", render::Sorting::Opaque, render::QueueRange::All(), {0xFFFFFFFFu}};

void BM_CullAndSortDisplays(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        const std::optional<render::CullResults> culled = scene.context.Cull(*scene.camera);
        std::vector<std::uint32_t> order = scene.context.Sort(*culled, kOpaque);
        benchmark::DoNotOptimize(order.data());
    }
    state.SetItemsProcessed(state.iterations() * kDisplays);
}
BENCHMARK(BM_CullAndSortDisplays);

// The same displays' sort keys, made beforehand, sorted with std::sort: (sorting layer rank,
// order, queue, depth, creation), the order the draws come in.
void BM_StdSortOfTheirKeys(benchmark::State& state) {
    Scene& scene = TheScene();
    using Key = std::tuple<int, int, int, float, std::uint64_t>;
    // Tuples compare from left to right, so depth matters only between items of equal rank, order
    // and queue, and creation settles what is still tied.
    std::vector<Key> keys;
    const std::optional<render::CullResults> culled = scene.context.Cull(*scene.camera);
    for (const render::CulledItem& item : culled->items)
        keys.emplace_back(item.sortingRank, item.sortingOrder, item.queue, item.depth, item.creation);
    std::vector<Key> sorted;
    for (auto _ : state) {
        // Starts again from the unsorted keys; otherwise iterations after the first would sort
        // data already in order. The copy is part of the measured time.
        sorted = keys;
        std::sort(sorted.begin(), sorted.end());
        benchmark::DoNotOptimize(sorted.data());
    }
    // Counts all 10,000 displays, as the other benchmark does, although keys holds only those that
    // passed culling.
    state.SetItemsProcessed(state.iterations() * kDisplays);
}
BENCHMARK(BM_StdSortOfTheirKeys);

}  // namespace

// pair: render_cull_sort BM_CullAndSortDisplays BM_StdSortOfTheirKeys 2
