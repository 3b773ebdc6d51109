/*
 * Draws cameras, command lists and single meshes with OpenGL into the window or a render target. A
 * frame runs from BeginFrame through BeginCamera, Draw or Execute and EndCamera to EndFrame, and
 * the next BeginFrame presents it. Draw gathers small unlit meshes of equal state into one run,
 * which FlushBatch sends before the target changes, another kind of draw follows or pixels are
 * read. MeshOf, SkinOf and TextureOf upload on demand and cache the result, while DrawMesh sets
 * much of the GL state only where state_ differs, so code that changes such state directly must
 * keep state_ true.
 */
#include "engine/window/gl_device.h"

#include <cerrno>
#include <cstring>

#include <epoxy/gl.h>
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/core/log.h"
#include "engine/render/command_list.h"
#include "engine/render/texture.h"
#include "engine/view/camera.h"
#include "engine/window/detail/gl_common.h"

namespace engine::window {
namespace {

using detail::BatchVertex;
using detail::ColorOf;
using detail::FloatOf;
using detail::KindOf;
using detail::ProgramKind;
using detail::SetBlend;
using detail::SetMatrix;
using detail::SetVertexLayout;
using detail::TextureProperty;
using detail::Vertex;

// Locations 0 to 3 match SetVertexLayout; 4 is the batch tint, or the constant white set in Init
// where no array feeds it. uOutline pushes each vertex along its normal in mesh space, before
// uMvp, and at 0 leaves it in place. vTint is flat because all vertices of a batched draw have the
// same tint.
constexpr const char* kWorldVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aTint;
uniform mat4 uMvp;
uniform float uOutline;
out vec4 vColor;
out vec2 vUv;
out vec3 vLocal;
flat out vec4 vTint;
void main() {
    vColor = aColor;
    vUv = aUv;
    vTint = aTint;
    vLocal = aPosition;
    gl_Position = uMvp * vec4(aPosition + aNormal * uOutline, 1.0);
}
)";

// The tint is a batched draw's colour (white otherwise, with the colour in uColor), so either way
// the texel meets the same product.
constexpr const char* kUnlitFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
flat in vec4 vTint;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec4 uBlink;
uniform int uBlinkOn;
uniform float uBlinkFrequency;
uniform float uTime;
out vec4 oColor;
void main() {
    vec4 c = texture(uTex, vUv) * (uColor * vTint) * vColor;
    if (uBlinkOn != 0) {
        float k = uBlink.a * (0.5 + 0.5 * sin(uTime * uBlinkFrequency));
        c.rgb = mix(c.rgb, uBlink.rgb, k);
    }
    oColor = c;
}
)";

constexpr const char* kOutlineFragment = R"(#version 330 core
uniform vec4 uOutlineColor;
out vec4 oColor;
void main() { oColor = vec4(uOutlineColor.rgb, 1.0); }
)";

constexpr const char* kUiFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTex;
out vec4 oColor;
void main() { oColor = texture(uTex, vUv) * vColor; }
)";

// A scratch picture: the main texture shows where the mask's alpha is 0, the one under it where
// it is 1.
constexpr const char* kMaskUiFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTex;
uniform sampler2D uUnder;
uniform sampler2D uMask;
out vec4 oColor;
void main() { oColor = mix(texture(uTex, vUv), texture(uUnder, vUv), texture(uMask, vUv).a) * vColor; }
)";

// A blur over a disc of `uRadius` texels (0: the texel itself), the samples weighted towards the
// centre; a UI graphic draws with it when its material's shader is "UI/Blur".
constexpr const char* kUiBlurFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTex;
uniform float uRadius;
uniform vec2 uTexel;
out vec4 oColor;
void main() {
    float radius = clamp(uRadius, 0.0, 64.0);
    if (radius < 0.5) {
        oColor = texture(uTex, vUv) * vColor;
        return;
    }
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int x = -4; x <= 4; ++x) {
        for (int y = -4; y <= 4; ++y) {
            vec2 step = vec2(float(x), float(y)) / 4.0;
            float weight = exp(-2.0 * dot(step, step));
            sum += texture(uTex, vUv + step * radius * uTexel) * weight;
            total += weight;
        }
    }
    oColor = sum / total * vColor;
}
)";

// Atlas pages are uploaded top row first, so v (upwards on the page) is turned over; u's integer
// part is the page.
constexpr const char* kTextFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
uniform sampler2DArray uTex;
out vec4 oColor;
void main() {
    float page = floor(vUv.x);
    float coverage = texture(uTex, vec3(vUv.x - page, 1.0 - vUv.y, page)).r;
    oColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

GLenum CompareOf(render::CompareFunction f) {
    switch (f) {
        case render::CompareFunction::Always: return GL_ALWAYS;
        case render::CompareFunction::Never: return GL_NEVER;
        case render::CompareFunction::Less: return GL_LESS;
        case render::CompareFunction::Equal: return GL_EQUAL;
        case render::CompareFunction::LessEqual: return GL_LEQUAL;
        case render::CompareFunction::Greater: return GL_GREATER;
        case render::CompareFunction::NotEqual: return GL_NOTEQUAL;
        case render::CompareFunction::GreaterEqual: return GL_GEQUAL;
    }
    return GL_ALWAYS;
}

// The saturating steps map to GL_INCR and GL_DECR, not to the wrapping forms: 255 stays 255 and 0
// stays 0. A value outside the enum leaves the stencil unchanged.
GLenum OpOf(render::StencilOp op) {
    switch (op) {
        case render::StencilOp::Keep: return GL_KEEP;
        case render::StencilOp::Zero: return GL_ZERO;
        case render::StencilOp::Replace: return GL_REPLACE;
        case render::StencilOp::IncrementSaturate: return GL_INCR;
        case render::StencilOp::DecrementSaturate: return GL_DECR;
        case render::StencilOp::Invert: return GL_INVERT;
    }
    return GL_KEEP;
}

#ifndef NDEBUG
// The driver calls this, hence GLAPIENTRY for the calling convention. Only messages of the error
// type are logged. A negative length means that the message ends in a null character, so it is
// measured.
void GLAPIENTRY LogGlMessage(GLenum /*source*/, GLenum type, GLuint /*id*/, GLenum /*severity*/, GLsizei length,
                             const GLchar* message, const void* /*user*/) {
    if (type != GL_DEBUG_TYPE_ERROR) return;
    core::Log::Error("[Window] GL error: " + std::string(message, length >= 0 ? static_cast<std::size_t>(length) : std::strlen(message)));
}
#endif

// Interleaves a mesh's channels into `out` (resized to the positions' count; a vector that keeps
// its size allocates nothing): a missing normal is zero, a missing colour white, a missing uv 0.
void FillVertices(const std::vector<math::Vector3>& positions, const std::vector<math::Vector3>& normals,
                  const std::vector<math::Color32>& colors, const std::vector<math::Vector4>& uv, std::vector<Vertex>& out) {
    out.resize(positions.size());
    // Each channel is checked per vertex, so a short one gives what it has: with 4 positions and 2
    // colours, vertices 2 and 3 come out white. Zero normals make uOutline move nothing.
    for (std::size_t i = 0; i < positions.size(); ++i) {
        Vertex& v = out[i];
        v.position[0] = positions[i].x;
        v.position[1] = positions[i].y;
        v.position[2] = positions[i].z;
        const math::Vector3 n = i < normals.size() ? normals[i] : math::Vector3{0, 0, 0};
        v.normal[0] = n.x;
        v.normal[1] = n.y;
        v.normal[2] = n.z;
        const math::Color32 c = i < colors.size() ? colors[i] : math::Color32{255, 255, 255, 255};
        v.color[0] = c.r;
        v.color[1] = c.g;
        v.color[2] = c.b;
        v.color[3] = c.a;
        v.uv[0] = i < uv.size() ? uv[i].x : 0;
        v.uv[1] = i < uv.size() ? uv[i].y : 0;
    }
}

// Hands the new shader to the caller, who must delete it. On a compile error it is deleted here
// before WindowError is thrown with the driver's log, so a failure leaves the caller nothing to
// free.
unsigned Compile(GLenum type, const char* source, const char* name) {
    const unsigned shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_FALSE) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw WindowError(std::string("[Window] The ") + name + " program does not compile: " + log);
    }
    return shader;
}

}  // namespace

GlDevice::GlDevice(WindowPlatform& window) : window_(&window) { Init(); }

// Without a window, Drawable is false, so CanDraw allows drawing only while a render target is
// bound; BeginFrame presents nothing and ReadPixels returns an empty vector.
GlDevice::GlDevice(SurfacelessContext& /*context*/) : window_(nullptr) { Init(); }

void GlDevice::Init() {
    start_ = static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
    unlit_ = Build(kWorldVertex, kUnlitFragment, "unlit");
    outline_ = Build(kWorldVertex, kOutlineFragment, "outline");
    ui_ = Build(kWorldVertex, kUiFragment, "UI");
    uiBlur_ = Build(kWorldVertex, kUiBlurFragment, "UI blur");
    text_ = Build(kWorldVertex, kTextFragment, "text");
    terrain_ = Build(kWorldVertex, detail::kTerrainFragment, "terrain");
    water_ = Build(kWorldVertex, detail::kWaterFragment, "water");
    maskUi_ = Build(kWorldVertex, kMaskUiFragment, "mask UI");
    glUseProgram(maskUi_.id);
    // A sampler reads unit 0 until told otherwise, which suits uTex; the other two need units of
    // their own. glUniform1i acts on the program in use, hence the glUseProgram before it.
    glUniform1i(glGetUniformLocation(maskUi_.id, "uUnder"), 1);
    glUniform1i(glGetUniformLocation(maskUi_.id, "uMask"), 2);
    glUseProgram(terrain_.id);
    // Unit 0 is left to the main texture, which DrawMesh binds there, so terrain sampler 0 reads
    // unit 1, sampler 1 unit 2 and so on.
    for (std::size_t unit = 0; unit < kTerrainSamplers.size(); ++unit)
        glUniform1i(glGetUniformLocation(terrain_.id, kTerrainSamplers[unit]), static_cast<GLint>(unit + 1));
    glUseProgram(0);
#ifndef NDEBUG
    // The driver names the call that raised each error (where it offers debug output).
    if (epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_KHR_debug")) {
        glEnable(GL_DEBUG_OUTPUT);
        glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
        glDebugMessageCallback(LogGlMessage, nullptr);
    }
#endif
    GLint largest = 0, renderbuffer = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    // The smaller limit counts: with textures up to 16384 and renderbuffers up to 8192, it is
    // 8192.
    largestTarget_ = std::min(largest, renderbuffer);
    // The stream buffers of UI meshes and of batched draws: a vertex array over one vertex and one
    // index buffer each, filled anew for every draw. A batched vertex carries its draw's tint.
    for (auto [vao, vbo, ibo] : {std::array<unsigned*, 3>{&uiVao_, &uiVbo_, &uiIbo_}, {&batchVao_, &batchVbo_, &batchIbo_}}) {
        glGenVertexArrays(1, vao);
        glGenBuffers(1, vbo);
        glGenBuffers(1, ibo);
        // Order matters: glVertexAttribPointer stores the vertex buffer bound at that moment in
        // the bound vertex array, and the index buffer binding is stored there too. Later fills
        // keep the same buffers, so the layout is set up only once.
        glBindVertexArray(*vao);
        glBindBuffer(GL_ARRAY_BUFFER, *vbo);
        const bool batched = vao == &batchVao_;
        SetVertexLayout(batched ? sizeof(BatchVertex) : sizeof(Vertex));
        if (batched) {
            glEnableVertexAttribArray(4);
            glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), reinterpret_cast<void*>(offsetof(BatchVertex, tint)));
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, *ibo);
    }
    glBindVertexArray(0);
    // Every other vertex array leaves the tint to the context's constant: white.
    glVertexAttrib4f(4, 1, 1, 1, 1);
}

// Needs the GL context still current. The maps are keyed by mesh, skin, texture and target, yet
// only the GL side of each entry is used, so those objects may be gone already.
GlDevice::~GlDevice() {
    for (auto& [mesh, gpu] : meshes_) {
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(static_cast<GLsizei>(gpu.ibos.size()), gpu.ibos.data());
        glDeleteVertexArrays(1, &gpu.vao);
    }
    for (auto& [skin, gpu] : skins_) {
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteVertexArrays(1, &gpu.vao);
    }
    for (auto& [texture, gpu] : textures_) glDeleteTextures(1, &gpu.id);
    for (auto& [target, gpu] : targets_) FreeTarget(gpu);
    if (atlas_ != 0) glDeleteTextures(1, &atlas_);
    if (copyFbo_ != 0) glDeleteFramebuffers(1, &copyFbo_);
    glDeleteBuffers(1, &uiVbo_);
    glDeleteBuffers(1, &uiIbo_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteBuffers(1, &batchVbo_);
    glDeleteBuffers(1, &batchIbo_);
    glDeleteVertexArrays(1, &batchVao_);
    for (const Program* p : {&unlit_, &outline_, &ui_, &text_, &terrain_, &water_, &uiBlur_, &maskUi_}) glDeleteProgram(p->id);
}

void GlDevice::CheckProgram(const char* vertex, const char* fragment, const char* name) {
    glDeleteProgram(Build(vertex, fragment, name).id);
}

// Throws WindowError if a shader does not compile or the program does not link, after deleting the
// GL objects made so far. A uniform the program does not use gets location -1, which glUniform
// calls ignore, so one Program struct serves all the programs and DrawMesh can set blinkOn or
// outline without asking whether the shader has it.
GlDevice::Program GlDevice::Build(const char* vertex, const char* fragment, const char* name) {
    const unsigned vs = Compile(GL_VERTEX_SHADER, vertex, name);
    unsigned fs = 0;
    try {
        fs = Compile(GL_FRAGMENT_SHADER, fragment, name);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    Program p;
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    glLinkProgram(p.id);
    // Deleting an attached shader only marks it: GL frees it together with the program, so this
    // serves both the success and the failure path.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (ok == GL_FALSE) {
        char log[2048] = {};
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        glDeleteProgram(p.id);
        throw WindowError(std::string("[Window] The ") + name + " program does not link: " + log);
    }
    p.mvp = glGetUniformLocation(p.id, "uMvp");
    p.color = glGetUniformLocation(p.id, "uColor");
    p.tex = glGetUniformLocation(p.id, "uTex");
    p.blink = glGetUniformLocation(p.id, "uBlink");
    p.blinkOn = glGetUniformLocation(p.id, "uBlinkOn");
    p.blinkFrequency = glGetUniformLocation(p.id, "uBlinkFrequency");
    p.time = glGetUniformLocation(p.id, "uTime");
    p.outline = glGetUniformLocation(p.id, "uOutline");
    p.outlineColor = glGetUniformLocation(p.id, "uOutlineColor");
    p.splatCount = glGetUniformLocation(p.id, "uSplatCount");
    p.controlOn = glGetUniformLocation(p.id, "uControlOn");
    p.shallowColor = glGetUniformLocation(p.id, "uShallowColor");
    p.radius = glGetUniformLocation(p.id, "uRadius");
    p.texel = glGetUniformLocation(p.id, "uTexel");
    return p;
}

std::string GlDevice::GraphicsDeviceName() const {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return renderer != nullptr ? renderer : "";
}

bool GlDevice::Drawable() const {
    if (window_ == nullptr) return false;
    const auto& display = window_->Display();
    return display.width > 0 && display.height > 0 && !window_->Minimised();
}

// A bound render target does not depend on the window, so it can be drawn to while the window is
// minimised; only boundRefused_ prevents it.
bool GlDevice::CanDraw() const { return bound_ != nullptr ? !boundRefused_ : Drawable(); }

// Finishes the previous frame before starting this one. The batch goes out first, or its draws
// would miss the frame being presented. Present runs only if something reached the window, so a
// frame without drawing leaves the last picture up. Presenting here and not in EndFrame keeps the
// finished frame in the back buffer for ReadPixels and Screenshot in between.
void GlDevice::BeginFrame(std::uint64_t frame) {
    FlushBatch();
    if (recording_) record_.BeginFrame(frame);
    if (drewFrame_ && window_ != nullptr) window_->Present();
    drewFrame_ = false;
    frame_ = frame;
    cameraTarget_ = nullptr;
    // Buffers of skinned displays not drawn for a while (destroyed ones among them) are freed.
    if (frame % kSkinSweepFrames == 0) {
        std::erase_if(skins_, [&](auto& entry) {
            if (entry.second.lastFrame + kSkinSweepFrames > frame) return false;
            glDeleteBuffers(1, &entry.second.vbo);
            glDeleteVertexArrays(1, &entry.second.vao);
            return true;
        });
    }
    ForgetState();
    // The window may have been resized since: its viewport is set anew.
    bindKnown_ = false;
    Bind(nullptr);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    // glClear obeys the write masks, and a transparent or stencilled draw may have left them
    // closed.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
}

// A camera without a target, or with one that is not a RenderTarget, gets null from the cast, and
// the window is bound. The target is bound even if the camera has no pixels; view_ and projection_
// then keep their earlier values.
void GlDevice::BeginCamera(const view::Camera& camera) {
    FlushBatch();
    if (recording_) record_.BeginCamera(camera);
    cameraTarget_ = dynamic_cast<const render::RenderTarget*>(camera.target);
    Bind(cameraTarget_);
    // A camera with no pixels (a minimised window) has no projection.
    if (camera.PixelWidth() <= 0 || camera.PixelHeight() <= 0) return;
    view_ = camera.WorldToView();
    projection_ = camera.Projection();
}

void GlDevice::Submit(const view::Camera* camera) {
    if (recording_) record_.Submit(camera);
}

void GlDevice::TakeFrame(host::FrameRecord& record) {
    if (recording_) record_.TakeFrame(record);
}

void GlDevice::EndCamera(const view::Camera& /*camera*/) {
    FlushBatch();
    // Lists executed outside a camera draw on the window.
    cameraTarget_ = nullptr;
    Bind(nullptr);
}

// Clears the chosen buffers of the bound target, or nothing if it cannot be drawn to. Each chosen
// buffer's write mask is opened first, because glClear obeys it. The stencil value is cut to its
// low 8 bits: 256 clears to 0.
void GlDevice::Clear(bool color, bool depth, bool stencil, math::Color colorValue, float depthValue, int stencilValue) {
    if (!CanDraw()) return;
    GLbitfield bits = 0;
    // A clear covers the whole target, whatever the last clip was, unless its list restricts it.
    SetScissor(listScissor_);
    if (color) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(colorValue.r, colorValue.g, colorValue.b, colorValue.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        glDepthMask(GL_TRUE);
        glClearDepth(depthValue);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (stencil) {
        glStencilMask(0xFF);
        glClearStencil(stencilValue & 0xFF);
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    if (bits != 0) glClear(bits);
    // The masks were opened for the clear.
    state_.depthWrite = -1;
    state_.stencil = -1;
    if (bound_ == nullptr) drewFrame_ = true;
}

// Replays the list's commands in order, without batching. The matrices and target come from
// `camera`, or without one from the camera begun last; a camera without pixels skips the whole
// list. A null target in a SetTargetCommand means the camera's target, not necessarily the window.
// At the end cameraTarget_ is bound again, but view_ and projection_ keep what was set last.
void GlDevice::Execute(const render::CommandList& list, const view::Camera* camera) {
    FlushBatch();
    if (recording_) record_.Execute(list, camera);
    const render::RenderTarget* cameraTarget = cameraTarget_;
    if (camera != nullptr) {
        cameraTarget = dynamic_cast<const render::RenderTarget*>(camera->target);
        if (camera->PixelWidth() <= 0 || camera->PixelHeight() <= 0) return;
        view_ = camera->WorldToView();
        projection_ = camera->Projection();
    }
    Bind(cameraTarget);
    for (const auto& command : list.Commands()) {
        if (const auto* target = std::get_if<render::CommandList::SetTargetCommand>(&command)) {
            Bind(target->target != nullptr ? target->target : cameraTarget);
            // A clip belongs to the target it was given for, so a change of target drops it.
            listScissor_.reset();
        } else if (const auto* scissor = std::get_if<render::CommandList::ScissorCommand>(&command)) {
            listScissor_ = scissor->rect;
        } else if (const auto* mips = std::get_if<render::CommandList::GenerateMipsCommand>(&command)) {
            GenerateMips(*mips->target);
        } else if (const auto* copy = std::get_if<render::CommandList::CopyAllLevelsCommand>(&command)) {
            CopyAllLevels(*copy->source, *copy->destination);
        } else if (const auto* clear = std::get_if<render::CommandList::ClearCommand>(&command)) {
            Clear(clear->color, clear->depth, clear->stencil, clear->colorValue, clear->depthValue, clear->stencilValue);
        } else if (const auto* vp = std::get_if<render::CommandList::ViewProjectionCommand>(&command)) {
            view_ = vp->view;
            projection_ = vp->projection;
        } else if (const auto* draw = std::get_if<render::CommandList::DrawMeshCommand>(&command)) {
            // A destroyed texture drops the whole draw here, while in Draw a destroyed main
            // texture is replaced by white.
            if (draw->mesh == nullptr || !TexturesAlive(draw->material, &draw->block, list.name)) continue;
            const bool transparent = draw->material != nullptr && draw->material->RenderQueue() > render::kQueueOpaqueLast;
            const render::ShaderPass* pass = nullptr;
            if (draw->material != nullptr) {
                const auto& passes = draw->material->DrawnShader().passes;
                // An index out of range falls back to the first pass: with 2 passes, 1 picks the
                // second, and -1 or 5 the first. A shader without passes leaves `pass` null, which
                // DrawMesh takes as no blending of its own, no stencil and colour writes on.
                if (draw->pass >= 0 && draw->pass < static_cast<int>(passes.size())) pass = &passes[draw->pass];
                else if (!passes.empty()) pass = &passes.front();
            }
            DrawMesh(*draw->mesh, draw->subMesh, draw->material, &draw->block,
                     draw->material != nullptr ? &draw->material->Keywords() : nullptr, pass, draw->matrix, true, transparent);
        } else if (const auto* blit = std::get_if<render::CommandList::BlitCommand>(&command)) {
            Blit(*blit, cameraTarget, list.name);
        }
    }
    // Otherwise the list's last clip would also cut later draws, since DrawMesh applies
    // listScissor_ each time.
    listScissor_.reset();
    Bind(cameraTarget_);
}

// Checks every texture slot of the block and the material, whether or not the shader reads it. The
// pointers are only handed to Alive, never followed here, as their textures may be gone. The
// warning is logged once per list name, so a list run each frame does not flood the log.
bool GlDevice::TexturesAlive(const render::Material* material, const render::PropertyBlock* block, const std::string& list) {
    bool alive = true;
    const auto check = [&](const render::PropertyValues& values) {
        for (const auto& entry : values.Entries()) {
            const auto* slot = std::get_if<render::TextureSlot>(&entry.value);
            if (slot != nullptr && slot->texture != nullptr && !render::Texture::Alive(slot->texture)) alive = false;
        }
    };
    if (block != nullptr) check(block->Values());
    if (material != nullptr) check(material->Values());
    if (!alive && std::find(warnedLists_.begin(), warnedLists_.end(), list) == warnedLists_.end()) {
        warnedLists_.push_back(list);
        core::Log::Warning("[Window] The command list \"" + list + "\" draws with a destroyed texture; those draws are skipped");
    }
    return alive;
}

// The target comes from the draw, else from its camera, else from the camera begun last; a camera
// without pixels drops the draw. If the draw cannot join the batch, the batch is sent first,
// because blending and depth depend on the order of draws. A draw without a camera goes out with
// `world` false, so it neither tests nor writes depth.
void GlDevice::Draw(const render::DrawCall& draw) {
    if (recording_) record_.Draw(draw);
    if (draw.mesh == nullptr) return;
    const render::RenderTarget* cameraTarget = cameraTarget_;
    if (draw.camera != nullptr) {
        if (draw.camera->PixelWidth() <= 0 || draw.camera->PixelHeight() <= 0) return;
        cameraTarget = dynamic_cast<const render::RenderTarget*>(draw.camera->target);
    }
    const math::Matrix4x4 view = draw.camera != nullptr ? draw.camera->WorldToView() : view_;
    const math::Matrix4x4 projection = draw.camera != nullptr ? draw.camera->Projection() : projection_;
    const render::RenderTarget* target = draw.target != nullptr ? draw.target : cameraTarget;
    const bool transparent = draw.sorting == "transparent" || draw.queue > render::kQueueOpaqueLast;
    if (AddToBatch(draw, target, view, projection, transparent)) return;
    FlushBatch();
    view_ = view;
    projection_ = projection;
    Bind(target);
    DrawMesh(*draw.mesh, draw.subMesh, draw.material, &draw.block, &draw.keywords, draw.passState, draw.matrix,
             draw.camera != nullptr, transparent, 0, draw.skin);
}

// Adds the draw to the pending run, or starts a new run if its state differs, and returns true;
// false leaves the draw to the caller. Vertices are placed on the CPU by the draw's matrix, so
// many small meshes can go out in one GL call. The material, pass and target are kept as pointers
// and used in FlushBatch, so they must still exist then.
bool GlDevice::AddToBatch(const render::DrawCall& draw, const render::RenderTarget* target, const math::Matrix4x4& view,
                          const math::Matrix4x4& projection, bool transparent) {
    static const int kMainTex = render::PropertyId("_MainTex");
    static const int kColor = render::PropertyId("_Color");
    const render::Mesh& mesh = *draw.mesh;
    const render::ShaderPass* pass = draw.passState;
    // These draws need something a run cannot hold: deformed vertices, an instance count, another
    // program, a stencil reference that may come from the block, masked colour writes or blink
    // values.
    if (!batching_ || draw.skin != nullptr || draw.instances != 1 || mesh.VertexCount() > kBatchVertices ||
        KindOf(draw.material) != ProgramKind::Unlit || (pass != nullptr && (pass->stencil.enabled || !pass->writeColor)) ||
        std::find(draw.keywords.begin(), draw.keywords.end(), "HAS_BLINK_ON") != draw.keywords.end())
        return false;
    // Without blink and stencil the unlit program reads only the main texture and the colour of a
    // block, so a sprite display's block (its sprite's texture and its tint) batches like no block.
    const render::Texture* texture = TextureProperty(draw.material, &draw.block, kMainTex);
    // TextureOf turns null into white, and null also keeps Serial and AppliedVersion below from
    // being called on a destroyed texture.
    if (texture != nullptr && !render::Texture::Alive(texture)) texture = nullptr;
    const math::Color color = ColorOf(draw.material, &draw.block, kColor, {1, 1, 1, 1});
    const GpuMesh* gpu = MeshOf(mesh);
    if (gpu == nullptr || gpu->batchVertices.empty() || draw.subMesh < 0 ||
        draw.subMesh >= static_cast<int>(gpu->batchIndices.size()) || gpu->batchIndices[draw.subMesh].empty())
        return false;
    const bool world = draw.camera != nullptr;
    Batch& b = batch_;
    // Whatever FlushBatch sets once for the run must be equal. The texture's serial and version
    // count as well: if its texels were applied anew between two draws, the run ends, so the
    // earlier draws still show the old texels.
    const bool joins = b.draws > 0 && b.material == draw.material && b.pass == pass && b.target == target && b.texture == texture &&
                       (texture == nullptr || (b.textureSerial == texture->Serial() && b.textureVersion == texture->AppliedVersion())) &&
                       b.world == world && b.transparent == transparent && b.view == view &&
                       b.projection == projection;
    if (!joins) {
        // The old run goes out before TextureOf below, which may upload new texels under the id
        // that the old run still uses.
        FlushBatch();
        b.mesh = &mesh;
        b.material = draw.material;
        b.pass = pass;
        b.target = target;
        b.texture = texture;
        b.textureSerial = texture != nullptr ? texture->Serial() : 0;
        b.textureVersion = texture != nullptr ? texture->AppliedVersion() : 0;
        b.world = world;
        b.transparent = transparent;
        b.view = view;
        b.projection = projection;
        b.textureId = TextureOf(texture);
    }
    // The mesh's vertices placed by this draw's matrix, with its colour: the run draws with view
    // and projection only.
    const auto base = static_cast<std::uint32_t>(b.vertices.size());
    for (const Vertex& vertex : gpu->batchVertices) {
        BatchVertex placed{vertex, {color.r, color.g, color.b, color.a}};
        const math::Vector3 p = draw.matrix.MapPoint({vertex.position[0], vertex.position[1], vertex.position[2]});
        placed.vertex.position[0] = p.x;
        placed.vertex.position[1] = p.y;
        placed.vertex.position[2] = p.z;
        b.vertices.push_back(placed);
    }
    for (const std::uint32_t index : gpu->batchIndices[static_cast<std::size_t>(draw.subMesh)]) b.indices.push_back(base + index);
    ++b.draws;
    // Leaves the device as if the draw had gone out at once: later draws without a camera use
    // these matrices, and CanDraw answers for this target.
    view_ = view;
    projection_ = projection;
    Bind(target);
    return true;
}

// Sends the pending run with one draw call and empties it; without a run it returns at once. It
// has to come before a draw outside the run or a read-back, or the order would change or the
// pixels lack the run. If the target cannot be drawn to, the run is dropped. Clearing the arrays
// keeps their memory for the next run.
void GlDevice::FlushBatch() const {
    if (batch_.draws == 0) return;
    // Sending is drawing what the caller already asked for: the device's own state changes, not
    // what its callers see of it.
    auto& self = const_cast<GlDevice&>(*this);
    Batch& b = batch_;
    self.Bind(b.target);
    if (self.CanDraw()) {
        glBindVertexArray(batchVao_);
        self.state_.vao = batchVao_;
        glBindBuffer(GL_ARRAY_BUFFER, batchVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vertices.size() * sizeof(BatchVertex)), b.vertices.data(),
                     GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batchIbo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.indices.size() * sizeof(std::uint32_t)), b.indices.data(),
                     GL_STREAM_DRAW);
        // Given a batch, DrawMesh takes vertices, indices, texture and matrices from it. Placement
        // and colour are in the vertices already, hence the identity matrix and no block.
        self.DrawMesh(*b.mesh, 0, b.material, nullptr, nullptr, b.pass, math::Matrix4x4::Identity(), b.world, b.transparent, 0,
                      nullptr, &b);
    }
    b.draws = 0;
    b.vertices.clear();
    b.indices.clear();
}

// Returns the mesh's GL buffers, uploading them when they are new or out of date. For meshes
// within kBatchVertices it also keeps a CPU copy of vertices and indices, which AddToBatch reads;
// for larger ones that copy is empty. Each submesh has its own index buffer over the one vertex
// buffer.
const GlDevice::GpuMesh* GlDevice::MeshOf(const render::Mesh& mesh) {
    auto found = meshes_.find(&mesh);
    // Up on first use, and again when uploaded anew or its vertex or submesh count changed.
    if (found != meshes_.end() && found->second.version == mesh.UploadedVersion() &&
        found->second.vertices == mesh.VertexCount() &&
        found->second.counts.size() == static_cast<std::size_t>(mesh.SubMeshCount()))
        return &found->second;
    GpuMesh& gpu = meshes_[&mesh];
    if (gpu.vao == 0) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
    }
    const auto& positions = mesh.DrawingPositions();
    const auto& normals = mesh.DrawingNormals();
    const auto& colors = mesh.DrawingColors();
    const auto& uv = mesh.DrawingUv0();
    std::vector<Vertex> vertices;
    FillVertices(positions, normals, colors, uv, vertices);
    if (positions.size() <= kBatchVertices) gpu.batchVertices = vertices;
    else gpu.batchVertices.clear();
    gpu.batchIndices.assign(positions.size() <= kBatchVertices ? static_cast<std::size_t>(mesh.SubMeshCount()) : 0, {});
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
    SetVertexLayout();
    glBindVertexArray(0);
    // The bindings above went past state_; with a stale value DrawMesh could skip binding the
    // vertex array it needs.
    state_.vao = 0;
    const auto subMeshes = static_cast<std::size_t>(mesh.SubMeshCount());
    if (gpu.ibos.size() != subMeshes) {
        if (!gpu.ibos.empty()) glDeleteBuffers(static_cast<GLsizei>(gpu.ibos.size()), gpu.ibos.data());
        gpu.ibos.assign(subMeshes, 0);
        glGenBuffers(static_cast<GLsizei>(subMeshes), gpu.ibos.data());
    }
    gpu.counts.assign(subMeshes, 0);
    for (std::size_t s = 0; s < subMeshes; ++s) {
        std::vector<std::uint32_t> indices = mesh.DrawingIndices(static_cast<int>(s));
        if (mesh.TopologyOf(static_cast<int>(s)) == render::Topology::Quads) {
            std::vector<std::uint32_t> triangles;
            triangles.reserve(indices.size() / 4 * 6);
            // Each quad a, b, c, d becomes the triangles a, b, c and a, c, d, so 8 indices give
            // 12. One to three indices left over at the end are ignored.
            for (std::size_t q = 0; q + 3 < indices.size(); q += 4)
                for (const std::size_t k : {0, 1, 2, 0, 2, 3}) triangles.push_back(indices[q + k]);
            indices = std::move(triangles);
        }
        // Indices past the vertices would read outside the buffer.
        std::erase_if(indices, [&](std::uint32_t index) { return index >= positions.size(); });
        indices.resize(indices.size() / 3 * 3);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibos[s]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        gpu.counts[s] = static_cast<int>(indices.size());
        if (s < gpu.batchIndices.size()) gpu.batchIndices[s] = indices;
    }
    gpu.version = mesh.UploadedVersion();
    gpu.vertices = mesh.VertexCount();
    return &gpu;
}

// Returns a vertex array with the skin's positions and normals and the mesh's own colours and uvs,
// or 0 if the vertex counts differ, and DrawMesh then draws the undeformed mesh. The frame is
// noted before the version check, so a display that stands still but is drawn is not swept in
// BeginFrame.
unsigned GlDevice::SkinOf(const render::Mesh& mesh, const render::DeformedVertices& skin) {
    const auto& positions = skin.positions;
    if (positions.size() != mesh.DrawingPositions().size()) return 0;
    GpuSkin& gpu = skins_[&skin];
    gpu.lastFrame = frame_;
    if (gpu.vao == 0) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        SetVertexLayout();
        glBindVertexArray(0);
        state_.vao = 0;
    }
    if (gpu.version == skin.version && gpu.vertices == positions.size()) return gpu.vao;
    const auto& normals = skin.normals;
    const auto& colors = mesh.DrawingColors();
    const auto& uv = mesh.DrawingUv0();
    // The staging array keeps its size, so a display drawn before sends without allocating.
    FillVertices(positions, normals, colors, uv, gpu.staging);
    const std::size_t bytes = gpu.staging.size() * sizeof(Vertex);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    // A new size needs new storage; at the same size the existing storage is overwritten.
    if (bytes != gpu.bytes) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), gpu.staging.data(), GL_DYNAMIC_DRAW);
        gpu.bytes = bytes;
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), gpu.staging.data());
    }
    gpu.version = skin.version;
    gpu.vertices = positions.size();
    ++skinUploads_;
    return gpu.vao;
}

// Null or a destroyed texture gives white, which leaves the colours it is multiplied with
// unchanged. Entries are keyed by address, so serial and version must both match before one is
// reused. At version 0 an entry is reused only while `copied` is set; otherwise each call tries to
// upload again.
unsigned GlDevice::TextureOf(const render::Texture* texture) {
    if (texture == nullptr || !render::Texture::Alive(texture)) texture = &render::Texture::White();
    GpuTexture& gpu = textures_[texture];
    if (gpu.id != 0 && gpu.serial == texture->Serial() && gpu.version == texture->AppliedVersion() &&
        (texture->AppliedVersion() != 0 || gpu.copied))
        return gpu.id;
    gpu.copied = false;
    gpu.serial = texture->Serial();
    const auto texels = texture->DrawingTexels();
    const std::size_t texelCount = static_cast<std::size_t>(texture->Width()) * static_cast<std::size_t>(texture->Height());
    if (texels.size() < texelCount * static_cast<std::size_t>(render::BytesPerTexel(texture->Format()))) {
        // There are too few texels to fill the picture, and converting them would read past their
        // end. An earlier GL texture stays in use; without one the entry is erased, so none with
        // id 0 stays behind, and white is returned. `gpu` refers to nothing after the erase.
        if (gpu.id != 0) return gpu.id;
        textures_.erase(texture);
        return TextureOf(nullptr);
    }
    // Every format goes up as RGBA, expanded like Texture::Colors.
    std::vector<std::uint8_t> rgba(texelCount * 4);
    const int bytes = render::BytesPerTexel(texture->Format());
    for (std::size_t i = 0; i < texelCount; ++i) {
        // A source texel is `bytes` wide, a target texel 4: texel 2 of an RGB24 picture is read at
        // byte 6 and written at byte 8.
        const std::uint8_t* t = texels.data() + i * bytes;
        std::uint8_t* o = rgba.data() + i * 4;
        switch (texture->Format()) {
            case render::TextureFormat::Alpha8: o[0] = o[1] = o[2] = 255; o[3] = t[0]; break;
            case render::TextureFormat::R8: o[0] = t[0]; o[1] = o[2] = 0; o[3] = 255; break;
            case render::TextureFormat::RG16: o[0] = t[0]; o[1] = t[1]; o[2] = 0; o[3] = 255; break;
            case render::TextureFormat::RGB24: o[0] = t[0]; o[1] = t[1]; o[2] = t[2]; o[3] = 255; break;
            case render::TextureFormat::RGBA32: std::memcpy(o, t, 4); break;
        }
    }
    if (gpu.id == 0) glGenTextures(1, &gpu.id);
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    const GLint wrap = texture->wrap == render::TextureWrap::Repeat  ? GL_REPEAT
                       : texture->wrap == render::TextureWrap::Clamp ? GL_CLAMP_TO_EDGE
                                                                     : GL_CLAMP_TO_BORDER;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    const math::Color border = texture->borderColor;
    const GLfloat borderValues[4] = {border.r, border.g, border.b, border.a};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, borderValues);
    // A texture with mipmaps gets its chain made from level 0, as Apply(updateMips) asks.
    if (texture->HasMipmaps()) glGenerateMipmap(GL_TEXTURE_2D);
    // GL's default minifying filter expects mipmaps; without them the texture would be incomplete
    // and not sample properly, so GL_LINEAR must be set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, texture->HasMipmaps() ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gpu.version = texture->AppliedVersion();
    state_.texture = gpu.id;
    return gpu.id;
}

// Draws one submesh, or a whole batch. `world` turns the depth test on, a `mainTexture` other than
// 0 replaces the material's main texture, and `batch` replaces the mesh, matrices, colour and
// texture. A submesh that is out of range or empty draws nothing.
void GlDevice::DrawMesh(const render::Mesh& mesh, int subMesh, const render::Material* material,
                        const render::PropertyBlock* block, const std::vector<std::string>* keywords,
                        const render::ShaderPass* pass, const math::Matrix4x4& model, bool world, bool transparent,
                        unsigned mainTexture, const render::DeformedVertices* skin, const Batch* batch) {
    if (!CanDraw()) return;
    const GpuMesh* gpu = batch != nullptr ? nullptr : MeshOf(mesh);
    if (batch == nullptr &&
        (gpu == nullptr || subMesh < 0 || subMesh >= static_cast<int>(gpu->counts.size()) || gpu->counts[subMesh] == 0))
        return;
    static const int kMainTex = render::PropertyId("_MainTex");
    static const int kColor = render::PropertyId("_Color");
    static const int kBlinkColor = render::PropertyId("_BlinkColor");
    static const int kBlinkFrequency = render::PropertyId("_BlinkFrequency");
    static const int kOutline = render::PropertyId("_Outline");
    static const int kOutlineColor = render::PropertyId("_OutlineColor");

    const ProgramKind kind = KindOf(material);
    const Program& program = kind == ProgramKind::Outline ? outline_
                             : kind == ProgramKind::Ui    ? ui_
                             : kind == ProgramKind::Terrain ? terrain_
                             : kind == ProgramKind::Water   ? water_
                                                            : unlit_;
    if (state_.program != program.id) {
        glUseProgram(program.id);
        glUniform1i(program.tex, 0);
        state_.program = program.id;
    }
    // Matrices apply from right to left: model takes a vertex from mesh to world space, then view
    // and projection follow. A batch's vertices are in world space already, so model is left out.
    SetMatrix(program.mvp, batch != nullptr ? batch->projection * batch->view : projection_ * view_ * model);
    if (kind == ProgramKind::Outline) {
        glUniform1f(program.outline, FloatOf(material, block, kOutline, 0));
        const math::Color c = ColorOf(material, block, kOutlineColor, {0, 0, 0, 1});
        glUniform4f(program.outlineColor, c.r, c.g, c.b, c.a);
    } else {
        glUniform1f(program.outline, 0.0f);
        // A batch carries each draw's colour in its vertices; white here keeps it from being
        // multiplied in twice.
        const math::Color c = batch != nullptr ? math::Color{1, 1, 1, 1} : ColorOf(material, block, kColor, {1, 1, 1, 1});
        glUniform4f(program.color, c.r, c.g, c.b, c.a);
        if (kind == ProgramKind::Water) {
            static const int kShallowColor = render::PropertyId("_ShallowColor");
            const math::Color shallow = ColorOf(material, block, kShallowColor, {0.6f, 0.85f, 0.9f, 0.5f});
            glUniform4f(program.shallowColor, shallow.r, shallow.g, shallow.b, shallow.a);
        }
        if (kind == ProgramKind::Terrain) {
            SetTerrainInputs(material, block);
            const render::Texture* control = TextureProperty(material, block, kMainTex);
            // TextureOf gives white for a missing control texture, which the shader could not tell
            // from a real white one, so it is told here whether there is one.
            glUniform1i(program.controlOn, mainTexture != 0 || (control != nullptr && render::Texture::Alive(control)) ? 1 : 0);
        }
        const unsigned texture = batch != nullptr ? batch->textureId
                                 : mainTexture != 0 ? mainTexture
                                                    : TextureOf(TextureProperty(material, block, kMainTex));
        if (state_.texture != texture) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, texture);
            state_.texture = texture;
        }
        const bool blink = keywords != nullptr && std::find(keywords->begin(), keywords->end(), "HAS_BLINK_ON") != keywords->end();
        glUniform1i(program.blinkOn, blink ? 1 : 0);
        if (blink) {
            const math::Color b = ColorOf(material, block, kBlinkColor, {0, 0, 0, 0});
            glUniform4f(program.blink, b.r, b.g, b.b, b.a);
            glUniform1f(program.blinkFrequency, FloatOf(material, block, kBlinkFrequency, 0));
            // Without a set time, the start is subtracted in double and only the difference
            // narrowed: a large counter value would lose its fractions as a float.
            const double now = time_ ? *time_
                                     : static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency()) - start_;
            glUniform1f(program.time, static_cast<float>(now));
        }
    }
    // A transparent world draw is tested against depth but does not write it: nearer surfaces hide
    // it, and it hides nothing drawn later.
    const int depth = world ? 1 : 0, depthWrite = world && !transparent ? 1 : 0;
    if (state_.depth != depth) {
        if (world) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        state_.depth = depth;
    }
    if (state_.depthWrite != depthWrite) {
        glDepthMask(depthWrite != 0 ? GL_TRUE : GL_FALSE);
        state_.depthWrite = depthWrite;
    }
    const render::BlendMode passBlend = pass != nullptr ? pass->blend : render::BlendMode::Opaque;
    // A transparent draw with no pass or an Opaque one gets Alpha, or it would cover what lies
    // behind it; a pass with another mode, Additive for example, keeps it.
    const render::BlendMode blend = transparent && passBlend == render::BlendMode::Opaque ? render::BlendMode::Alpha : passBlend;
    if (state_.blend != static_cast<int>(blend)) {
        SetBlend(blend);
        state_.blend = static_cast<int>(blend);
    }
    // Outlines draw only back faces, so of the swollen mesh just a rim shows around the mesh
    // itself. The other programs draw both sides.
    const int cull = kind == ProgramKind::Outline ? 1 : 0;
    if (state_.cull != cull) {
        if (cull != 0) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_FRONT);
        } else {
            glDisable(GL_CULL_FACE);
        }
        state_.cull = cull;
    }
    SetScissor(listScissor_);
    SetStencil(pass, material, block);
    unsigned vao = batch != nullptr ? batchVao_ : gpu->vao;
    // SkinOf may bind and unbind vertex arrays, so it runs before the comparison with state_.vao.
    if (skin != nullptr && batch == nullptr) {
        if (const unsigned skinned = SkinOf(mesh, *skin); skinned != 0) vao = skinned;
    }
    if (state_.vao != vao) {
        glBindVertexArray(vao);
        state_.vao = vao;
    }
    // The index buffer binding belongs to the bound vertex array, which all submeshes of a mesh
    // share, so it is set for each draw and only after the vertex array. A skin's vertex array
    // gets its index buffer only here.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batch != nullptr ? batchIbo_ : gpu->ibos[subMesh]);
    // A pass that writes no colour masks it for its own draw only: every other draw path (UI,
    // blits, clears) expects colour writes on. Its depth sits a hair behind the surface it marks,
    // so the surface's own draw at the same place (another mesh, rounded differently) still passes.
    const bool writeColor = pass == nullptr || pass->writeColor;
    if (!writeColor) {
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2.0f, 8.0f);
    }
    glDrawElements(GL_TRIANGLES, batch != nullptr ? static_cast<GLsizei>(batch->indices.size()) : gpu->counts[subMesh],
                   GL_UNSIGNED_INT, nullptr);
    ++meshDrawsSent_;
    if (!writeColor) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    if (bound_ == nullptr) drewFrame_ = true;
}

// Without stencil it only turns the test off. GL makes no stencil writes in a draw while the test
// is off, so the write mask can stay as it is; Clear and BeginFrame open it themselves.
void GlDevice::SetStencil(const render::ShaderPass* pass, const render::Material* material, const render::PropertyBlock* block) {
    if (pass == nullptr || !pass->stencil.enabled) {
        if (state_.stencil != 0) {
            glDisable(GL_STENCIL_TEST);
            state_.stencil = 0;
        }
        return;
    }
    static const int kStencil = render::PropertyId("_Stencil");
    const render::StencilState& s = pass->stencil;
    const float property = FloatOf(material, block, kStencil, static_cast<float>(s.reference));
    // A _Stencil value in the block or material replaces the pass's reference. It is rounded and
    // held to 8 bits: 2.6 gives 3, 300 gives 255 and -1 gives 0.
    const int reference = std::clamp(static_cast<int>(std::lround(property)), 0, 255);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(CompareOf(s.compare), reference, static_cast<GLuint>(s.readMask & 0xFF));
    // The stencil changes only where both the stencil and the depth test pass.
    glStencilOp(GL_KEEP, GL_KEEP, OpOf(s.pass));
    glStencilMask(static_cast<GLuint>(s.writeMask & 0xFF));
    // Set anew for every stencilled draw: its reference may differ.
    state_.stencil = 1;
}

void GlDevice::SetScissor(const std::optional<math::Rect>& clip) {
    if (!clip) {
        if (state_.scissor != 0) {
            glDisable(GL_SCISSOR_TEST);
            state_.scissor = 0;
        }
        return;
    }
    // The pixels whose centres lie inside the clip.
    const int x0 = static_cast<int>(std::lround(clip->x)), y0 = static_cast<int>(std::lround(clip->y));
    const int x1 = static_cast<int>(std::lround(clip->x + clip->width)), y1 = static_cast<int>(std::lround(clip->y + clip->height));
    // glScissor refuses a negative size, so such a clip becomes empty and lets nothing through.
    const std::array<int, 4> box{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (state_.scissor != 1) {
        glEnable(GL_SCISSOR_TEST);
        state_.scissor = 1;
    } else if (box == scissorBox_) {
        return;
    }
    glScissor(box[0], box[1], box[2], box[3]);
    scissorBox_ = box;
}

// The last batch goes out before the error check and the count, so that both include it. The
// window is presented later, in BeginFrame.
void GlDevice::EndFrame() {
    FlushBatch();
    detail::CheckGl("the frame's draws");
    if (drewFrame_) ++framesDrawn_;
}

// Returns RGBA rows from the bottom up, or nothing without a window or with an empty one. Call it
// before the next BeginFrame, because the back buffer is undefined after presenting. Only the read
// framebuffer is rebound; the drawing target that bound_ describes stays as it is.
std::vector<std::uint8_t> GlDevice::ReadPixels() const {
    FlushBatch();
    if (window_ == nullptr) return {};
    const int w = window_->Display().width, h = window_->Display().height;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(std::max(w, 0)) * static_cast<std::size_t>(std::max(h, 0)) * 4);
    if (pixels.empty()) return pixels;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// x and y count from the window's lower left corner. If GL refuses the read, `value` keeps its 0.
int GlDevice::ReadStencil(int x, int y) const {
    FlushBatch();
    GLubyte value = 0;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &value);
    return value;
}

float GlDevice::ReadDepth(int x, int y) const {
    FlushBatch();
    GLfloat value = 0;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &value);
    return value;
}

void GlDevice::Screenshot(const std::string& path) const {
    FlushBatch();
    if (window_ == nullptr) throw WindowError("[Window] Cannot write the screenshot " + path + ": there is no window");
    const int w = window_->Display().width, h = window_->Display().height;
    if (w <= 0 || h <= 0) throw WindowError("[Window] Cannot write the screenshot " + path + ": the window has no size");
    render::Texture picture("screenshot", w, h);
    const std::vector<std::uint8_t> pixels = ReadPixels();
    // Both count rows from the bottom; the encoder writes them top-down. The picture is what the
    // window shows, which is opaque: the back buffer's alpha (0 wherever a camera cleared to a
    // transparent colour) is not seen on screen, so it is written as 255.
    std::copy(pixels.begin(), pixels.end(), picture.RawData().begin());
    for (std::size_t i = 3; i < pixels.size(); i += 4) picture.RawData()[i] = 255;
    const std::string png = picture.EncodePng();
    // Cleared so that an old code is not given as the reason. A stream failure need not set errno,
    // and 0 leaves the reason out of the message.
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    // Closing flushes the buffer, so a full disk may show only here; the stream is therefore
    // tested afterwards.
    out.close();
    if (!out) {
        const int reason = errno;
        throw WindowError("[Window] Cannot write the screenshot " + path + (reason != 0 ? " (" + std::string(std::strerror(reason)) + ")" : ""));
    }
}

}  // namespace engine::window
