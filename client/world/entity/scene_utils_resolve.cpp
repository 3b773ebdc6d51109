/*
 * Looks a scene reference up in the world's current scene only, giving null when there is no
 * world, no current scene or no such entity.
 */
#include "client/scene/scene_utils.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"

namespace tamrows::client {

EntityController* SceneUtils::TryResolve(const configs::SceneIdRef& sceneRef) {
    WorldController* world = WorldController::Instance();
    GameScene* scene = world != nullptr ? world->currentScene() : nullptr;
    return scene != nullptr ? scene->GetEntity(sceneRef.scene.get(), sceneRef.id) : nullptr;
}

bool SceneUtils::TryResolve(const configs::SceneIdRef& sceneRef, EntityController*& entity) {
    // The out parameter is overwritten on failure too, with null.
    entity = TryResolve(sceneRef);
    return entity != nullptr;
}

}  // namespace tamrows::client
