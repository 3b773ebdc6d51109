#pragma once

#include <optional>
#include <string>

#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/shared_logic_exception.h"

namespace tamrows {

// The player has too little of something (error type NotEnoughResources, 2000). Without a message
// its text is the error type's name.
class NotEnoughResourcesException : public korv::SharedLogicException {
public:
    NotEnoughResourcesException() : korv::SharedLogicException(korv::ErrorType::NotEnoughResources) {}
    // "Not enough {0} need {1} amount {2}": the stack type's name, the stack's text form (for the
    // kinds without one, Relation and ExpeditionItem, the amount, type name and item key as an
    // item stack's) and the count held at the time of the error.
    NotEnoughResourcesException(const configs::ItemStack& stack, std::int32_t held);
};

}  // namespace tamrows
