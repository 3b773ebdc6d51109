#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "client/features/expeditions/behaviours/expedition_buildings_node.h"
#include "client/features/expeditions/behaviours/has_item_stack_tutorial.h"
#include "engine/core/scene_object.h"
#include "shared/configs/live/expeditions/production_nodes.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// The node behaviour of a multi-craft node: several workshops (`buildings`, in order) each keep a
// queue of recipes; the player queues recipes and collects the products, and the node completes
// once every recipe was made its `count` times. Its record's extra (`craftProgress`) holds each
// workshop's queue, the products collected per recipe and the recipes whose first craft was
// queued. The workshops' map objects (MultiCraftBehaviour) and the craft screen read it and ask it
// for the requests. Main thread.
class ExpeditionMultiCraft : public ExpeditionBuildingsNode<configs::ENodeMultiCraft::MultiCraftProgress>,
                             public IHasItemStackTutorial {
public:
    explicit ExpeditionMultiCraft(std::shared_ptr<configs::ENodeMultiCraft> multiCraft);

    std::shared_ptr<configs::ExpeditionNode> node() const override { return multiCraft; }
    // Points at all the workshops (ghost path on, the best of their scenes).
    std::shared_ptr<TutorialHint> GetTutorial() override;
    // Towards the first recipe making the stack's kind: the workshops of the highest
    // SelectBestEntity tier on the node's target scene, capped at Secondary; a tap on the one
    // pointed at then selects the recipe on the craft screen it opens (unless the tap collects).
    // Without such a recipe, GetTutorial().
    std::shared_ptr<TutorialHint> GetTutorial(const configs::ItemStack& target) override;
    // Adds a MultiCraftBehaviour bound to this behaviour.
    EntityBehaviour* CreateEntityBehaviour(EntityController& controller) override;

    // The workshop's queue record: none for a workshop not listed, without a craft record, or when
    // the record has no workshops; else the entry at its position, clamped to the last one (which
    // may be none).
    std::shared_ptr<configs::ENodeMultiCraft::NodeBuilding> GetBuildingState(const configs::SceneIdRef& target) const;
    // The next craft of recipe `index` is the first of its kind, so it is ready at once: true
    // without a craft record or while its bit in `instants` is clear.
    bool HasInstantCraft(std::int32_t index) const;
    // Queues recipe `product` at `target`: Action(target, product, 0, rewardTarget).
    korv::Task<void> Start(EntityController* target, std::int32_t product, engine::core::SceneObject* rewardTarget);
    // Collects at `target`, paying `cash` to finish the first product early when above 0:
    // Action(target, -1, cash, rewardTarget).
    korv::Task<void> Collect(EntityController* target, engine::core::SceneObject* rewardTarget, std::int32_t cash);
    // The node completion (p, cash, the target's scene token) under the target's entity lock: the
    // awarded stacks fly from `rewardTarget` (Drop) and the target redraws. A refused build ends
    // at once; a failed request releases the lock, leaves the target's look and fails the task; a
    // target destroyed meanwhile is left alone.
    korv::Task<void> Action(EntityController* target, std::int32_t p, std::int32_t cash, engine::core::SceneObject* rewardTarget);
    // The workshops resolved on the current scene, in order, each rated for recipe `craftIndex`:
    // -6 not spawned, -2 idle (no queue record or an empty queue), -1 already making the recipe,
    // -3 room in the queue, -4 a full queue whose first craft is ready, -5 a full queue still
    // crafting (the first test that holds decides; higher is better).
    std::vector<std::pair<EntityController*, std::int32_t>> SelectBestEntity(GameScene& scene, std::int32_t craftIndex) const;

    const std::shared_ptr<configs::ENodeMultiCraft> multiCraft;
    // The craft record of the last record that had one, or none.
    const std::shared_ptr<configs::ENodeMultiCraft::MultiCraftProgress>& craftProgress() const { return extra_; }

protected:
    const std::vector<configs::SceneIdRef>& buildingRefs() const override;
};

}  // namespace tamrows::client
