/*
 * Shows the order slots on the board's plates and opens the order-board screen on a tap. Module
 * changes, inventory changes and the timer all lead to UpdateOrders, which redraws the plates and
 * arms the timer for the next cooldown. UpdateOverheadUi works out the exclamation view separately
 * from the same order list. OnCreated has to run before OnSpawn, because the first update arms the
 * timer made there.
 */
#include "client/world_objects/home/orderboard_entity_behaviour.h"

#include <span>

#include "client/kernel/user_global.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"
#include "client/world_objects/home/detail/home_flow.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/world/order_records.h"
#include "shared/economy/inventory.h"
#include "shared/modules/home/orderboard.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {
// Without a profile the list is empty, so the plates are hidden and no exclamation view is shown.
std::span<const std::shared_ptr<Order>> Orders() {
    if (korv::Profile::current() == nullptr) return {};
    return modules::Orderboard::InstanceReadonly().Slots();
}

// The order is shown and the player holds everything it asks for.
bool Fillable(const Order& order) { return order.cooldown.Passed() && UserGlobal::Enough(std::span<const configs::ItemStack>(order.required)); }
}  // namespace

void OrderboardEntityBehaviour::OnCreated() {
    EntityBehaviour::OnCreated();
    updateTimer_ = std::make_unique<Timer>(Action([this] { UpdateOrders(); }));
}

void OrderboardEntityBehaviour::OnSpawn() {
    EntityBehaviour::OnSpawn();
    orderboardSubscription_ = modules::Orderboard::Changed([this] { OnOrderboardChanged(); });
    inventorySubscription_ = Inventory::Changed([this] { OnOrderboardChanged(); });
    UpdateOrders();
}

// Both subscriptions and the timer call back into this object, so they are released before the
// base teardown.
void OrderboardEntityBehaviour::OnDestroying() {
    orderboardSubscription_ = korv::Subscription();
    inventorySubscription_ = korv::Subscription();
    updateTimer_.reset();
    EntityBehaviour::OnDestroying();
}

void OrderboardEntityBehaviour::OnOrderboardChanged() {
    if (EntityController* entity = controller()) entity->UpdateState();
    UpdateOrders();
}

void OrderboardEntityBehaviour::UpdateOrders() {
    const std::span<const std::shared_ptr<Order>> orders = Orders();
    korv::Timestamp next = korv::Timestamp::Never;
    for (std::size_t i = 0; i < orderPlates.size(); ++i) {
        engine::render::SpriteDisplay* plate = orderPlates[i].Get();
        if (plate == nullptr) continue;
        // Plates and orders pair by index: with 3 plates and 2 orders, the plate at index 2 gets
        // null and is hidden.
        const Order* order = i < orders.size() ? orders[i].get() : nullptr;
        if (order == nullptr) {
            plate->Owner().SetActive(false);
            continue;
        }
        if (!order->cooldown.Passed()) {
            // Keeps the earliest end: cooldowns ending at 50 and 30 leave `next` at 30, and the
            // update run then arms the timer for 50.
            if (order->cooldown < next) next = order->cooldown;
            plate->Owner().SetActive(false);
            continue;
        }
        const bool done = UserGlobal::Enough(std::span<const configs::ItemStack>(order->required));
        const std::shared_ptr<engine::render::Sprite>& sprite = order->type() == configs::OrderType::Normal
                                                                    ? (done ? orderNormalDone : orderNormal)
                                                                    : (done ? orderSpecialDone : orderSpecial);
        plate->sprite = sprite.get();
        plate->Owner().SetActive(true);
    }
    if (updateTimer_) updateTimer_->Schedule(next);
}

void OrderboardEntityBehaviour::UpdateOverheadUi(WorldUIHolder& ui) {
    ui.ClearContent();
    for (const std::shared_ptr<Order>& order : Orders()) {
        // One fillable order is enough, so the scan stops at the first; a null slot is passed
        // over.
        if (order && Fillable(*order)) {
            home_detail::ShowExclamationView(ui);
            return;
        }
    }
}

void OrderboardEntityBehaviour::Tap(engine::ui::PointerData* pointer) {
    EntityBehaviour::Tap(pointer);
    WorldObjectServices::Current().showOrderboardScreen();
}

}  // namespace tamrows::client
