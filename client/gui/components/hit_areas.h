#pragma once

#include "client/gui/components/pointer_components.h"
#include "engine/core/object_ref.h"
#include "engine/math/shapes.h"
#include "engine/physics/shapes.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client {

// The ray through a screen point for a hit test: the camera's from its near plane, or, on an
// overlay canvas (no camera), one looking straight into the screen (+z) from in front of it, so
// that it meets every plane facing the viewer at the point's own x and y.
engine::math::Ray HitRay(engine::math::Vector2 screen, const engine::view::Camera* camera);

// An invisible touch area hit only where one of the active 2-D colliders on its object or below
// it lies: the first that contains the point where the ray meets its plane (z = the collider's
// world z, facing +z), in front of the ray's origin. Main thread.
class Collider2DRaycastTarget : public NonDrawingRaycastTarget {
public:
    bool HitTest(engine::math::Vector2 screen, const engine::view::Camera* camera) const override;
};

// A hit filter that lets through only the points over a collider: the ray through the point meets
// the plane of `rectTransform` (facing the rect's −z) in front of its origin, and there `collider2d`
// contains the point, or else `collider` lies on the ray. A plane behind the camera or seen
// edge-on rejects every point; so does a filter without either collider. Missing references are
// filled on creation: the first colliders on the object or below it, the nearest rect on it or
// above. Main thread.
class ColliderRaycastFilter : public engine::core::Component, public engine::ui::HitFilter {
public:
    engine::core::ObjectRef<engine::physics::SolidShape> collider;
    engine::core::ObjectRef<engine::physics::FlatShape> collider2d;
    engine::core::ObjectRef<engine::ui::UiRect> rectTransform;

    void OnCreated() override;
    bool AcceptsHit(engine::math::Vector2 screen, const engine::view::Camera* camera) const override;
};

}  // namespace tamrows::client
