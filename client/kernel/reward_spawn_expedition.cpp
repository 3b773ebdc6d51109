/*
 * Finds the items an expedition node hands out, both its own and those of the nodes that wrap it,
 * and plans their icons. Both public methods go through the same two helpers, so they agree on
 * which items count and put the node's own item ahead of a wrapper's. A node without an owning
 * expedition has no wrappers here.
 */
#include <algorithm>
#include <memory>

#include "client/kernel/reward_spawn_plan.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/node_families.h"

namespace tamrows::client {

namespace {

using configs::ExpeditionNode;

// The node's expedition item when it produces a non-empty one, else null.
const configs::ExpeditionItem* OwnItem(const ExpeditionNode& node) {
    const auto* producer = dynamic_cast<const configs::IExpeditionItemProducer*>(&node);
    return producer && !producer->expeditionItem().empty() ? &producer->expeditionItem() : nullptr;
}

// Calls visit(wrapper, item) for each wrapper node of the node's expedition, in node order, that
// produces a non-empty item and wraps the node, until visit answers false.
template <class Visit>
void ForEachWrapperOf(const ExpeditionNode& node, Visit&& visit) {
    const configs::ExpeditionData* expedition = node.owner();
    if (!expedition) return;
    for (const auto& element : expedition->elements) {
        const auto* wrapper = dynamic_cast<const configs::ENodeWrapper*>(element.get());
        const configs::ExpeditionItem* item = wrapper ? OwnItem(*wrapper) : nullptr;
        if (!item) continue;
        const auto wrapped = wrapper->wrappedNodes();
        // Compares node identity, and any_of stops at the first match, so a wrapper that lists the
        // node twice is still visited once.
        const bool wraps = std::any_of(wrapped.begin(), wrapped.end(), [&](const auto& inner) { return inner.get() == &node; });
        if (wraps && !visit(*wrapper, *item)) return;
    }
}

}  // namespace

void RewardSpawner::SpawnRewards(const ExpeditionNode& node, engine::math::Vector2 screenPoint, std::int32_t count,
                                 RewardSpawnAnimation animation, RewardSpawnPlan& plan) {
    if (count < 1) return;
    // Goes first, so that in a frame without an earlier drop the own item's category supplies the
    // drop sound.
    if (OwnItem(node)) SpawnReward(configs::ItemStack::ExpeditionItem(node, count), screenPoint, RewardSpawnAnimation::Drop, plan);
    ForEachWrapperOf(node, [&](const configs::ENodeWrapper& wrapper, const configs::ExpeditionItem&) {
        // With a count of 3, a wrapper at progress 2 gives nothing, while one at 3 or 5 gives 3,
        // not its progress.
        if (wrapper.GetProgress() >= count) {
            SpawnReward(configs::ItemStack::ExpeditionItem(wrapper, count), screenPoint, animation, plan);
        }
        return true;
    });
}

const configs::ExpeditionItem* RewardSpawner::GetExpeditionItemOrGroup(const ExpeditionNode& node) {
    if (const configs::ExpeditionItem* own = OwnItem(node)) return own;
    const configs::ExpeditionItem* group = nullptr;
    ForEachWrapperOf(node, [&](const configs::ENodeWrapper&, const configs::ExpeditionItem& item) {
        group = &item;
        // Stops at the first match; going on would let a later wrapper overwrite it.
        return false;
    });
    return group;
}

}  // namespace tamrows::client
