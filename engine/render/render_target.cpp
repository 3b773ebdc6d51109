#include "engine/render/render_target.h"

#include "engine/render/texture.h"

namespace engine::render {

RenderTarget::RenderTarget(std::string name_, int width, int height, int depthBits, TargetFormat format)
    : name(std::move(name_)), width_(width), height_(height), depthBits_(depthBits), format_(format) {
    if (width < 1 || height < 1 || width > Texture::kMaxSize || height > Texture::kMaxSize) {
        throw RenderError("Render target '" + name + "': a side of " + std::to_string(width) + " x " +
                          std::to_string(height) + " pixels is outside 1 to " + std::to_string(Texture::kMaxSize));
    }
    if (depthBits != 0 && depthBits != 16 && depthBits != 24) {
        throw RenderError("Render target '" + name + "': a depth buffer has 0, 16 or 24 bits, not " + std::to_string(depthBits));
    }
}

}  // namespace engine::render
