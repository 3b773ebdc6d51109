#pragma once

#include "engine/core/scene_object.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"

namespace tamrows::client::detail {

// The unit direction of a pointer angle in degrees: (−sin a, cos a), 0 up, 90 left, −90 right.
engine::math::Vector2 Direction(float angle);
// The point of the ellipse inscribed in the box's x-y extents in that direction from its centre.
engine::math::Vector3 EdgePoint(const engine::math::Box& bounds, float angle);
// Moves a view of the overlay layer so that its pivot lies on the screen point (world and screen
// points coincide there): its anchored position is set, so the layout keeps it there.
void PlaceAtScreenPoint(engine::core::SceneObject& view, engine::math::Vector2 screen);

}  // namespace tamrows::client::detail
