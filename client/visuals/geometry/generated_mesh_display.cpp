/*
 * Turns the authored description of a material into a render material with single-colour
 * placeholder textures. Build does the work for both users: BuildShared wraps the result for
 * shared ownership, and GeneratedMeshDisplay builds its own once it has been read. The material
 * refers to its textures by raw pointer, so each caller stores the two together.
 */
#include "client/visuals/geometry/generated_mesh_display.h"

#include <algorithm>

#include "client/visuals/content/global_content.h"
#include "engine/render/shader.h"

namespace tamrows::client {

// Content shaders are searched first, so one named like a built-in wins. The returned pointer does
// not keep a content shader alive.
const engine::render::Shader* FindAuthoredShader(const std::string& name) {
    if (name.empty()) return nullptr;
    if (const GlobalContent* content = GlobalContent::Loaded()) {
        for (const auto& own : content->ownShaders) {
            if (own != nullptr && own->name == name) return own.get();
        }
    }
    // The built-ins live for the process.
    if (name == engine::render::Shader::SpriteDefault().name) return &engine::render::Shader::SpriteDefault();
    if (name == engine::render::Shader::UiDefault().name) return &engine::render::Shader::UiDefault();
    return nullptr;
}

engine::render::Material MaterialDescription::Build(std::vector<std::unique_ptr<engine::render::Texture>>& made) const {
    engine::render::Material material(FindAuthoredShader(shader), materialName);
    for (const MaterialFloat& value : floats) material.SetFloat(value.name, value.value);
    for (const MaterialColor& value : colors) material.SetColor(value.name, value.value);
    for (const MaterialTexture& description : textures) {
        const int width = std::clamp(description.width, 1, 1024), height = std::clamp(description.height, 1, 1024);
        auto texture = std::make_unique<engine::render::Texture>(description.name, width, height);
        texture->SetColors(std::vector<engine::math::Color32>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                                                              engine::math::Color32::From(description.color)));
        texture->Apply(false, true);
        // The pointer stays valid after the move below, because only the unique_ptr moves, not the
        // texture.
        material.SetTexture(description.property, texture.get());
        made.push_back(std::move(texture));
    }
    return material;
}

std::shared_ptr<const engine::render::Material> MaterialDescription::BuildShared() const {
    struct Held {
        std::vector<std::unique_ptr<engine::render::Texture>> textures;
        engine::render::Material material;
    };
    auto held = std::make_shared<Held>();
    held->material = Build(held->textures);
    // The aliasing constructor points at the material but counts references on the whole holder,
    // so the textures live as long as any copy of the pointer.
    return std::shared_ptr<const engine::render::Material>(held, &held->material);
}

void GeneratedMeshDisplay::OnAfterRead() {
    // Filled by position, so the order must match the struct's fields; swapping the two strings
    // would still compile.
    const MaterialDescription description{materialName, shader, floats, colors, textures};
    // A fresh holder on each read leaves copies that share the earlier one untouched.
    built_ = std::make_shared<Built>();
    built_->material = description.Build(built_->textures);
    materials = {&built_->material};
}

}  // namespace tamrows::client
