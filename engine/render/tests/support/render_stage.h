#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/host/host.h"
#include "engine/host/test_world.h"
#include "engine/render/display.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/pipeline.h"
#include "engine/render/shader.h"
#include "engine/render/sorting_layers.h"
#include "engine/view/camera.h"

namespace engine::render::testing {

// A shader of the passes `tags` (opaque blending, no stencil) in `queue`.
Shader MakeShader(std::string name, std::vector<std::string> tags, int queue = kQueueGeometry,
                  BlendMode blend = BlendMode::Opaque);

// A headless host with the game's sorting layers, a unit quad, the shaders of the world's passes,
// and builders of cameras (at z = −10 looking along +z) and displays; it reads back the records of
// the last frame. Global keywords and the sorting layers are reset when it goes.
struct RenderStage {
    host::testing::World world;
    host::Host& host = world.host();
    Mesh quad{"quad"};
    Shader worldShader, glassShader;
    Material rock{&worldShader, "Rock"}, glass{&glassShader, "Glass"};

    RenderStage();
    ~RenderStage();

    view::Camera& AddCamera(const std::string& name, float depth, view::CameraKind kind = view::CameraKind::Game);
    MeshDisplay& AddDisplay(const std::string& name, const Material& material, math::Vector3 position = {}, int layer = 0);
    // Runs one frame and gives its draws.
    const std::vector<host::RecordedDraw>& Frame();
    // The last frame's records of `camera` (all kinds but the camera entry), one line each:
    // "list NAME", "clear C D S stencil N", "target NAME", "draw PASS SORTING OBJECT", "blit SOURCE",
    // "submit", "ui OBJECT".
    std::vector<std::string> Lines(const std::string& camera) const;
    // The last frame's draws (kind "draw") of `camera`.
    std::vector<host::RecordedDraw> DrawsOf(const std::string& camera) const;
};

}  // namespace engine::render::testing
