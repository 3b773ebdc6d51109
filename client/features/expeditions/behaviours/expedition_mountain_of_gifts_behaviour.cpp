/*
 * Links the node's record to the mountain on the map: scene changes attach the map object, record
 * updates redraw it, and CollectReward sends the completion and shows its answer on the object
 * that asked.
 */
#include "client/features/expeditions/behaviours/expedition_mountain_of_gifts_behaviour.h"

#include "client/features/expeditions/map_objects/mountain_of_gifts_behaviour.h"
#include "client/presentation/reward_icons.h"
#include "client/world/entity/entity_controller.h"
#include "engine/core/object_ref.h"

namespace tamrows::client {

void ExpeditionMountainOfGiftsBehaviour::UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> nodeProgress) {
    // The base goes first, so the objects redraw after it has handled the new record.
    ExpeditionBehaviour::UpdateProgress(std::move(nodeProgress));
    for (MountainOfGiftsExpeditionEntityBehaviour* object : ActiveBehaviours<MountainOfGiftsExpeditionEntityBehaviour>()) {
        if (EntityController* entity = object->controller()) entity->UpdateState();
    }
}

void ExpeditionMountainOfGiftsBehaviour::SceneChanged(GameScene& scene) {
    ExpeditionBehaviour::SceneChanged(scene);
    TryAddBehaviour(mountainOfGifts->sceneRef);
}

EntityBehaviour* ExpeditionMountainOfGiftsBehaviour::CreateEntityBehaviour(EntityController& controller) {
    return &MountainOfGiftsExpeditionEntityBehaviour::Base::Attach<MountainOfGiftsExpeditionEntityBehaviour>(controller, *this);
}

korv::Task<void> ExpeditionMountainOfGiftsBehaviour::CollectReward(MountainOfGiftsExpeditionEntityBehaviour* target) {
    std::shared_ptr<modules::Expedition::CompleteNode> request;
    // A null target still sends the completion, with no entity; the empty reference then ends the
    // task after the answer, with nothing spawned.
    if (!SendCompleteRequest(request, 0, 0, target != nullptr ? target->controller() : nullptr)) co_return;
    // The object may go with its scene while the answer is awaited.
    const engine::core::ObjectRef<MountainOfGiftsExpeditionEntityBehaviour> from(target);
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    MountainOfGiftsExpeditionEntityBehaviour* alive = from.Get();
    if (alive == nullptr) co_return;
    // A null response spawns nothing, yet the entity still redraws.
    if (response != nullptr) RewardIcons::SpawnRewards(*response, alive->Owner(), RewardSpawnAnimation::Drop);
    if (EntityController* entity = alive->controller()) entity->UpdateState(UpdateViewMode::Animate);
}

}  // namespace tamrows::client
