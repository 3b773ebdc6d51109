#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "client/features/expeditions/behaviours/expedition_buildings_node.h"
#include "client/screens/home/tools/multi_production_tool_screen.h"
#include "shared/configs/live/expeditions/production_nodes.h"

namespace tamrows::client {

// The node behaviour of a multi-production node: several buildings (`producingBuildings`, in
// order) each produce one batch at a time; the player seeds idle ones, collects ready ones and may
// pay to finish one early. Its record's extra holds one end time per building (Null: idle). The
// multi-production tool and the buildings' map objects read the timers and ask it for the
// requests. Main thread.
class ExpeditionMultiProduction : public ExpeditionBuildingsNode<configs::MultiProductionState>, public IMultiProductionNode {
public:
    explicit ExpeditionMultiProduction(std::shared_ptr<configs::ENodeMultiProduction> multiProduction);

    std::shared_ptr<configs::ExpeditionNode> node() const override { return config_; }
    // Points at the buildings that best serve the next step (see the .cpp).
    std::shared_ptr<TutorialHint> GetTutorial() override;
    // Adds a building's map object (MultiProductionBehaviour) bound to this node.
    EntityBehaviour* CreateEntityBehaviour(EntityController& controller) override;

    const configs::ENodeMultiProduction& multiProduction() const override { return *config_; }
    // The end of the batch at the building; Null without timers, for a building not listed, or
    // when the timers are fewer than its position.
    korv::Timestamp GetGrowthTimer(const configs::SceneIdRef& building) const;
    korv::Timestamp GetGrowthTimer(const IMultiProductionBuilding& building) const override;
    // Starts a batch at each building: Request(0, tokens, 0).
    std::shared_ptr<modules::Expedition::CompleteNode> Seed(const std::vector<configs::SceneObjectToken>& tokens) override;
    // Collects the ready batches at the buildings: Request(1, tokens, 0).
    std::shared_ptr<modules::Expedition::CompleteNode> Collect(const std::vector<configs::SceneObjectToken>& tokens) override;
    // Finishes the batch at one building for `cash`: Request(1, [token], cash).
    std::shared_ptr<modules::Expedition::CompleteNode> Speedup(const configs::SceneObjectToken& token, std::int32_t cash);
    // The node completion (p = collect, the cash) whose extra lists the buildings; sent, or none
    // when the base refuses (stopped, or a completion unanswered).
    std::shared_ptr<modules::Expedition::CompleteNode> Request(std::int32_t collect, const std::vector<configs::SceneObjectToken>& tokens,
                                                               std::int32_t cash);
    // The buildings producing (0 without a record).
    std::int32_t GetInProgressCount() const override;

    // The timers of the last record that had them, or none.
    const std::shared_ptr<configs::MultiProductionState>& productionState() const { return extra_; }

protected:
    const std::vector<configs::SceneIdRef>& buildingRefs() const override;

private:
    std::shared_ptr<configs::ENodeMultiProduction> config_;
};

}  // namespace tamrows::client
