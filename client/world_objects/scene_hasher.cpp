/*
 * Folds a scene's live entities into one number by feeding a single Hasher in table order: id,
 * position, then whatever configs and records the behaviours carry. SceneObjectDataOf finds the
 * record by trying the known record types one after another.
 */
#include "client/world_objects/scene_hasher.h"

#include <memory>

#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_handlers.h"
#include "client/world/game_scene.h"
#include "client/world_objects/obstacle_behaviour.h"
#include "shared/configs/catalog/config_hash.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/profile/hasher.h"

namespace tamrows::client {

namespace {

// The scene-object record a behaviour carries, of any of the record kinds the scene export writes.
std::shared_ptr<configs::SceneObjectData> SceneObjectDataOf(const EntityBehaviour& behaviour) {
    // Each IHasSceneData instantiation is an unrelated interface, so a behaviour has to be asked
    // for each record type separately. The first match decides the result, even when its record is
    // null.
    if (const auto* data = dynamic_cast<const IHasSceneData<configs::SceneObjectData>*>(&behaviour)) return data->GetSceneData();
    if (const auto* data = dynamic_cast<const IHasSceneData<configs::SceneObstacleExtraData>*>(&behaviour)) return data->GetSceneData();
    if (const auto* data = dynamic_cast<const IHasSceneData<configs::SceneDynamiteData>*>(&behaviour)) return data->GetSceneData();
    if (const auto* data = dynamic_cast<const IHasSceneData<configs::HomeInitialObjectData>*>(&behaviour)) return data->GetSceneData();
    if (const auto* data = dynamic_cast<const IHasSceneData<configs::HomeExpansionBlocker>*>(&behaviour)) return data->GetSceneData();
    return nullptr;
}

}  // namespace

std::int32_t SceneHasher::GetSceneHash(const GameScene& scene) {
    Hasher hasher(1);
    for (const GameSceneReference& entry : scene.entities) {
        const EntityController* controller = entry.target.Get();
        // An entry whose controller is gone adds nothing, not even its id, so it hashes the same
        // as a table without that entry.
        if (controller == nullptr) continue;
        hasher.Add(static_cast<std::int32_t>(entry.id));
        hasher.Add(controller->Owner().Position());
        for (const EntityBehaviour* behaviour : controller->Owner().FindAllInChildren<EntityBehaviour>(false)) {
            // The three checks are independent, so one behaviour can add several parts. An
            // obstacle adds its config here and can still add its scene record below.
            if (const auto* obstacle = dynamic_cast<const ObstacleBehaviour*>(behaviour)) configs::Add(hasher, obstacle->data.get());
            if (const auto* entityData = dynamic_cast<const IHasSceneData<configs::EntityData>*>(behaviour)) {
                configs::Add(hasher, entityData->GetSceneData().get());
            }
            // GetSceneData may return null, as an obstacle without a prerequisite does, and then
            // no record is added.
            if (const std::shared_ptr<configs::SceneObjectData> data = SceneObjectDataOf(*behaviour)) data->Hash(hasher);
        }
    }
    return hasher.hash;
}

}  // namespace tamrows::client
