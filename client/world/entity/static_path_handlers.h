#pragma once

#include <memory>

#include "client/kernel/routine.h"
#include "engine/math/vector.h"
#include "shared/profile/scene_id.h"

namespace tamrows::client {

class ClientCloud;
class GameScene;
class IEntityActionScope;

// A passage of the scene's static paths between two world points, owned by a scene object (a gate
// that must be opened first, or a plain link). The scene's path build asks every object carrying
// one. Main thread.
class IStaticPathGateway {
public:
    virtual ~IStaticPathGateway() = default;
    // The passage's two ends in world space, the id of the entity that owns it (SceneId::None for
    // none) and whether the passage is usable only once that entity is cleared.
    virtual void GetGatewayData(engine::math::Vector3& p0, engine::math::Vector3& p1, SceneId& id,
                                bool& clearRequired) const = 0;
    // An extra routine for a character passing through, in the given direction; null for none.
    virtual std::shared_ptr<IRoutine> ControlCharacter(IEntityActionScope& scope, bool forward) = 0;
};

// A restriction of the fog uncovering around a scene object: the uncovering pass asks it before it
// uncovers `cloud` (at cloud cell `logicPos`, centred at `worldPos`) from the object's side.
// Main thread.
class ICloudUncoverFilter {
public:
    virtual ~ICloudUncoverFilter() = default;
    // Whether the cloud may be uncovered from here.
    virtual bool CanUncoverFrom(const GameScene& scene, const ClientCloud* cloud, engine::math::Vector2Int logicPos,
                                engine::math::Vector3 worldPos) const = 0;
};

}  // namespace tamrows::client
