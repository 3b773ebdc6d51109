/*
 * Supplies two steps for buildings that produce over time: choosing the view for the current
 * moment, and playing the collection once the finished product is requested. The first arms the
 * entity's next view update, so the look advances stage by stage without polling. The second is a
 * coroutine that waits for the answer before showing rewards and redrawing.
 */
#include "client/features/expeditions/map_objects/detail/timed_production.h"

#include "client/kernel/reward_spawn_plan.h"
#include "client/presentation/reward_icons.h"
#include "client/scene/scene_utils.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_controller.h"
#include "engine/core/object_ref.h"
#include "shared/configs/catalog/world/recipes_utils.h"
#include "shared/configs/live/expeditions/expedition_node.h"

namespace tamrows::client::map_objects_detail {

std::optional<std::string> GrowthView(EntityController* entity, korv::Timestamp timer, korv::Duration duration,
                                      const std::optional<std::vector<std::string>>& inProgressStates,
                                      const std::optional<std::string>& readyState) {
    const std::int32_t views = inProgressStates ? static_cast<std::int32_t>(inProgressStates->size()) : 0;
    korv::Timestamp next;
    // Also fills `next` with the moment the stage ends. With three progress views, stages 0 to 2
    // pick a view and stage 3 falls through to the ready state; with no list the count is 0, so no
    // stage can index it.
    const std::int32_t stage = configs::RecipesUtils::GetGrowthStage(timer, duration, views, next);
    if (entity != nullptr && next != korv::Timestamp::Never) entity->ScheduleUpdateViewState(next);
    if (stage >= 0 && stage < views) return (*inProgressStates)[static_cast<std::size_t>(stage)];
    return readyState;
}

korv::Task<void> CollectAtBuilding(std::shared_ptr<modules::Expedition::CompleteNode> request, EntityBehaviour& behaviour,
                                   std::shared_ptr<configs::ExpeditionNode> itemNode) {
    // The behaviour may be destroyed while the request is pending, so after the await it is
    // reached only through this reference, not through the parameter.
    const engine::core::ObjectRef<EntityBehaviour> from(&behaviour);
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    EntityBehaviour* source = from.Get();
    if (source == nullptr) co_return;
    // A null response skips just the awarded stacks; the item node's rewards and the redraw below
    // still take place.
    if (response != nullptr) RewardIcons::SpawnRewards(*response, source->Owner(), RewardSpawnAnimation::Drop);
    if (itemNode != nullptr) {
        RewardSpawnPlan plan;
        RewardSpawner::SpawnRewards(*itemNode, SceneUtils::GetScreenPos(source->Owner()), 1, RewardSpawnAnimation::Drop, plan);
        RewardIcons::Show(plan);
    }
    if (EntityController* entity = source->controller()) entity->UpdateState(UpdateViewMode::Animate);
}

}  // namespace tamrows::client::map_objects_detail
