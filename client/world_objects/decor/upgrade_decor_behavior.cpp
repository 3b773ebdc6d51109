/*
 * Binds a decoration to its running upgrade event and turns taps into upgrade offers. OnAttach
 * looks up the event data and its client behaviour, registers this object with it, then sets a
 * timer for the end and follows the inventory. canStore() is the shared gate: while it is true,
 * neither the overhead icon nor the tap offers an upgrade. The end of the event clears eventData
 * and eventBehavior, but boundTo_ lasts until OnDestroying, which must withdraw the pointer given
 * to the event.
 */
#include "client/world_objects/decor/upgrade_decor_behavior.h"

#include <algorithm>

#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"
#include "client/world_objects/decor/decor_object_services.h"
#include "client/world_objects/home/detail/home_flow.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/live/expeditions/expedition_events.h"
#include "shared/configs/live/expeditions/need_resources_node.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/inventory.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

UpgradeDecorBehavior::~UpgradeDecorBehavior() = default;

// Null when `data` is unset or holds another kind of decoration data, so each caller tests the
// result before using it.
configs::UpgradeDecorData* UpgradeDecorBehavior::upgradeData() const { return dynamic_cast<configs::UpgradeDecorData*>(data.get()); }

std::optional<std::string> UpgradeDecorBehavior::CurrentView() const {
    if (viewStates.empty()) return std::nullopt;
    const configs::UpgradeDecorData* decor = upgradeData();
    const std::int32_t state = decor != nullptr ? decor->CurrentState() : 0;
    // With three view states, upgrade state 1 picks index 1 and state 5 is held at index 2. The
    // empty list has to return earlier, as `last` would be -1 and the clamp range invalid.
    const std::int32_t last = static_cast<std::int32_t>(viewStates.size()) - 1;
    return viewStates[static_cast<std::size_t>(std::clamp(state, 0, last))];
}

std::string UpgradeDecorBehavior::DefaultStateName() const {
    return CurrentView().value_or(PlayerNonPersistentEntityBehaviour::DefaultStateName());
}

std::optional<std::string> UpgradeDecorBehavior::GetStoreViewName(const configs::PlayerMapObjectAward*) const { return CurrentView(); }

bool UpgradeDecorBehavior::canStore() const {
    // Once OnEventEnd has cleared both event members, this check and the last one drop out and the
    // PlayerMap record alone decides.
    if (eventData && !eventData->HasAllRewardsReceived()) return false;
    const configs::PlayerMapObject* record = playerMapData();
    if (record == nullptr || record->extra) return false;
    const std::shared_ptr<IUpgradeDecorEventBehavior> behaviour = eventBehavior.lock();
    return !behaviour || behaviour->timeEnd().Passed();
}

void UpgradeDecorBehavior::UpdateOverheadUi(WorldUIHolder& ui) {
    // Clearing comes before the early returns, so an icon from an earlier call goes away when
    // there is nothing left to offer.
    ui.ClearContent();
    if (canStore() || !eventData) return;
    const std::shared_ptr<IUpgradeDecorEventBehavior> behaviour = eventBehavior.lock();
    // An event that does not run on this client offers nothing here.
    if (!behaviour) return;
    const configs::UpgradeDecorData* decor = upgradeData();
    std::shared_ptr<Icon> icon;
    if (behaviour->CanUpgrade()) {
        icon = eventData->completedIcon;
    } else if (decor != nullptr && decor->CanUpgrade()) {
        icon = eventData->inProcessIcon;
    }
    if (icon) (void)ui.SetIcons(icon, nullptr, false, IconTooltipSkin::White);
}

void UpgradeDecorBehavior::UpdateTooltip() {
    if (EntityController* entity = controller()) UpdateOverheadUi(entity->ui());
}

void UpgradeDecorBehavior::Unbind() {
    // Goes through boundTo_ because eventBehavior is already empty if the event ended first.
    if (const std::shared_ptr<IUpgradeDecorEventBehavior> behaviour = boundTo_.lock()) behaviour->SetDecorBehavior(nullptr);
    boundTo_.reset();
    eventData.reset();
    eventBehavior.reset();
}

void UpgradeDecorBehavior::OnEventEnd() {
    // The members are dropped before the refresh: UpdateTooltip reads them and would otherwise
    // show the ended event's icon again.
    eventData.reset();
    eventBehavior.reset();
    if (EntityController* entity = controller()) entity->UpdateState(UpdateViewMode::Animate);
    UpdateTooltip();
}

void UpgradeDecorBehavior::OnAttach(GameScene& attached) {
    PlayerNonPersistentEntityBehaviour::OnAttach(attached);
    const configs::UpgradeDecorData* decor = upgradeData();
    if (decor == nullptr) return;
    eventData = configs::UpgradeDecorEventData::GetEventForDecor(*decor);
    if (!eventData) return;
    const std::shared_ptr<IUpgradeDecorEventBehavior> behaviour = DecorObjectServices::Current().upgradeDecorEventBehaviour(*eventData);
    // eventData stays set here although no behaviour runs: canStore() still waits for its rewards,
    // while the icon and the upgrade flow find no behaviour and do nothing.
    if (!behaviour) return;
    eventBehavior = behaviour;
    boundTo_ = behaviour;
    behaviour->SetDecorBehavior(this);
    updateTimer_ = std::make_unique<Timer>(Action([this] { OnEventEnd(); }));
    const korv::Timestamp end = behaviour->timeEnd();
    if (end.Passed()) {
        OnEventEnd();
    } else {
        updateTimer_->Schedule(end);
    }
    // A change in the inventory can make the next state affordable or not, which switches between
    // the completed and in-process icons.
    inventorySubscription_ = Inventory::Changed([this] { UpdateTooltip(); });
}

void UpgradeDecorBehavior::OnDestroying() {
    // The event keeps a plain pointer to its decoration (also after its end unbound this one): it
    // must not outlive this one.
    Unbind();
    // The timer and the inventory callback both capture `this`, so they are given up before the
    // base class tears down.
    if (updateTimer_) updateTimer_->Unschedule();
    updateTimer_.reset();
    inventorySubscription_ = korv::Subscription();
    PlayerNonPersistentEntityBehaviour::OnDestroying();
}

void UpgradeDecorBehavior::Tap(engine::ui::PointerData* pointer) {
    EntityBehaviour::Tap(pointer);
    if (canStore()) return;
    AwaitableExtensions::Eat(UpgradeFlow());
}

korv::Task<void> UpgradeDecorBehavior::UpgradeFlow() {
    EntityController* entity = controller();
    if (entity == nullptr) co_return;
    // The object can be destroyed while the screen is open; this reference lets the flow notice
    // that after the wait.
    const engine::core::ObjectRef<UpgradeDecorBehavior> self(this);
    home_detail::FlowLocks locks;
    locks.entity = entity->Lock(false);
    const configs::UpgradeDecorData* decor = upgradeData();
    // Asks the decoration's CanUpgrade, not the event's, so the screen also opens for a player who
    // cannot yet pay.
    if (eventBehavior.expired() || !eventData || decor == nullptr || !decor->CanUpgrade()) co_return;
    NeedResourcesData screen;
    screen.list = eventData->GetNextStateCost();
    const auto* build = configs::ENodeNeedResources::buildKeys[configs::NeedResourcesLogic::Build];
    screen.buttonText = build != nullptr ? build->Text().value_or(std::string()) : std::string();
    screen.entity = entity;
    screen.source = decor;
    // States count from 0 and the text names the level to be reached: state 0 leads to state 1 and
    // picks Level[2].
    screen.stepText = GlobalKeys::Level[decor->CurrentState() + 2];
    const bool confirmed = co_await DecorObjectServices::Current().needResourcesScreen(screen);
    // The self check must come before any member is read again. The event may also have ended
    // during the wait, so eventBehavior is locked afresh and a confirmation that comes too late
    // upgrades nothing.
    if (!confirmed || self.Get() == nullptr) co_return;
    if (const std::shared_ptr<IUpgradeDecorEventBehavior> behaviour = eventBehavior.lock()) co_await behaviour->TryUpgradeDecor();
}

}  // namespace tamrows::client
