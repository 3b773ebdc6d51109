/*
 * Binds the production's map object and ranks its hint by whether the product is ready.
 */
#include "client/features/expeditions/behaviours/expedition_production.h"

#include "client/features/expeditions/map_objects/production_behaviour.h"

namespace tamrows::client {

EntityBehaviour* ExpeditionProduction::CreateEntityBehaviour(EntityController& controller) {
    return &ExpeditionProductionBehaviour::Attach<ExpeditionProductionBehaviour>(controller, *this);
}

std::int32_t ExpeditionProduction::tutorialPriority() const {
    const std::shared_ptr<configs::ExpeditionNodeProgress>& record = progress();
    if (record == nullptr) return 2;
    // Started at 12:00 with a duration of 10 minutes, it gives 2 at 12:05 and 3 at 12:11.
    return (record->t + config_->duration).Passed() ? 3 : 2;
}

}  // namespace tamrows::client
