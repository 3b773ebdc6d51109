#pragma once

#include <memory>

#include <boost/describe/class.hpp>

#include "client/world/entity/static_path_handlers.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector.h"

namespace tamrows::client {

// A plain link of an expedition location's static paths between two points (no clearing), which
// may also restrict the fog uncovering around it to the cloud cells under its two points. It is
// not an entity behaviour; the entity it belongs to, if any, is the controller on its object or a
// parent. Main thread.
class ExpeditionLinkBehaviour : public engine::core::Component, public IStaticPathGateway, public ICloudUncoverFilter {
public:
    // The link's ends in the object's local space.
    engine::math::Vector3 warp0{};
    engine::math::Vector3 warp1{};
    // Fog around the link is uncovered only from the cells under its ends.
    bool canOnlyBeUncoveredFromWarps = false;

    ExpeditionLinkBehaviour() = default;
    ExpeditionLinkBehaviour(const ExpeditionLinkBehaviour& other) = default;

    // The warp points in world space and the id of the entity controller on the object or a
    // parent (SceneId::None without one); the passage needs no clearing.
    void GetGatewayData(engine::math::Vector3& p0, engine::math::Vector3& p1, SceneId& id, bool& clearRequired) const override;
    // The link does not steer characters through it.
    std::shared_ptr<IRoutine> ControlCharacter(IEntityActionScope& scope, bool forward) override;
    // The link takes part in the static paths.
    bool staticPathIgnore() const { return false; }
    // Always without the restriction; with it only for the cloud cells (in the scene's topology)
    // under the two warp points.
    bool CanUncoverFrom(const GameScene& scene, const ClientCloud* cloud, engine::math::Vector2Int logicPos,
                        engine::math::Vector3 worldPos) const override;

    BOOST_DESCRIBE_CLASS(ExpeditionLinkBehaviour, (), (warp0, warp1, canOnlyBeUncoveredFromWarps), (), ())
};

}  // namespace tamrows::client
