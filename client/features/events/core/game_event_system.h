#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "client/gui/core/auto_screens.h"
#include "client/kernel/timer.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/events/game_event_progress.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"
#include "shared/profile/has_prerequisites.h"
#include "shared/profile/requirement.h"
#include "shared/profile/system.h"

namespace korv {
class TypeRegistrar;
}

namespace tamrows::configs {
class GameEventScoringSystemWithLeaderboards;
class GameEventTokenScoringSystem;
}

namespace tamrows::client {

class AdminEventStartup;
class GameEventBehaviour;

// The client side of the shared GameEvents module: one client behaviour for every running event
// (kept in the order events became running), the start of events whose start-ups hold and the end
// of events whose time is up. Every start and end runs as a pass of the automatic-popup queue (a
// permanent check of it), so they never interrupt another popup or a tutorial; a pass starts or
// ends at most one event. A client system made anew at every initialisation. Main thread.
class GameEventSystem : public System<GameEventSystem>,
                        public IShowLaterScreen,
                        public std::enable_shared_from_this<GameEventSystem> {
public:
    using DataPtr = std::shared_ptr<configs::GameEventData>;
    using BehaviourPtr = std::shared_ptr<GameEventBehaviour>;
    using StartupPtr = std::shared_ptr<configs::GameEventStartup>;
    using ProgressPtr = std::shared_ptr<configs::GameEventProgress>;
    using ParametersPtr = std::shared_ptr<configs::GameEventStartParameters>;

    // The reward line of rewards handed out at the end (key class "GameEventSystem").
    static inline korv::localization::Lkey<> UncollectedRewards = "Несобранные награды";
    static korv::localization::StaticKeyClass KeyClass();

    GameEventSystem();
    ~GameEventSystem() override;

    // Registers the permanent check of the popup queue (once per process), creates the two timers
    // and a behaviour for every Active record (an Active record whose start-up is gone is stopped
    // silently, without awaiting).
    void Init() override;

    // One pass: the first running event whose end has passed is closed (its task returned), else the
    // side list refreshes and the first start-up whose requirement holds is started (its task
    // returned); an invalid task when there is nothing to do.
    korv::Task<void> CheckEvents();
    // IShowLaterScreen: a pass queued by the timers.
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::ImportantEvent); }

    // The running behaviour of the event, or null.
    BehaviourPtr GetEventBehaviour(const configs::GameEventData& gameEvent) const;
    // The first running behaviour (in running order) that is a T, or null.
    template <class T>
    std::shared_ptr<T> GetEventBehaviour() const {
        for (const auto& [data, behaviour] : activeEvents) {
            if (auto typed = std::dynamic_pointer_cast<T>(behaviour)) return typed;
        }
        return nullptr;
    }
    // The running behaviours, in running order.
    std::vector<BehaviourPtr> AllActiveEvents() const;

    // Ends the running event: its behaviour leaves the running list and the side list, the stop is
    // sent and the end screens shown; yields the follow-up start-up the stop started, or null.
    // Nothing (null) when the event does not run.
    korv::Task<StartupPtr> FinishEvent(DataPtr currentData);
    // Creates the behaviour of an event the server started as a side effect of another request
    // (nothing for null).
    void HandleStartedGameEvent(const StartupPtr& startup);
    // Replaces the administrator start-ups (a later entry for the same start-up replaces an earlier
    // one). Starts nothing: the next pass sees them.
    void RegisterAdminStartups(const std::vector<std::shared_ptr<const AdminEventStartup>>& eventStartups);
    // The callback of both timers: offers a pass to the popup queue (main screen only).
    void EventTimerTrigger();

    // The requirement that governs the start-up now (a registered administrator entry's, else the
    // start-up's own) and the start parameters that go with it (null for the own requirement).
    Requirement GetStartupRequirement(const configs::GameEventStartup& startup, ParametersPtr& parameters) const;

    // The two timers (tests read their pending times).
    const Timer& nextEventCompletionTimer() const noexcept { return completionTimer_; }
    const Timer& nextEventStartTimer() const noexcept { return startTimer_; }

    // One row of the client event factory: the config test and the behaviour it makes. The rows
    // are tried in order; the first whose test accepts the config makes the behaviour.
    struct FactoryRow {
        std::int32_t order = 0;
        std::function<bool(const configs::GameEventData* data)> accepts;
        std::function<BehaviourPtr(const StartupPtr& startup, const ProgressPtr& progress)> make;
    };
    // The table, in order (the base behaviour's catch-all row last). Kinds add their rows with
    // AddFactoryRow at their order number, before the first initialisation.
    static std::vector<FactoryRow>& FactoryRows();
    // Inserts the row before the first row of a higher order number (a row already there with the
    // same order number is replaced).
    static void AddFactoryRow(FactoryRow row);
    // The behaviour the table makes for the start-up's event.
    static BehaviourPtr ClientEventFactory(const ProgressPtr& progress, const StartupPtr& startup);

private:
    using EventEntry = std::pair<DataPtr, BehaviourPtr>;


    korv::Task<void> DoStartEvent(StartupPtr startup, ParametersPtr startParameters);
    void CreateClientEvent(const StartupPtr& startup, const ProgressPtr& progress, bool initial);
    std::vector<EventEntry>::iterator FindEntry(const configs::GameEventData& gameEvent);
    std::vector<EventEntry>::const_iterator FindEntry(const configs::GameEventData& gameEvent) const;

    // The running events in the order they became running (kept after removals).
    std::vector<EventEntry> activeEvents;
    Timer completionTimer_;
    Timer startTimer_;
    // The registered administrator entries by their start-up.
    struct AdminEntry {
        std::shared_ptr<const configs::AdminGameEventStartup> startup;
        std::shared_ptr<const IHasPrerequisites> prerequisites;
        ParametersPtr parameters;
    };
    std::vector<AdminEntry> startupParameters;
};

// Registers the system with the reflection start-up.
void RegisterGameEventSystemReflection(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
