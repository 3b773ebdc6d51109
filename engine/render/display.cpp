/*
 * Works out what a display draws with and where it lies, and passes visibility changes on to the
 * components beside it. Materials fall back step by step, so drawing gets a usable one for
 * whatever submesh it asks for. World bounds come from the mesh that DrawnMesh gives and the box
 * that CullBounds picks for it. For sprites, DrawnMesh builds a quad and keeps it until the sprite
 * or its rect changes, and DrawnBlock fills in the texture and tint.
 */
#include "engine/render/display.h"

#include <algorithm>

namespace engine::render {

const Material& Display::MaterialOf(int subMesh) const {
    static const Material fallback(nullptr, "fallback");
    if (materials.empty()) return fallback;
    // With 2 materials, submesh 5 takes entry 1 and submesh −1 takes entry 0. The empty list must
    // be ruled out first, because size() - 1 would wrap around.
    const std::size_t index = std::min(static_cast<std::size_t>(std::max(subMesh, 0)), materials.size() - 1);
    const Material* material = materials[index];
    // A null entry gives the fallback, not the last entry.
    return material != nullptr ? *material : fallback;
}

void Display::SetPropertyBlock(const PropertyBlock& block) { block_ = block; }

void Display::GetPropertyBlock(PropertyBlock& block) const { block = block_; }

math::Box Display::WorldBounds() const {
    const Mesh* mesh = DrawnMesh();
    const math::Matrix4x4 pose = Owner().LocalToWorld();
    if (mesh == nullptr) return {pose.MapPoint({}), {}};
    const math::Box local = CullBounds(*mesh);
    // The world box of a transformed box: the centre mapped, the extents through the absolute matrix.
    const math::Vector3 centre = pose.MapPoint(local.centre);
    const math::Vector3 e = local.extents;
    math::Vector3 extents{};
    for (int row = 0; row < 3; ++row) {
        // Signs are dropped so that opposite terms cannot cancel and shrink the box: a quarter
        // turn about z takes extents (2, 1, 0) to (1, 2, 0).
        const float v = std::abs(pose(row, 0)) * e.x + std::abs(pose(row, 1)) * e.y + std::abs(pose(row, 2)) * e.z;
        (row == 0 ? extents.x : row == 1 ? extents.y : extents.z) = v;
    }
    return {centre, extents};
}

void Display::SetVisible(bool visible) {
    if (visible_ == visible) return;
    // Stored before the receivers run, so one that asks IsVisible gets the new state.
    visible_ = visible;
    core::SceneObject& object = Owner();
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        if (auto* receiver = dynamic_cast<VisibilityReceiver*>(object.ComponentAt(i))) receiver->OnVisibleChanged(visible);
    }
}

void Display::OnDisabled() {
    member_.Leave();
    SetVisible(false);
}

void Display::OnDestroying() { member_.Leave(); }

const Mesh* SpriteDisplay::DrawnMesh() const {
    if (sprite == nullptr) return nullptr;
    const math::Rect rect = sprite->LocalRect();
    if (quad_ != nullptr && quadSprite_ == sprite && quadRect_ == rect) return quad_.get();
    const math::Rect uv = sprite->UvRect();
    auto quad = std::make_unique<Mesh>(sprite->texture != nullptr ? "sprite " + sprite->texture->name : std::string("sprite"));
    quad->SetPositions({{rect.x, rect.y, 0},
                        {rect.x, rect.y + rect.height, 0},
                        {rect.x + rect.width, rect.y + rect.height, 0},
                        {rect.x + rect.width, rect.y, 0}});
    const math::Vector2 uvs[] = {{uv.x, uv.y}, {uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height}, {uv.x + uv.width, uv.y}};
    quad->SetUv(0, uvs);
    quad->SetIndices(0, {0, 1, 2, 2, 3, 0});
    quad->Upload(false);
    // Replacing the quad destroys the previous one, so a pointer returned earlier lasts only until
    // the next rebuild.
    quad_ = std::move(quad);
    quadSprite_ = sprite;
    quadRect_ = rect;
    return quad_.get();
}

void SpriteDisplay::DrawnBlock(PropertyBlock& block) const {
    // This overwrites whatever the caller's block held, so it has to come before the defaults fill
    // the gaps.
    GetPropertyBlock(block);
    static const int mainTex = PropertyId("_MainTex");
    static const int colorId = PropertyId("_Color");
    if (!block.Has(mainTex) && sprite != nullptr && sprite->texture != nullptr) block.SetTexture(mainTex, sprite->texture);
    if (!block.Has(colorId)) block.SetColor(colorId, color);
}

}  // namespace engine::render
