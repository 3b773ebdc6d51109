#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace engine::render {

// A texture a property names, with the scale and offset its coordinates are taken with.
struct TextureSlot {
    const Texture* texture = nullptr;
    math::Vector2 scale{1, 1};
    math::Vector2 offset{0, 0};
    friend bool operator==(const TextureSlot&, const TextureSlot&) = default;
};

// One property value: a float, a colour, a vector, a list of vectors or a texture.
using PropertyValue = std::variant<float, math::Color, math::Vector4, std::vector<math::Vector4>, TextureSlot>;

// Shader property values by property id, kept sorted by id (what materials and blocks hold).
class PropertyValues {
public:
    struct Entry {
        int id;
        PropertyValue value;
    };
    void Set(int id, PropertyValue value);
    // The value of `id`, or null.
    const PropertyValue* Find(int id) const;
    PropertyValue* Find(int id);
    void Clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }
    std::span<const Entry> Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

// What the setters of materials and property blocks share: typed writes and reads of the values by
// id or by name. A read of a property that is missing or holds another type gives the type's
// default (0, clear colour, zero vector, no texture).
template <class Self>
class PropertySetters {
public:
    void SetFloat(int id, float v) { Values().Set(id, v); }
    void SetColor(int id, math::Color v) { Values().Set(id, v); }
    void SetVector(int id, math::Vector4 v) { Values().Set(id, v); }
    void SetVectorArray(int id, std::vector<math::Vector4> v) { Values().Set(id, std::move(v)); }
    // Sets the texture, keeping the property's scale and offset when it had them.
    void SetTexture(int id, const Texture* texture) {
        TextureSlot slot = GetTextureSlot(id);
        slot.texture = texture;
        Values().Set(id, slot);
    }
    void SetTextureScale(int id, math::Vector2 scale) {
        TextureSlot slot = GetTextureSlot(id);
        slot.scale = scale;
        Values().Set(id, slot);
    }
    void SetTextureOffset(int id, math::Vector2 offset) {
        TextureSlot slot = GetTextureSlot(id);
        slot.offset = offset;
        Values().Set(id, slot);
    }
    void SetFloat(std::string_view name, float v) { SetFloat(PropertyId(name), v); }
    void SetColor(std::string_view name, math::Color v) { SetColor(PropertyId(name), v); }
    void SetVector(std::string_view name, math::Vector4 v) { SetVector(PropertyId(name), v); }
    void SetVectorArray(std::string_view name, std::vector<math::Vector4> v) { SetVectorArray(PropertyId(name), std::move(v)); }
    void SetTexture(std::string_view name, const Texture* texture) { SetTexture(PropertyId(name), texture); }

    float GetFloat(int id) const { return Get<float>(id, 0.0f); }
    math::Color GetColor(int id) const { return Get<math::Color>(id, math::Color{0, 0, 0, 0}); }
    math::Vector4 GetVector(int id) const { return Get<math::Vector4>(id, math::Vector4{}); }
    std::vector<math::Vector4> GetVectorArray(int id) const { return Get<std::vector<math::Vector4>>(id, {}); }
    const Texture* GetTexture(int id) const { return GetTextureSlot(id).texture; }
    TextureSlot GetTextureSlot(int id) const { return Get<TextureSlot>(id, TextureSlot{}); }
    bool Has(int id) const { return ConstValues().Find(id) != nullptr; }
    math::Color GetColor(std::string_view name) const { return GetColor(PropertyId(name)); }
    float GetFloat(std::string_view name) const { return GetFloat(PropertyId(name)); }
    const Texture* GetTexture(std::string_view name) const { return GetTexture(PropertyId(name)); }

private:
    PropertyValues& Values() { return static_cast<Self&>(*this).values_; }
    const PropertyValues& ConstValues() const { return static_cast<const Self&>(*this).values_; }
    template <class T>
    T Get(int id, T fallback) const {
        const PropertyValue* value = ConstValues().Find(id);
        if (value == nullptr) return fallback;
        const T* typed = std::get_if<T>(value);
        return typed != nullptr ? *typed : fallback;
    }
};

// A material: the shader it draws with (null: the fallback shader, with a warning at its first
// draw), its render queue (−1: the shader's), its property values and its keywords. Copying one
// makes an independent copy (`Material copy = shared;`), as a renderer that needs its own values
// does. Main thread.
class Material : public PropertySetters<Material> {
public:
    explicit Material(const Shader* shader = nullptr, std::string name = "material")
        : name(std::move(name)), shader(shader) {}

    std::string name;
    const Shader* shader = nullptr;
    // The queue it draws in; −1: the shader's.
    int renderQueue = -1;

    // The queue in effect: its own, else its shader's (the fallback's without one).
    int RenderQueue() const;
    // The shader it draws with: its own, else the fallback.
    const Shader& DrawnShader() const { return shader != nullptr ? *shader : Shader::Fallback(); }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    // Its keywords that are on, sorted.
    const std::vector<std::string>& Keywords() const { return keywords_; }

    const PropertyValues& Values() const { return values_; }

    // The sprites' default material (its shader is Shader::SpriteDefault()).
    static const Material& SpriteDefault();
    // The UI's default material, which graphics without a material draw with (Shader::UiDefault()).
    static const Material& UiDefault();
    // The depth-only material (Shader::DepthOnly()): what it draws hides what lies behind without
    // being seen itself.
    static const Material& DepthOnly();

private:
    friend class PropertySetters<Material>;
    friend class RenderContext;
    PropertyValues values_;
    std::vector<std::string> keywords_;
    // Whether drawing it without a shader was warned about.
    mutable bool fallbackWarned_ = false;
};

// Property values a display or a draw lays over its materials' without changing them, so displays
// keep sharing one material while each shows its own colour or texture. Main thread.
class PropertyBlock : public PropertySetters<PropertyBlock> {
public:
    // Forgets every value.
    void Clear() { values_.Clear(); }
    bool IsEmpty() const { return values_.empty(); }
    const PropertyValues& Values() const { return values_; }

private:
    friend class PropertySetters<PropertyBlock>;
    PropertyValues values_;
};

}  // namespace engine::render
