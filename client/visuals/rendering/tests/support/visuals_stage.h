#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/gui/core/tests/support/gui_world.h"
#include "client/visuals/content/global_content.h"
#include "client/visuals/rendering/tamrows_render_pipeline.h"
#include "engine/host/frame_record.h"
#include "engine/render/display.h"
#include "engine/render/mesh.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/view/camera.h"

namespace tamrows::client::testing {

// A headless GUI world drawing through the client's pipeline, with the game's sorting layers, a
// unit quad, the world's shaders and a global content of placeholder materials installed; builders
// of cameras (at z = −10 looking along +z), mesh and sprite displays; the last frame's records.
// Everything is put back on destruction. Main thread.
struct VisualsStage {
    GuiWorld gui;
    engine::host::Host& host = gui.host();
    engine::render::Mesh quad{"quad"};
    engine::render::Shader worldShader, glassShader, pseudo3d, pseudo3dEffects, spritesEffects, outlineShader;
    engine::render::Material rock{&worldShader, "Rock"}, glass{&glassShader, "Glass"}, statue{&pseudo3d, "Statue"};
    engine::render::Texture texture{"tile", 32, 16};
    engine::render::Sprite sprite;
    std::shared_ptr<GlobalContent> content = std::make_shared<GlobalContent>();
    TamrowsRenderPipelineAsset* asset = nullptr;

    VisualsStage();
    ~VisualsStage();

    engine::view::Camera& AddCamera(const std::string& name, float depth,
                                    engine::view::CameraKind kind = engine::view::CameraKind::Game);
    engine::render::MeshDisplay& AddMesh(const std::string& name, const engine::render::Material& material,
                                         engine::core::SceneObject* parent = nullptr, int layer = 0);
    engine::render::SpriteDisplay& AddSprite(const std::string& name, engine::core::SceneObject* parent = nullptr);
    // Runs one frame and gives its draws.
    const std::vector<engine::host::RecordedDraw>& Frame();
    // The last frame's records of `camera` (all kinds but the camera entry), one line each:
    // "list NAME", "clear C D S stencil N", "target NAME", "draw PASS SORTING OBJECT", "blit SOURCE", "submit".
    std::vector<std::string> Lines(const std::string& camera) const;
    // The last frame's draws of `camera`.
    std::vector<engine::host::RecordedDraw> DrawsOf(const std::string& camera) const;
};

// A shader of the passes `tags` in `queue`.
engine::render::Shader MakeShader(std::string name, std::vector<std::string> tags, int queue = engine::render::kQueueGeometry);

}  // namespace tamrows::client::testing
