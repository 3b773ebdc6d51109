/*
 * Lets general inventory calls read and change the loyalty balance, which stays in one field of
 * TamrowerBonus. Count reads it through the facts interface, while Award and Spend go to the
 * module instance. Install registers the handler that connects the two.
 */
#include "shared/modules/bonuses/tamrower_points_stacks.h"

#include <memory>

#include "shared/configs/catalog/progression/progression_facts.h"
#include "shared/modules/bonuses/tamrower_bonus.h"
#include "shared/economy/inventory.h"
#include "shared/economy/not_enough_resources_exception.h"

namespace tamrows::modules {

std::int32_t TamrowerPointsStackHandler::Count(const configs::ItemStack&) const {
    const configs::ITamrowerFacts* facts = configs::ITamrowerFacts::Current();
    return facts ? facts->points() : 0;
}

bool TamrowerPointsStackHandler::Award(const configs::ItemStack& stack, const TransactionInfo&, std::int32_t& after) {
    TamrowerBonus& module = TamrowerBonus::Instance();
    module.AddPoints(stack.amount);
    after = module.points;
    return true;
}

void TamrowerPointsStackHandler::Spend(const configs::ItemStack& stack, const TransactionInfo&, std::int32_t& after) {
    TamrowerBonus& module = TamrowerBonus::Instance();
    // Checked before subtracting so a refusal leaves the balance alone: 30 points against a cost
    // of 50 throws, while a cost of 30 leaves 0.
    if (module.points < stack.amount) throw NotEnoughResourcesException(stack, module.points);
    module.points -= stack.amount;
    after = module.points;
}

void TamrowerPointsStackHandler::Install() {
    Inventory::SetStackHandler(configs::StackType::TamrowerPoints, std::make_shared<TamrowerPointsStackHandler>());
}

}  // namespace tamrows::modules
