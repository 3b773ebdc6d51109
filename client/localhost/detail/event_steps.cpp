/*
 * Appends the order-wagon event's commands to the script and answers questions about stored event
 * records. Each command is pushed first and its `applies` predicate is set through script.back()
 * right after, so nothing may be pushed in between. Payloads that depend only on the configs are
 * built with the script, while the predicates and the order's payload read the profile they are
 * handed. Wagon reads go through AskWagon to AskEvent, which lends the callback a pointer for that
 * call only.
 */
#include "client/localhost/detail/event_steps.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "shared/configs/live/events/game_event_startups.h"
#include "shared/modules/events/cart_game_event.h"
#include "shared/economy/inventory.h"

namespace tamrows::client::detail {

namespace {

using configs::CartGameEventData;
using configs::CartProgress;

// Null when the configs lack the event; the Add methods test for that before building a command,
// and WagonAction relies on their test.
std::shared_ptr<CartGameEventData> CartEvent() {
    return configs::GameData::Get<CartGameEventData>(kCartEvent, false);
}

// What `ask` answers of the stored wagon while the order-wagon event runs (null otherwise).
template <class TAsk>
bool AskWagon(const korv::ProfileData& profile, TAsk ask) {
    // `ask` is called even when the event is not running, so it has to accept null.
    return AskEvent(profile, kCartEvent, [&](configs::GameEventProgress* record) {
        const bool running = record && record->state == configs::GameEventProgressState::Active;
        return ask(running ? record->extra.TryGetPtr<CartProgress>() : nullptr);
    });
}

// The wagon's first order not delivered yet; Nothing when every order is.
configs::ItemStack OpenOrder(const CartProgress& wagon) {
    // An order counts as delivered once its amount is down to 0: amounts 0, 3, 5 give the stack of
    // 3. The copy returned outlives the wagon pointer.
    const auto open = std::find_if(wagon.requiredItems.begin(), wagon.requiredItems.end(),
                                   [](const configs::ItemStack& stack) { return stack.amount > 0; });
    return open == wagon.requiredItems.end() ? configs::ItemStack::None : *open;
}

// An interaction of the order-wagon event with no payload.
ScriptCommand WagonAction(std::string name, std::string_view action) {
    modules::GameEvents::Interact interact;
    interact.gameEvent = CartEvent();
    interact.action = std::string(action);
    return ScriptCommand::Of(std::move(name), interact);
}

}  // namespace

bool EventRunning(const korv::ProfileData& profile, korv::ItemId event) {
    return AskEvent(profile, event, [](const configs::GameEventProgress* record) {
        return record && record->state == configs::GameEventProgressState::Active;
    });
}

korv::Timestamp RunningEventEnd(const korv::ProfileData& profile, korv::ItemId event) {
    const auto gameEvent = configs::GameData::Get<configs::GameEventData>(event, false);
    const auto startup = gameEvent ? gameEvent->GetComponent<configs::CalendarGameEventStartup>() : nullptr;
    // Null also when the event has no calendar start-up, so the stop steps test IsNull before
    // comparing the end with the clock.
    return startup && EventRunning(profile, event) ? startup->endDate : korv::Timestamp();
}

void AddCartEventStart(std::vector<ScriptCommand>& script) {
    const auto cart = CartEvent();
    const auto startup = cart ? cart->GetComponent<configs::CalendarGameEventStartup>() : nullptr;
    if (!startup) return;
    modules::GameEvents::StartGameEvent start;
    start.startup = startup;
    script.push_back(ScriptCommand::Of("start the order-wagon event", start));
    script.back().applies = [from = startup->startDate,
                             to = startup->endDate](const korv::ProfileData& profile) {
        const korv::Timestamp now = StoredNow(profile);
        // The window is half open: at exactly endDate the start no longer applies and the stop
        // can. A record in any state, not just Active, also rules the start out.
        return from <= now && now < to &&
               AskEvent(profile, kCartEvent,
                        [](const configs::GameEventProgress* record) { return !record; });
    };
}

void AddWagonSteps(std::vector<ScriptCommand>& script) {
    if (!CartEvent()) return;
    script.push_back(WagonAction("start the wagon's timer", CartGameEventData::Start));
    script.back().applies = [](const korv::ProfileData& profile) {
        return AskWagon(profile, [&](const CartProgress* wagon) {
            return wagon && !wagon->isStarted && wagon->time <= StoredNow(profile);
        });
    };

    // The open order is known only from the stored wagon, so this payload is filled from the
    // profile instead of up front.
    script.push_back(ScriptCommand::Prepared<modules::GameEvents::Interact>(
        "fill the wagon's order",
        [](const korv::ProfileData& profile, modules::GameEvents::Interact& deliver) {
            deliver.gameEvent = CartEvent();
            deliver.action = std::string(CartGameEventData::CompleteOrder);
            // The lambda returns true only because AskWagon needs a bool; the result is dropped.
            // Without a wagon `x` is left unset.
            AskWagon(profile, [&](const CartProgress* wagon) {
                if (wagon) deliver.x.GetOrCreateNew<configs::ItemStack>() = OpenOrder(*wagon);
                return true;
            });
        }));
    script.back().applies = [](const korv::ProfileData& profile) {
        return AskWagon(profile, [&](const CartProgress* wagon) {
            const configs::ItemStack order = wagon ? OpenOrder(*wagon) : configs::ItemStack::None;
            // The whole amount must be held: with 2 items for an order of 3 the step does not
            // apply.
            return order.exists() &&
                   ReadModule<Inventory>(profile, "Inventory").ItemCount(order.ItemId()) >= order.amount;
        });
    };

    // Launched full, so the bonus is paid; a new wagon waits out the pause.
    script.push_back(WagonAction("launch the wagon", CartGameEventData::LaunchCart));
    script.back().applies = [](const korv::ProfileData& profile) {
        return AskWagon(profile, [](const CartProgress* wagon) {
            // An empty order list does not count as a full wagon.
            return wagon && wagon->isStarted && !wagon->requiredItems.empty() && wagon->AllDelivered();
        });
    };
}

void AddCartEventStop(std::vector<ScriptCommand>& script) {
    const auto cart = CartEvent();
    if (!cart) return;
    modules::GameEvents::StopGameEvent stop;
    stop.gameEvent = cart;
    script.push_back(ScriptCommand::Of("stop the order-wagon event", stop));
    script.back().applies = [](const korv::ProfileData& profile) {
        const korv::Timestamp end = RunningEventEnd(profile, kCartEvent);
        return !end.IsNull() && end <= StoredNow(profile);
    };
}

}  // namespace tamrows::client::detail
