/*
 * Times two pairs of benchmarks over one shared scene: a frame of the client's pipeline beside the
 * engine's default one, and fading renderer groups beside writing the same colours into the
 * sprites' blocks. The scene is built by whichever benchmark asks for it first and then reused, so
 * colours written by the alpha pair stay in it. Its constructor also sets process-wide state
 * (display, sorting layers, content), which its destructor takes back.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/no_render_device.h"
#include "client/visuals/content/global_content.h"
#include "client/visuals/rendering/render_sorting.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/visuals/rendering/tamrows_render_pipeline.h"
#include "engine/core/object_table.h"
#include "engine/math/global_random.h"
#include "engine/platform/headless_platform.h"
#include "engine/render/display.h"
#include "engine/render/pipeline.h"
#include "engine/render/sorting_layers.h"
#include "engine/view/camera.h"

namespace {

namespace render = engine::render;
using tamrows::client::GlobalContent;
using tamrows::client::RendererGroup;

constexpr int kRenderers = 2000;
constexpr int kGroups = 1000;
constexpr int kSpritesPerGroup = 4;

using NoDevice = tamrows::bench::NoRenderDevice;

// A main camera over 2,000 displays of a world material and a glass material, most of them in view,
// and 1,000 renderer groups of 4 sprites each (out of the camera's scenes' way: the pipeline pair
// draws only the displays).
struct Scene {
    // Members are built from top to bottom and destroyed in reverse. The rendering takes the
    // device, the context takes the rendering and the materials take the shaders' addresses, so
    // each has to stay below what it refers to.
    engine::core::ObjectTable table;
    engine::platform::DisplayFacts display = engine::platform::HeadlessPlatform::PlainDisplay(1920, 1080);
    NoDevice device;
    render::Rendering rendering{device};
    render::RenderContext context{rendering};
    render::Mesh quad{"quad"};
    render::Shader world, glass;
    render::Material rock{&world, "rock"}, pond{&glass, "pond"};
    render::Texture texture{"tile", 4, 4};
    render::Sprite sprite;
    engine::view::Camera* camera = nullptr;
    std::vector<engine::view::Camera*> cameras;
    tamrows::client::TamrowsRenderPipelineAsset asset;
    std::unique_ptr<render::Pipeline> ours;
    render::DefaultPipeline plain;
    std::vector<RendererGroup*> groups;
    std::vector<render::SpriteDisplay*> sprites;

    Scene() {
        engine::view::Cameras::UseDisplay(&display);
        render::SortingLayers::Use(render::SortingLayers::Read(R"({"sortingLayers":["Background","Default","WorldUI","Selection"]})"));
        tamrows::client::RenderSorting::Use(nullptr);
        world.name = "World";
        // Both shaders name their pass alike, so the plain pipeline finds the opaque and the
        // transparent displays under the one name it draws.
        world.passes.push_back({"SRPDefaultUnlit", {}, render::BlendMode::Opaque});
        glass.name = "Glass";
        glass.queue = render::kQueueTransparent;
        glass.passes.push_back({"SRPDefaultUnlit", {}, render::BlendMode::Alpha});
        quad.SetPositions({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
        quad.SetIndices(0, {0, 1, 2, 2, 3, 0});
        engine::core::SceneObject& eye = table.Create("Camera");
        eye.localPosition = {0, 0, -60};
        camera = &eye.Add<engine::view::Camera>();
        cameras = {camera};
        // A fixed seed gives the same layout in every run. The braces below evaluate left to
        // right, so the three draws go to x, y and z in that order; a draw of 0.25 in range(-40,
        // 40) gives -20.
        engine::math::GlobalRandom::Seed(7);
        const auto range = [](float lo, float hi) { return lo + (hi - lo) * engine::math::GlobalRandom::Value(); };
        for (int i = 0; i < kRenderers; ++i) {
            engine::core::SceneObject& object = table.Create("d");
            object.localPosition = {range(-40, 40), range(-25, 25), range(0, 100)};
            auto& shown = object.Add<render::MeshDisplay>();
            shown.mesh = &quad;
            // Every third display is glass: 667 of the 2,000, against 1,333 of rock. As 3 and 4
            // share no factor, each of the four sorting layer values gets both materials.
            shown.materials = {i % 3 == 0 ? &pond : &rock};
            shown.sortingLayer = i % 4;
        }
        ours = asset.CreatePipeline();

        auto content = std::make_shared<GlobalContent>();
        content->DefaultSpriteMaterial = std::make_shared<render::Material>(&render::Shader::SpriteDefault(), "sprite");
        GlobalContent::Install(content);
        sprite.texture = &texture;
        sprite.texelRect = {0, 0, 4, 4};
        // The groups sit where the camera does not look: only their colours are measured.
        for (int g = 0; g < kGroups; ++g) {
            engine::core::SceneObject& root = table.Create("group");
            root.localPosition = {0, 0, -500};
            for (int s = 0; s < kSpritesPerGroup; ++s) {
                auto& shown = table.Create("sprite", &root).Add<render::SpriteDisplay>();
                shown.sprite = &sprite;
                // A bare pointer, which does not keep the material alive: that rests with the
                // content's shared pointer.
                shown.materials = {content->DefaultSpriteMaterial.get()};
                // Group g's sprites lie at 4g to 4g + 3, so the baseline visits the 4,000 sprites
                // in the order of their groups.
                sprites.push_back(&shown);
            }
            groups.push_back(&root.Add<RendererGroup>());
        }
    }
    // This body runs before the members are destroyed, so the display's address is withdrawn while
    // the display still exists.
    ~Scene() {
        GlobalContent::Install(nullptr);
        engine::view::Cameras::UseDisplay(nullptr);
        render::SortingLayers::Use({});
    }
};

Scene& TheScene() {
    // Built once, on the first call. The benchmarks call this ahead of their timed loops, so the
    // construction is not measured.
    static Scene scene;
    return scene;
}

// One headless frame of the client's pipeline: outlines (none), the main camera's world passes and
// the other layers.
void BM_TamrowsPipelineFrame(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        scene.ours->Render(scene.context, scene.cameras);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRenderers);
}
BENCHMARK(BM_TamrowsPipelineFrame);

// The engine's plain camera pass over the same displays: clear, then "SRPDefaultUnlit" opaque and
// transparent.
void BM_PlainCameraPass(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        scene.plain.Render(scene.context, scene.cameras);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRenderers);
}
BENCHMARK(BM_PlainCameraPass);

// Setting the alpha of 1,000 groups of 4 sprites, alternating between two values.
void BM_RendererGroupAlpha(benchmark::State& state) {
    Scene& scene = TheScene();
    float alpha = 0.5f;
    for (auto _ : state) {
        // Starting from 0.5, the first iteration sets 0.6, the next 0.5 and so on. Within a run no
        // iteration repeats the last value, so a setter gains nothing from noticing an unchanged
        // alpha.
        alpha = alpha == 0.5f ? 0.6f : 0.5f;
        for (RendererGroup* group : scene.groups) group->setAlpha(alpha);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kGroups);
}
BENCHMARK(BM_RendererGroupAlpha);

// The same colours written into the same sprites' blocks directly.
void BM_DirectSpriteBlocks(benchmark::State& state) {
    Scene& scene = TheScene();
    render::PropertyBlock block;
    // Looked up once, outside the loop, so that the search by name is not part of the time.
    const int color = render::PropertyId("_Color");
    float alpha = 0.5f;
    for (auto _ : state) {
        alpha = alpha == 0.5f ? 0.6f : 0.5f;
        for (render::SpriteDisplay* sprite : scene.sprites) {
            sprite->GetPropertyBlock(block);
            const engine::math::Color c = sprite->color;
            // Scales the sprite's own alpha, not the one last written to the block, so iterations
            // do not compound: a sprite of alpha 1 gets 0.6 and then 0.5, not 0.3.
            block.SetColor(color, {c.r, c.g, c.b, c.a * alpha});
            sprite->SetPropertyBlock(block);
        }
        benchmark::ClobberMemory();
    }
    // Counts groups although the loop visits sprites, so the rate compares directly with the group
    // benchmark's.
    state.SetItemsProcessed(state.iterations() * kGroups);
}
BENCHMARK(BM_DirectSpriteBlocks);

}  // namespace

// pair: visuals_pipeline_frame BM_TamrowsPipelineFrame BM_PlainCameraPass 1.3
// pair: renderer_group_alpha BM_RendererGroupAlpha BM_DirectSpriteBlocks 1.5
