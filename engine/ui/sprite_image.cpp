/*
 * Turns a sprite or a texture into the vertices and triangles that cover a UI rect.
 * SpriteImage::BuildMesh takes the pixel-adjusted rect and the sprite's UV rect and picks by
 * `kind`: a nine-slice, a partial fill, or one quad otherwise. Straight-edged shapes go through
 * AddRectQuad, which drops empty quads, so its callers need no checks for zero borders or sizes;
 * the radial fill adds its own fan of triangles. SetNativeSize goes the other way, from texels to
 * the rect's size, and marks the mesh dirty.
 */
#include "engine/ui/sprite_image.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/ui/ui_rect.h"

namespace engine::ui {
namespace {

// UI units per sprite texel: a sprite at 100 texels per unit shows one unit per texel.
float UnitsPerTexel(const render::Sprite& sprite) {
    // 50 pixels per unit gives 2 units per texel. A zero or negative density counts as one unit
    // per texel, which also avoids dividing by zero.
    return sprite.pixelsPerUnit > 0 ? 100 / sprite.pixelsPerUnit : 1;
}

void AddRectQuad(UiMeshBuilder& mesh, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                 math::Color32 c) {
    // A sliced sprite without borders relies on this: its eight outer cells are empty and the
    // middle one alone is drawn.
    if (x1 <= x0 || y1 <= y0) return;
    mesh.AddQuad({{x0, y0, 0}, c, {u0, v0}}, {{x0, y1, 0}, c, {u0, v1}}, {{x1, y1, 0}, c, {u1, v1}},
                 {{x1, y0, 0}, c, {u1, v0}});
}

void SetRectSize(UiGraphic& graphic, float width, float height) {
    if (UiRect* rect = graphic.Rect()) {
        rect->SetSizeKeepingAnchors(Axis::Horizontal, width);
        rect->SetSizeKeepingAnchors(Axis::Vertical, height);
    }
    graphic.MarkMeshDirty();
}

}  // namespace

const render::Texture& SpriteImage::DrawnTexture() const {
    const render::Sprite* active = ActiveSprite();
    // A sprite without a texture falls back to the base class's texture, just as having no sprite
    // does.
    if (active != nullptr && active->texture != nullptr) return *active->texture;
    return UiGraphic::DrawnTexture();
}

void SpriteImage::SetNativeSize() {
    const render::Sprite* active = ActiveSprite();
    if (active == nullptr) return;
    const float k = UnitsPerTexel(*active);
    SetRectSize(*this, active->texelRect.width * k, active->texelRect.height * k);
}

void SpriteImage::BuildMesh(UiMeshBuilder& mesh) {
    const math::Rect r = PixelAdjustedRect();
    const math::Color32 c = math::Color32::From(color);
    const render::Sprite* active = ActiveSprite();
    // Without a sprite the UVs span the whole fallback texture. A sliced image then has no borders
    // to read and becomes one plain quad, while a filled one still fills.
    const math::Rect uv = active != nullptr ? active->UvRect() : math::Rect{0, 0, 1, 1};
    if (kind == Kind::Sliced && active != nullptr) {
        BuildSliced(mesh, r, *active, c);
    } else if (kind == Kind::Filled) {
        BuildFilled(mesh, r, uv, c);
    } else {
        AddRectQuad(mesh, r.x, r.y, r.x + r.width, r.y + r.height, uv.x, uv.y, uv.x + uv.width, uv.y + uv.height, c);
    }
}

void SpriteImage::BuildSliced(UiMeshBuilder& mesh, const math::Rect& r, const render::Sprite& sprite, math::Color32 c) const {
    const math::Rect uv = sprite.UvRect();
    const float k = UnitsPerTexel(sprite);
    // The border holds texels in the order left, bottom, right, top; here they become UI units.
    float left = sprite.border.x * k, bottom = sprite.border.y * k, right = sprite.border.z * k, top = sprite.border.w * k;
    // Borders wider than the rect shrink together so they meet.
    if (left + right > r.width && left + right > 0) {
        // Borders of 40 and 20 in a rect 30 wide scale by 0.5 to 20 and 10, which leaves the
        // middle column no width.
        const float s = r.width / (left + right);
        left *= s;
        right *= s;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        const float s = r.height / (bottom + top);
        bottom *= s;
        top *= s;
    }
    // A sprite 64 texels wide that covers 0.25 of its texture gets 0.25 / 64 = 1/256 of U per
    // texel.
    const float uPerTexel = sprite.texelRect.width > 0 ? uv.width / sprite.texelRect.width : 0;
    const float vPerTexel = sprite.texelRect.height > 0 ? uv.height / sprite.texelRect.height : 0;
    const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
    const float ys[4] = {r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};
    // The UV cuts use the border's texels before any shrinking, so a squeezed border shows its
    // whole strip smaller instead of losing part of it.
    const float us[4] = {uv.x, uv.x + sprite.border.x * uPerTexel, uv.x + uv.width - sprite.border.z * uPerTexel, uv.x + uv.width};
    const float vs[4] = {uv.y, uv.y + sprite.border.y * vPerTexel, uv.y + uv.height - sprite.border.w * vPerTexel, uv.y + uv.height};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            AddRectQuad(mesh, xs[column], ys[row], xs[column + 1], ys[row + 1], us[column], vs[row], us[column + 1],
                        vs[row + 1], c);
        }
    }
}

void SpriteImage::BuildFilled(UiMeshBuilder& mesh, const math::Rect& r, const math::Rect& uv, math::Color32 c) const {
    // std::clamp lets a NaN through, so a NaN or infinite amount is first turned into 0 and draws
    // nothing.
    const float amount = std::clamp(std::isfinite(fillAmount) ? fillAmount : 0.0f, 0.0f, 1.0f);
    if (amount <= 0) return;
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
    switch (fillMethod) {
    case FillMethod::Horizontal: {
        // The UVs are cut by the same share as the rect, so the image is cropped, not squeezed.
        // With width 200, amount 0.25 and origin 1, the last 50 units show the last quarter of U.
        // An origin other than 1 counts as left.
        const float cut = r.width * amount, cutU = uv.width * amount;
        if (fillOrigin == 1) {
            AddRectQuad(mesh, x1 - cut, y0, x1, y1, u1 - cutU, v0, u1, v1, c);
        } else {
            AddRectQuad(mesh, x0, y0, x0 + cut, y1, u0, v0, u0 + cutU, v1, c);
        }
        return;
    }
    case FillMethod::Vertical: {
        const float cut = r.height * amount, cutV = uv.height * amount;
        if (fillOrigin == 1) {
            AddRectQuad(mesh, x0, y1 - cut, x1, y1, u0, v1 - cutV, u1, v1, c);
        } else {
            AddRectQuad(mesh, x0, y0, x1, y0 + cut, u0, v0, u1, v0 + cutV, c);
        }
        return;
    }
    case FillMethod::Radial360:
        break;
    }
    // A sector about the centre, worked out over the square [−1, 1]² and mapped onto the rect, so a
    // quarter turn from an edge's middle covers a quarter of it.
    constexpr double kDegree = std::numbers::pi / 180;
    const double starts[4] = {-90, 0, 90, 180};
    // With y pointing up, clockwise means towards smaller angles.
    const double sign = fillClockwise ? -1 : 1;
    double angle = starts[std::clamp(fillOrigin, 0, 3)];
    double remaining = 360.0 * amount;
    std::vector<math::Vector2> edge;
    const auto onEdge = [](double degrees) {
        // Dividing by the larger component pushes the point from the circle out to the square: 30
        // degrees, about (0.87, 0.5), becomes (1, 0.58). That component is at least about 0.71, so
        // it can't be zero.
        const double cx = std::cos(degrees * kDegree), cy = std::sin(degrees * kDegree);
        const double m = std::max(std::fabs(cx), std::fabs(cy));
        return math::Vector2{static_cast<float>(cx / m), static_cast<float>(cy / m)};
    };
    edge.push_back(onEdge(angle));
    // Walks the square's outline corner by corner. A quarter clockwise from the bottom starts at
    // (0, −1), passes the corner (−1, −1) after 45 degrees and ends at (−1, 0). The corner picked
    // lies strictly beyond the current angle; from a corner the next step is thus 90 degrees, not
    // 0, and the loop advances.
    while (remaining > 0) {
        // The next corner (at 45 + 90k degrees) in the turning direction.
        const double k = sign > 0 ? std::floor((angle - 45) / 90) + 1 : std::ceil((angle - 45) / 90) - 1;
        const double corner = 45 + 90 * k;
        const double step = std::fabs(corner - angle);
        if (step >= remaining) {
            edge.push_back(onEdge(angle + sign * remaining));
            break;
        }
        const double cr = corner * kDegree;
        // The signs alone give the corner, so it is exactly ±1 without rounding from the sine and
        // cosine.
        edge.push_back({static_cast<float>(std::cos(cr) > 0 ? 1 : -1), static_cast<float>(std::sin(cr) > 0 ? 1 : -1)});
        angle = corner;
        remaining -= step;
    }
    const auto vertex = [&](math::Vector2 n) {
        const float sx = (n.x + 1) / 2, sy = (n.y + 1) / 2;
        return UiVertex{{x0 + sx * r.width, y0 + sy * r.height, 0}, c, {u0 + sx * uv.width, v0 + sy * uv.height}};
    };
    // The outline becomes a fan about the centre. A full turn has six outline points, the start,
    // four corners and the start again, and so five triangles.
    const std::uint32_t centre = mesh.AddVertex(vertex({0, 0}));
    std::uint32_t previous = mesh.AddVertex(vertex(edge.front()));
    for (std::size_t i = 1; i < edge.size(); ++i) {
        const std::uint32_t next = mesh.AddVertex(vertex(edge[i]));
        mesh.AddTriangle(centre, previous, next);
        previous = next;
    }
}

const render::Texture& TextureImage::DrawnTexture() const {
    return texture != nullptr ? *texture : UiGraphic::DrawnTexture();
}

void TextureImage::SetNativeSize() {
    if (texture == nullptr) return;
    // A texture 256 texels wide with a uvArea width of 0.5 makes the rect 128 units wide; no
    // pixels-per-unit density enters here.
    SetRectSize(*this, static_cast<float>(texture->Width()) * uvArea.width, static_cast<float>(texture->Height()) * uvArea.height);
}

void TextureImage::BuildMesh(UiMeshBuilder& mesh) {
    const math::Rect r = PixelAdjustedRect();
    AddRectQuad(mesh, r.x, r.y, r.x + r.width, r.y + r.height, uvArea.x, uvArea.y, uvArea.x + uvArea.width,
                uvArea.y + uvArea.height, math::Color32::From(color));
}

}  // namespace engine::ui
