#pragma once

#include <memory>

#include <boost/describe/class.hpp>

#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/subscription.h"
#include "engine/math/vector.h"
#include "engine/render/render_target.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/view/camera.h"

namespace tamrows::client {

// A water sprite's reflection: a normally disabled orthographic camera, on a child object placed
// from the sprite's rectangle and turned 150° about x, renders the "Default" layer into a small
// target that the water material samples as "_Reflections" (copied into a texture each time the
// camera has drawn). Registered with GraphicsUtility while enabled, so it renders once after the
// world camera stops. Main thread.
class WaterReflections final : public engine::core::Component {
public:
    // How far below the sprite's top edge the camera is anchored, in units.
    float reflectOffset = 4;
    // The camera's pull-back distance and view height.
    float reflectSize = 16;
    engine::math::Vector2Int resolution{64, 16};
    // Renders the reflected scene by the shader tag "RenderType" (null: the objects' own shaders).
    const engine::render::Shader* replacementShader = nullptr;

    engine::view::Camera* camera() const { return camera_.Get(); }
    const engine::render::RenderTarget* target() const { return rt_.get(); }
    const engine::render::Texture* texture() const { return texture_.get(); }

    // Makes the texture and target anew and places the camera; sets the sprite's reflection
    // parameters when it has a sprite.
    void RecalculateCameraParameters();

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroying() override;

    BOOST_DESCRIBE_CLASS(WaterReflections, (), (reflectOffset, reflectSize, resolution, replacementShader), (), ())

private:
    void CopyAfterDrawing(const engine::view::Camera& drawn);

    engine::core::ObjectRef<engine::view::Camera> camera_;
    std::unique_ptr<engine::render::RenderTarget> rt_;
    std::unique_ptr<engine::render::Texture> texture_;
    engine::core::Subscription drawn_;
};

}  // namespace tamrows::client
