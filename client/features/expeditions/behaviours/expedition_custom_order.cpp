/*
 * Finishes a special-order node from the client once its order-board slot has passed to another
 * order, and leaves the other cases to the server-side base.
 */
#include "client/features/expeditions/behaviours/expedition_custom_order.h"

#include "client/features/expeditions/hints/scripted_tutorials.h"
#include "client/features/expeditions/hints/tutorial_hints.h"
#include "client/features/expeditions/runtime/detail/world_access.h"
#include "shared/modules/home/orderboard.h"

namespace tamrows::client {

bool ExpeditionCustomOrder::OrderGaveUpTheNode(const configs::ExpeditionNodeProgress& record) const {
    const modules::Orderboard* board = detail::ModuleOrNull<modules::Orderboard>();
    // A negative p names no slot, so the node goes on waiting, as it does while there is no board
    // module.
    if (board == nullptr || record.p < 0) return false;
    const std::span<const std::shared_ptr<Order>> orders = board->Slots();
    if (static_cast<std::size_t>(record.p) >= orders.size()) return false;
    const std::shared_ptr<Order>& order = orders[static_cast<std::size_t>(record.p)];
    // An empty slot is not a lost one: only an order that is present with a different quest, or
    // with none, counts.
    return order != nullptr && order->quest != data;
}

void ExpeditionCustomOrder::UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> nodeProgress) {
    if (nodeProgress != nullptr && OrderGaveUpTheNode(*nodeProgress)) SendPlainCompletion();
    ExpeditionServerLogic::UpdateProgress(std::move(nodeProgress));
}

std::shared_ptr<TutorialHint> ExpeditionCustomOrder::GetTutorial() {
    return std::make_shared<TutorialHintHardTutorial>(ScriptedTutorials::OpenOrderboardScreen(false), true);
}

}  // namespace tamrows::client
