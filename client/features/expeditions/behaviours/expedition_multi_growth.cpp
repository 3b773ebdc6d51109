/*
 * Looks up a building's growth timer in the node's extra record, rates buildings by it for the
 * tutorial hint, and sends the completion for the building it is asked about. The timer's three
 * states, none, running and passed, drive the rating of spawned buildings.
 */
#include "client/features/expeditions/behaviours/expedition_multi_growth.h"

#include "client/features/expeditions/behaviours/detail/production_sites.h"
#include "client/features/expeditions/hints/tutorial_hints.h"
#include "client/features/expeditions/map_objects/multi_growth_behaviour.h"
#include "client/scene/scene_utils.h"
#include "client/world/entity/entity_controller.h"

namespace tamrows::client {

ExpeditionMultiGrowth::ExpeditionMultiGrowth(std::shared_ptr<configs::ENodeMultiGrowth> multiGrowth)
    : multiGrowth(std::move(multiGrowth)) {}

std::shared_ptr<TutorialHint> ExpeditionMultiGrowth::GetTutorial() {
    // The hint may outlive this behaviour: it holds it.
    const std::shared_ptr<ExpeditionMultiGrowth> self = SharedAs<ExpeditionMultiGrowth>();
    // The argument 0 only fills the hint's parameter: SelectBestEntity ignores it, as there is no
    // recipe to choose between.
    return std::make_shared<TutorialHintDynamicObjectsTiered<std::int32_t>>(
        [self](GameScene& scene, const std::int32_t& arg) { return self->SelectBestEntity(scene, arg); },
        multiGrowth->targetScene(), 0);
}

const std::vector<configs::SceneIdRef>& ExpeditionMultiGrowth::buildingRefs() const { return multiGrowth->buildings; }

EntityBehaviour* ExpeditionMultiGrowth::CreateEntityBehaviour(EntityController& controller) {
    return &MultiGrowthBehaviour::Attach<MultiGrowthBehaviour>(controller, *this);
}

korv::Timestamp ExpeditionMultiGrowth::GetGrowthTimer(const configs::SceneIdRef& building) const {
    return production_sites_detail::TimerOf(extra_.get(), multiGrowth->buildings, building);
}

std::shared_ptr<modules::Expedition::CompleteNode> ExpeditionMultiGrowth::Request(EntityController* target, std::int32_t cash) {
    std::shared_ptr<modules::Expedition::CompleteNode> request;
    // The completion carries p 0. A null result tells the caller that the request was refused, so
    // it has to be checked before it is awaited.
    if (!SendCompleteRequest(request, 0, cash, target)) return nullptr;
    return request;
}

std::vector<std::pair<EntityController*, std::int32_t>> ExpeditionMultiGrowth::SelectBestEntity(GameScene& scene,
                                                                                                 std::int32_t arg) const {
    (void)scene;
    (void)arg;
    std::vector<std::pair<EntityController*, std::int32_t>> rated;
    for (const configs::SceneIdRef& building : multiGrowth->buildings) {
        EntityController* entity = SceneUtils::TryResolve(building);
        if (entity == nullptr) break;
        const korv::Timestamp timer = GetGrowthTimer(building);
        // A spawned building starts from 1 and keeps it while its timer still runs. So an
        // unspawned building gets 0, a growing one 1, one without a timer 2, and one whose timer
        // has passed 3.
        std::int32_t tier = 1;
        if (!entity->spawned()) {
            tier = 0;
        } else if (timer.IsNull()) {
            tier = 2;
        } else if (timer.Passed()) {
            tier = 3;
        }
        rated.emplace_back(entity, tier);
    }
    return rated;
}

}  // namespace tamrows::client
