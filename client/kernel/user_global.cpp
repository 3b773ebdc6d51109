/*
 * Answers how much of a stack the player has and whether that covers its amount. The other counts
 * and checks build on the stack overload of InventoryCount, which picks between the displayed
 * amount and the inventory. Nothing here spends or reserves.
 */
#include "client/kernel/user_global.h"

#include <algorithm>

#include "client/kernel/resource_fake_system.h"
#include "shared/economy/inventory.h"
#include "shared/economy/shared_utils.h"

namespace tamrows::client {

using configs::ItemStack;

std::int32_t UserGlobal::InventoryCount(const ItemStack& stack, bool useFakes) {
    if (useFakes && stack.type != configs::StackType::ExpeditionItem) {
        // Without a fake system the count falls through to the inventory.
        if (const ResourceFakeSystem* system = ResourceFakeSystem::Instance()) return system->GetAmount(stack);
    }
    return Inventory::InstanceReadonly().Count(stack);
}

std::int32_t UserGlobal::InventoryCount(const configs::ItemData& item, bool useFakes) {
    return InventoryCount(ItemStack::Item(&item, 1), useFakes);
}

void UserGlobal::InventoryCount(std::span<const ItemStack> stacks, std::int32_t& total, std::int32_t& inventory) {
    total = 0;
    inventory = 0;
    for (const ItemStack& stack : stacks) {
        total += stack.amount;
        // Capped per stack so a surplus can't hide a shortage: amounts 5 and 3 with counts 9 and 1
        // give 5 + 1 = 6 of 8, not 10.
        inventory += std::min(InventoryCount(stack, false), stack.amount);
    }
}

bool UserGlobal::Enough(const ItemStack& stack, bool useFakes) { return InventoryCount(stack, useFakes) >= stack.amount; }

bool UserGlobal::Enough(const std::vector<ItemStack>* stacks) { return !stacks || Enough(std::span<const ItemStack>(*stacks)); }

bool UserGlobal::Enough(std::span<const ItemStack> stacks) {
    return std::all_of(stacks.begin(), stacks.end(), [](const ItemStack& stack) { return Enough(stack, false); });
}

bool UserGlobal::EnoughOrPurchasable(std::span<const ItemStack> stacks) {
    for (const ItemStack& stack : stacks) {
        const std::int32_t count = InventoryCount(stack, false);
        if (count >= stack.amount) continue;
        // Prices only the missing part: with 10 asked and 7 held, the cost of 3 is looked up.
        if (SharedUtils::GetCashCost(stack.WithAmount(stack.amount - count)) == 0) return false;
    }
    return true;
}

}  // namespace tamrows::client
