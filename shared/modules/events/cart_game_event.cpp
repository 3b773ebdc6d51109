/*
 * Takes an order wagon from drawing its orders through delivery, send timer and launch to the
 * pause before the next one. Player state sits in one CartProgress in the event record; the config
 * object is only read. Interact reacts to player actions and UpdateEvent to a send timer that ran
 * out, and both leave the drawing of orders to CartProgress::Update. Its `time` is the end of the
 * send timer while isStarted is set, otherwise the end of the pause.
 */
#include "shared/modules/events/cart_game_event.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/catalog/world/order_records.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/system_errors.h"
#include "shared/economy/shared_utils.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/random_selector.h"
#include "shared/profile/stat_event.h"

namespace tamrows::configs {

namespace {

// The wagon statistics carry the required stacks like an order-board event, with the event as item.
void SendWagonEvent(const std::string& name, const CartGameEventData& data, const CartProgress& cart) {
    Orderboard::GenerateOrderboardEvent(name, cart.requiredItems).SetItem(data.itemId).Send();
}

// The amount a later wagon asks of the item: a uniform draw from the difficulty's range times the
// level's factor, rounded half away from zero.
std::int32_t LaterOrderAmount(const CartGameEventData& data, const ItemData& item) {
    const CartGameEventData::Amount entry =
        BinarySearch::At(std::span<const Dependency<CartGameEventData::Amount>>(data.requiredItemsAmount), item.difficulty).value;
    // A draw of 5 with a level factor of 1.5 gives 7.5, so the order asks for 8.
    const std::int32_t drawn = SharedUtils::Random(entry.amountRange);
    const float factor = BinarySearch::AtCurrentLevel(std::span<const Dependency<float>>(entry.multiplier), Dependency<float>(1.0f)).value;
    return korv::TruncToInt32(std::round(static_cast<double>(static_cast<float>(drawn) * factor)));
}

}  // namespace

void CartProgress::Update(const CartGameEventData& data, bool firstWagon) {
    if (!time.Passed()) return;
    if (!isStarted && !firstWagon) return;
    // The pause counts from the end of the send timer, not from now: a timer that ended at 10:00
    // with a 5 hour pause gives 15:00, even when this runs at 14:00.
    if (isStarted) time = time + data.orderTimeoutDuration;
    isStarted = false;
    requiredItems.clear();
    for (const CartOrder& order : firstWagon ? data.firstOrders : data.orders) {
        RandomSelector<const ItemStack*> selector;
        for (const ItemStack& candidate : order.possibleItems) {
            const std::shared_ptr<ItemData> item = candidate.item();
            // Only candidates whose item resolves are added, so chosen->item() can be dereferenced
            // below without a check. The equal weights give each candidate the same chance.
            if (item && item->AvailableAtCurrentLevel()) selector.Add(&candidate, 1);
        }
        const ItemStack* chosen = selector.selected();
        // An order without an available candidate is left out, so a wagon can hold fewer stacks
        // than the data has orders.
        if (!chosen) continue;
        const std::int32_t amount = firstWagon ? chosen->amount : LaterOrderAmount(data, *chosen->item());
        requiredItems.emplace_back(chosen->type, amount, chosen->ItemId(), chosen->index);
    }
    SendWagonEvent("OrderWagonGenerate", data, *this);
}

bool CartProgress::AllDelivered() const {
    return std::all_of(requiredItems.begin(), requiredItems.end(), [](const ItemStack& stack) { return stack.amount == 0; });
}

void CartGameEventData::DoStart(GameEventProgress& progress) const {
    GameEventData::DoStart(progress);
    CartProgress cart;
    cart.Update(*this, true);
    progress.extra.GetOrCreateNew<CartProgress>() = std::move(cart);
}

void CartGameEventData::UpdateEvent(GameEventProgress& progress) const {
    progress.extra.GetOrCreateNew<CartProgress>().Update(*this, false);
}

void CartGameEventData::Interact(GameEventProgress& progress, const struct Interact& request) const {
    CartProgress& cart = progress.extra.GetOrCreateNew<CartProgress>();
    const std::string action = request.action.value_or("");
    const TransactionInfo transaction(&TransactionSource::GameEvent, itemId, korv::FileId::None);
    if (action == CompleteOrder) {
        korv::AnyObjectWrapper payload = request.x;
        const ItemStack* delivered = payload.TryGetPtr<ItemStack>();
        if (!delivered) throw korv::NullReferenceException("The order delivery carries no item stack");
        // An order already delivered (amount 0) is not paid again.
        const auto required = std::find_if(cart.requiredItems.begin(), cart.requiredItems.end(),
                                           [&](const ItemStack& stack) { return stack == *delivered && stack.amount > 0; });
        // A delivery below the required amount, such as 2 for a required 3, ends here before
        // anything is spent.
        if (required == cart.requiredItems.end() || delivered->amount < required->amount) return;
        transaction.Spend(*delivered);
        transaction.Award(GetReward(*delivered));
        // Zero marks the delivery: the search above skips this stack from now on, and AllDelivered
        // counts it as done.
        required->amount = 0;
        cart.firstOrderCompleted = true;
    } else if (action == Start) {
        if (cart.isStarted || !cart.time.Passed()) return;
        cart.time = korv::Timestamp::Now() + orderSendDuration;
        cart.isStarted = true;
        SendWagonEvent("OrderWagonStartTimer", *this, cart);
    } else if (action == LaunchCart) {
        SendWagonEvent("OrderWagonComplete", *this, cart);
        // The statistics and the bonus must come before Update, which clears the requiredItems
        // they read. Setting the time to now makes the pause count from the launch.
        if (cart.AllDelivered()) transaction.Award(bonusRewards);
        cart.time = korv::Timestamp::Now();
        cart.Update(*this, false);
    } else if (action == SpeedUp) {
        if (cart.isStarted) return;
        const GlobalConfigs* global = GlobalConfigs::Instance();
        if (!global) throw korv::InvalidOperationException("No global configs are loaded to price the speed-up");
        global->Speedup(SpeedupType::GameEvent, cart.time, request.cash, *this);
        cart.time = korv::Timestamp::Now();
        // isStarted is false here, so Update returns at once: the next orders were already drawn
        // when the pause began and stay as they are.
        cart.Update(*this, false);
    }
}

void CartGameEventData::CheckEvent(GameEventProgress&, const SceneClearEvent& data, bool&) const {
    const auto* obstacle = dynamic_cast<const ObstacleData*>(data.clearable);
    if (!obstacle || energyPerItem < 1 || !obstacleClearReward) return;
    // A cost of 25 at 10 energy per item is 2.5, so 2 or 3 items; a cost of 4 gives 0 or 1, and 0
    // awards nothing.
    const std::int32_t amount =
        SharedUtils::FloatToIntRandom(static_cast<float>(obstacle->energyCost) / static_cast<float>(energyPerItem));
    if (amount < 1) return;
    const SceneData* scene = data.target.scene.get();
    TransactionInfo(&TransactionSource::ClearObstacle, scene ? scene->itemId : korv::ItemId::None, data.target.id)
        .Award(ItemStack::Item(obstacleClearReward.get(), amount));
}

// The result refers into the event data or to the shared empty list, so it must not outlive the
// loaded configs.
const std::vector<ItemStack>& CartGameEventData::GetReward(const ItemStack& item) const {
    for (const CartOrder& order : orders) {
        if (std::find(order.possibleItems.begin(), order.possibleItems.end(), item) != order.possibleItems.end()) return order.rewards;
    }
    return ItemStack::EmptyArray;
}

}  // namespace tamrows::configs
