#pragma once

#include <vector>

#include <boost/describe/class.hpp>

#include "client/world/entity/entity_behaviour.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "engine/math/vector.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/scene_data.h"

namespace tamrows::client {

// A scene component that puts every obstacle inside a polygon behind one prerequisite: tapping a
// blocked obstacle there runs the modifier's action, and clearing one awards the extra stacks.
// Main thread.
class AreaObstacleModifier : public MassPrerequisiteModifier<configs::SceneObstacleExtraData> {
public:
    // Ground points (x, z) relative to the modifier's position; closed implicitly.
    std::vector<engine::math::Vector2> polygon;
    std::vector<configs::ItemStack> extraAwardsForClear;

    // The entity is an obstacle whose ground position, relative to the modifier, lies inside the
    // polygon (even-odd; fewer than 3 points contain nothing).
    bool IsAffected(const EntityBehaviour& entity) const override;
    // A new record with the modifier's prerequisite and the extra awards.
    configs::SceneObstacleExtraData GetEntityModifier(const EntityBehaviour& entity) const override;

    BOOST_DESCRIBE_CLASS(AreaObstacleModifier, (), (prerequisite, blockedText, cutscene, polygon, extraAwardsForClear), (), ())
};

// The even-odd test of a point against a closed polygon; fewer than 3 points contain nothing.
bool PolygonContains(const std::vector<engine::math::Vector2>& polygon, engine::math::Vector2 point);

}  // namespace tamrows::client
