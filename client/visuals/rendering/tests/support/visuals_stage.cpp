/*
 * Sets up and tears down the rendering fixture, and builds the cameras and displays that tests put
 * in it. The constructor fills process-wide state (sorting layers, keywords, global content) and
 * hands the host a pipeline asset; the destructor clears the same state, so two stages must not
 * overlap in time. Objects made by the builders belong to the host's table, while their meshes,
 * sprites and materials are borrowed by pointer. Frame() then renders, and Lines() and DrawsOf()
 * read what the host recorded.
 */
#include "client/visuals/rendering/tests/support/visuals_stage.h"

#include "client/scene/scene_utils.h"
#include "client/visuals/rendering/graphics_utility.h"
#include "client/visuals/rendering/render_sorting.h"
#include "client/visuals/rendering/world_view.h"
#include "engine/host/test_world.h"
#include "engine/render/sorting_layers.h"

namespace tamrows::client::testing {

// Makes one pass per tag, in the order given, because that order is part of what tests compare.
// Blending is opaque even for transparent shaders here; only `queue` sets those apart.
engine::render::Shader MakeShader(std::string name, std::vector<std::string> tags, int queue) {
    engine::render::Shader shader;
    shader.name = std::move(name);
    shader.queue = queue;
    for (std::string& tag : tags) shader.passes.push_back({std::move(tag), {}, engine::render::BlendMode::Opaque});
    return shader;
}

VisualsStage::VisualsStage() {
    // Has to come before any display is built: AddMesh and AddSprite look up "Default" in the
    // current layers.
    engine::render::SortingLayers::Use(
        engine::render::SortingLayers::Read(R"({"sortingLayers":["Background","Default","WorldUI","Selection"]})"));
    engine::render::Shader::ClearGlobalKeywords();
    RenderSorting::Use(nullptr);
    quad.SetPositions({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
    // Two triangles share the diagonal from corner 0 to corner 2 and together cover the unit
    // square.
    quad.SetIndices(0, {0, 1, 2, 2, 3, 0});
    quad.Upload(true);
    worldShader = MakeShader("World", {"DepthForward", "DepthBack", "SRPDefaultUnlit"});
    glassShader = MakeShader("Glass", {"SRPDefaultUnlit"}, engine::render::kQueueTransparent);
    pseudo3d = MakeShader("Pseudo3d", {"SRPDefaultUnlit"}, engine::render::kQueueTransparent);
    pseudo3dEffects = MakeShader("Pseudo3dEffects", {"SRPDefaultUnlit"}, engine::render::kQueueTransparent);
    spritesEffects = MakeShader("SpritesEffects", {"SRPDefaultUnlit"}, engine::render::kQueueTransparent);
    outlineShader = MakeShader("Outline", {"SRPDefaultUnlit"}, engine::render::kQueueTransparent);
    // The outline samples the main texture: a mesh without one gets no outline.
    rock.SetTexture("_MainTex", &texture);
    sprite.texture = &texture;
    sprite.texelRect = {0, 0, 32, 16};
    // At 16 texels a unit the 32 × 16 rectangle becomes 2 × 1 units, a size that tests compute
    // with.
    sprite.pixelsPerUnit = 16;

    // Aliasing an empty shared_ptr gives a pointer that owns nothing and never deletes. The
    // shaders are members of the stage, declared before `content`, so they outlive the stage's own
    // hold on it.
    auto borrowed = [](engine::render::Shader& shader) { return GlobalContent::ShaderPtr(std::shared_ptr<void>(), &shader); };
    content->DefaultSpriteMaterial =
        std::make_shared<engine::render::Material>(&engine::render::Shader::SpriteDefault(), "Default sprite");
    content->ColorMaskSpriteMaterial = std::make_shared<engine::render::Material>(&spritesEffects, "Colour mask sprite");
    content->EffectSpriteMaterial = std::make_shared<engine::render::Material>(&spritesEffects, "Effect sprite");
    content->outlineMaterial = std::make_shared<engine::render::Material>(&outlineShader, "Outline");
    content->spritesEffects = borrowed(spritesEffects);
    content->pseudo3d = borrowed(pseudo3d);
    content->pseudo3dEffects = borrowed(pseudo3dEffects);
    // The world shader stands for the normal-3D one, so world meshes take effects.
    content->normal3d = borrowed(worldShader);
    GlobalContent::Install(content);

    auto settings = std::make_unique<TamrowsRenderPipelineAsset>();
    // The raw pointer is taken before the move, since the host owns the asset afterwards. It holds
    // until the host is given other settings.
    asset = settings.get();
    host.Rendering().UseSettings(std::move(settings));
}

// The body runs before any member is destroyed, so the host is still there to drop its settings.
VisualsStage::~VisualsStage() {
    GlobalContent::Install(nullptr);
    GraphicsUtility::Reset();
    WorldView::Reset();
    SceneUtils::SetWorldCamera(nullptr);
    host.Rendering().UseSettings(nullptr);
    engine::render::SortingLayers::Use({});
    engine::render::Shader::ClearGlobalKeywords();
    RenderSorting::Use(nullptr);
}

engine::view::Camera& VisualsStage::AddCamera(const std::string& name, float depth, engine::view::CameraKind kind) {
    engine::core::SceneObject& object = host.Table().Create(name);
    object.localPosition = {0, 0, -10};
    engine::view::Camera& camera = object.Add<engine::view::Camera>();
    camera.depth = depth;
    camera.kind = kind;
    camera.orthographic = true;
    return camera;
}

engine::render::MeshDisplay& VisualsStage::AddMesh(const std::string& name, const engine::render::Material& material,
                                                  engine::core::SceneObject* parent, int layer) {
    engine::core::SceneObject& object = host.Table().Create(name, parent);
    object.SetLayer(layer);
    engine::render::MeshDisplay& display = object.Add<engine::render::MeshDisplay>();
    display.mesh = &quad;
    // Only the address is kept, so the caller's material must outlive the display.
    display.materials = {&material};
    display.sortingLayer = engine::render::SortingLayers::Current().IdOf("Default");
    return display;
}

engine::render::SpriteDisplay& VisualsStage::AddSprite(const std::string& name, engine::core::SceneObject* parent) {
    engine::core::SceneObject& object = host.Table().Create(name, parent);
    engine::render::SpriteDisplay& display = object.Add<engine::render::SpriteDisplay>();
    display.sprite = &sprite;
    display.materials = {content->DefaultSpriteMaterial.get()};
    display.sortingLayer = engine::render::SortingLayers::Current().IdOf("Default");
    return display;
}

// The result refers to the host's own record; copy whatever has to outlast another Frame().
// DrawsOf() returns copies.
const std::vector<engine::host::RecordedDraw>& VisualsStage::Frame() {
    gui.Frames(1);
    return host.LastRecord().draws;
}

std::vector<std::string> VisualsStage::Lines(const std::string& camera) const {
    return engine::host::testing::DrawLines(host.LastRecord().draws, camera);
}

std::vector<engine::host::RecordedDraw> VisualsStage::DrawsOf(const std::string& camera) const {
    std::vector<engine::host::RecordedDraw> draws;
    for (const engine::host::RecordedDraw& d : host.LastRecord().draws) {
        // Blits and camera entries have other kinds and are left out, even when they carry this
        // camera's name.
        if (d.kind == "draw" && d.camera == camera) draws.push_back(d);
    }
    return draws;
}

}  // namespace tamrows::client::testing
