#pragma once

#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "engine/render/display.h"

namespace tamrows::client {

class EntityController;

// A named point in an entity's local space where characters stand to interact with it.
struct EntityInteractionPoint {
    std::string name;
    engine::math::Vector3 position{};

    // The point in world space through the target's transform.
    engine::math::Vector3 Resolve(const EntityController& target) const;
    // The heading (degrees) from the point back to the object's origin; 0 within 0.1 of it.
    float rotation() const;
};
BOOST_DESCRIBE_STRUCT(EntityInteractionPoint, (), (name, position))

// Optional settings on an entity's root object: where its tooltip sits ((0, 0, 0): unset, in
// local space), its interaction points, and whether scene searches find it unspawned.
class EntityAdvancedSettings : public engine::core::Component {
public:
    engine::math::Vector3 tooltipPosition{};
    std::vector<EntityInteractionPoint> interactionPoints;
    bool canBeFoundIfUnspawned = false;

    bool hasTooltipPosition() const { return tooltipPosition.x != 0 || tooltipPosition.y != 0 || tooltipPosition.z != 0; }

    BOOST_DESCRIBE_CLASS(EntityAdvancedSettings, (), (tooltipPosition, interactionPoints, canBeFoundIfUnspawned), (), ())
};

// Passes the visibility notifications of a renderer on another object than the controller's to
// the controller found above it.
class EntityVisibilityProxy final : public engine::core::Component, public engine::render::VisibilityReceiver {
public:
    void OnVisibleChanged(bool visible) override;
    EntityController* controller() const;

private:
    mutable engine::core::ObjectRef<engine::core::Component> controller_;
};

}  // namespace tamrows::client
