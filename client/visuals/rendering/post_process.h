#pragma once

#include <boost/describe/class.hpp>

#include "engine/core/scene_object.h"
#include "engine/render/material.h"

namespace tamrows::client {

// A camera's own post-processing: while enabled with a material, the render pipeline draws the
// camera's world image through `material` (as it does the scene presets' material, which comes
// first when both are set). Enabled exactly when a material is set, from creation on. Main thread.
class PostProcess final : public engine::core::Component {
public:
    // The material the image is drawn through; it must outlive its use. Scene files name one of
    // the global content's materials.
    const engine::render::Material* material = nullptr;

    // Stores `value` and enables the component exactly when it is set.
    void SetMaterial(const engine::render::Material* value);
    // The material while the component is enabled, else null.
    const engine::render::Material* ActiveMaterial() const { return enabled() ? material : nullptr; }

    void OnCreated() override { SetEnabled(material != nullptr); }

    BOOST_DESCRIBE_CLASS(PostProcess, (), (material), (), ())
};

}  // namespace tamrows::client
