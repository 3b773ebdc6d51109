/*
 * Lets the inventory count, award, price, spend and display stacks that stand for an expedition
 * node's item. Each operation first resolves the stack through ItemStack::expeditionItemNode, then
 * either casts the node to the role it needs or hands it to ExpeditionUtils. Icon and name accept
 * any producer, while awards and prices need an ENodeExpeditionItem.
 */
#include "shared/configs/live/expeditions/expedition_item_stacks.h"

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/expedition_utils.h"
#include "shared/configs/live/expeditions/item_nodes.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/framework/versioning/version_errors.h"
#include "shared/economy/inventory.h"

namespace tamrows::configs {
namespace {

const IExpeditionItemProducer* ProducerOf(const ItemStack& stack) {
    // The temporary shared_ptr ends with this statement, so the raw pointer stays valid only while
    // the expedition still holds the node. A null node casts to null.
    return dynamic_cast<const IExpeditionItemProducer*>(stack.expeditionItemNode().get());
}

}  // namespace

std::int32_t ExpeditionItemStackHandler::Count(const ItemStack& stack) const {
    return ExpeditionUtils::GetRemainingExpeditionitemCount(stack.expeditionItemNode().get(), stack.amount);
}

bool ExpeditionItemStackHandler::Award(const ItemStack& stack, const TransactionInfo& info, std::int32_t& after) {
    (void)info;
    const auto* node = dynamic_cast<const ENodeExpeditionItem*>(stack.expeditionItemNode().get());
    if (!node) return false;
    node->Award(stack.amount);
    after = -1;
    return true;
}

std::int32_t ExpeditionItemStackHandler::GetCashCost(const ItemStack& stack) const {
    const auto* node = dynamic_cast<const ENodeExpeditionItem*>(stack.expeditionItemNode().get());
    if (!node || !node->CanPurchase(stack.amount)) return 0;
    // A cashCost of 20 and an amount of 3 give 60.
    return korv::WrapMul(node->cashCost, stack.amount);
}

void ExpeditionItemStackHandler::Spend(const ItemStack& stack, const TransactionInfo& info, std::int32_t& after) {
    (void)info;
    const std::shared_ptr<ExpeditionNode> node = stack.expeditionItemNode();
    ExpeditionUtils::SpendExpeditionItem(node.get(), stack.amount);
    // Read after the spend, so that it reports what is left.
    after = ExpeditionUtils::GetRemainingExpeditionitemCount(node.get(), -1);
}

std::shared_ptr<Icon> ExpeditionItemStackHandler::GetIcon(const ItemStack& stack) const {
    const IExpeditionItemProducer* producer = ProducerOf(stack);
    return producer ? producer->expeditionItem().icon : nullptr;
}

std::optional<korv::localization::Lkey<>> ExpeditionItemStackHandler::GetName(const ItemStack& stack) const {
    const IExpeditionItemProducer* producer = ProducerOf(stack);
    if (!producer) return std::nullopt;
    return producer->expeditionItem().name;
}

std::optional<std::string> ExpeditionItemStackHandler::GetDebugName(const ItemStack& stack) const {
    const std::shared_ptr<ExpeditionNode> node = stack.expeditionItemNode();
    if (!node) return std::nullopt;
    return node->displayName();
}

void ExpeditionItemStackHandler::Install() {
    Inventory::SetStackHandler(StackType::ExpeditionItem, std::make_shared<ExpeditionItemStackHandler>());
}

std::shared_ptr<ExpeditionNode> ItemStack::expeditionItemNode() const {
    // Only for this type do itemId and index name an expedition and a node.
    if (type != StackType::ExpeditionItem) throw korv::ArgumentException("type", "Not an ExpeditionItem");
    const auto expedition = GameData::Get<ExpeditionData>(itemId, false);
    // The index is a file id, not a position: 7 asks for the node whose fileId is 7, wherever it
    // stands in elements. An unknown expedition gives null, which callers must expect.
    return expedition ? (*expedition)[static_cast<korv::FileId>(index)] : nullptr;
}

}  // namespace tamrows::configs
