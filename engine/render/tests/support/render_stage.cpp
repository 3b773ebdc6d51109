/*
 * Sets up a small scene for render tests, steps the host by a frame, and reads back what was
 * recorded. Cameras and displays become objects in the host's table, Frame() draws them, and
 * Lines() and DrawsOf() then filter the last record by camera. The sorting layers and global
 * keywords are shared beyond one stage, so the constructor sets them and the destructor resets
 * them.
 */
#include "engine/render/tests/support/render_stage.h"

namespace engine::render::testing {

Shader MakeShader(std::string name, std::vector<std::string> tags, int queue, BlendMode blend) {
    Shader shader;
    shader.name = std::move(name);
    shader.queue = queue;
    // Passes keep the order of the tags, and all of them get the same blend mode.
    for (std::string& tag : tags) {
        ShaderPass pass;
        pass.tag = std::move(tag);
        pass.blend = blend;
        shader.passes.push_back(std::move(pass));
    }
    return shader;
}

RenderStage::RenderStage() {
    SortingLayers::Use(SortingLayers::Read(R"({"sortingLayers":["Background","Default","WorldUI","Selection"]})"));
    Shader::ClearGlobalKeywords();
    quad.SetPositions({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
    quad.SetIndices(0, {0, 1, 2, 2, 3, 0});
    quad.Upload(true);
    worldShader = MakeShader("World", {"DepthForward", "DepthBack", "SRPDefaultUnlit"});
    glassShader = MakeShader("Glass", {"SRPDefaultUnlit"}, kQueueTransparent, BlendMode::Alpha);
}

RenderStage::~RenderStage() {
    SortingLayers::Use({});
    Shader::ClearGlobalKeywords();
}

view::Camera& RenderStage::AddCamera(const std::string& name, float depth, view::CameraKind kind) {
    core::SceneObject& object = host.Table().Create(name);
    object.localPosition = {0, 0, -10};
    view::Camera& camera = object.Add<view::Camera>();
    camera.depth = depth;
    camera.kind = kind;
    return camera;
}

MeshDisplay& RenderStage::AddDisplay(const std::string& name, const Material& material, math::Vector3 position, int layer) {
    core::SceneObject& object = host.Table().Create(name);
    object.localPosition = position;
    object.SetLayer(layer);
    MeshDisplay& display = object.Add<MeshDisplay>();
    // The display points at the stage's quad and the caller's material, so both must outlive its
    // use in frames.
    display.mesh = &quad;
    display.materials = {&material};
    return display;
}

const std::vector<host::RecordedDraw>& RenderStage::Frame() {
    host.Step();
    return host.LastRecord().draws;
}

std::vector<std::string> RenderStage::Lines(const std::string& camera) const {
    return host::testing::DrawLines(host.LastRecord().draws, camera);
}

std::vector<host::RecordedDraw> RenderStage::DrawsOf(const std::string& camera) const {
    std::vector<host::RecordedDraw> draws;
    for (const host::RecordedDraw& d : host.LastRecord().draws) {
        // The record also holds entries of other kinds, such as clears, so the camera name alone
        // would not be enough.
        if (d.kind == "draw" && d.camera == camera) draws.push_back(d);
    }
    return draws;
}

}  // namespace engine::render::testing
