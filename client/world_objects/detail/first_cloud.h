#pragma once

#include <vector>

#include "client/world/clouds/scene_clouds.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/game_scene.h"

namespace tamrows::client::detail {

// The first cloud holding the object (SceneClouds::GetGroups); `fallback` when none does or the
// object has no scene. Main thread.
inline ClientCloud* FirstCloudHolding(const EntityBehaviour& object, ClientCloud* fallback) {
    const GameScene* scene = object.scene();
    if (scene == nullptr) return fallback;
    const std::vector<ClientCloud*>* groups = scene->clouds().GetGroups(object.id(), true);
    return groups != nullptr && !groups->empty() ? groups->front() : fallback;
}

}  // namespace tamrows::client::detail
