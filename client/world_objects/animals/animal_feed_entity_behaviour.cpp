/*
 * Shows the trough as under construction, stocked or empty, and opens the food tooltip once it is
 * built. The food system raises foodChanged after a recalculation, and the subscription made on
 * attach answers with Refresh, which asks the entity controller for an instant state update. Stock
 * is judged over the food system's allFoods list.
 */
#include "client/world_objects/animals/animal_feed_entity_behaviour.h"

#include "client/kernel/user_global.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/world_services.h"
#include "client/world_objects/animals/animal_food_system.h"
#include "client/world_objects/animals/animal_tooltips.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/live/expeditions/expedition_node.h"

namespace tamrows::client {

bool AnimalFeedEntityBehaviour::built() const { return !builtNode || WorldServices::Current().expeditionNodeCompleted(*builtNode); }

void AnimalFeedEntityBehaviour::OnAttach(GameScene& attached) {
    BuildingEntityBehaviour::OnAttach(attached);
    // With no food system at this moment there is no subscription, so later recalculations do not
    // refresh this trough.
    if (AnimalFoodSystem* system = AnimalFoodSystem::Instance()) {
        foodChanged_ = system->foodChanged.Subscribe([this] { Refresh(); }, "AnimalFeedEntityBehaviour");
    }
}

void AnimalFeedEntityBehaviour::OnDestroying() {
    // The handler captures `this`, so the subscription ends before the base teardown.
    foodChanged_ = korv::Subscription();
    BuildingEntityBehaviour::OnDestroying();
}

void AnimalFeedEntityBehaviour::Refresh() {
    if (EntityController* entity = controller()) entity->UpdateState(UpdateViewMode::Instant);
}

void AnimalFeedEntityBehaviour::Tap(engine::ui::PointerData* pointer) {
    if (built()) ShowAnimalFeedTooltip(*this);
    EntityBehaviour::Tap(pointer);
}

std::optional<std::string> AnimalFeedEntityBehaviour::GetOverriddenViewState() const {
    if (!built()) return std::string(kConstructionState);
    return BuildingEntityBehaviour::GetOverriddenViewState();
}

std::optional<std::string> AnimalFeedEntityBehaviour::GetBaseViewState() const {
    if (const AnimalFoodSystem* system = AnimalFoodSystem::Instance()) {
        // One food with a positive count is enough; null entries are skipped, and without a system
        // the answer is the empty state.
        for (const auto& food : system->allFoods) {
            if (food && UserGlobal::InventoryCount(*food, true) > 0) return std::string(kNormalState);
        }
    }
    return std::string(kEmptyState);
}

}  // namespace tamrows::client
