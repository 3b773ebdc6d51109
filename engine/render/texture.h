#pragma once

#include <string>

namespace engine::render {

// A texture as the UI and the sprites know it: a name and a size in texels. Its pixels and
// formats come with the texture loader; until then a texture is its description only.
struct Texture {
    std::string name;
    int width = 0;
    int height = 0;

    // The plain white texture graphics draw with when they name none (1 × 1 texel).
    static const Texture& White();
};

}  // namespace engine::render
