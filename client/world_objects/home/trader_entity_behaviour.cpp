/*
 * Shows the trader's state on the map and turns taps into requests. Each state update passes
 * through GetOverriddenViewState, which picks the view and arms the wait that will trigger the
 * following update, so the object keeps itself current without polling. Inventory changes feed the
 * same loop through a cached answer about fillable orders. Taps re-read the module and show a
 * message, open the screen, generate a visit or offer the speed-up.
 */
#include "client/world_objects/home/trader_entity_behaviour.h"

#include "client/kernel/game_callbacks.h"
#include "client/kernel/user_global.h"
#include "client/widgets/speedup_tooltip.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"
#include "client/world_objects/home/detail/home_flow.h"
#include "client/world_objects/home/home_object_services.h"
#include "shared/configs/catalog/world/order_records.h"
#include "shared/configs/catalog/world/trader_data.h"
#include "shared/economy/inventory.h"
#include "shared/modules/home/trader.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/has_prerequisites.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {
// The profile is checked before the module is touched; callers take null as no trader to show.
const modules::Trader* TraderModule() {
    return korv::Profile::current() != nullptr ? &modules::Trader::InstanceReadonly() : nullptr;
}

// Read from the config at each call, with Requirement::None() standing in when no trader config is
// loaded.
Requirement TraderRequirement() {
    const configs::TraderData* data = configs::TraderData::Instance();
    return data != nullptr ? data->requirement() : Requirement::None();
}

// The trader's requirement as the prerequisite waits read it, re-read at every wake-up.
class TraderPrerequisite final : public IHasPrerequisites {
public:
    Requirement requirement() const override { return TraderRequirement(); }
};
}  // namespace

// Only the time wait is cancelled. A pending prerequisite wait may still fire, but it holds an
// object reference and does nothing once that reads null.
TraderEntityBehaviour::~TraderEntityBehaviour() { CancelWait(); }

bool TraderEntityBehaviour::CanCompleteAnyOrder() const {
    const modules::Trader* trader = TraderModule();
    if (trader == nullptr || !trader->orders) return false;
    for (const auto& order : *trader->orders) {
        // Empty slots and orders without an item are skipped, so they never count as fillable; the
        // first order the player can fill ends the search.
        if (!order || !order->item) continue;
        if (UserGlobal::Enough(configs::ItemStack::Item(order->item.get(), order->count), false)) return true;
    }
    return false;
}

void TraderEntityBehaviour::UpdateState() {
    if (EntityController* entity = controller()) entity->UpdateState();
}

void TraderEntityBehaviour::UpdateInventory() {
    // Compares against the cached answer without writing it. UpdateOverheadUi stores the new value
    // while a trader is present, so inventory changes that leave the answer the same cause no
    // update.
    if (CanCompleteAnyOrder() != canCompleteAnyOrder_) UpdateState();
}

void TraderEntityBehaviour::CancelWait() const {
    refreshCallback_.UnregisterCallback();
    // The token is emptied as well, so that refreshCallback() reports no wait after a cancel.
    refreshCallback_ = CallbackToken();
}

std::optional<std::string> TraderEntityBehaviour::GetOverriddenViewState() const {
    // This const query has side effects on mutable members. Dropping the old wait first means
    // repeated updates never pile up time waits, whichever branch returns.
    CancelWait();
    GameCallbacks* callbacks = GameCallbacks::Instance();
    // The callbacks can outlive the behaviour, so they hold this reference and check it instead of
    // capturing the raw pointer.
    const engine::core::ObjectRef<TraderEntityBehaviour> self(const_cast<TraderEntityBehaviour*>(this));
    if (!TraderRequirement().met()) {
        if (callbacks != nullptr && !prerequisiteWait_) {
            prerequisiteWait_ = std::make_shared<bool>(true);
            callbacks->WaitForPrerequisite(std::make_shared<TraderPrerequisite>(), [self] {
                if (TraderEntityBehaviour* trader = self.Get()) {
                    // Cleared before the update, because the update may come back to this method
                    // and must be able to arm a new wait if the requirement fails again.
                    trader->prerequisiteWait_.reset();
                    trader->UpdateState();
                }
            });
        }
        return std::nullopt;
    }
    EntityController* entity = controller();
    if (entity != nullptr) entity->UpdateStateOnChange<modules::Trader>();
    const modules::Trader* trader = TraderModule();
    if (trader == nullptr || callbacks == nullptr) return std::nullopt;
    const auto refresh = [self] {
        if (TraderEntityBehaviour* behaviour = self.Get()) behaviour->UpdateState();
    };
    if (trader->hasActiveOrNext()) {
        // Only a present trader has a departure to wait for. One that is due keeps the active view
        // with no timer, as its next step is the player's tap.
        if (trader->hasActive()) refreshCallback_ = callbacks->WaitForTime(trader->departure, refresh);
        return activeView;
    }
    // Away: at the arrival time the refresh runs a state update, and this method reads the module
    // afresh.
    refreshCallback_ = callbacks->WaitForTime(trader->NextTraderArriveTime(), refresh);
    return std::nullopt;
}

void TraderEntityBehaviour::UpdateOverheadUi(WorldUIHolder& ui) {
    if (!TraderRequirement().met()) return;
    const modules::Trader* trader = TraderModule();
    if (trader == nullptr) return;
    if (trader->hasActive()) {
        // Refreshes the cache that UpdateInventory compares with, so icon and cached answer change
        // together.
        canCompleteAnyOrder_ = CanCompleteAnyOrder();
        if (canCompleteAnyOrder_ && notificationIcon) {
            ui.SetIcons(std::vector<const engine::render::Sprite*>{notificationIcon.get()}, IconTooltipSkin::White);
        } else {
            ui.ClearContent();
        }
        return;
    }
    // With the arrival at 12:00, 11:59 selects the timer icon and 12:01 the notification icon. The
    // holder gets raw pointers; the sprites stay owned by this behaviour.
    const std::shared_ptr<engine::render::Sprite>& icon = trader->NextTraderArriveTime().Passed() ? notificationIcon : timerIcon;
    if (icon) {
        ui.SetIcons(std::vector<const engine::render::Sprite*>{icon.get()}, IconTooltipSkin::White);
    } else {
        ui.ClearContent();
    }
}

void TraderEntityBehaviour::Tap(engine::ui::PointerData* pointer) {
    EntityBehaviour::Tap(pointer);
    const Requirement requirement = TraderRequirement();
    if (!requirement.met()) {
        // A requirement that yields no text makes the tap end silently.
        if (const korv::localization::LStringPtr text = requirement.ToLString()) ShowMessage(*text, false);
        return;
    }
    const modules::Trader* trader = TraderModule();
    if (trader == nullptr) return;
    if (trader->hasActive()) {
        HomeObjectServices::Current().traderScreen();
    } else if (trader->NextTraderArriveTime().Passed()) {
        // Tap is not a coroutine and cannot await, so the task is handed to Eat and runs on its
        // own.
        AwaitableExtensions::Eat(GenerateAndShow());
    } else {
        (void)SpeedupTooltip::Show(*this, false);
    }
}

korv::Task<void> TraderEntityBehaviour::GenerateAndShow() {
    EntityController* entity = controller();
    if (entity == nullptr) co_return;
    {
        // The inner scope ends the entity lock before the screen opens. If the request throws, the
        // lock goes during unwinding and the screen line is not reached.
        home_detail::FlowLocks locks;
        locks.entity = entity->Lock(false);
        auto request = std::make_shared<modules::Trader::GenerateTrader>();
        co_await *request;
    }
    HomeObjectServices::Current().traderScreen();
}

korv::Task<void> TraderEntityBehaviour::SpeedupFlow(std::int32_t cash) {
    EntityController* entity = controller();
    if (entity == nullptr) co_return;
    // Held until the coroutine finishes, so the entity stays locked for the whole request.
    home_detail::FlowLocks locks;
    locks.entity = entity->Lock(false);
    auto request = std::make_shared<modules::Trader::SpeedupTrader>();
    request->cash = cash;
    co_await *request;
}

void TraderEntityBehaviour::Speedup(std::int32_t cash) { AwaitableExtensions::Eat(SpeedupFlow(cash)); }

korv::Duration TraderEntityBehaviour::duration() const {
    const configs::TraderData* data = configs::TraderData::Instance();
    return data != nullptr ? data->cooldown : korv::Duration::Zero;
}

korv::Timestamp TraderEntityBehaviour::endTime() const {
    const modules::Trader* trader = TraderModule();
    return trader != nullptr ? trader->NextTraderArriveTime() : korv::Timestamp::Null;
}

korv::localization::LStringPtr TraderEntityBehaviour::speedupHeader() const {
    // Aliases a static string with an empty owner: nothing is copied or freed, and the pointer
    // stays valid because the string has static storage.
    return korv::localization::LStringPtr(korv::localization::LStringPtr(), &TraderTitle);
}

korv::localization::LStringPtr TraderEntityBehaviour::speedupSubtext() const {
    return korv::localization::LStringPtr(korv::localization::LStringPtr(), &TraderSpeedupSubtext);
}

const configs::ISpeedupable& TraderEntityBehaviour::speedupData() const {
    const configs::TraderData* data = configs::TraderData::Instance();
    // The result is a reference, so the fallback is a shared empty object and not a temporary. The
    // cast gives both branches one type.
    return data != nullptr ? static_cast<const configs::ISpeedupable&>(*data) : configs::ISpeedupable::Empty();
}

void TraderEntityBehaviour::OnSpawn() {
    EntityBehaviour::OnSpawn();
    // The cache is filled before subscribing, so the first inventory event is compared with a
    // current answer.
    canCompleteAnyOrder_ = CanCompleteAnyOrder();
    inventorySubscription_ = Inventory::Changed([this] { UpdateInventory(); });
}

void TraderEntityBehaviour::OnDestroying() {
    // The inventory callback captures raw this, so the subscription is dropped first, before any
    // other teardown.
    inventorySubscription_ = korv::Subscription();
    CancelWait();
    if (EntityController* entity = controller()) entity->BehaviourDestroyed(*this);
    EntityBehaviour::OnDestroying();
}

}  // namespace tamrows::client
