#pragma once

#include <boost/describe.hpp>

#include "engine/render/sprite.h"
#include "engine/ui/ui_graphic.h"

namespace engine::ui {

// A graphic that draws a sprite over its rect: whole (simple), nine-sliced (the sprite's border
// keeps its size, the middle stretches) or filled (a part of the rect by `fillAmount`: from one
// edge, or a sector turning about the centre from `fillOrigin`). `overrideSprite`, when set, is
// drawn in place of `sprite`. Sprite pixels are UI units at 100 pixels per unit. Main thread.
class SpriteImage : public UiGraphic {
public:
    enum class Kind { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    using FillOrigin = int;

    const render::Sprite* sprite = nullptr;
    const render::Sprite* overrideSprite = nullptr;
    Kind kind = Kind::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = 0;
    bool fillClockwise = true;
    // 0 to 1 (clamped when drawn).
    float fillAmount = 1;

    // The sprite drawn: the override when set.
    const render::Sprite* ActiveSprite() const { return overrideSprite != nullptr ? overrideSprite : sprite; }
    // Sets the rect's size to the active sprite's texel size (at 100 pixels per unit); nothing without one.
    void SetNativeSize();

    const render::Texture& DrawnTexture() const override;
    void BuildMesh(UiMeshBuilder& mesh) override;

private:
    void BuildSliced(UiMeshBuilder& mesh, const math::Rect& rect, const render::Sprite& sprite, math::Color32 c) const;
    void BuildFilled(UiMeshBuilder& mesh, const math::Rect& rect, const math::Rect& uv, math::Color32 c) const;
};
BOOST_DESCRIBE_STRUCT(SpriteImage, (UiGraphic), (kind, fillMethod, fillOrigin, fillClockwise, fillAmount))

// A graphic that draws a part of a texture (`uvArea`, 0 to 1 over the texture) over its rect. Main thread.
class TextureImage : public UiGraphic {
public:
    const render::Texture* texture = nullptr;
    math::Rect uvArea{0, 0, 1, 1};

    // Sets the rect's size to the texels uvArea covers; nothing without a texture.
    void SetNativeSize();

    const render::Texture& DrawnTexture() const override;
    void BuildMesh(UiMeshBuilder& mesh) override;
};
BOOST_DESCRIBE_STRUCT(TextureImage, (UiGraphic), ())

}  // namespace engine::ui
