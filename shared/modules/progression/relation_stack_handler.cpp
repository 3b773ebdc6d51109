/*
 * Turns Relation stacks awarded by the inventory into relation points of a character. Install puts
 * a handler in place for that stack type, and Award then passes the amount to the Relations
 * module. Nothing is stored here, which is why Count and "after" are zero.
 */
#include "shared/modules/progression/relation_stack_handler.h"

#include <memory>

#include "shared/configs/catalog/relation_stacks.h"
#include "shared/modules/progression/relations.h"
#include "shared/economy/inventory.h"
#include "shared/economy/not_enough_resources_exception.h"

namespace tamrows::modules {

std::int32_t RelationStackHandler::Count(const configs::ItemStack& stack) const {
    (void)stack;
    return 0;
}

bool RelationStackHandler::Award(const configs::ItemStack& stack, const TransactionInfo& info, std::int32_t& after) {
    (void)info;
    const std::shared_ptr<configs::CharacterRelationsData> character = configs::RelationStacks::character(stack);
    // RewardIncorrect has to throw, because the character is dereferenced on the next line.
    if (!character) Inventory::RewardIncorrect("character id", stack.ItemId());
    Relations::Instance().AddRelation(*character, stack.amount);
    after = 0;
    return true;
}

void RelationStackHandler::Spend(const configs::ItemStack& stack, const TransactionInfo& info, std::int32_t& after) {
    (void)info;
    (void)after;
    // Thrown without looking at the amount.
    throw NotEnoughResourcesException(stack, Count(stack));
}

void RelationStackHandler::Install() {
    Inventory::SetStackHandler(configs::StackType::Relation, std::make_shared<RelationStackHandler>());
}

}  // namespace tamrows::modules
