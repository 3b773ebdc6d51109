/*
 * Connects the cart event to the parts of the client that look things up by name or through a
 * hook. Two functions register the view types and the screen's text keys; the third installs the
 * factory row and the in-game action. That action searches the active events when it is called,
 * not when it is installed, so it finds a cart event that began later.
 */
#include "client/features/events/kinds/cart_event_registration.h"

#include <memory>

#include "client/features/events/core/game_event_system.h"
#include "client/features/events/kinds/cart_game_event_behaviour.h"
#include "client/features/events/kinds/cart_game_event_screen.h"
#include "client/features/events/kinds/cart_order_view.h"
#include "client/startup/ingame_actions.h"
#include "engine/content/content_types.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

namespace {

// The cart screen of the running cart event, until it closes; nothing when none runs.
korv::Task<void> ShowRunningCartEvent() {
    GameEventSystem* system = GameEventSystem::Instance();
    if (system == nullptr) co_return;
    for (const auto& behaviour : system->AllActiveEvents()) {
        // A closed cart event can still be in the list and is skipped.
        if (auto cart = std::dynamic_pointer_cast<CartGameEventBehaviour>(behaviour); cart != nullptr && !cart->closed()) {
            co_await CartGameEventScreen::Show(std::move(cart)).CloseTask();
            // Ends the search after the first screen. Going on would resume the loop over a list
            // that may have changed while the screen was open.
            co_return;
        }
    }
}

}  // namespace

void RegisterCartEventTypes(engine::content::ContentTypes& types) {
    types.Component<CartGameEventScreen>("CartGameEventScreen");
    types.Component<CartOrderView>("CartOrderView");
    types.Component<CartLoadTooltip>("CartLoadTooltip");
}

void RegisterCartEventReflection(korv::TypeRegistrar& registrar) {
    registrar.Type<CartGameEventScreen>("CartGameEventScreen", "tamrows::client::CartGameEventScreen")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&CartGameEventScreen::KeyClass));
}

void InstallCartEvent() {
    AddCartEventFactoryRow();
    BaseIngameAction::Seams().showCartEvent = [] { return ShowRunningCartEvent(); };
}

}  // namespace tamrows::client
