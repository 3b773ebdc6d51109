/*
 * Times two pieces of cloud work against plain counterparts: opening a corner cloud against a
 * breadth-first walk, and the view's drawing against direct mesh draws. The four benchmarks share
 * one CloudScene, built on first use, so each puts the map into the state it needs before timing.
 * The opening pair resets the map in every iteration with the timer paused; the drawing pair marks
 * a fixed set of clouds once through DrawnScene and then empties the draw queue between
 * iterations. The pair lines at the end name each benchmark with its baseline and the highest
 * accepted ratio of their times.
 */
#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <vector>

#include "bench/no_render_device.h"
#include "client/visuals/content/global_content.h"
#include "client/visuals/rendering/visual_utils.h"
#include "client/visuals/rendering/world_view.h"
#include "client/world/clouds/clouds_view.h"
#include "client/world/clouds/scene_clouds.h"
#include "client/world/game_scene.h"
#include "client/visuals/math/world_utils.h"
#include "engine/core/object_table.h"
#include "engine/render/pipeline.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/framework/core/logger.h"
#include "shared/runtime/client_profile.h"

namespace {

using namespace tamrows;
using namespace tamrows::client;

constexpr std::int32_t kSide = 100;
// Has to stay within the grid's 100 × 100 = 10,000 clouds: the draw benchmarks report this number
// as their items, not the size of the view's list.
constexpr std::size_t kDrawnClouds = 2000;

// A logger that keeps nothing: the refresh's line would otherwise be printed each iteration.
class QuietLog final : public korv::ILogger {
public:
    void Log(std::string_view) override {}
    void LogWarning(std::string_view) override {}
    void LogError(std::string_view) override {}
    void LogException(const std::exception&) override {}
};

// A scene over a 100 × 100 hexagonal grid of playable, fully connected clouds (the layout's default
// flags), its cloud map and a cloud view with a solid sprite; the global content's cloud material.
struct CloudScene {
    engine::core::ObjectTable table;
    std::shared_ptr<configs::RegularSceneData> config = std::make_shared<configs::RegularSceneData>();
    std::shared_ptr<configs::SceneProgress> progress = std::make_shared<configs::SceneProgress>();
    engine::render::Texture texture{"cloud", 32, 16};
    std::shared_ptr<engine::render::Sprite> sprite = std::make_shared<engine::render::Sprite>();
    engine::render::Shader shader;
    std::shared_ptr<GlobalContent> content = std::make_shared<GlobalContent>();
    korv::ClientProfile profile;
    // Declared before the rendering, which is constructed over it and, as members go in reverse
    // order, is destroyed first.
    bench::NoRenderDevice device;
    engine::render::Rendering rendering{device};
    GameScene* scene = nullptr;
    CloudsView* view = nullptr;

    CloudScene() {
        korv::Logger::SetCurrent(std::make_shared<QuietLog>());
        // The view lists clouds only while a client profile exists.
        profile.SetAsGlobal();
        configs::CloudGrid& grid = config->fixedClouds;
        grid.countX = kSide;
        grid.countY = kSide;
        grid.clouds.resize(static_cast<std::size_t>(grid.Length()));
        // Or-ing adds Playable to the default flags of each position and so keeps the connections
        // the layout gives it.
        for (std::int32_t id = 0; id < grid.Length(); ++id) {
            grid.clouds[static_cast<std::size_t>(id)].flags = static_cast<configs::BasicCloudFlags>(
                static_cast<std::int32_t>(grid.GetDefaultCloudFlagsForCloud(grid.CloudIdToCloudPos(id))) |
                static_cast<std::int32_t>(configs::BasicCloudFlags::Playable));
        }
        progress->config = config;
        sprite->texture = &texture;
        sprite->texelRect = {0, 0, 32, 16};
        // At 16 pixels a unit the 32 × 16 texture makes a sprite of 2 × 1 world units.
        sprite->pixelsPerUnit = 16;
        shader.name = "Cloud";
        shader.passes.push_back({"SRPDefaultUnlit", {}, engine::render::BlendMode::Alpha});
        content->CloudMaterial = std::make_shared<engine::render::Material>(&shader, "Cloud");
        GlobalContent::Install(content);

        // The root stays inactive while its components are added, so the scene already has its
        // data and the view its sprite when SetActive(true) starts them. The view reads the map,
        // so the first Reset follows in the constructor.
        engine::core::SceneObject& root = table.Create("Scene");
        root.SetActive(false);
        scene = &root.Add<GameScene>();
        scene->attachedSceneData = SceneDataRef(config);
        view = &table.Create("Clouds", &root).Add<CloudsView>();
        view->cloud = sprite;
        root.SetActive(true);
        Reset();
    }
    // The body runs before the members are destroyed, so the process-wide profile pointer is
    // cleared while the profile it points to still exists.
    ~CloudScene() {
        GlobalContent::Install(nullptr);
        korv::Profile::SetCurrent(nullptr);
        korv::Logger::SetCurrent(nullptr);
    }
    // A fresh map: every cloud covered, no bit set.
    void Reset() {
        progress->groups.Clear(0);
        scene->InitGrid();
        // Assigned again after each InitGrid, so the map reads the same progress object whose
        // groups a benchmark sets to open a cloud.
        scene->clouds().progress = progress;
    }
};

// Built at the first call and kept until the process exits. What one benchmark leaves in the map
// is still there for the next, whatever order or filter the run uses.
CloudScene& TheScene() {
    static CloudScene scene;
    return scene;
}

// Opening cloud 0 (a corner): the refresh uncovers its neighbours and lays the height slope over
// the whole grid.
void BM_OpenCloudCorner(benchmark::State& state) {
    CloudScene& scene = TheScene();
    SceneClouds& clouds = scene.scene->clouds();
    for (auto _ : state) {
        // Once the bit of cloud 0 is set, another refresh would start from an opened map and
        // measure less work, so each iteration starts again from a covered one.
        state.PauseTiming();
        scene.Reset();
        state.ResumeTiming();
        scene.progress->groups.Set(CloudId{0}, true);
        clouds.RefreshClouds();
        // The last cloud, index 9,999, lies in the corner opposite cloud 0, so its height depends
        // on the slope having crossed the grid.
        benchmark::DoNotOptimize(clouds.clientClouds.back().cloudHeight);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(clouds.clientClouds.size()));
}
BENCHMARK(BM_OpenCloudCorner)->Unit(benchmark::kMicrosecond);

// A plain breadth-first walk from the same corner over the same visibility neighbour arrays.
void BM_PlainBreadthFirstCorner(benchmark::State& state) {
    CloudScene& scene = TheScene();
    SceneClouds& clouds = scene.scene->clouds();
    std::vector<std::int32_t> depth;
    std::deque<const ClientCloud*> queue;
    for (auto _ : state) {
        // The walk writes to no cloud; the reset gives it the same covered map the refresh starts
        // from, and the same pauses in its timing.
        state.PauseTiming();
        scene.Reset();
        state.ResumeTiming();
        // The assignment reuses the vector's memory from the second iteration on. A depth of -1
        // means not reached yet.
        depth.assign(clouds.clientClouds.size(), -1);
        depth[0] = 0;
        queue.assign(1, &clouds.clientClouds[0]);
        while (!queue.empty()) {
            const ClientCloud* cloud = queue.front();
            queue.pop_front();
            const std::int32_t next = depth[static_cast<std::size_t>(cloud->index())] + 1;
            for (const ClientCloud* n : cloud->visNeighbours()) {
                std::int32_t& seen = depth[static_cast<std::size_t>(n->index())];
                // A cloud is marked when it is queued, not when it is taken out, so one reached
                // from several neighbours enters the queue once. Cloud 0 has depth 0, its
                // neighbours get 1, and their unmarked neighbours get 2.
                if (seen < 0) {
                    seen = next;
                    queue.push_back(n);
                }
            }
        }
        benchmark::DoNotOptimize(depth.back());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(clouds.clientClouds.size()));
}
BENCHMARK(BM_PlainBreadthFirstCorner)->Unit(benchmark::kMicrosecond);

// The first 2,000 clouds drawn, listed by the view.
CloudScene& DrawnScene() {
    // Overwrites the visibility, height and position of each cloud, so both draw benchmarks see
    // the same list whatever ran before. Among the first 2,000, the indices 0, 7, … 1,995 are
    // partially visible, which makes 286 see-through clouds, and the heights run from 0 to 12.
    // Recalculate comes last because the view lists the clouds by these flags.
    CloudScene& scene = TheScene();
    SceneClouds& clouds = scene.scene->clouds();
    for (std::size_t i = 0; i < clouds.clientClouds.size(); ++i) {
        ClientCloud& cloud = clouds.clientClouds[i];
        cloud.cloudVisible = i < kDrawnClouds;
        cloud.partiallyVisible = i % 7 == 0;
        cloud.cloudHeight = static_cast<float>(i % 13);
        cloud.UpdateWorldPosition();
    }
    scene.view->Recalculate();
    return scene;
}

// One frame of the view: 2,000 clouds through the graphics utility's visibility test and draw.
void BM_DrawClouds(benchmark::State& state) {
    CloudScene& scene = DrawnScene();
    for (auto _ : state) {
        scene.view->Draw();
        benchmark::DoNotOptimize(engine::render::Draw::Pending());
        // Draw only queues its work. Rendering the frame off the clock keeps one iteration's draws
        // from piling up in the next.
        state.PauseTiming();
        scene.rendering.RenderFrame({});
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kDrawnClouds));
}
BENCHMARK(BM_DrawClouds)->Unit(benchmark::kMicrosecond);

// The same 2,000 mesh draws issued directly: one matrix, the material and the same block each.
void BM_DirectCloudDraws(benchmark::State& state) {
    CloudScene& scene = DrawnScene();
    // Mesh, material, rotation and list are fetched once before the loop, which leaves the matrix,
    // the choice of block and the draw call as the timed work per cloud.
    const engine::render::Mesh& mesh = *scene.view->cloudMesh();
    const engine::render::Material& material = *scene.content->CloudMaterial;
    // The view's two blocks: the texture, and the texture with the see-through colour.
    engine::render::PropertyBlock regular, transparent;
    // Each draw is given the address of one of these blocks, so they live outside the loop and
    // outlast the RenderFrame that consumes the draws.
    VisualUtils::SetMainTex(regular, &scene.texture);
    VisualUtils::SetMainTex(transparent, &scene.texture);
    transparent.SetColor("_Color", {1, 1, 1, 0.8f});
    const engine::math::Quaternion facing = WorldUtils::RotationFacingCamera();
    const std::vector<const ClientCloud*>& shown = scene.view->visibleClouds();
    for (auto _ : state) {
        for (const ClientCloud* cloud : shown) {
            engine::render::Draw::Mesh(mesh,
                                       engine::math::Matrix4x4::Compose(cloud->cloudPosition, facing,
                                                                        {cloud->scale, cloud->scale, cloud->scale}),
                                       material, 0, nullptr, 0, cloud->partiallyVisible ? &transparent : &regular);
        }
        benchmark::DoNotOptimize(engine::render::Draw::Pending());
        state.PauseTiming();
        scene.rendering.RenderFrame({});
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kDrawnClouds));
}
BENCHMARK(BM_DirectCloudDraws)->Unit(benchmark::kMicrosecond);

}  // namespace

// pair: world_clouds_open_corner BM_OpenCloudCorner BM_PlainBreadthFirstCorner 4
// pair: world_clouds_draw BM_DrawClouds BM_DirectCloudDraws 1.2
