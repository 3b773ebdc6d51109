/*
 * Derives what the board and trader records show and report: an order's type, its displayed pay,
 * whether it can be thrown away, and its statistics events. Both SendEvent methods go through
 * GenerateOrderboardEvent, so board and trader events share the same item and count fields.
 */
#include "shared/configs/catalog/world/order_records.h"

#include <algorithm>

#include "shared/configs/live/expeditions/expedition_facts.h"
#include "shared/economy/inventory.h"

namespace tamrows {

configs::OrderType Order::type() const {
    if (quest) return quest->type;
    return generator ? generator->orderType() : configs::OrderType::Normal;
}

std::vector<configs::ItemStack> Order::GetClientAwards() const {
    // Works on a copy, so the quest item is shown without entering the stored `award`.
    std::vector<configs::ItemStack> awards = award;
    if (quest && !quest->item.empty()) awards.push_back(configs::ItemStack::ExpeditionItem(*quest, 1));
    return awards;
}

bool Order::CanCancel() const {
    // Orders can be thrown away from this player level on.
    constexpr std::int32_t kCancelLevel = 4;
    if (Inventory::InstanceReadonly().level < kCancelLevel) return false;
    if (!quest) return true;
    const configs::IExpeditionFacts* expeditions = configs::IExpeditionFacts::Current();
    // Without expedition facts a quest order stays on the board.
    return expeditions && expeditions->IsNodeCompleted(quest.get());
}

bool Order::RequirementsEquals(const Order& other) const {
    // Position matters: the same stacks in another sequence are unequal.
    return std::equal(required.begin(), required.end(), other.required.begin(), other.required.end(),
                      [](const configs::ItemStack& a, const configs::ItemStack& b) { return a.EqualWithAmount(b); });
}

void Order::SendEvent(const std::string& name) const {
    Orderboard::GenerateOrderboardEvent(name, required).SetItem(generator.get()).Send();
}

StatEvent Orderboard::GenerateOrderboardEvent(const std::string& type, std::span<const configs::ItemStack> stacks) {
    std::vector<std::int32_t> items;
    std::vector<std::int32_t> counts;
    for (const configs::ItemStack& stack : stacks) {
        // Both lists grow together, so items[i] and cnts[i] describe the same stack.
        items.push_back(static_cast<std::int32_t>(stack.ItemId()));
        counts.push_back(stack.amount);
    }
    StatEvent event(type);
    event.FieldJson("items", items).FieldJson("cnts", counts);
    return event;
}

void TraderOrder::SendEvent(const std::string& name) const {
    const configs::ItemStack stack = configs::ItemStack::Item(item.get(), count);
    // The span only views this local stack, which must outlive the call below.
    Orderboard::GenerateOrderboardEvent(name, std::span<const configs::ItemStack>(&stack, 1)).Send();
}

}  // namespace tamrows
