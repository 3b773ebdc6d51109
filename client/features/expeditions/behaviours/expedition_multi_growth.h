#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "client/features/expeditions/behaviours/expedition_buildings_node.h"
#include "shared/configs/live/expeditions/production_nodes.h"

namespace tamrows::client {

// The node behaviour of a multi-growth node: several plots or buildings (`buildings`, in order)
// grow one crop at a time; a tap on a ripe or empty one plants again, a tap on a growing one with
// premium cash finishes it. Its record's extra holds, per building, when the crop is ripe (Null:
// nothing planted or finished early). The buildings' map objects read the timers and ask it for
// the request. Main thread.
class ExpeditionMultiGrowth : public ExpeditionBuildingsNode<configs::MultiProductionState> {
public:
    explicit ExpeditionMultiGrowth(std::shared_ptr<configs::ENodeMultiGrowth> multiGrowth);

    std::shared_ptr<configs::ExpeditionNode> node() const override { return multiGrowth; }
    // Points, on the node's target scene, at the buildings of the highest SelectBestEntity tier.
    std::shared_ptr<TutorialHint> GetTutorial() override;
    // Adds a building's map object (MultiGrowthBehaviour) bound to this node.
    EntityBehaviour* CreateEntityBehaviour(EntityController& controller) override;

    // When the crop at the building is ripe; Null without timers, for a building not listed, or
    // when the timers are fewer than its position.
    korv::Timestamp GetGrowthTimer(const configs::SceneIdRef& building) const;
    // The node completion at `target` (p 0, the cash); sent, or none when the base refuses.
    std::shared_ptr<modules::Expedition::CompleteNode> Request(EntityController* target, std::int32_t cash);
    // The buildings resolved on the current scene, in order, each with its tier: 0 not spawned,
    // 3 ripe, 2 nothing growing, 1 still growing. The first building that does not resolve ends
    // the list. `arg` is ignored.
    std::vector<std::pair<EntityController*, std::int32_t>> SelectBestEntity(GameScene& scene, std::int32_t arg) const;

    const std::shared_ptr<configs::ENodeMultiGrowth> multiGrowth;
    // The timers of the last record that had them, or none.
    const std::shared_ptr<configs::MultiProductionState>& growthState() const { return extra_; }

protected:
    const std::vector<configs::SceneIdRef>& buildingRefs() const override;
};

}  // namespace tamrows::client
