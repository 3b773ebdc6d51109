#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/shapes.h"
#include "engine/math/vector.h"
#include "engine/render/texture.h"

namespace engine::render {

// A part of a texture drawn as one picture: the texel rectangle it takes (from the texture's
// bottom-left corner), its pivot (0 to 1 over that rectangle), the border a sliced image keeps at
// its size (left, bottom, right, top, in texels) and how many texels make one world unit. The
// texture is kept elsewhere (a sprite decoded from an asset keeps its own alive with it).
struct Sprite {
    const Texture* texture = nullptr;
    math::Rect texelRect;
    math::Vector2 pivot{0.5f, 0.5f};
    math::Vector4 border{};
    float pixelsPerUnit = 100;

    // The texel rectangle in texture coordinates (0 to 1 over the texture); the whole square
    // without a texture.
    math::Rect UvRect() const {
        if (texture == nullptr) return {0, 0, 1, 1};
        const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
        return {texelRect.x / w, texelRect.y / h, texelRect.width / w, texelRect.height / h};
    }
    // The rectangle it covers in its own units (texels ÷ pixels per unit), the pivot at the origin.
    math::Rect LocalRect() const {
        const float w = texelRect.width / pixelsPerUnit, h = texelRect.height / pixelsPerUnit;
        return {-pivot.x * w, -pivot.y * h, w, h};
    }

    // A sprite over the whole of a PNG picture (pivot at the centre, 100 texels a unit); the pointer
    // keeps its texture alive. Throws RenderError like Texture::FromPng.
    static std::shared_ptr<Sprite> FromPng(std::string_view bytes, std::string name = "sprite");
};

// Sprites packed into one or more textures, found by name. Main thread.
class Atlas {
public:
    std::string name;
    // Adds `sprite` under `spriteName` (replacing one of the same name).
    void Add(std::string spriteName, std::shared_ptr<const Sprite> sprite);
    // The sprite named `spriteName`; null for an empty name or one the atlas does not hold.
    const Sprite* Find(std::string_view spriteName) const;
    std::size_t Count() const { return sprites_.size(); }

private:
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites_;
};

}  // namespace engine::render
