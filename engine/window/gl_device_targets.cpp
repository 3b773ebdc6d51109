/*
 * Makes, binds and frees the framebuffers behind render targets, and copies textures or targets
 * into them by drawing a quad. TargetOf is the one place that creates a framebuffer, on first use
 * or when the target's identity, size or level count changes; a null result means the target was
 * refused and callers skip their work. Bind switches drawing between targets and the window,
 * making the mipmaps of the target it leaves, and Blit builds on both. bound_, boundRefused_ and
 * bindKnown_ carry the current destination between calls.
 */
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "engine/window/detail/gl_common.h"
#include "engine/window/gl_device.h"

namespace engine::window {

// GL can hold several error flags at once, so this reads until none is left. `where` names the
// check that found an error; the cause may be any GL call since the previous check.
void detail::CheckGl(const char* where) {
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04X", error);
        core::Log::Error(std::string("[Window] GL error ") + code + " in " + where);
    }
}

void GlDevice::SetLargestTarget(int pixels) {
    FlushBatch();
    GLint largest = 0, renderbuffer = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    // Colour is a texture and depth a renderbuffer, so both limits apply. With a card limit of
    // 16384, asking for 100000 gives 16384 and asking for 0 gives 1. Targets already made are not
    // measured again.
    largestTarget_ = std::clamp(pixels, 1, std::min(largest, renderbuffer));
}

void GlDevice::FreeTarget(GpuTarget& gpu) {
    if (gpu.fbo != 0) glDeleteFramebuffers(1, &gpu.fbo);
    if (gpu.color != 0) glDeleteTextures(1, &gpu.color);
    if (gpu.depth != 0) glDeleteRenderbuffers(1, &gpu.depth);
    gpu = {};
}

// The returned pointer leads into targets_, whose elements keep their address when others are
// added. Making a target rebinds the framebuffer, so callers fetch it before binding one of their
// own for reading.
const GlDevice::GpuTarget* GlDevice::TargetOf(const render::RenderTarget& target) {
    GpuTarget& gpu = targets_[&target];
    // A target made anew at the address of a destroyed one is another target.
    if (gpu.creation == target.CreationNumber() && gpu.width == target.PixelWidth() && gpu.height == target.PixelHeight() &&
        gpu.levels == target.MipmapCount())
        return gpu.refused ? nullptr : &gpu;
    FreeTarget(gpu);
    gpu.creation = target.CreationNumber();
    gpu.width = target.PixelWidth();
    gpu.height = target.PixelHeight();
    gpu.levels = target.MipmapCount();
    const std::string size = std::to_string(gpu.width) + " x " + std::to_string(gpu.height);
    if (gpu.width > largestTarget_ || gpu.height > largestTarget_) {
        core::Log::Error("[Window] The render target \"" + target.name + "\" of " + size +
                         " pixels is larger than the graphics card allows (" + std::to_string(largestTarget_) +
                         " a side); it draws nothing");
        // The entry keeps its size and creation number, so later calls for the same target return
        // null at the top without logging again.
        gpu.refused = true;
        return nullptr;
    }
    // A target can be made in the middle of other work, such as a blit's source, so the
    // framebuffer being drawn into is put back below.
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &gpu.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, gpu.fbo);
    glGenTextures(1, &gpu.color);
    glBindTexture(GL_TEXTURE_2D, gpu.color);
    // Every level of the chain is there from the start, so a copy of all levels finds them.
    for (int level = 0; level < gpu.levels; ++level) {
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, std::max(1, gpu.width >> level), std::max(1, gpu.height >> level), 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    // GL's default maximum level expects a chain down to 1 x 1. A 256 x 256 target of 5 levels
    // ends at 16 x 16, and without the limit of 4 it would be incomplete for mipmapped sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, gpu.levels - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, gpu.levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    state_.texture = gpu.color;
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.color, 0);
    if (target.DepthBits() > 0) {
        const bool stencil = target.DepthBits() >= 24;
        glGenRenderbuffers(1, &gpu.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, gpu.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, stencil ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT16, gpu.width, gpu.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                  GL_RENDERBUFFER, gpu.depth);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        // A new target starts clear.
        glDisable(GL_SCISSOR_TEST);
        // glClear obeys the scissor, which would leave texels outside the box undefined. The cache
        // has to learn that the test is now off.
        state_.scissor = 0;
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    detail::CheckGl("making a render target");
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04X", status);
        core::Log::Error("[Window] The render target \"" + target.name + "\" of " + size +
                         " pixels is not a complete framebuffer (status " + code + "); it draws nothing");
        const auto keep = gpu.creation;
        FreeTarget(gpu);
        gpu.creation = keep;
        gpu.width = target.PixelWidth();
        gpu.height = target.PixelHeight();
        gpu.refused = true;
        return nullptr;
    }
    return &gpu;
}

void GlDevice::Bind(const render::RenderTarget* target) {
    if (bindKnown_ && target == bound_) return;
    // Leaving a target whose mipmaps follow its drawing makes them from what was drawn.
    if (bindKnown_ && bound_ != nullptr && !boundRefused_ && bound_->mipmaps && bound_->autoGenerateMips) GenerateMips(*bound_);
    // Set only after the mipmap step above, which needs the old bound_ and its target still alive.
    bindKnown_ = true;
    if (target == nullptr) {
        bound_ = nullptr;
        boundRefused_ = false;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (Drawable()) glViewport(0, 0, window_->Display().width, window_->Display().height);
        return;
    }
    bound_ = target;
    const GpuTarget* gpu = TargetOf(*target);
    // On refusal GL still has the previous framebuffer bound, so drawing code has to heed
    // boundRefused_ or it would draw into the wrong place.
    boundRefused_ = gpu == nullptr;
    if (gpu == nullptr) return;
    glBindFramebuffer(GL_FRAMEBUFFER, gpu->fbo);
    glViewport(0, 0, gpu->width, gpu->height);
}

void GlDevice::Blit(const render::CommandList::BlitCommand& blit, const render::RenderTarget* cameraTarget,
                    const std::string& list) {
    const render::RenderTarget* into = blit.target != nullptr ? blit.target : cameraTarget;
    unsigned source = 0;
    if (blit.sourceTexture != nullptr) {
        if (!render::Texture::Alive(blit.sourceTexture)) {
            // Wraps the dead texture in a block so that TexturesAlive gives its once-per-list
            // warning.
            render::PropertyBlock dead;
            dead.SetTexture("_MainTex", blit.sourceTexture);
            TexturesAlive(nullptr, &dead, list);
            return;
        }
        source = TextureOf(blit.sourceTexture);
    } else if (blit.sourceTarget != nullptr) {
        // Reading the target being drawn into is undefined in GL.
        if (blit.sourceTarget == into) return;
        const GpuTarget* gpu = TargetOf(*blit.sourceTarget);
        if (gpu == nullptr) return;
        source = gpu->color;
    }
    if (source == 0 || !TexturesAlive(blit.material, nullptr, list)) return;
    // Comes after the checks, so a skipped blit leaves the binding alone. Leaving the source
    // target here also brings its automatic mipmaps up to date before it is sampled. The
    // destination stays bound afterwards.
    Bind(into);
    static render::Mesh quad = [] {
        render::Mesh mesh("blit");
        mesh.SetPositions({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
        mesh.SetIndices(0, {0, 1, 2, 0, 2, 3});
        return mesh;
    }();
    static math::Vector2 quadScale{0, 0}, quadOffset{0, 0};
    // The target's (u, v) reads the source at (u, v) × scale + offset.
    if (blit.scale != quadScale || blit.offset != quadOffset) {
        const math::Vector2 s = blit.scale, o = blit.offset;
        // Corners run in the order of the quad's positions, from bottom left. Scale (1, -1) with
        // offset (0, 1) gives v = 1 at the bottom and 0 at the top, which flips the picture.
        const std::vector<math::Vector2> uv{o, {s.x + o.x, o.y}, {s.x + o.x, s.y + o.y}, {o.x, s.y + o.y}};
        quad.SetUv(0, uv);
        quad.Upload(false);
        quadScale = s;
        quadOffset = o;
    }
    static const render::Shader copyShader = [] {
        render::Shader shader;
        shader.name = "Hidden/BlitCopy";
        shader.passes.push_back(render::ShaderPass{"SRPDefaultUnlit", {}, render::BlendMode::Opaque});
        return shader;
    }();
    static const render::Material copy(&copyShader, "blit copy");
    const render::Material& material = blit.material != nullptr ? *blit.material : copy;
    const auto& passes = material.DrawnShader().passes;
    const math::Matrix4x4 view = view_, projection = projection_;
    // The quad's corners are already in clip space, so the camera's matrices must not move them;
    // they are restored after the draw for those that follow.
    view_ = projection_ = math::Matrix4x4::Identity();
    DrawMesh(quad, 0, &material, nullptr, &material.Keywords(), passes.empty() ? nullptr : &passes.front(),
             math::Matrix4x4::Identity(), false, false, source);
    view_ = view;
    projection_ = projection;
}

std::vector<std::uint8_t> GlDevice::ReadTarget(const render::RenderTarget& target) {
    FlushBatch();
    const GpuTarget* gpu = TargetOf(target);
    if (gpu == nullptr) return {};
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(gpu->width) * static_cast<std::size_t>(gpu->height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu->fbo);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, gpu->width, gpu->height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    bindKnown_ = false;
    Bind(bound_);
    detail::CheckGl("reading a render target back");
    return pixels;
}

}  // namespace engine::window
