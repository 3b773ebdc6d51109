#pragma once

#include <memory>

#include <boost/describe/class.hpp>

#include "client/kernel/timer.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_handlers.h"
#include "shared/configs/live/expeditions/gift_nodes.h"

namespace tamrows::client {

// A world object bound to a timed-gift node: it counts down to the gift's time and is opened by a
// tap once that time has come; before it, a tap opens the node's timed-gift screen. It stands on
// the map while its node is not started or available (or while the node's processor, when one
// runs, is an active timed gift). Main thread.
class TimerGiftEntityBehaviour : public EntityBehaviourWithAttachedNode<configs::ENodeTimerGift>,
                                 public IEntityTapHandler,
                                 public IEntityOverheadUi,
                                 public IEntitySpawnHandler {
public:
    TimerGiftEntityBehaviour() = default;
    TimerGiftEntityBehaviour(const TimerGiftEntityBehaviour& other) : EntityBehaviourWithAttachedNode(other) {}

    // The player's record of the node, or null before the node is started.
    configs::ExpeditionNodeProgress* progress() const;
    // The common tap reaction; then, with a record: before its time the timed-gift screen, after
    // it the node's completion under the entity lock and the rewards dropped.
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }
    // No record: nothing; time passed: the complete icon; else the countdown, with the refresh
    // armed at the gift's time.
    void UpdateOverheadUi(WorldUIHolder& ui) override;
    bool shouldSpawn() const override;
    bool unspawnedStatePossible() const override { return true; }
    void OnSpawn() override;
    void ExportNodeSettings(configs::ENodeTimerGift&) override {}

    // The refresh at the gift's time; null before the first spawn.
    Timer* updateTimer() const { return updateTimer_.get(); }

    BOOST_DESCRIBE_CLASS(TimerGiftEntityBehaviour, (EntityBehaviourWithAttachedNode), (), (), ())

private:
    korv::Task<void> Open();
    std::unique_ptr<Timer> updateTimer_;
};

}  // namespace tamrows::client
