#pragma once

#include <vector>

#include "client/visuals/rendering/world_view.h"
#include "engine/core/object_ref.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/pipeline.h"
#include "engine/view/camera.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// Immediate mesh draws into the world's main camera when on screen, and the one-frame refresh of
// the render-texture cameras (water reflections) once the world camera has come to rest. Main
// thread; the refresh waits on the kernel's frame scheduler.
class GraphicsUtility {
public:
    // When the world camera's fast visibility test passes for `position` widened by `size`, draws
    // submesh 0 of `mesh` once at `position`, `rotation` and uniform `scale` on the "Default" layer
    // for the world's main camera only, and answers true; otherwise draws nothing and answers false.
    static bool DrawMesh(const engine::render::Mesh& mesh, const engine::render::Material& material,
                         const engine::render::PropertyBlock* block, engine::math::Vector3 position,
                         engine::math::Quaternion rotation, float size, float scale);

    // The main camera and layer of a run of DrawMesh calls, looked up once: a view that draws many
    // meshes in one pass asks the world view for them once, not once a mesh. Lives within that pass.
    class MeshBatch {
    public:
        MeshBatch();
        // As GraphicsUtility::DrawMesh, with the camera and layer taken when the batch was made.
        // Inline: a view's per-mesh loop pays no call beyond the visibility test and the draw.
        bool Draw(const engine::render::Mesh& mesh, const engine::render::Material& material,
                  const engine::render::PropertyBlock* block, engine::math::Vector3 position,
                  engine::math::Quaternion rotation, float size, float scale) const {
            if (!view_.fastVisibilityTest(position, size)) return false;
            engine::render::Draw::Mesh(
                mesh, engine::math::Matrix4x4::Compose(position, rotation, {scale, scale, scale}), material, layer_,
                camera_, 0, block);
            return true;
        }

    private:
        WorldView& view_;
        const engine::view::Camera* camera_;
        int layer_;
    };

    // The cameras that render into textures; they stay disabled but for a refresh.
    static void AddRenderTextureCamera(engine::view::Camera& camera);
    static void RemoveRenderTextureCamera(engine::view::Camera& camera);
    static const std::vector<engine::core::ObjectRef<engine::view::Camera>>& RenderTextureCameras();

    // Asks for one refresh: while the world camera moves it waits frame by frame, then enables the
    // listed cameras for exactly one frame. Ignored while a refresh is pending. Called by the world
    // scene load and the entity view switch.
    static void RefreshRenderTextures();
    static bool refreshPending();
    // Forgets the cameras and a pending refresh (static-state reset, tests).
    static void Reset();

private:
    static korv::Task<void> Refresh();
};

}  // namespace tamrows::client
