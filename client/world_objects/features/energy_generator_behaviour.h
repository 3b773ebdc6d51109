#pragma once

#include <memory>

#include <boost/describe/class.hpp>

#include "client/kernel/timer.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_handlers.h"
#include "shared/configs/live/expeditions/item_nodes.h"

namespace tamrows::client {

// A world object bound to an energy-generator node: it hands out the node's energy rewards one
// tap at a time, with a cooldown between them. Over it stands the reward ready to take, or the
// countdown to the next one, or nothing once the node is completed or not started; a timer
// brings it from the countdown to the reward when the cooldown ends. Main thread.
class EnergyGeneratorBehaviour : public EntityBehaviourWithAttachedNode<configs::ENodeEnergyGenerator>,
                                 public IEntityTapHandler,
                                 public IEntityOverheadUi {
public:
    EnergyGeneratorBehaviour() = default;
    EnergyGeneratorBehaviour(const EnergyGeneratorBehaviour& other) : EntityBehaviourWithAttachedNode(other) {}

    // The player's record of the node, or null before the node is started.
    configs::ExpeditionNodeProgress* progress() const;
    // Refreshes the entity and arms the timer at the next reward's time; the node's client
    // behaviour calls it when the node's record changes.
    void Refresh();
    // With a reward to take: sends the node's completion under the entity lock, drops the
    // rewards and arms the timer for the next one, then the common tap reaction (not after a
    // failed request). Without one: only the common tap reaction.
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }
    void UpdateOverheadUi(WorldUIHolder& ui) override;
    void OnSpawn() override;
    void OnDespawn() override;
    void OnCreated() override;
    void ExportNodeSettings(configs::ENodeEnergyGenerator&) override {}

    // The pending refresh; null before creation.
    Timer* timer() const { return timer_.get(); }

    BOOST_DESCRIBE_CLASS(EnergyGeneratorBehaviour, (EntityBehaviourWithAttachedNode), (), (), ())

private:
    korv::Task<void> TakeReward();
    std::unique_ptr<Timer> timer_;
};

}  // namespace tamrows::client
