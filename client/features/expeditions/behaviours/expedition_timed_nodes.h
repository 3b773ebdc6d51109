#pragma once

#include <memory>
#include <optional>

#include "client/features/expeditions/behaviours/expedition_server_logic.h"
#include "client/kernel/callback_token.h"
#include "client/kernel/timer.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/live/expeditions/timer_nodes.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// The behaviour of a server-side node that may complete only inside a time window after its start
// (ENodeAbstractTimedServerLogic): as its base, and, from construction, one game-time wait one
// second inside each edge of the window that is set, measured from the record's start time (the
// construction time while the module has no record), each handing the module's current record to
// UpdateProgress. The waits are not re-armed; they end with the behaviour (its Stop or its
// destruction). Main thread.
class ExpeditionTimedServerLogic : public ExpeditionServerLogic {
public:
    explicit ExpeditionTimedServerLogic(std::shared_ptr<configs::ENodeAbstractTimedServerLogic> node);
    ~ExpeditionTimedServerLogic() override;

    // The node's current record in the Expedition module (not the one last handed over); none
    // without one.
    std::shared_ptr<configs::ExpeditionNodeProgress> progress() const { return ModuleRecordOf(*snode); }
    // The waits end, then the base Stop.
    void Stop() override;
    // How many window-edge waits are pending.
    int pendingWaits() const;

private:
    void Wait(korv::Timestamp at, CallbackToken& token);
    void CancelWaits();

    CallbackToken beforeEdge_;
    CallbackToken afterEdge_;
};

// The behaviour of a timer node: the record's t is the end time; a future t arms a one-shot game
// timer there (an earlier pending time stays) whose firing sends the completion; a past t (a null
// one too) completes at once through the server-side update, and arms nothing. The timer ends with
// the behaviour. Main thread.
class ExpeditionTimer : public ExpeditionServerLogic {
public:
    explicit ExpeditionTimer(std::shared_ptr<configs::ENodeTimer> node)
        : ExpeditionServerLogic(node), timerNode(std::move(node)) {}

    // The timer unscheduled, then the base Stop.
    void Stop() override;
    // Arms the timer for a future t; then the server-side update.
    void UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> nodeProgress) override;
    // The timer, none before its first use.
    const Timer* timer() const { return timer_ ? &*timer_ : nullptr; }

    const std::shared_ptr<configs::ENodeTimer> timerNode;

private:
    std::optional<Timer> timer_;
};

// The behaviour of a social-bonus node (a timer node): while it has a record, and outside the
// partner edition, it is listed in the HUD side list; its icon opens the join-our-page screen with
// the node's reward, and a join completes the node and shows the reward once that completion
// succeeded. Main thread.
class ExpeditionSocialBonusBehaviour final : public ExpeditionTimer, public ITemporaryEvent {
public:
    explicit ExpeditionSocialBonusBehaviour(std::shared_ptr<configs::ENodeSocialBonus> node)
        : ExpeditionTimer(node), socialBonus(std::move(node)) {}

    std::shared_ptr<configs::ExpeditionNode> node() const override { return socialBonus; }
    // The timer's update; then, with a record and outside the partner edition, listed in the HUD
    // side list (an entry already there is not added twice).
    void UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> nodeProgress) override;
    // The timer's Stop, then the entry leaves the HUD side list.
    void Stop() override;

    // The side list entry: the node's icon; from the record's t minus the duration to t; no
    // exclamation mark; the right-hand list.
    std::shared_ptr<engine::render::Sprite> icon() const override;
    void Click() override;
    korv::Timestamp startTime() const override;
    korv::Timestamp endTime() const override;
    bool exclamationMark() const override { return false; }
    std::shared_ptr<engine::render::Sprite> background() const override { return nullptr; }
    configs::TemporaryEventListTarget listTarget() const override { return configs::TemporaryEventListTarget::RightList; }

    // The join-our-page screen with the reward; on a join, the completion, and once it succeeded
    // the reward screen (awaited until it opened). Nothing is sent when the player closes the
    // screen without joining; a refused or failed completion shows nothing.
    korv::Task<void> IconClick();

    const std::shared_ptr<configs::ENodeSocialBonus> socialBonus;

private:
    std::shared_ptr<ITemporaryEvent> Entry();
    bool listed_ = false;
};

}  // namespace tamrows::client
