#pragma once

#include <memory>
#include <string>

#include <boost/describe/class.hpp>

#include "engine/math/color.h"
#include "engine/render/material.h"

namespace tamrows::client {

// A material a scene file describes by the name of a shader of the global content (its own
// shaders, then the built-in sprite and UI shaders), a name and a main colour ("_Color"). The
// material is made on first use, since scenes may be read before the global content; code may set
// `material` directly. Main thread.
struct SceneMaterial {
    std::string name;
    std::string shader;
    engine::math::Color color{1, 1, 1, 1};
    // Set by code, or made by Get.
    std::shared_ptr<engine::render::Material> material;

    // The material; null when none is set and `shader` is empty or names no known shader (then
    // asked again next time).
    engine::render::Material* Get();
};
BOOST_DESCRIBE_STRUCT(SceneMaterial, (), (name, shader, color))

}  // namespace tamrows::client
