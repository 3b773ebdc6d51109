#pragma once

#include <cstdint>
#include <memory>

#include "client/gui/core/auto_screens.h"
#include "client/screens/home/common/expedition_behaviour.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/live/expeditions/global_tasks_node.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// The node behaviour of a global-tasks node: a board of tasks that earn points and a line of
// reward tiers reached by points. It starts the node with its introductory cutscene (queued once
// per behaviour, however many updates come before the start is answered), keeps an entry in the
// main screen's right-hand side list while a tier can be claimed or a task has something open or
// unclaimed, and opens the global-tasks screen from that entry or from the popup queue. Made by
// the factory through make_shared. Main thread.
class ExpeditionGlobalTasksBehaviour final : public ExpeditionBehaviour, public ITemporaryEvent, public IShowLaterScreen {
public:
    // The popup queue's entry that plays the node's cutscene (none: over at once).
    class GlobalTaskCutscene final : public IShowLaterScreen {
    public:
        explicit GlobalTaskCutscene(std::shared_ptr<ExpeditionGlobalTasksBehaviour> behaviour) : behaviour(std::move(behaviour)) {}
        // The cutscene, with no entity and the screens popped to the main screen first; ends
        // when it is over.
        korv::Task<void> ShowScreen() override;
        // Tutorial.
        std::int32_t screenPriority() const override { return 20; }

        const std::shared_ptr<ExpeditionGlobalTasksBehaviour> behaviour;
    };

    explicit ExpeditionGlobalTasksBehaviour(std::shared_ptr<configs::ENodeGlobalTasks> globalTasks) : globalTasks(std::move(globalTasks)) {}

    std::shared_ptr<configs::ExpeditionNode> node() const override { return globalTasks; }
    // Out of the side list; then the base.
    void Stop() override;
    // Without a record: the start (once) with the cutscene queued along with it. With one: in the
    // side list while a tier is claimable, else out of it once every task is completed with
    // nothing left to claim and in it otherwise. Then the base.
    void UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> nodeProgress) override;

    // The side-list entry: the node's icon, a click opens the screen, no time window, the mark
    // while a task has unclaimed points, no background picture (the node names none), the right
    // list.
    std::shared_ptr<engine::render::Sprite> icon() const override;
    void Click() override { (void)ShowScreen(); }
    korv::Timestamp startTime() const override { return korv::Timestamp(); }
    korv::Timestamp endTime() const override { return korv::Timestamp(); }
    bool exclamationMark() const override { return showExcMark(); }
    std::shared_ptr<engine::render::Sprite> background() const override { return nullptr; }
    configs::TemporaryEventListTarget listTarget() const override { return configs::TemporaryEventListTarget::RightList; }

    // Some task has points to claim (the node collects per task).
    bool showExcMark() const;
    // Nothing once the behaviour finished; else the global-tasks screen, ending when it closes.
    korv::Task<void> ShowScreen() override;
    // FeatureReminder.
    std::int32_t screenPriority() const override { return 10; }

    // The node's completion (p 0), awaited, and a reward screen queued for what it awarded; nothing
    // when the completion is refused (another one unanswered, or stopped). A failed request fails
    // the task (no reward screen).
    korv::Task<void> TimeOut();
    // The node's completion (p 0) built unsent; none when refused.
    std::shared_ptr<modules::Expedition::CompleteNode> CollectNextRewardTier();

    const std::shared_ptr<configs::ENodeGlobalTasks> globalTasks;

private:
    std::shared_ptr<ExpeditionGlobalTasksBehaviour> Shared() { return SharedAs<ExpeditionGlobalTasksBehaviour>(); }
};

}  // namespace tamrows::client
