#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace engine::window::detail {

// One interleaved vertex: position, normal, colour (bytes), uv0.
struct Vertex {
    float position[3];
    float normal[3];
    std::uint8_t color[4];
    float uv[2];
};

// A vertex of a run of batched draws: the mesh's vertex placed by its draw, and that draw's
// colour ("_Color"), which the unlit program takes per vertex (location 4) instead of its uniform.
struct BatchVertex {
    Vertex vertex;
    float tint[4];
};

enum class ProgramKind { Unlit, Outline, Ui, Terrain, Water };

inline ProgramKind KindOf(const render::Material* material) {
    const render::Shader& shader = material != nullptr ? material->DrawnShader() : render::Shader::Fallback();
    if (shader.name.find("Outline") != std::string::npos) return ProgramKind::Outline;
    if (shader.name.rfind("UI/", 0) == 0) return ProgramKind::Ui;
    if (shader.name.ends_with("/Terrain")) return ProgramKind::Terrain;
    if (shader.name.ends_with("/Water")) return ProgramKind::Water;
    return ProgramKind::Unlit;
}

// The terrain program's fragment source (gl_device_terrain.cpp); it reads the world vertex
// program's local position.
extern const char* const kTerrainFragment;
// The water program's fragment source (gl_device_terrain.cpp): a one-channel depth map, its uv in
// texels, blends the shallow colour into the deep one.
extern const char* const kWaterFragment;

// A property from the block, else the material, else `fallback`.
inline math::Color ColorOf(const render::Material* material, const render::PropertyBlock* block, int id, math::Color fallback) {
    if (block != nullptr && block->Has(id)) return block->GetColor(id);
    if (material != nullptr && material->Has(id)) return material->GetColor(id);
    return fallback;
}
inline float FloatOf(const render::Material* material, const render::PropertyBlock* block, int id, float fallback) {
    if (block != nullptr && block->Has(id)) return block->GetFloat(id);
    if (material != nullptr && material->Has(id)) return material->GetFloat(id);
    return fallback;
}
inline const render::Texture* TextureProperty(const render::Material* material, const render::PropertyBlock* block, int id) {
    if (block != nullptr && block->Has(id)) return block->GetTexture(id);
    if (material != nullptr && material->Has(id)) return material->GetTexture(id);
    return nullptr;
}

// The attributes of Vertex in the bound array buffer, vertices `stride` bytes apart (a vertex
// starting each one).
inline void SetVertexLayout(GLsizei stride = sizeof(Vertex)) {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
}

inline void SetBlend(render::BlendMode mode) {
    switch (mode) {
        case render::BlendMode::Opaque: glDisable(GL_BLEND); return;
        case render::BlendMode::Alpha: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
        case render::BlendMode::Additive: glBlendFunc(GL_SRC_ALPHA, GL_ONE); break;
        case render::BlendMode::Premultiplied: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
    }
    glEnable(GL_BLEND);
}

inline void SetMatrix(int location, const math::Matrix4x4& m) {
    // Row-major entries: GL transposes them into its column-major form.
    glUniformMatrix4fv(location, 1, GL_TRUE, m.values.data());
}

// Logs each GL error raised since the last check as "[Window] GL error 0x... in <where>".
void CheckGl(const char* where);

}  // namespace engine::window::detail
