/*
 * Shows how many stages of a pinata are left and what the current one still costs, and turns a
 * click into a hit paid with energy. SetData binds the tooltip and the pinata to each other and
 * derives clearEnergy and oneDigLeft from the event data and the pinata's record. ClearClick
 * relies on those values, sends the hit while holding the entity lock, refreshes the record, and
 * then either closes the tooltip or runs SetData again. Close undoes the binding on the pinata's
 * side.
 */
#include "client/world_objects/tooltips/pinata_obstacle_tooltip.h"

#include <algorithm>
#include <string>

#include "client/kernel/user_global.h"
#include "client/presentation/reward_icons.h"
#include "client/world/entity/entity_controller.h"
#include "client/world_objects/features/pinata_entity_behaviour.h"
#include "client/world_objects/features/pinata_game_event.h"
#include "shared/configs/live/events/pinata_event.h"
#include "shared/modules/events/game_events.h"

namespace tamrows::client {

// Copies only the base and the authored parts. The pinata reference, clearEnergy and oneDigLeft
// keep their defaults, so a copy is bound to no pinata until SetData runs on it.
PinataObstacleTooltip::PinataObstacleTooltip(const PinataObstacleTooltip& other)
    : EntityTooltip<PinataEntityBehaviour>(other), elements(other.elements), clearPrice(other.clearPrice) {}

GUIPromise<PinataObstacleTooltip> PinataObstacleTooltip::Show(PinataEntityBehaviour& pinata) {
    return ShowRaw<PinataObstacleTooltip>(pinata, {}, {}, ShowTooltipMode::Normal);
}

void PinataObstacleTooltip::SetData(PinataEntityBehaviour& pinata) {
    entityBehaviour = &pinata;
    // Set before the early return below, so that Close finds and clears this link even when there
    // was no event data to show.
    pinata.activeTooltip = this;
    const auto data = pinata.gameEvent != nullptr ? pinata.gameEvent->data() : nullptr;
    if (!pinata.pinata || data == nullptr || data->obstacles.empty()) return;
    const auto kinds = static_cast<std::int32_t>(data->obstacles.size());
    // With 3 kinds, type 5 picks index 2 and type -1 picks index 0. The empty check above matters
    // here: with no kinds the upper bound would be -1, below the lower one.
    const configs::PinataObstacleConfig& kind = data->obstacles[static_cast<std::size_t>(std::clamp(pinata.pinata->type, 0, kinds - 1))];
    const auto n = static_cast<std::int32_t>(kind.stages.size());
    const std::int32_t stage = pinata.pinata->stage;
    CheckBoxProgressBarElementExtensions::SetData(elements, n - stage, n);
    // With 4 stages and stage 2 the bar gets 2 of 4 and this is false; at stage 3 it gets 1 of 4
    // and this is true.
    oneDigLeft = n - stage == 1;
    clearEnergy = 0;
    // The cost of the stage minus what the record already holds: a stage of 10 with 4 put in
    // leaves 6. A kind without stages keeps 0, which ClearClick treats as nothing to send.
    if (n > 0) clearEnergy = kind.stages[static_cast<std::size_t>(std::clamp(stage, 0, n - 1))].energy - pinata.pinata->energy;
    if (LText* label = clearPrice.Get()) label->RawSetText(std::to_string(clearEnergy));
}

void PinataObstacleTooltip::Close() {
    PinataEntityBehaviour* pinata = entityBehaviour.Get();
    EntityTooltip<PinataEntityBehaviour>::Close();
    // The link is cleared only while it still points here, so another tooltip that has since taken
    // the slot is kept.
    if (pinata != nullptr && pinata->activeTooltip.Get() == this) pinata->activeTooltip = nullptr;
}

korv::Task<void> PinataObstacleTooltip::ClearClick() {
    PinataEntityBehaviour* pinata = entityBehaviour.Get();
    if (pinata == nullptr || pinata->gameEvent == nullptr) co_return;
    const std::shared_ptr<configs::PinataGameEventData> data = pinata->gameEvent->data();
    const std::int32_t energy = UserGlobal::InventoryCount(configs::ItemStack::Energy(configs::EnergyType::Normal, 1), true);
    // The offer is for the whole remainder of the stage. Whatever its outcome, this click ends
    // here, so a hit takes another click.
    if (energy <= 0) {
        (void)co_await UserGlobal::EnsureEnoughEnergy(configs::EnergyType::Normal, clearEnergy, data.get());
        co_return;
    }
    // A stage that needs nothing more would be a hit of nothing, which the event refuses.
    if (clearEnergy <= 0) co_return;
    EntityController* entity = pinata->controller();
    if (entity == nullptr) co_return;
    // The tooltip or the pinata may go away during the awaits below, so both are held as
    // references and looked up again afterwards instead of using this or the raw pointer.
    const engine::core::ObjectRef<PinataObstacleTooltip> self(this);
    const engine::core::ObjectRef<PinataEntityBehaviour> target(pinata);
    // Releases the entity lock on every way out, including an exception thrown by the request or
    // an early return.
    struct Release {
        std::shared_ptr<LockInstance> lock;
        ~Release() { lock->Dispose(); }
    } hold{entity->Lock(false)};
    auto request = std::make_shared<modules::GameEvents::Interact>();
    request->gameEvent = data;
    request->action = configs::PinataGameEventData::ActionHitObstacle;
    request->p = pinata->eventId;
    // With 4 in stock and 6 needed, 4 are sent and the stage stays open; with 10 in stock only 6
    // are sent.
    request->p2 = std::min(energy, clearEnergy);
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    PinataEntityBehaviour* hit = target.Get();
    if (hit == nullptr) co_return;
    if (response != nullptr) RewardIcons::SpawnRewards(*response, hit->Owner(), RewardSpawnAnimation::Drop);
    // The record has to be refreshed before the state update and the later SetData, since SetData
    // reads the stage and the energy from it.
    hit->RefreshRecord();
    if (EntityController* owner = hit->controller()) owner->UpdateState();
    co_await hit->AnimateInteraction();
    // Unlocks before the tooltip changes rather than at the end of the scope. The destructor of
    // hold calls Dispose again, so Dispose must accept a second call.
    hold.lock->Dispose();
    PinataObstacleTooltip* tooltip = self.Get();
    hit = target.Get();
    if (tooltip == nullptr || hit == nullptr) co_return;
    if (tooltip->oneDigLeft) {
        tooltip->Close();
    } else {
        tooltip->SetData(*hit);
    }
}

}  // namespace tamrows::client
