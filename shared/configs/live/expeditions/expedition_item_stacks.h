#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "shared/economy/inventory_stack_handler.h"

namespace tamrows::configs {

// The inventory's handling of ExpeditionItem stacks (a stack names a producer node by its
// expedition's id and its file id): the count is the producer's stock for the stack's amount
// (ExpeditionUtils::GetRemainingExpeditionitemCount), a spend consumes from it and records as
// "after" the stock asked with -1; an award of an expedition-item node's stack goes to the node's
// own stock (after -1), any other award ends silently. The cash price is the expedition-item
// node's cashCost times the amount while the node can be bought, else 0. Icon and names are those
// of the producer's item, the debug name the node's display name. Installed for
// StackType::ExpeditionItem by the expedition registration; the profile's thread.
class ExpeditionItemStackHandler final : public IInventoryStackHandler {
public:
    std::int32_t Count(const ItemStack& stack) const override;
    bool Award(const ItemStack& stack, const TransactionInfo& info, std::int32_t& after) override;
    void Spend(const ItemStack& stack, const TransactionInfo& info, std::int32_t& after) override;
    std::shared_ptr<Icon> GetIcon(const ItemStack& stack) const override;
    std::optional<korv::localization::Lkey<>> GetName(const ItemStack& stack) const override;
    std::optional<std::string> GetDebugName(const ItemStack& stack) const override;
    std::int32_t GetCashCost(const ItemStack& stack) const override;

    // Installs a handler with Inventory::SetStackHandler.
    static void Install();
};

}  // namespace tamrows::configs
