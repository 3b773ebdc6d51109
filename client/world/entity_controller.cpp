/*
 * Ties a controller to its scene and marks it spawned; scene() casts the stored component back to
 * GameScene.
 */
#include "client/world/entity_controller.h"

#include "client/world/game_scene.h"

namespace tamrows::client {

void EntityController::Attach(GameScene& scene) {
    scene_ = &scene;
    spawnState_ = ObjectSpawnState::Spawned;
}

GameScene* EntityController::scene() const { return dynamic_cast<GameScene*>(scene_.Get()); }

}  // namespace tamrows::client
