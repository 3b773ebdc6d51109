/*
 * Adapts a fuel-production node to the interface the fuel hearth screen works with. The state
 * comes live from the node behaviour, while the recipe is assembled from the node's config on
 * first use and then reused. Whether fuel can be added decides the look: if it can, the item icon
 * shows overhead, otherwise the timeout view replaces the entity's state. Module changes trigger
 * redraws, which make the entity ask for both again.
 */
#include "client/features/expeditions/map_objects/fuel_craft_expedition_behaviour.h"

#include "client/screens/home/production/fuel_craft_screen.h"
#include "client/world/entity/world_ui.h"
#include "engine/core/object_ref.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/modules/home/scenes.h"

namespace tamrows::client {

configs::FuelProductionBuilding* FuelCraftExpeditionBehaviour::host() const {
    return nodeBehaviour() != nullptr ? nodeBehaviour()->state().get() : nullptr;
}

configs::FuelProductionData* FuelCraftExpeditionBehaviour::production() const {
    if (nodeBehaviour() == nullptr || nodeBehaviour()->IsCompleted()) return nullptr;
    // Built once and cached, which is why recipe_ is mutable. The caller gets a raw pointer owned
    // by this object, valid only as long as it lives. Completion is checked before the cache, so a
    // finished node gives null even when a recipe was already built.
    if (recipe_ == nullptr) {
        const configs::ENodeFuelProduction& node = *nodeBehaviour()->fuelProduction;
        recipe_ = std::make_shared<configs::FuelProductionData>();
        recipe_->pointsForResult = node.PointsForResult();
        recipe_->result = node.FuelResult();
        recipe_->cooldown = node.SlotCooldown();
        recipe_->fuels = node.fuels();
    }
    return recipe_.get();
}

// Requires a node behaviour: unlike host() and production(), this call does not check for one, and
// neither do SpeedupRequest() and entityName().
korv::Task<void> FuelCraftExpeditionBehaviour::AddFuel(std::int32_t fuelIndex, engine::core::SceneObject* rewardsTarget) {
    return nodeBehaviour()->AddFuel(fuelIndex, rewardsTarget);
}

std::shared_ptr<korv::RequestBase<>> FuelCraftExpeditionBehaviour::SpeedupRequest() const { return nodeBehaviour()->Speedup(); }

korv::localization::LStringPtr FuelCraftExpeditionBehaviour::entityName() const {
    return std::make_shared<korv::localization::Lkey<>>(nodeBehaviour()->fuelProduction->entityName);
}

void FuelCraftExpeditionBehaviour::OnAttach(GameScene& attached) {
    ExpeditionOverrideBehaviour::OnAttach(attached);
    // Drops subscriptions from an earlier attach, so attaching again does not redraw twice for one
    // change.
    subscriptions_.clear();
    const engine::core::ObjectRef<EntityController> entity(controller());
    if (entity.Get() == nullptr) return;
    // Captures a weak entity reference instead of this, so a change that arrives after the entity
    // is gone does nothing.
    const auto redraw = [entity] {
        if (EntityController* alive = entity.Get()) alive->UpdateState();
    };
    subscriptions_.push_back(korv::Module<modules::Scenes>::Changed(redraw));
    subscriptions_.push_back(korv::Module<modules::Expedition>::Changed(redraw));
}

void FuelCraftExpeditionBehaviour::OnDestroying() {
    // Unsubscribes before the base teardown, so no module change can trigger a redraw through
    // these subscriptions while it runs.
    subscriptions_.clear();
    ExpeditionOverrideBehaviour::OnDestroying();
}

void FuelCraftExpeditionBehaviour::Tap(engine::ui::PointerData* pointer) {
    EntityBehaviour::Tap(pointer);
    (void)FuelCraftScreen::Show(*this);
}

bool FuelCraftExpeditionBehaviour::CanAddAnything() const {
    const configs::FuelProductionBuilding* state = host();
    // A non-null state implies a node behaviour, since host() gets it from there, so the
    // dereference needs no check of its own.
    return state != nullptr && state->CanAddAnything(*nodeBehaviour()->fuelProduction);
}

void FuelCraftExpeditionBehaviour::UpdateOverheadUi(WorldUIHolder& ui) {
    if (!CanAddAnything()) {
        ui.ClearContent();
        return;
    }
    std::vector<std::shared_ptr<Icon>>& icons = WorldUIHolder::TempIconList();
    // The list is borrowed and may hold icons from an earlier use; assign replaces them all with
    // this one.
    icons.assign(1, nodeBehaviour()->fuelProduction->item.icon);
    ui.SetIcons(icons, IconTooltipSkin::DefaultBlack);
}

std::optional<std::string> FuelCraftExpeditionBehaviour::GetOverriddenViewState() const {
    const configs::FuelProductionBuilding* state = host();
    if (state == nullptr || CanAddAnything()) return std::nullopt;
    // A side effect in a const getter: asking for the view also books the next redraw. Without it
    // the timeout look would stay after the cooldown until something else redrew the entity.
    if (EntityController* entity = controller()) entity->ScheduleUpdateViewState(state->GetCooldown());
    return nodeBehaviour()->fuelProduction->timeoutView;
}

}  // namespace tamrows::client
