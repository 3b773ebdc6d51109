#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "client/features/expeditions/behaviours/collection_behaviour.h"
#include "client/gui/core/auto_screens.h"
#include "client/kernel/timer.h"
#include "client/screens/home/common/expedition_behaviour.h"
#include "shared/configs/live/expeditions/quest_nodes.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// The node behaviour of a task action: a timed set of exercises (other nodes), each with its own
// prize, and a main reward for collecting every prize. It starts the node and ends it when the
// time runs out (p −3), watches the exercises on every Expedition change, offers its screen to the
// popup queue when an exercise with an uncollected prize gets done, tells the HUD's collection
// button of progress at most every 30 seconds of engine time, and sends the prize collections
// (p = an exercise's index, −1 the main reward, −2 every ready prize). Its completion timer is
// cancelled when it goes. Made by the factory through make_shared. Main thread.
class ExpeditionTaskAction final : public ExpeditionBehaviour,
                                   public ICollectionBehaviour,
                                   public IShowLaterScreen {
public:
    // The pause between two change notices, in seconds of engine time.
    static constexpr float NoticeInterval = 30;

    // Registers with the HUD's collections and listens to the Expedition module (whose first call,
    // at once, only records the exercises' progress).
    explicit ExpeditionTaskAction(std::shared_ptr<configs::ENodeTaskAction> node);
    // Leaves the HUD's collections when Stop did not.
    ~ExpeditionTaskAction() override;

    std::shared_ptr<configs::ExpeditionNode> node() const override { return taskAction; }
    // Deaf to the Expedition module and out of the HUD's collections, then the base. The
    // completion timer stays armed: its request is refused once stopped.
    void Stop() override;
    // The base; without a record the start; with one whose end time has passed the time-up
    // completion, else the timer moved to the end time (no end time: nothing).
    void UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> nodeProgress) override;

    // Opens the task screen (nothing once stopped).
    void OnClick() override;
    // Some completed exercise's prize is not collected (or there is no record yet), or the main
    // reward can be collected.
    bool CanComplete() const override;
    korv::Timestamp finishTime() const override;
    std::shared_ptr<Icon> icon() const override { return taskAction->icon(); }
    korv::Event<bool>& changed() override { return changed_; }
    configs::ExpeditionData* expedition() const override { return taskAction->owner(); }

    // The task screen; the task ends when it closes.
    korv::Task<void> ShowScreen() override;
    // FeatureReminder.
    std::int32_t screenPriority() const override { return 10; }

    // Bit `index` of the record's p; false without a record.
    bool IsPrizeTaken(std::int32_t index) const;
    // Not stopped, a record, and every exercise's bit set.
    bool CanCollectMainReward() const;
    // Sends the collection with p = index (see the class comment) unless refused, awaits it, shows
    // the reward screen of what it awarded (not awaited) and calls `callback`. A refused or failed
    // collection shows nothing and does not call back.
    void CollectReward(std::int32_t index, std::function<void()> callback = {});
    // The end time came: the time-up completion.
    void TimerCompleted();
    // Compares every exercise's progress with the last check (see the class comment).
    void CheckChanges();

    const std::shared_ptr<configs::ENodeTaskAction> taskAction;
    // Per exercise the progress seen at the last check; none before the first.
    std::optional<std::vector<std::int32_t>> counts;
    Timer completionTimer{Action::Of<&ExpeditionTaskAction::TimerCompleted>(this)};
    // The engine time before which no further change notice is raised.
    float nextUpdateShowTime = 0;

private:
    // The owner's pointer to this behaviour; none while nothing owns it (inside the constructor).
    std::shared_ptr<ExpeditionTaskAction> Shared() { return std::static_pointer_cast<ExpeditionTaskAction>(weak_from_this().lock()); }
    korv::Task<void> Collect(std::int32_t index, std::function<void()> callback);

    korv::Event<bool> changed_;
    // After changed_: the HUD may listen to it as soon as the collection registers.
    CollectionRegistration registration_{*this};
    korv::Subscription expeditionChanged_;
    // A fresh completion seen before the behaviour was owned (its first check runs inside the
    // constructor): the popup is offered at the first progress update.
    bool popupPending_ = false;
};

}  // namespace tamrows::client
