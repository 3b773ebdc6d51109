/*
 * Starts an energy-generator node that has no record yet and refreshes its map object once the
 * start is answered.
 */
#include "client/features/expeditions/behaviours/expedition_energy_generator.h"

#include "client/scene/scene_utils.h"
#include "client/world/entity/entity_controller.h"
#include "client/world_objects/features/energy_generator_behaviour.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

void ExpeditionEnergyGeneratorBehaviour::UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> nodeProgress) {
    // Noted before the move, which leaves nodeProgress null even when a record came.
    const bool started = nodeProgress != nullptr;
    ExpeditionClientLogic::UpdateProgress(std::move(nodeProgress));
    if (!started) AwaitableExtensions::Eat(StartAndRefresh());
}

korv::Task<void> ExpeditionEnergyGeneratorBehaviour::StartAndRefresh() {
    const std::shared_ptr<modules::Expedition::StartNode> request = Start();
    if (request == nullptr) co_return;
    // Held through the wait; a behaviour stopped meanwhile touches nothing afterwards.
    const std::shared_ptr<ExpeditionEnergyGeneratorBehaviour> self = SharedAs<ExpeditionEnergyGeneratorBehaviour>();
    co_await *request;
    // generatorNode is null for a node of another kind; such a node is still started, but has no
    // object to refresh.
    if (self->IsCompleted() || self->generatorNode == nullptr) co_return;
    // Looked up only after the wait, since the scene may have changed by then; no object means
    // nothing to redraw.
    EntityController* entity = SceneUtils::TryResolve(self->generatorNode->sceneRef);
    if (entity == nullptr) co_return;
    entity->UpdateState();
    if (EnergyGeneratorBehaviour* generator = entity->GetBehaviour<EnergyGeneratorBehaviour>()) generator->Refresh();
}

}  // namespace tamrows::client
