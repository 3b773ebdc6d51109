/*
 * Turns pointer angles into directions and points around a box, and places overlay views at a
 * screen point.
 */
#include "client/features/tutorials/detail/pointer_geometry.h"

#include <cmath>
#include <numbers>

#include "engine/ui/ui_rect.h"

namespace tamrows::client::detail {

engine::math::Vector2 Direction(float angle) {
    const float radians = angle * std::numbers::pi_v<float> / 180;
    return {-std::sin(radians), std::cos(radians)};
}

engine::math::Vector3 EdgePoint(const engine::math::Box& bounds, float angle) {
    const engine::math::Vector2 d = Direction(angle);
    // The extents count as half sizes: centre (10, 5), extents (4, 2) and angle 90 give (6, 5).
    return {bounds.centre.x + d.x * bounds.extents.x, bounds.centre.y + d.y * bounds.extents.y, bounds.centre.z};
}

void PlaceAtScreenPoint(engine::core::SceneObject& view, engine::math::Vector2 screen) {
    const engine::core::SceneObject* parent = view.Parent();
    // The view's own depth goes into the conversion; only x and y are written back.
    const engine::math::Vector3 world{screen.x, screen.y, view.Position().z};
    const engine::math::Vector3 local = parent != nullptr ? parent->ToLocalPoint(world) : world;
    view.localPosition.x = local.x;
    view.localPosition.y = local.y;
    auto* rect = view.Get<engine::ui::UiRect>();
    engine::math::Rect area;
    if (rect == nullptr || parent == nullptr || !engine::ui::UiRect::LayoutRectOf(*parent, area)) return;
    // The layout puts the pivot at the anchors' point plus the anchored position (UiRect::PlaceIn).
    const float ax = rect->anchorMin.x + (rect->anchorMax.x - rect->anchorMin.x) * rect->pivot.x;
    const float ay = rect->anchorMin.y + (rect->anchorMax.y - rect->anchorMin.y) * rect->pivot.y;
    // Example in x: area.x -50, width 200 and ax 0.5 put the anchor point at 50, so local.x 80
    // gives an anchored x of 30.
    rect->anchoredPosition = {local.x - (area.x + ax * area.width), local.y - (area.y + ay * area.height)};
}

}  // namespace tamrows::client::detail
