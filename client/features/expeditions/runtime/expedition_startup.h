#pragma once

#include <memory>
#include <optional>
#include <set>

#include "client/features/expeditions/runtime/active_expedition.h"
#include "client/gui/core/auto_screens.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/expedition_progress.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/plain_lkey.h"
#include "shared/localization/static_localization.h"
#include "shared/modules/expeditions/expedition.h"

namespace tamrows::client {

class ExpeditionSystem;
class GameScene;

// The client life cycle of one configured expedition: each refresh derives the expedition's state
// from the Expedition module, raises the local state to it (never lowers it, but for the return of
// a finished event expedition and restarts), sends the expedition's start when it may start by
// itself, detects outdated expeditions, time-outs and the completion of the shutdown node, runs the
// closing flows through the popup queue and keeps the node-graph walker while the expedition is
// active or closing. Its own ShowScreen is the outdated flow. Main thread.
class ExpeditionStartup : public IShowLaterScreen, public std::enable_shared_from_this<ExpeditionStartup> {
public:
    static inline korv::localization::Lkey<> OutdatedExpeditionHeader = "Экспедиция закрыта";
    static inline korv::localization::Lkey<korv::localization::LStringPtr> OutdatedExpeditionDescription =
        "В связи с изменениями в игре локация \"[name]\" больше не доступна. Прими нашу компенсацию за причиненные "
        "неудобства. Ты можешь играть в следующую экспедицию!";
    static inline korv::localization::Lkey<> CloseEventExpeditionHeader = "Событие завершено";
    static inline korv::localization::Lkey<> SceneClosing = "Время вышло, экспедиция закрывается!";
    // The keys as the static key pass sees them.
    static korv::localization::StaticKeyClass KeyClass();

    // The closing flow, queued as an automatic popup and run once per controller: the message and
    // the move home when the player stands on one of the expedition's locations, the close
    // (isClose) or completion request, the conversion screen for non-empty rewards and the gift
    // reward screen for non-empty mountain-of-gifts rewards. A failed request ends the flow.
    class ExpeditionShutdownController final : public IShowLaterScreen {
    public:
        ExpeditionShutdownController(std::shared_ptr<configs::ExpeditionData> expedition, bool isClose)
            : expedition(std::move(expedition)), isClose(isClose) {}

        // Starts the flow on the first call; the same task on every later one.
        korv::Task<void> ShowScreen() override;
        std::int32_t screenPriority() const override { return 40; }
        // The flow has run to its end without failing.
        bool succeeded() const {
            return showScreenImpl_.has_value() && showScreenImpl_->IsCompleted() && !showScreenImpl_->IsFaulted();
        }

        const std::shared_ptr<configs::ExpeditionData> expedition;
        const bool isClose;

    private:
        static korv::Task<void> Run(std::shared_ptr<configs::ExpeditionData> expedition, bool isClose);
        std::optional<korv::Task<void>> showScreenImpl_;
    };

    // State None; the walker is made by the first refresh that finds the expedition running.
    ExpeditionStartup(std::shared_ptr<configs::ExpeditionData> expedition, const std::set<const configs::ExpeditionNode*>& flagStart,
                      ExpeditionSystem* system);

    // The state derivation and transition pass (see the class comment).
    void Refresh();
    // State None, FinishShown false, then Refresh.
    void Restart();
    // Every live node behaviour is told of the new scene.
    void SceneChanged(GameScene& scene);
    void FlagStartFrom(const configs::ExpeditionNode& node) {
        if (active) active->FlagStartFrom(node);
    }
    std::shared_ptr<ExpeditionBehaviour> GetNodeProcessor(const configs::ExpeditionNode* node) const {
        return active ? active->GetNodeProcessor(node) : nullptr;
    }
    // Offers the start-up to the popup queue (its ShowScreen runs the outdated flow).
    void CloseOutdatedExpedition();
    // Makes the closing flow for this close (a new one when the previous flow has ended, so a later
    // close sends its own request), tells the live behaviours, and offers it to the popup queue.
    void CloseExpedition(bool isClose);
    // Refresh, then the closing flow (null when no close was started).
    std::shared_ptr<ExpeditionShutdownController> GetShutdownController();
    // Finished without a request: every live node behaviour stops.
    void SetFinishedWithoutRequest();

    // The outdated flow: CloseOutdatedExpedition sent and awaited; with the first location found
    // and a non-empty compensation, the reward screen naming the location.
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return 40; }

    const std::vector<std::shared_ptr<ExpeditionBehaviour>>* activeNodes() const { return active ? &active->allActive() : nullptr; }
    bool IsActive() const { return state == configs::ExpeditionState::Active || state == configs::ExpeditionState::DeactivatingTimer; }
    configs::ExpeditionState remoteState() const { return remoteState_; }

    const std::shared_ptr<configs::ExpeditionData> expedition;
    std::shared_ptr<configs::ExpeditionProgress> progress;
    std::unique_ptr<ActiveExpedition> active;
    configs::ExpeditionState state = configs::ExpeditionState::None;
    bool FinishShown = false;

private:
    // Sends the start, lowering the state back to the derived one when it fails (so a later
    // refresh tries again).
    void SendStart();
    void NotifyCompletion();

    ExpeditionSystem* system_;
    std::set<const configs::ExpeditionNode*> flagStart_;
    configs::ExpeditionState remoteState_ = configs::ExpeditionState::None;
    std::shared_ptr<ExpeditionShutdownController> shutdownController_;
    std::shared_ptr<modules::Expedition::StartExpedition> startRequest_;
};

}  // namespace tamrows::client
