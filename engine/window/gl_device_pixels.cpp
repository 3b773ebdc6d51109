/*
 * Reads texels of render targets and textures back to the CPU, and makes or copies mipmap levels
 * on the card. The read-backs send the pending batch first, so earlier draws show in the result,
 * then find the GL object through TargetOf or TextureOf. Because they bind GL objects directly,
 * they put the cached state right afterwards: state_.texture names the texture left bound, and
 * clearing bindKnown_ makes Bind restore the drawing framebuffer.
 */
#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "engine/window/detail/gl_common.h"
#include "engine/window/gl_device.h"

namespace engine::window {

// `rect` must lie wholly inside the target: one reaching a pixel past an edge returns false and
// leaves `rgba` untouched, it is not cut to fit.
bool GlDevice::ReadPixels(const render::RenderTarget& target, math::RectInt rect, std::vector<std::uint8_t>& rgba) {
    FlushBatch();
    const GpuTarget* gpu = TargetOf(target);
    if (gpu == nullptr) return false;
    if (rect.xMin() < 0 || rect.yMin() < 0 || rect.xMax() > gpu->width || rect.yMax() > gpu->height) return false;
    const auto w = static_cast<GLsizei>(rect.xMax() - rect.xMin()), h = static_cast<GLsizei>(rect.yMax() - rect.yMin());
    rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu->fbo);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(static_cast<GLint>(rect.xMin()), static_cast<GLint>(rect.yMin()), w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Bind returns early for a target it knows to be bound, so this forces the rebind. It also
    // skips making mipmaps, as the target is not being left.
    bindKnown_ = false;
    Bind(bound_);
    detail::CheckGl("reading pixels back");
    return true;
}

namespace {

// Leaves `id` bound, so callers must record it in state_.texture. A level GL has no image for
// reports size 0 and gives an empty vector.
std::vector<std::uint8_t> ReadLevel(unsigned id, int level) {
    GLint w = 0, h = 0;
    glBindTexture(GL_TEXTURE_2D, id);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(std::max(w, 0)) * static_cast<std::size_t>(std::max(h, 0)) * 4);
    if (texels.empty()) return texels;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

}  // namespace

std::vector<std::uint8_t> GlDevice::ReadTexture(const render::Texture& texture, int level) {
    FlushBatch();
    if (level < 0 || level >= texture.MipmapCount()) return {};
    const unsigned id = TextureOf(&texture);
    std::vector<std::uint8_t> texels = ReadLevel(id, level);
    state_.texture = id;
    detail::CheckGl("reading a texture back");
    return texels;
}

// Generates no mipmaps itself: a level above 0 reads as it was last filled, which may be older
// than level 0.
std::vector<std::uint8_t> GlDevice::ReadTargetLevel(const render::RenderTarget& target, int level) {
    FlushBatch();
    const GpuTarget* gpu = TargetOf(target);
    if (gpu == nullptr || level < 0 || level >= gpu->levels) return {};
    std::vector<std::uint8_t> texels = ReadLevel(gpu->color, level);
    state_.texture = gpu->color;
    detail::CheckGl("reading a render target's level back");
    return texels;
}

void GlDevice::GenerateMips(const render::RenderTarget& target) {
    const GpuTarget* gpu = TargetOf(target);
    if (gpu == nullptr || gpu->levels < 2) return;
    glBindTexture(GL_TEXTURE_2D, gpu->color);
    glGenerateMipmap(GL_TEXTURE_2D);
    state_.texture = gpu->color;
}

void GlDevice::CopyAllLevels(const render::RenderTarget& source, const render::Texture& destination) {
    const GpuTarget* gpu = TargetOf(source);
    if (gpu == nullptr || !render::Texture::Alive(&destination)) return;
    const unsigned into = TextureOf(&destination);
    if (copyFbo_ == 0) glGenFramebuffers(1, &copyFbo_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, copyFbo_);
    glBindTexture(GL_TEXTURE_2D, into);
    // The destination's chain: every level the source has (the sizes were checked when recorded).
    if (!destination.HasMipmaps()) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // A source of 5 levels and a destination of 1 copy level 0 alone.
    const int levels = std::min(gpu->levels, destination.MipmapCount());
    for (int level = 0; level < levels; ++level) {
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu->color, level);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        // Sides halve per level but stop at 1: 256 x 64 at level 7 is 2 x 1, where a plain shift
        // would give a height of 0.
        glCopyTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, 0, 0, std::max(1, gpu->width >> level), std::max(1, gpu->height >> level));
    }
    // Detached so that copyFbo_ does not keep the source's texture alive after it is deleted.
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    state_.texture = into;
    bindKnown_ = false;
    Bind(bound_);
    GpuTexture& texture = textures_[&destination];
    texture.copied = true;
    detail::CheckGl("copying a render target's levels");
}

}  // namespace engine::window
