/*
 * Runs the client side of a cart event from its start to its close. Init subscribes to the
 * module's changes and sets the timer to the cart's time; when the timer fires, UpdateEvent sends
 * a request, and its answer sets the timer again for a waiting cart and refreshes the temporary
 * events. The cart is read from the progress record on each use and not kept, so callers must
 * expect null. Close drops the subscription and the timer before the base closes.
 */
#include "client/features/events/kinds/cart_game_event_behaviour.h"

#include <exception>
#include <utility>

#include "client/features/events/core/game_event_system.h"
#include "client/features/events/kinds/cart_game_event_screen.h"
#include "client/features/tutorials/scenarios/events/cart_event_items_tutorial.h"
#include "client/kernel/user_global.h"
#include "client/screens/home/common/temporary_event_system.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/events/game_events.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

// The timer's callback holds a plain `this`, which is sound because the timer is a member and ends
// with the object. The cast needs `data`, which the base constructor has set by then.
CartGameEventBehaviour::CartGameEventBehaviour(StartupPtr startup, ProgressPtr progress)
    : GameEventBehaviour(std::move(startup), std::move(progress)), timer([this] { UpdateEvent(); }) {
    cartData = std::dynamic_pointer_cast<configs::CartGameEventData>(data);
}

CartGameEventBehaviour::~CartGameEventBehaviour() = default;

configs::CartProgress* CartGameEventBehaviour::cartProgress() const {
    return progress != nullptr ? progress->extra.TryGetPtr<configs::CartProgress>() : nullptr;
}

void CartGameEventBehaviour::Init(bool initial) {
    GameEventBehaviour::Init(initial);
    gameEventsChanged_ = korv::Module<modules::GameEvents>::Changed([this] { GameEventsOnChanged(); }, "CartGameEventBehaviour.GameEventsOnChanged");
    // A loading window that ran out while the player was away is closed by the shared rule.
    if (!initial) UpdateEvent();
    // This uses the time known now; if UpdateEvent was sent above, its answer may schedule the
    // timer again.
    if (const configs::CartProgress* cart = cartProgress()) timer.Schedule(cart->time);
    CheckTutorialStart();
}

// Nobody awaits the flow, so a small wrapper does and logs what it throws. The task is a
// parameter, not a capture: the coroutine keeps its parameters, while the lambda object is gone
// after this statement.
void CartGameEventBehaviour::UpdateEvent() {
    (void)[](korv::Task<void> running) -> korv::Task<void> {
        try {
            co_await running;
        } catch (const std::exception& error) {
            korv::Logger::Current().LogError(std::string("[CartGameEventBehaviour] The cart update failed: ") + error.what());
        }
    }(UpdateEventFlow());
}

korv::Task<void> CartGameEventBehaviour::UpdateEventFlow() {
    // The behaviour lives as long as the flow: the answer may come after the close.
    const std::shared_ptr<GameEventBehaviour> self = shared_from_this();
    auto request = std::make_shared<modules::GameEvents::UpdateEvent>();
    request->gameEvent = data;
    co_await *request;
    // `self` keeps the object alive but not open: without this check a late answer would schedule
    // the timer that Close has just stopped.
    if (closed()) co_return;
    if (const configs::CartProgress* cart = cartProgress(); cart != nullptr && !cart->isStarted) timer.Schedule(cart->time);
    TemporaryEventSystem::Current().UpdateEvents();
}

void CartGameEventBehaviour::GameEventsOnChanged() { TemporaryEventSystem::Current().UpdateEvents(); }

void CartGameEventBehaviour::UpdateTimer() {
    if (const configs::CartProgress* cart = cartProgress()) timer.Schedule(cart->time);
    TemporaryEventSystem::Current().UpdateEvents();
}

void CartGameEventBehaviour::CheckTutorialStart() {
    if (!IsTutorialCompleted(TutorialStart)) StartTutorialDelayed(CartEventItemsTutorial::StartTutorial(), TutorialStart);
}

// Not a coroutine itself, so the subscription and the timer are gone as soon as it is called, even
// before the returned task is awaited.
korv::Task<void> CartGameEventBehaviour::Close() {
    gameEventsChanged_.Reset();
    timer.Unschedule();
    return GameEventBehaviour::Close();
}

bool CartGameEventBehaviour::IsCompleted() const { return timeEnd().Passed(); }

bool CartGameEventBehaviour::showExcMark() const {
    if (GameEventBehaviour::showExcMark()) return true;
    const configs::CartProgress* cart = cartProgress();
    if (cart == nullptr || !cart->isStarted || cart->time.Passed()) return false;
    for (const configs::ItemStack& slot : cart->requiredItems) {
        // A loaded slot has amount 0 and would count as covered by any inventory, hence the first
        // test. A slot of 3 sets the mark with 3 in the inventory, not with 2.
        if (slot.amount >= 1 && UserGlobal::InventoryCount(slot, true) >= slot.amount) return true;
    }
    return false;
}

korv::Task<void> CartGameEventBehaviour::IconClick() {
    auto self = std::static_pointer_cast<CartGameEventBehaviour>(shared_from_this());
    co_await CartGameEventScreen::Show(std::move(self)).CloseTask();
}

void AddCartEventFactoryRow() {
    // The row matches by the config's type; a null config does not match, as a dynamic_cast of
    // null gives null.
    GameEventSystem::AddFactoryRow(GameEventSystem::FactoryRow{
        3, [](const configs::GameEventData* data) { return dynamic_cast<const configs::CartGameEventData*>(data) != nullptr; },
        [](const GameEventSystem::StartupPtr& startup, const GameEventSystem::ProgressPtr& progress) -> GameEventSystem::BehaviourPtr {
            return std::make_shared<CartGameEventBehaviour>(startup, progress);
        }});
}

}  // namespace tamrows::client
