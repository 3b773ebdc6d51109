#include "client/world/scene_material.h"

#include "client/visuals/content/global_content.h"
#include "engine/render/shader.h"

namespace tamrows::client {

namespace {

const engine::render::Shader* FindShader(const std::string& name) {
    if (const GlobalContent* content = GlobalContent::Loaded()) {
        for (const auto& shader : content->ownShaders) {
            if (shader && shader->name == name) return shader.get();
        }
    }
    // The built-ins live for the process.
    if (name == engine::render::Shader::SpriteDefault().name) return &engine::render::Shader::SpriteDefault();
    if (name == engine::render::Shader::UiDefault().name) return &engine::render::Shader::UiDefault();
    return nullptr;
}

}  // namespace

engine::render::Material* SceneMaterial::Get() {
    if (material || shader.empty()) return material.get();
    const engine::render::Shader* found = FindShader(shader);
    if (found == nullptr) return nullptr;
    material = std::make_shared<engine::render::Material>(found, name.empty() ? shader : name);
    material->SetColor("_Color", color);
    return material.get();
}

}  // namespace tamrows::client
