#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "shared/configs/catalog/item_stack.h"
#include "shared/localization/plain_lkey.h"
#include "shared/profile/icon.h"

namespace tamrows {

class TransactionInfo;

// How the inventory counts, awards and spends a stack kind whose state lives in a feature module
// (Relation, ExpeditionItem, TamrowerPoints). The feature installs its handler with
// Inventory::SetStackHandler at start-up; called inside a request on the profile's thread.
class IInventoryStackHandler {
public:
    virtual ~IInventoryStackHandler() = default;
    // How much of the stack's kind the player has.
    virtual std::int32_t Count(const configs::ItemStack& stack) const = 0;
    // Applies the award and sets the value recorded as "after"; false ends the award silently
    // (no event, no statistics).
    virtual bool Award(const configs::ItemStack& stack, const TransactionInfo& info, std::int32_t& after) = 0;
    // Applies the spend (throwing NotEnoughResourcesException when short) and sets "after".
    virtual void Spend(const configs::ItemStack& stack, const TransactionInfo& info, std::int32_t& after) = 0;

    // The stack's icon, name and debug text for kinds whose configs sit above the economy
    // (ItemStackExtensions::GetIcon, GetName, SharedUtils::GetDebugName ask the handler); none by
    // default, so callers keep their own answer.
    virtual std::shared_ptr<Icon> GetIcon(const configs::ItemStack& stack) const {
        (void)stack;
        return nullptr;
    }
    virtual std::optional<korv::localization::Lkey<>> GetName(const configs::ItemStack& stack) const {
        (void)stack;
        return std::nullopt;
    }
    virtual std::optional<std::string> GetDebugName(const configs::ItemStack& stack) const {
        (void)stack;
        return std::nullopt;
    }
    // The premium-cash price of the stack for SharedUtils::GetCashCost; 0 (not for sale) by default.
    virtual std::int32_t GetCashCost(const configs::ItemStack& stack) const {
        (void)stack;
        return 0;
    }
};

}  // namespace tamrows
