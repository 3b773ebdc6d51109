#pragma once

#include <cstdint>
#include <functional>

#include "engine/math/vector.h"
#include "shared/framework/core/event.h"
#include "shared/profile/cloud_id.h"
#include "shared/profile/scene_id.h"

namespace tamrows::client {

class GameScene;
class TransparentCloudsArea;

// What the entities of a scene ask of its cloud map. One place, so the entities do not depend on
// how the cloud map is held. Main thread.
class IEntityClouds {
public:
    virtual ~IEntityClouds() = default;
    // 0: hidden under closed clouds; 1: partly uncovered; 2: uncovered.
    virtual std::int32_t GetEntityVisibility(SceneId id) const = 0;
    // The first visible cloud group holding the object, or CloudId::None.
    virtual CloudId EntityVisible(SceneId id) const = 0;
    // Called after each change of the visible cloud groups.
    virtual korv::Subscription OnGroupsChanged(std::function<void()> listener) = 0;
    // Adds the area once.
    virtual void RegisterTransparentArea(TransparentCloudsArea& area) = 0;
    virtual bool IsInsideTransparentArea(engine::math::Vector3 worldPos) const = 0;
};

// The cloud map of a scene as the entities see it: the one installed for the scene (tests and
// benches install their own), else the scene's own SceneClouds.
class EntityClouds {
public:
    static IEntityClouds& Of(const GameScene& scene);
    // Installs `clouds` for `scene` (null: the scene's own map again). The caller keeps both alive
    // while installed.
    static void Install(const GameScene& scene, IEntityClouds* clouds);
    // The scene is going: forgets what was kept for it.
    static void Forget(const GameScene& scene);
};

}  // namespace tamrows::client
