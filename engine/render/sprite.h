#pragma once

#include "engine/math/shapes.h"
#include "engine/math/vector.h"
#include "engine/render/texture.h"

namespace engine::render {

// A part of a texture drawn as one picture: the texel rectangle it takes (from the texture's
// bottom-left corner), its pivot (0 to 1 over that rectangle), the border a sliced image keeps at
// its size (left, bottom, right, top, in texels) and how many texels make one world unit.
struct Sprite {
    const Texture* texture = nullptr;
    math::Rect texelRect;
    math::Vector2 pivot{0.5f, 0.5f};
    math::Vector4 border{};
    float pixelsPerUnit = 100;

    // The texel rectangle in texture coordinates (0 to 1 over the texture); the whole square
    // without a texture or with an empty one.
    math::Rect UvRect() const {
        if (texture == nullptr || texture->width <= 0 || texture->height <= 0) return {0, 0, 1, 1};
        const float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
        return {texelRect.x / w, texelRect.y / h, texelRect.width / w, texelRect.height / h};
    }
};

}  // namespace engine::render
