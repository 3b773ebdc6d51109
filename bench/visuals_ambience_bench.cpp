#include <benchmark/benchmark.h>

#include <limits>
#include <memory>
#include <vector>

#include "bench/no_render_device.h"
#include "client/visuals/content/global_content.h"
#include "client/visuals/rendering/render_sorting.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/world/scenery/scene_preset_manager.h"
#include "client/visuals/math/world_utils.h"
#include "engine/core/object_table.h"
#include "engine/render/display.h"
#include "engine/render/pipeline.h"

namespace {

namespace render = engine::render;
using tamrows::client::GlobalContent;
using tamrows::client::RendererGroup;
using tamrows::client::ScenePresetManager;

constexpr int kLitGroups = 500;

// 500 lit renderer groups of one (disabled, so no camera culls it) mesh display each, the preset
// manager holding them, and the content's blob mesh and material, built once. Each frame's
// immediate draws are forgotten by a rendering without cameras.
struct Scene {
    engine::core::ObjectTable table;
    tamrows::bench::NoRenderDevice device;
    render::Rendering rendering{device};
    render::Mesh quad{"quad"};
    render::Material blob{nullptr, "blob"};
    std::shared_ptr<GlobalContent> content = std::make_shared<GlobalContent>();
    ScenePresetManager* manager = nullptr;
    std::vector<RendererGroup*> groups;
    std::vector<engine::math::Matrix4x4> matrices;

    Scene() {
        tamrows::client::RenderSorting::Use(nullptr);
        quad.SetPositions({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
        quad.SetIndices(0, {0, 1, 2, 2, 3, 0});
        content->BlobLightingMaterial = std::shared_ptr<render::Material>(&blob, [](render::Material*) {});
        GlobalContent::Install(content);
        content->blobMesh = std::make_unique<render::Mesh>("blob");
        content->blobMesh->SetPositions(quad.Positions());
        content->blobMesh->SetIndices(0, quad.Indices(0));
        content->blobMaterialBlock = std::make_unique<render::PropertyBlock>();
        manager = &table.Create("Weather").Add<ScenePresetManager>();
        for (int g = 0; g < kLitGroups; ++g) {
            engine::core::SceneObject& root = table.Create("lit");
            root.localPosition = {static_cast<float>(g % 25), 0, static_cast<float>(g / 25)};
            auto& shown = table.Create("view", &root).Add<render::MeshDisplay>();
            shown.mesh = &quad;
            shown.SetEnabled(false);
            RendererGroup& group = root.Add<RendererGroup>();
            groups.push_back(&group);
            manager->AddLitObject(group);
            // The baseline's matrices: what the manager computes for the same groups.
            const engine::math::Box bounds = group.GetBounds(std::numeric_limits<float>::infinity());
            matrices.push_back(engine::math::Matrix4x4::Compose(
                bounds.centre, tamrows::client::WorldUtils::RotationUp(),
                {3 * bounds.extents.x, 5 * (bounds.extents.y + bounds.extents.z), 1}));
        }
    }
    ~Scene() { GlobalContent::Install(nullptr); }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

// One frame of the manager's light blobs: each lit group's bounds, its blob's placement and an
// immediate draw on the "Lighting" layer.
void BM_LightBlobsFrame(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        scene.manager->DrawLightBlobs();
        scene.rendering.RenderFrame({});
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kLitGroups);
}
BENCHMARK(BM_LightBlobsFrame);

// The same 500 immediate draws issued directly from placements computed beforehand.
void BM_DirectBlobDraws(benchmark::State& state) {
    Scene& scene = TheScene();
    const int layer = tamrows::client::RenderSorting::Get().RenderLighting;
    for (auto _ : state) {
        for (const engine::math::Matrix4x4& matrix : scene.matrices) {
            render::Draw::Mesh(*scene.content->blobMesh, matrix, scene.blob, layer, nullptr, 0,
                               scene.content->blobMaterialBlock.get());
        }
        scene.rendering.RenderFrame({});
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kLitGroups);
}
BENCHMARK(BM_DirectBlobDraws);

}  // namespace

// pair: light_blobs_frame BM_LightBlobsFrame BM_DirectBlobDraws 1.5
