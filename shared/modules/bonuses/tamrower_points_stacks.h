#pragma once

#include <cstdint>

#include "shared/economy/inventory_stack_handler.h"

namespace tamrows::modules {

// TamrowerPoints stacks in the inventory: they count, add to and take from the TamrowerBonus
// module's points. Inside a request, on the profile's thread.
class TamrowerPointsStackHandler final : public IInventoryStackHandler {
public:
    // The module's points (0 without the module).
    std::int32_t Count(const configs::ItemStack& stack) const override;
    // Adds the amount to the points; "after" is the new points.
    bool Award(const configs::ItemStack& stack, const TransactionInfo& info, std::int32_t& after) override;
    // Takes the amount from the points; "after" is the rest. NotEnoughResourcesException for the
    // stack when fewer points are held, the points unchanged then.
    void Spend(const configs::ItemStack& stack, const TransactionInfo& info, std::int32_t& after) override;

    // Makes it the inventory's handler of TamrowerPoints stacks. Start-up thread.
    static void Install();
};

}  // namespace tamrows::modules
