/*
 * Answers the ItemsBelow questions about a boxed target, whether enough of it is held and what it
 * is called; a target that is not an ItemStack counts as not held and has no name.
 */
#include "shared/economy/items_below_support.h"

#include "shared/configs/catalog/item_stack.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/economy/shared_utils.h"

namespace tamrows {

bool ItemsBelowSupport::HeldAtLeast(const RequirementTarget& target) const {
    const auto* stack = target.As<configs::ItemStack>();
    // The stack's own amount is the threshold, inclusive: amount 3 with 3 held gives true.
    return stack && SharedUtils::GetCurrentCount(*stack) >= stack->amount;
}

korv::localization::LStringPtr ItemsBelowSupport::StackName(const RequirementTarget& target) const {
    const auto* stack = target.As<configs::ItemStack>();
    if (!stack) return nullptr;
    return std::make_shared<korv::localization::Lkey<>>(ItemStackExtensions::GetName(*stack));
}

}  // namespace tamrows
