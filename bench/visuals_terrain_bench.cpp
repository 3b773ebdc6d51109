// The ground's rebuild and its painting beside plain loops. Recalculating a terrain view of 50
// platforms (outlines smoothed and triangulated, walls built, every position merged into one
// indexed mesh) beside writing the same triangles into a mesh as they come, one vertex each; and
// applying a patch of 64 x 64 texels to the grass of a splat map (each texel sampled and painted
// through the map's interface, then the textures uploaded) beside writing the same bytes straight
// into the channel. Both sides of each pair start from the same state in every iteration.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>
#include <vector>

#include "client/visuals/geometry/runtime_generated_mesh.h"
#include "client/visuals/rendering/render_sorting.h"
#include "client/world/terrain/terrain_mesh_generator.h"
#include "client/world/terrain/terrain_patch_behaviour.h"
#include "client/world/terrain/terrain_platform.h"
#include "client/world/terrain/terrain_view.h"
#include "engine/core/object_table.h"
#include "engine/render/display.h"
#include "engine/render/material.h"

namespace {

using namespace tamrows::client;
using engine::math::Vector3;

constexpr int kPlatforms = 50;
constexpr std::int32_t kPatchSide = 64;

// A view over 50 raised platforms of 8 control points on a grid, walls on the banded material.
struct TerrainScene {
    engine::render::Texture wallTexture{"wall", 256, 4};
    engine::render::Material wall{nullptr, "Wall"};
    engine::core::ObjectTable table;
    engine::core::SceneObject& viewObject = table.Create("Terrain");
    TerrainView* view = nullptr;

    TerrainScene() {
        const std::pair<const char*, float> bands[] = {
            {"TopBend", 0.1f}, {"TopEdge", 0.3f}, {"BottomEdge", 0.7f}, {"BottomBend", 0.9f}, {"PixelsPerUnit", 100}};
        for (const auto& [name, value] : bands) wall.SetFloat(name, value);
        wall.SetTexture(RenderSorting::Get().ShaderPropertyMainTex, &wallTexture);
        viewObject.SetActive(false);
        for (int i = 0; i < kPlatforms; ++i) {
            engine::core::SceneObject& object = table.Create("Platform", &viewObject);
            object.localPosition = {static_cast<float>(i % 10) * 12, 1 + static_cast<float>(i % 3), static_cast<float>(i / 10) * 12};
            object.Add<engine::render::MeshDisplay>().materials = {&wall};
            auto& platform = object.Add<TerrainPlatform>();
            platform.control = {{-4, -4}, {-4.5f, 0}, {-4, 4}, {0, 4.5f}, {4, 4}, {4.5f, 0}, {4, -4}, {0, -4.5f}};
            platform.seed = i;
        }
        viewObject.Add<engine::render::MeshDisplay>();
        view = &viewObject.Add<TerrainView>();
        viewObject.SetActive(true);
    }
};

void BM_RecalculateTerrainView(benchmark::State& state) {
    TerrainScene scene;
    for (auto _ : state) {
        scene.view->Recalculate();
        benchmark::DoNotOptimize(scene.view->mesh()->VertexCount());
    }
    state.SetLabel(std::to_string(scene.view->mesh()->VertexCount()) + " vertices");
}
BENCHMARK(BM_RecalculateTerrainView);

void BM_UnmergedTerrainMesh(benchmark::State& state) {
    TerrainScene scene;
    // The triangles the view's components write, taken once.
    TerrainMeshGenerator generator(TerrainView::VeryLargeRect);
    const Vector3 origin = scene.viewObject.Position();
    for (const auto& held : scene.view->components) {
        generator.offset = held.Get()->Owner().Position() - origin;
        held.Get()->GenerateMesh(generator);
    }
    engine::render::Mesh mesh;
    const std::size_t main = generator.mainMeshTriangles.size(), depth = generator.zMeshTriangles.size();
    for (auto _ : state) {
        RuntimeGeneratedMesh::ClearMesh(mesh);
        mesh.SetSubMeshCount(2);
        std::vector<Vector3> positions;
        positions.reserve(main + depth);
        positions.insert(positions.end(), generator.mainMeshTriangles.begin(), generator.mainMeshTriangles.end());
        positions.insert(positions.end(), generator.zMeshTriangles.begin(), generator.zMeshTriangles.end());
        std::vector<engine::math::Color32> colors(generator.mainMeshColor);
        colors.resize(main + depth, engine::math::Color32{0, 0, 0, 0});
        std::vector<std::uint32_t> mainIndices(main), depthIndices(depth);
        std::iota(mainIndices.begin(), mainIndices.end(), 0u);
        std::iota(depthIndices.begin(), depthIndices.end(), static_cast<std::uint32_t>(main));
        mesh.SetPositions(std::move(positions));
        mesh.SetColors(std::move(colors));
        mesh.SetIndices(1, std::move(depthIndices));
        mesh.SetIndices(0, std::move(mainIndices));
        mesh.Upload(false);
        benchmark::DoNotOptimize(mesh.VertexCount());
    }
    state.SetLabel(std::to_string(main + depth) + " vertices");
}
BENCHMARK(BM_UnmergedTerrainMesh);

// A view whose splat map is exactly the patch's size, and the patch's texels (every one at full
// strength, no cutout).
struct PatchScene {
    engine::core::ObjectTable table;
    engine::core::SceneObject& viewObject = table.Create("Terrain");
    engine::core::SceneObject& patchObject = table.Create("Patch", &viewObject);
    TerrainView* view = nullptr;
    TerrainPatchBehaviour* patch = nullptr;
    std::vector<PatchTexel> texels;

    PatchScene() {
        viewObject.SetActive(false);
        viewObject.Add<engine::render::MeshDisplay>();
        view = &viewObject.Add<TerrainView>();
        view->splat.size = ValueMap2d(kPatchSide, kPatchSide);
        viewObject.SetActive(true);
        patch = &patchObject.Add<TerrainPatchBehaviour>();
        patch->cutout = false;
        for (std::int32_t y = 0; y < kPatchSide; ++y) {
            for (std::int32_t x = 0; x < kPatchSide; ++x) texels.push_back({x, y, 0.5f + 0.5f * static_cast<float>((x * 7 + y * 3) % 16) / 16});
        }
    }
    std::vector<std::uint8_t>& grass() { return view->splat.channels[1].data; }
};

void BM_ApplyPatch(benchmark::State& state) {
    PatchScene scene;
    for (auto _ : state) {
        std::fill(scene.grass().begin(), scene.grass().end(), std::uint8_t{0});
        scene.patch->ApplyPartial(scene.texels, 1, scene.view->splat, false);
        benchmark::DoNotOptimize(scene.grass().data());
    }
}
BENCHMARK(BM_ApplyPatch);

void BM_WritePatchBytes(benchmark::State& state) {
    PatchScene scene;
    for (auto _ : state) {
        std::vector<std::uint8_t>& grass = scene.grass();
        std::fill(grass.begin(), grass.end(), std::uint8_t{0});
        for (const PatchTexel& p : scene.texels) {
            grass[static_cast<std::size_t>(p.x + p.y * kPatchSide)] = static_cast<std::uint8_t>(std::min(p.value * 256, 255.0f));
        }
        benchmark::DoNotOptimize(grass.data());
    }
}
BENCHMARK(BM_WritePatchBytes);

}  // namespace

// pair: terrain_recalculate_50 BM_RecalculateTerrainView BM_UnmergedTerrainMesh 2
// pair: terrain_patch_64 BM_ApplyPatch BM_WritePatchBytes 3
