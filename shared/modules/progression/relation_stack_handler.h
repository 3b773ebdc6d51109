#pragma once

#include <cstdint>

#include "shared/economy/inventory_stack_handler.h"

namespace tamrows::modules {

// How the inventory handles Relation stacks (item id = the character): an award adds its amount
// to the character's relation points in the "Relations" module (nothing for a character whose
// relations have not started), with "after" 0; a character without a loaded config fails with
// AssertionException "Reward incorrect: character id = <id>" before any change. The player holds
// no count of them (0), so a spend always fails with the shortage error. Installed for
// StackType::Relation by the progression registration; the profile's thread.
class RelationStackHandler final : public IInventoryStackHandler {
public:
    std::int32_t Count(const configs::ItemStack& stack) const override;
    bool Award(const configs::ItemStack& stack, const TransactionInfo& info, std::int32_t& after) override;
    void Spend(const configs::ItemStack& stack, const TransactionInfo& info, std::int32_t& after) override;

    // Installs a handler with Inventory::SetStackHandler.
    static void Install();
};

}  // namespace tamrows::modules
