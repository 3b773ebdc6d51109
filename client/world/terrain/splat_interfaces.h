#pragma once

#include <cstdint>

#include "engine/core/scene_object.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"

namespace tamrows::client {

class ISplatEditable;

// What owns a paintable map: the ground's terrain view or a water surface. Main thread.
class ISplatOwner {
public:
    virtual ~ISplatOwner() = default;
    // The map painted through this owner.
    virtual ISplatEditable* GetSplat() = 0;
    // The object whose local space the map is laid in.
    virtual engine::core::SceneObject& transform() = 0;
    // The owning component (its object carries the renderer the map's textures go to).
    virtual engine::core::Component& component() = 0;
    // The ground point a ray meets, in the map's plane coordinates.
    virtual engine::math::Vector2 GetVirtualPlaneHit(const engine::math::Ray& ray) = 0;
};

// A map of channels in texels that patches read and paint without knowing whether it is the
// ground or water. Channel values are 0 … 1. Main thread.
class ISplatEditable {
public:
    virtual ~ISplatEditable() = default;
    // Texels per world unit.
    virtual float pixelsPerUnit() const = 0;
    // A channel's value at a texel (0 outside the map, or the channel's outside value).
    virtual float SampleChannel(std::int32_t x, std::int32_t y, std::int32_t channel) const = 0;
    // Paints a channel at a texel; `prev` is the value sampled before the change.
    virtual void SetChannel(std::int32_t x, std::int32_t y, std::int32_t channel, float value, float prev) = 0;
    // Uploads the map's textures (made no longer readable when asked).
    virtual void UpdateTexture(bool markNotReadable) = 0;
    // (0, 0, width, height) in texels.
    virtual engine::math::RectInt splatBounds() const = 0;
    virtual ISplatOwner* owner() const = 0;
    // The texel position of a world point; false when it lies off the map.
    virtual bool WorldPosToSplatPos(engine::math::Vector3 worldPos, engine::math::Vector2& splatPos) const = 0;
};

}  // namespace tamrows::client
