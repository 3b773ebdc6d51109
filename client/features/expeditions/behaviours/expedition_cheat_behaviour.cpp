/*
 * Sends the node's completion from the constructor and, for one node type, then makes an animal
 * spawn on the current scene.
 */
#include "client/features/expeditions/behaviours/expedition_cheat_behaviour.h"

#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "client/world_objects/animals/animal_entity_behaviour.h"

namespace tamrows::client {

ExpeditionCheatBehaviour::ExpeditionCheatBehaviour(std::shared_ptr<configs::ENodeCheat> node) : data(std::move(node)) {
    std::shared_ptr<modules::Expedition::CompleteNode> request;
    // The request goes out before the type is tested, so every type sends it. A refused send also
    // ends here, without a spawn.
    if (!SendCompleteRequest(request, 0, 0) || data->type != configs::ENodeCheat::Type::SpawnFirstChicken) return;
    WorldController* world = WorldController::Instance();
    GameScene* scene = world != nullptr ? world->currentScene() : nullptr;
    // The completion is already sent at this point; a missing scene, entity or animal behaviour
    // skips just the spawn.
    if (scene == nullptr) return;
    EntityController* entity = scene->GetEntity(data->sceneIdRef.scene.get(), data->sceneIdRef.id);
    AnimalEntityBehaviour* animal = entity != nullptr ? entity->GetBehaviour<AnimalEntityBehaviour>() : nullptr;
    if (animal == nullptr) return;
    EntityController* target =
        data->targetSceneIdRef.empty() ? nullptr : scene->GetEntity(data->targetSceneIdRef.scene.get(), data->targetSceneIdRef.id);
    // An empty target reference and a target not found on the scene both fall back to the entity's
    // own position.
    animal->ForceSpawn(target != nullptr ? target->Owner().Position() : entity->Owner().Position());
}

}  // namespace tamrows::client
