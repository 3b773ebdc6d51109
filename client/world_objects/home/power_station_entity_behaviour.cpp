/*
 * Picks the recipes the station offers and turns them into its lights and overhead icon.
 * UpdateOverheadUi works from affordable(), which builds the list afresh through CurrentRecipes(),
 * so the display does not depend on the cached nextRecipes_. Recipe and inventory changes both end
 * in RefreshIconState, which asks the entity controller for a state update; a recipe change also
 * rebuilds the cached list first.
 */
#include "client/world_objects/home/power_station_entity_behaviour.h"

#include "client/kernel/user_global.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/modules/home/craft_recipes.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/economy/inventory.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

std::vector<std::shared_ptr<configs::PowerStationRecipe>> PowerStationEntityBehaviour::CurrentRecipes() {
    std::vector<std::shared_ptr<configs::PowerStationRecipe>> found;
    const configs::PowerStationData* data = configs::PowerStationData::Instance();
    // Checked before the craft module is fetched below, so that fetch is made with a current
    // profile; the empty result leaves the station dark.
    if (data == nullptr || korv::Profile::current() == nullptr) return found;
    const modules::CraftRecipes& craft = modules::CraftRecipes::InstanceReadonly();
    for (const auto& recipe : data->elements) {
        // Skipped entries do not count toward the two: with recipe 1 bought out of 1, 2 and 3, the
        // result is 2 and 3.
        if (!recipe || craft.powerRecipes[recipe->fileId]) continue;
        found.push_back(recipe);
        if (found.size() == 2) break;
    }
    return found;
}

bool PowerStationEntityBehaviour::affordable() const {
    for (const auto& recipe : CurrentRecipes()) {
        // Cost and requirement must hold for the same recipe.
        if (UserGlobal::Enough(&recipe->cost) && recipe->requirement().met()) return true;
    }
    return false;
}

void PowerStationEntityBehaviour::RefreshIconState() {
    if (EntityController* entity = controller()) entity->UpdateState();
}

void PowerStationEntityBehaviour::UpdateRecipeList() {
    nextRecipes_ = CurrentRecipes();
    RefreshIconState();
}

void PowerStationEntityBehaviour::UpdateOverheadUi(WorldUIHolder& ui) {
    const bool lit = affordable();
    if (engine::core::SceneObject* lights = lightsObject.Get()) lights->SetActive(lit);
    if (engine::core::SceneObject* base = baseObject.Get()) base->SetActive(!lit);
    const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance();
    if (lit && global != nullptr) {
        ui.SetIcons(global->icons.laborIcon, nullptr, false, IconTooltipSkin::DefaultBlack);
    } else {
        ui.ClearContent();
    }
}

void PowerStationEntityBehaviour::Tap(engine::ui::PointerData* pointer) { AwaitableExtensions::Eat(TapFlow(pointer)); }

korv::Task<void> PowerStationEntityBehaviour::TapFlow(engine::ui::PointerData* pointer) {
    // The station can be destroyed while the screen is open, so after the co_await it is reached
    // through this reference and not through `this`.
    const engine::core::ObjectRef<PowerStationEntityBehaviour> self(this);
    EntityBehaviour::Tap(pointer);
    co_await HomeObjectServices::Current().powerStationScreen();
    if (PowerStationEntityBehaviour* station = self.Get()) station->RefreshIconState();
}

void PowerStationEntityBehaviour::OnSpawn() {
    recipesSubscription_ = modules::CraftRecipes::Changed([this] { UpdateRecipeList(); });
    inventorySubscription_ = Inventory::Changed([this] { RefreshIconState(); });
    BuildingEntityBehaviour::OnSpawn();
}

void PowerStationEntityBehaviour::OnDespawn() {
    // Both callbacks capture `this`, so they are dropped before the base class despawns.
    recipesSubscription_ = korv::Subscription();
    inventorySubscription_ = korv::Subscription();
    BuildingEntityBehaviour::OnDespawn();
}

}  // namespace tamrows::client
