#include "client/world_objects/clearing/navigation_blockers.h"

#include "client/characters/navigation/game_scene_navigation.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/game_scene.h"

namespace tamrows::client {

namespace {
GameSceneNavigation* NavigationOf(const EntityBehaviour& blocker) {
    const GameScene* scene = blocker.scene();
    return scene != nullptr ? GameSceneNavigation::Of(*scene) : nullptr;
}
}  // namespace

void AddBehaviourNavigationBlocker(EntityBehaviour& blocker) {
    if (GameSceneNavigation* navigation = NavigationOf(blocker)) navigation->AddNavigationBlocker(blocker);
}

void RemoveBehaviourNavigationBlocker(EntityBehaviour& blocker) {
    if (GameSceneNavigation* navigation = NavigationOf(blocker)) navigation->RemoveNavigationBlocker(blocker);
}

void AddBehaviourNavigationBox(EntityBehaviour& blocker, engine::math::Vector3 center, float sizeX, float sizeY) {
    if (GameSceneNavigation* navigation = NavigationOf(blocker)) navigation->AddNavigationBlocker(blocker, center, sizeX, sizeY);
}

}  // namespace tamrows::client
