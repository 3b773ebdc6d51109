#include "shared/economy/not_enough_resources_exception.h"

#include <string>

#include <fmt/format.h>

#include "shared/framework/core/item_id_extensions.h"

namespace tamrows {

namespace {

// The stack's text form in the message. The kinds that have none (Relation, ExpeditionItem: their
// text form refuses) are written as an item stack is, so their shortage still reports as one
// instead of the text form's not-supported error.
std::string ShortageText(const configs::ItemStack& stack) {
    if (stack.type != configs::StackType::Relation && stack.type != configs::StackType::ExpeditionItem) return stack.ToString();
    return std::to_string(stack.amount) + " " + std::string(configs::ToString(stack.type)) + " " +
           korv::ItemIdExtensions::ToKeyString(stack.ItemId());
}

}  // namespace

NotEnoughResourcesException::NotEnoughResourcesException(const configs::ItemStack& stack, std::int32_t held)
    : korv::SharedLogicException(korv::ErrorType::NotEnoughResources,
                                 fmt::format("Not enough {0} need {1} amount {2}", configs::ToString(stack.type),
                                             ShortageText(stack), held)) {}

}  // namespace tamrows
