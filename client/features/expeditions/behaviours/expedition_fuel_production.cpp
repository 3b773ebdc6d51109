/*
 * Runs a fuel-production node bound to one map object. UpdateProgress takes the building state
 * from the record and redraws the object, SceneChanged attaches the fuel craft behaviour to it,
 * and AddFuel and Speedup request completions. Of these two, only AddFuel waits for the answer and
 * shows rewards.
 */
#include "client/features/expeditions/behaviours/expedition_fuel_production.h"

#include "client/features/expeditions/behaviours/detail/production_sites.h"
#include "client/features/expeditions/hints/tutorial_hints.h"
#include "client/features/expeditions/map_objects/fuel_craft_expedition_behaviour.h"
#include "client/kernel/reward_spawn_plan.h"
#include "client/presentation/reward_icons.h"
#include "client/scene/scene_utils.h"
#include "client/world/entity/entity_controller.h"
#include "client/world_objects/home/detail/home_flow.h"
#include "engine/core/object_ref.h"

namespace tamrows::client {

void ExpeditionFuelProduction::UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> nodeProgress) {
    // Set before the base update and the redraw, so that both run with the new state; without a
    // record the previous state is kept.
    if (nodeProgress != nullptr) state_ = production_sites_detail::ExtraOf<configs::FuelProductionBuilding>(*nodeProgress);
    ExpeditionBehaviour::UpdateProgress(std::move(nodeProgress));
    for (EntityBehaviour* behaviour : ActiveBehaviours<EntityBehaviour>()) {
        if (EntityController* entity = behaviour->controller()) entity->UpdateState();
    }
}

std::shared_ptr<TutorialHint> ExpeditionFuelProduction::GetTutorial() {
    return std::make_shared<TutorialHintFixedObjects>(fuelProduction->sceneRef);
}

void ExpeditionFuelProduction::SceneChanged(GameScene& scene) {
    ExpeditionBehaviour::SceneChanged(scene);
    TryAddBehaviour(fuelProduction->sceneRef);
}

EntityBehaviour* ExpeditionFuelProduction::CreateEntityBehaviour(EntityController& controller) {
    return &FuelCraftExpeditionBehaviour::Attach<FuelCraftExpeditionBehaviour>(controller, *this);
}

korv::Task<void> ExpeditionFuelProduction::AddFuel(std::int32_t fuelIndex, engine::core::SceneObject* rewardsTarget) {
    const std::shared_ptr<modules::Expedition::CompleteNode> request = GetCompleteRequest(fuelIndex, 0);
    if (request == nullptr) co_return;
    // This behaviour may stop while the answer is awaited: only locals are used after it.
    const std::shared_ptr<configs::ENodeFuelProduction> config = fuelProduction;
    // Must be read before the wait, as the progress after the answer is measured against it.
    const std::int32_t before = config->GetProgress();
    const engine::core::ObjectRef<engine::core::SceneObject> target(rewardsTarget);
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    const std::int32_t gain = config->GetProgress() - before;
    // Progress going from 4 to 6 gives two flying items; with no growth, neither rewards nor sound
    // follow.
    if (gain < 1) co_return;
    // A target destroyed during the wait skips the flying rewards but not the sound below.
    if (engine::core::SceneObject* from = target.Get()) {
        if (response != nullptr) RewardIcons::SpawnRewards(*response, *from, RewardSpawnAnimation::Drop);
        RewardSpawnPlan plan;
        RewardSpawner::SpawnRewards(*config, SceneUtils::GetScreenPos(*from), gain, RewardSpawnAnimation::Drop, plan);
        RewardIcons::Show(plan);
    }
    home_detail::PlayGlobalSound(&GlobalSounds::fuelProductionComplete);
}

// Passes the fixed -2 where AddFuel passes a fuel index. The request is returned without being
// awaited, so no rewards fly from here, and it may be null, the case AddFuel checks for.
std::shared_ptr<modules::Expedition::CompleteNode> ExpeditionFuelProduction::Speedup() { return GetCompleteRequest(-2, 0); }

}  // namespace tamrows::client
