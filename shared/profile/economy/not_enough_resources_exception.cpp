/*
 * Builds the error for a shortfall: the message gives the item type, the whole required stack and
 * then the amount held.
 */
#include "shared/profile/economy/not_enough_resources_exception.h"

#include <fmt/format.h>

namespace tamrows {

NotEnoughResourcesException::NotEnoughResourcesException(const configs::ItemStack& stack, std::int32_t held)
    : korv::SharedLogicException(korv::ErrorType::NotEnoughResources,
                                 fmt::format("Not enough {0} need {1} amount {2}", configs::ToString(stack.type),
                                             stack.ToString(), held)) {}

}  // namespace tamrows
