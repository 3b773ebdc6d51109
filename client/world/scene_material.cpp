/*
 * Makes a scene file's material on the first request that finds its shader, and returns the kept
 * one from then on.
 */
#include "client/world/scene_material.h"

#include "client/visuals/geometry/generated_mesh_display.h"

namespace tamrows::client {

engine::render::Material* SceneMaterial::Get() {
    if (material || shader.empty()) return material.get();
    const engine::render::Shader* found = FindAuthoredShader(shader);
    if (found == nullptr) return nullptr;
    // An unnamed material takes the shader's name.
    material = std::make_shared<engine::render::Material>(found, name.empty() ? shader : name);
    material->SetColor("_Color", color);
    return material.get();
}

}  // namespace tamrows::client
