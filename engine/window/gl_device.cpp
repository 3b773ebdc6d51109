#include "engine/window/gl_device.h"

#include <epoxy/gl.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/render/command_list.h"
#include "engine/render/texture.h"
#include "engine/view/camera.h"

namespace engine::window {
namespace {

// One interleaved vertex: position, normal, colour (bytes), uv0.
struct Vertex {
    float position[3];
    float normal[3];
    std::uint8_t color[4];
    float uv[2];
};

constexpr const char* kWorldVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uMvp;
uniform float uOutline;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = uMvp * vec4(aPosition + aNormal * uOutline, 1.0);
}
)";

constexpr const char* kUnlitFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec4 uBlink;
uniform int uBlinkOn;
uniform float uBlinkFrequency;
uniform float uTime;
out vec4 oColor;
void main() {
    vec4 c = texture(uTex, vUv) * uColor * vColor;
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

enum class ProgramKind { Unlit, Outline, Ui };

ProgramKind KindOf(const render::Material* material) {
    const render::Shader& shader = material != nullptr ? material->DrawnShader() : render::Shader::Fallback();
    if (shader.name.find("Outline") != std::string::npos) return ProgramKind::Outline;
    if (shader.name.rfind("UI/", 0) == 0) return ProgramKind::Ui;
    return ProgramKind::Unlit;
}

// A property from the block, else the material, else `fallback`.
math::Color ColorOf(const render::Material* material, const render::PropertyBlock* block, int id, math::Color fallback) {
    if (block != nullptr && block->Has(id)) return block->GetColor(id);
    if (material != nullptr && material->Has(id)) return material->GetColor(id);
    return fallback;
}
float FloatOf(const render::Material* material, const render::PropertyBlock* block, int id, float fallback) {
    if (block != nullptr && block->Has(id)) return block->GetFloat(id);
    if (material != nullptr && material->Has(id)) return material->GetFloat(id);
    return fallback;
}
const render::Texture* TextureProperty(const render::Material* material, const render::PropertyBlock* block, int id) {
    if (block != nullptr && block->Has(id)) return block->GetTexture(id);
    if (material != nullptr && material->Has(id)) return material->GetTexture(id);
    return nullptr;
}

void SetVertexLayout() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
}

void SetBlend(render::BlendMode mode) {
    switch (mode) {
        case render::BlendMode::Opaque: glDisable(GL_BLEND); return;
        case render::BlendMode::Alpha: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
        case render::BlendMode::Additive: glBlendFunc(GL_SRC_ALPHA, GL_ONE); break;
        case render::BlendMode::Premultiplied: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
    }
    glEnable(GL_BLEND);
}

void SetMatrix(int location, const math::Matrix4x4& m) {
    // Row-major entries: GL transposes them into its column-major form.
    glUniformMatrix4fv(location, 1, GL_TRUE, m.values.data());
}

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

GlDevice::GlDevice(WindowPlatform& window) : window_(window) {
    start_ = static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
    unlit_ = Build(kWorldVertex, kUnlitFragment, "unlit");
    outline_ = Build(kWorldVertex, kOutlineFragment, "outline");
    ui_ = Build(kWorldVertex, kUiFragment, "UI");
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(Vertex) * 6, nullptr, GL_DYNAMIC_DRAW);
    SetVertexLayout();
    glBindVertexArray(0);
}

GlDevice::~GlDevice() {
    for (auto& [mesh, gpu] : meshes_) {
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(static_cast<GLsizei>(gpu.ibos.size()), gpu.ibos.data());
        glDeleteVertexArrays(1, &gpu.vao);
    }
    for (auto& [texture, gpu] : textures_) glDeleteTextures(1, &gpu.id);
    glDeleteBuffers(1, &quadVbo_);
    glDeleteVertexArrays(1, &quadVao_);
    for (const Program* p : {&unlit_, &outline_, &ui_}) glDeleteProgram(p->id);
}

void GlDevice::CheckProgram(const char* vertex, const char* fragment, const char* name) {
    glDeleteProgram(Build(vertex, fragment, name).id);
}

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
    return p;
}

std::string GlDevice::GraphicsDeviceName() const {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return renderer != nullptr ? renderer : "";
}

bool GlDevice::Drawable() const {
    const auto& display = window_.Display();
    return display.width > 0 && display.height > 0 && !window_.Minimised();
}

void GlDevice::BeginFrame(std::uint64_t /*frame*/) {
    if (drewFrame_) window_.Present();
    drewFrame_ = false;
    offscreen_ = false;
    ForgetState();
    if (!Drawable()) return;
    glViewport(0, 0, window_.Display().width, window_.Display().height);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
}

void GlDevice::BeginCamera(const view::Camera& camera) {
    offscreen_ = camera.target != nullptr;
    if (!Drawable()) return;
    view_ = camera.WorldToView();
    projection_ = camera.Projection();
}

void GlDevice::Clear(bool color, bool depth, bool stencil, math::Color colorValue, float depthValue, int stencilValue) {
    if (!Drawable() || offscreen_) return;
    GLbitfield bits = 0;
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
    drewFrame_ = true;
}

void GlDevice::Execute(const render::CommandList& list, const view::Camera* camera) {
    if (camera != nullptr) {
        view_ = camera->WorldToView();
        projection_ = camera->Projection();
    }
    const bool cameraOffscreen = camera != nullptr && camera->target != nullptr;
    offscreen_ = cameraOffscreen;
    for (const auto& command : list.Commands()) {
        if (const auto* target = std::get_if<render::CommandList::SetTargetCommand>(&command)) {
            offscreen_ = target->target != nullptr || cameraOffscreen;
        } else if (const auto* clear = std::get_if<render::CommandList::ClearCommand>(&command)) {
            Clear(clear->color, clear->depth, clear->stencil, clear->colorValue, clear->depthValue, clear->stencilValue);
        } else if (const auto* vp = std::get_if<render::CommandList::ViewProjectionCommand>(&command)) {
            view_ = vp->view;
            projection_ = vp->projection;
        } else if (const auto* draw = std::get_if<render::CommandList::DrawMeshCommand>(&command)) {
            if (draw->mesh == nullptr) continue;
            const bool transparent = draw->material != nullptr && draw->material->RenderQueue() > render::kQueueOpaqueLast;
            const render::ShaderPass* pass = nullptr;
            if (draw->material != nullptr) {
                const auto& passes = draw->material->DrawnShader().passes;
                if (draw->pass >= 0 && draw->pass < static_cast<int>(passes.size())) pass = &passes[draw->pass];
                else if (!passes.empty()) pass = &passes.front();
            }
            DrawMesh(*draw->mesh, draw->subMesh, draw->material, &draw->block,
                     draw->material != nullptr ? &draw->material->Keywords() : nullptr, pass, draw->matrix, true, transparent);
        }
        // Blits need render targets on the device, which it does not keep yet.
    }
    offscreen_ = cameraOffscreen;
}

void GlDevice::Draw(const render::DrawCall& draw) {
    if (draw.mesh == nullptr || draw.target != nullptr) return;
    if (draw.camera != nullptr) {
        view_ = draw.camera->WorldToView();
        projection_ = draw.camera->Projection();
    }
    const bool transparent = draw.sorting == "transparent" || draw.queue > render::kQueueOpaqueLast;
    DrawMesh(*draw.mesh, draw.subMesh, draw.material, &draw.block, &draw.keywords, draw.passState, draw.matrix,
             draw.camera != nullptr, transparent);
}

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
    std::vector<Vertex> vertices(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        Vertex& v = vertices[i];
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
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
    SetVertexLayout();
    glBindVertexArray(0);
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
    }
    gpu.version = mesh.UploadedVersion();
    gpu.vertices = mesh.VertexCount();
    return &gpu;
}

unsigned GlDevice::TextureOf(const render::Texture* texture) {
    if (texture == nullptr) texture = &render::Texture::White();
    GpuTexture& gpu = textures_[texture];
    if (gpu.id != 0 && gpu.version == texture->AppliedVersion() && texture->AppliedVersion() != 0) return gpu.id;
    const auto texels = texture->DrawingTexels();
    const std::size_t texelCount = static_cast<std::size_t>(texture->Width()) * static_cast<std::size_t>(texture->Height());
    if (texels.size() < texelCount * static_cast<std::size_t>(render::BytesPerTexel(texture->Format()))) {
        if (gpu.id != 0) return gpu.id;
        textures_.erase(texture);
        return TextureOf(nullptr);
    }
    // Every format goes up as RGBA, expanded like Texture::Colors.
    std::vector<std::uint8_t> rgba(texelCount * 4);
    const int bytes = render::BytesPerTexel(texture->Format());
    for (std::size_t i = 0; i < texelCount; ++i) {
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
    const GLint wrap = texture->wrap == render::TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gpu.version = texture->AppliedVersion();
    state_.texture = gpu.id;
    return gpu.id;
}

void GlDevice::DrawMesh(const render::Mesh& mesh, int subMesh, const render::Material* material,
                        const render::PropertyBlock* block, const std::vector<std::string>* keywords,
                        const render::ShaderPass* pass, const math::Matrix4x4& model, bool world, bool transparent) {
    if (!Drawable() || offscreen_) return;
    const GpuMesh* gpu = MeshOf(mesh);
    if (gpu == nullptr || subMesh < 0 || subMesh >= static_cast<int>(gpu->counts.size()) || gpu->counts[subMesh] == 0) return;
    static const int kMainTex = render::PropertyId("_MainTex");
    static const int kColor = render::PropertyId("_Color");
    static const int kBlinkColor = render::PropertyId("_BlinkColor");
    static const int kBlinkFrequency = render::PropertyId("_BlinkFrequency");
    static const int kOutline = render::PropertyId("_Outline");
    static const int kOutlineColor = render::PropertyId("_OutlineColor");

    const ProgramKind kind = KindOf(material);
    const Program& program = kind == ProgramKind::Outline ? outline_ : kind == ProgramKind::Ui ? ui_ : unlit_;
    if (state_.program != program.id) {
        glUseProgram(program.id);
        glUniform1i(program.tex, 0);
        state_.program = program.id;
    }
    SetMatrix(program.mvp, projection_ * view_ * model);
    if (kind == ProgramKind::Outline) {
        glUniform1f(program.outline, FloatOf(material, block, kOutline, 0));
        const math::Color c = ColorOf(material, block, kOutlineColor, {0, 0, 0, 1});
        glUniform4f(program.outlineColor, c.r, c.g, c.b, c.a);
    } else {
        glUniform1f(program.outline, 0.0f);
        const math::Color c = ColorOf(material, block, kColor, {1, 1, 1, 1});
        glUniform4f(program.color, c.r, c.g, c.b, c.a);
        const unsigned texture = TextureOf(TextureProperty(material, block, kMainTex));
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
            const double now = time_ ? *time_
                                     : static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency()) - start_;
            glUniform1f(program.time, static_cast<float>(now));
        }
    }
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
    const render::BlendMode blend = transparent && passBlend == render::BlendMode::Opaque ? render::BlendMode::Alpha : passBlend;
    if (state_.blend != static_cast<int>(blend)) {
        SetBlend(blend);
        state_.blend = static_cast<int>(blend);
    }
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
    if (state_.vao != gpu->vao) {
        glBindVertexArray(gpu->vao);
        state_.vao = gpu->vao;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->ibos[subMesh]);
    glDrawElements(GL_TRIANGLES, gpu->counts[subMesh], GL_UNSIGNED_INT, nullptr);
    drewFrame_ = true;
}

void GlDevice::DrawUi(const render::UiDrawCall& draw) {
    // Overlay canvases (no camera) are not drawn on the device yet.
    if (draw.camera == nullptr || !Drawable() || offscreen_ || draw.camera->target != nullptr) return;
    const float w = static_cast<float>(window_.Display().width), h = static_cast<float>(window_.Display().height);
    // The graphic's world rect lies at the canvas's view depth in front of the camera (a camera
    // canvas faces its camera): its corners in the camera's pixels.
    const math::Vector3 eye = draw.camera->Owner().Position();
    const math::Vector2 worldLo = draw.rect.min(), worldHi = draw.rect.max();
    const math::Vector3 a = draw.camera->WorldToScreen({worldLo.x, worldLo.y, eye.z + draw.depth});
    const math::Vector3 b = draw.camera->WorldToScreen({worldHi.x, worldHi.y, eye.z + draw.depth});
    const math::Vector2 lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    const math::Color32 c = math::Color32::From(draw.color);
    const auto vertex = [&](float x, float y, float u, float v) {
        return Vertex{{x, y, 0}, {0, 0, 0}, {c.r, c.g, c.b, c.a}, {u, v}};
    };
    const Vertex quad[6] = {vertex(lo.x, lo.y, 0, 0), vertex(hi.x, lo.y, 1, 0), vertex(hi.x, hi.y, 1, 1),
                            vertex(lo.x, lo.y, 0, 0), vertex(hi.x, hi.y, 1, 1), vertex(lo.x, hi.y, 0, 1)};
    ForgetState();
    glUseProgram(ui_.id);
    SetMatrix(ui_.mvp, math::Matrix4x4::Ortho(0, w, 0, h, -1, 1));
    glUniform1f(ui_.outline, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureOf(draw.texture));
    glUniform1i(ui_.tex, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    SetBlend(render::BlendMode::Alpha);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof quad, quad);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    ForgetState();
    drewFrame_ = true;
}

void GlDevice::EndFrame() {
    if (drewFrame_) ++framesDrawn_;
}

std::vector<std::uint8_t> GlDevice::ReadPixels() const {
    const int w = window_.Display().width, h = window_.Display().height;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(std::max(w, 0)) * static_cast<std::size_t>(std::max(h, 0)) * 4);
    if (pixels.empty()) return pixels;
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

int GlDevice::ReadStencil(int x, int y) const {
    GLubyte value = 0;
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &value);
    return value;
}

float GlDevice::ReadDepth(int x, int y) const {
    GLfloat value = 0;
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &value);
    return value;
}

void GlDevice::Screenshot(const std::string& path) const {
    const int w = window_.Display().width, h = window_.Display().height;
    if (w <= 0 || h <= 0) throw WindowError("[Window] Cannot write the screenshot " + path + ": the window has no size");
    render::Texture picture("screenshot", w, h);
    const std::vector<std::uint8_t> pixels = ReadPixels();
    // Both count rows from the bottom; the encoder writes them top-down.
    std::copy(pixels.begin(), pixels.end(), picture.RawData().begin());
    const std::string png = picture.EncodePng();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    out.close();
    if (!out) throw WindowError("[Window] Cannot write the screenshot " + path);
}

}  // namespace engine::window
