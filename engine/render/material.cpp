/*
 * Keeps property values and keywords in sorted vectors, so lookups are binary searches and each id
 * or keyword is held once. Every change goes through a search for its sorted place, which the
 * later lookups rely on. The built-in materials are created on first use and shared from then on.
 */
#include "engine/render/material.h"

#include <algorithm>

namespace engine::render {

void PropertyValues::Set(int id, PropertyValue value) {
    // Finds the first entry whose id is not below `id`. With ids 2, 5 and 9, setting 5 replaces
    // its value, while setting 7 inserts before 9.
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), id,
                                     [](const Entry& entry, int key) { return entry.id < key; });
    if (at != entries_.end() && at->id == id) {
        at->value = std::move(value);
        return;
    }
    // Inserting can move the entries, so pointers obtained from Find must not be kept across it.
    entries_.insert(at, Entry{id, std::move(value)});
}

const PropertyValue* PropertyValues::Find(int id) const {
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), id,
                                     [](const Entry& entry, int key) { return entry.id < key; });
    return at != entries_.end() && at->id == id ? &at->value : nullptr;
}

PropertyValue* PropertyValues::Find(int id) {
    // Casting const away is allowed here because this overload is only chosen for a non-const
    // object.
    return const_cast<PropertyValue*>(static_cast<const PropertyValues&>(*this).Find(id));
}

// Any negative value defers to the shader; 0 counts as the material's own queue.
int Material::RenderQueue() const { return renderQueue >= 0 ? renderQueue : DrawnShader().queue; }

void Material::EnableKeyword(std::string_view keyword) {
    const auto at = std::lower_bound(keywords_.begin(), keywords_.end(), keyword);
    if (at == keywords_.end() || *at != keyword) keywords_.emplace(at, keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
    const auto at = std::lower_bound(keywords_.begin(), keywords_.end(), keyword);
    if (at != keywords_.end() && *at == keyword) keywords_.erase(at);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::binary_search(keywords_.begin(), keywords_.end(), keyword);
}

const Material& Material::SpriteDefault() {
    static const Material material(&Shader::SpriteDefault(), "Sprites-Default");
    return material;
}

const Material& Material::DepthOnly() {
    static const Material material(&Shader::DepthOnly(), "Depth-Only");
    return material;
}

const Material& Material::UiDefault() {
    static const Material material(&Shader::UiDefault(), "UI-Default");
    return material;
}

}  // namespace engine::render
