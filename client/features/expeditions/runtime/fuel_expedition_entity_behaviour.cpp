/*
 * Works out what the fuel hearth shows and does from its scene's fuel production record, which is
 * looked up again on each call and not kept here. The view state query is the one place that
 * decides whether fuel can go in. It stores the answer in canAddAnything_, and the overhead icon
 * reads that flag, so the icon is only as current as the last query. Taps ignore the flag and test
 * the record and the gate themselves.
 */
#include "client/features/expeditions/runtime/fuel_expedition_entity_behaviour.h"

#include "client/screens/home/production/fuel_craft_screen.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"
#include "client/world/game_scene.h"
#include "shared/configs/catalog/world/fuel_production_building.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/economy/inventory.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/modules/home/fuel_recipes.h"
#include "shared/modules/home/scenes.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

std::shared_ptr<configs::SceneData> FuelExpeditionEntityBehaviour::sceneData() const {
    const GameScene* current = scene();
    return current != nullptr ? current->attachedSceneData.Get() : nullptr;
}

configs::FuelProductionBuilding* FuelExpeditionEntityBehaviour::host() const {
    const std::shared_ptr<configs::SceneData> data = sceneData();
    // The profile is checked before the Scenes module is asked for its instance, so a missing
    // scene or profile ends here with null.
    if (data == nullptr || korv::Profile::current() == nullptr) return nullptr;
    const configs::SceneProgress* progress = modules::Scenes::InstanceReadonly().FindProgress(data.get());
    return progress != nullptr ? progress->fuelProduction.get() : nullptr;
}

configs::FuelProductionData* FuelExpeditionEntityBehaviour::production() const {
    // The authored recipes win over the scene's. Either way the caller gets a plain pointer it
    // does not own.
    if (productionData != nullptr) return productionData.get();
    const std::shared_ptr<configs::SceneData> data = sceneData();
    return data != nullptr ? data->fuelProduction.get() : nullptr;
}

korv::Task<void> FuelExpeditionEntityBehaviour::AddFuel(std::int32_t fuelIndex, engine::core::SceneObject* rewardsTarget) {
    auto request = std::make_shared<modules::Scenes::AddFuel>();
    request->scene = sceneData();
    request->fuelIndex = fuelIndex;
    return AddFuelAndDrop(std::move(request), rewardsTarget);
}

std::shared_ptr<korv::RequestBase<>> FuelExpeditionEntityBehaviour::SpeedupRequest() const {
    auto request = std::make_shared<modules::Scenes::SpeedupFuel>();
    request->scene = sceneData();
    return request;
}

void FuelExpeditionEntityBehaviour::OnAttach(GameScene& attached) {
    EntityBehaviour::OnAttach(attached);
    if (EntityController* entity = controller()) {
        entity->UpdateStateOnChange<modules::Scenes>();
        entity->UpdateStateOnChange<Inventory>();
    }
}

std::shared_ptr<configs::ExpeditionNode> FuelExpeditionEntityBehaviour::gateNode() const {
    // The cast gives null for an unset reference and also for one to something other than an
    // expedition node; GateOpen counts both as open.
    return std::dynamic_pointer_cast<configs::ExpeditionNode>(gate.Get());
}

bool FuelExpeditionEntityBehaviour::GateOpen() const {
    const std::shared_ptr<configs::ExpeditionNode> node = gateNode();
    return node == nullptr || node->completed();
}

void FuelExpeditionEntityBehaviour::Tap(engine::ui::PointerData* pointer) {
    EntityBehaviour::Tap(pointer);
    // Without a record the gate is not consulted, and the tap goes on to the screen.
    if (host() != nullptr && !GateOpen()) {
        ShowMessage(gateLockedMessage, false);
        return;
    }
    (void)FuelCraftScreen::Show(*this);
}

void FuelExpeditionEntityBehaviour::UpdateOverheadUi(WorldUIHolder& ui) {
    if (!canAddAnything_) {
        ui.ClearContent();
        return;
    }
    ui.SetIcons(ItemStackExtensions::GetIcon(configs::ItemStack::Energy(configs::EnergyType::Normal, 1)), nullptr, false,
                IconTooltipSkin::White);
}

std::optional<std::string> FuelExpeditionEntityBehaviour::GetOverriddenViewState() const {
    const configs::FuelProductionBuilding* record = host();
    const configs::FuelProductionData* recipes = production();
    if (record == nullptr) {
        // Clearing the flag keeps an earlier true from leaving the icon up. No update is
        // scheduled, as there is no record to read a cooldown from.
        canAddAnything_ = false;
        return timeoutView;
    }
    // The order matters: the null test must come before recipes is dereferenced.
    canAddAnything_ = GateOpen() && recipes != nullptr && record->CanAddAnything(modules::FuelProductionConfig(*recipes));
    if (canAddAnything_) return std::nullopt;
    if (EntityController* entity = controller()) entity->ScheduleUpdateViewState(record->GetCooldown());
    return timeoutView;
}

}  // namespace tamrows::client
