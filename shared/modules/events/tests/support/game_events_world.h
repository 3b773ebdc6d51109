#pragma once

// The world of the game-event modules' tests: the scenes module's world (the whole shared logic
// with the real GameEvents module, the "Offers" and "Expedition" stand-ins, a player at level 20
// with energy and cash, statistics kept as debug lines) with helpers that build events of
// calendar start-ups and run the module's requests, asynchronous ones included.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/events/tests/support/event_world.h"
#include "shared/configs/live/events/tests/support/ratings_stand_in.h"
#include "shared/framework/core/service_provider.h"
#include "shared/runtime/shared_logic_base.h"
#include "shared/profile/status.h"
#include "shared/profile/tamrows_shared_logic.h"
#include "shared/modules/events/game_events.h"
#include "shared/modules/home/tests/support/scenes_world.h"

namespace tamrows::modules::testing {

using configs::testing::MakeComponent;
using configs::testing::MakeEvent;

inline constexpr std::int32_t kDay = 86400;

class GameEventsWorld : public ScenesWorld {
public:
    GameEventsWorld() {
        inventory().level = 20;
        // The events' edition check reads the build the player runs.
        profile->GetModule<Status>(false).currentBuild = korv::BuildVersion::Build::Global;
    }

    GameEvents& events() { return profile->GetModule<GameEvents>(false); }
    korv::Timestamp now() const { return profile->time(); }

    // A calendar start-up that runs from a day ago to `daysLeft` days from now, with the launch id.
    std::shared_ptr<configs::CalendarGameEventStartup> Calendar(std::int32_t fileId, std::int32_t launchId, std::int32_t daysLeft = 5) {
        auto startup = MakeComponent<configs::CalendarGameEventStartup>(fileId, "calendar" + std::to_string(fileId));
        startup->startDate = now() - korv::Duration::Days(1);
        startup->endDate = now() + korv::Duration::Days(daysLeft);
        startup->extra.overrideLaunchId = true;
        startup->extra.overriddenLaunchId = launchId;
        return startup;
    }
    // Adds the event to the loaded configs.
    template <class T>
    std::shared_ptr<T> AddEvent(std::shared_ptr<T> gameEvent) {
        extraItems.push_back(gameEvent);
        Load();
        return gameEvent;
    }

    // The module's common request for a start-up (no start parameters).
    void StartEvent(const std::shared_ptr<configs::GameEventStartup>& startup) {
        GameEvents::StartGameEvent request;
        request.startup = startup;
        Run(request);
    }
    // Runs an asynchronous request of the module whose services answer at once; answers the
    // response.
    template <class TResponse, class TRequest>
    TResponse AnswerAsync(TRequest& request) {
        TResponse response;
        configs::testing::InRequest(7, [&] {
            response.ResponsePreProcess();
            request.Process(events(), response).GetResult();
            response.ResponsePostProcess();
        });
        return response;
    }
    configs::GameEventCompletionResponse StopEvent(const std::shared_ptr<configs::GameEventData>& gameEvent) {
        GameEvents::StopGameEvent request;
        request.gameEvent = gameEvent;
        return AnswerAsync<configs::GameEventCompletionResponse>(request);
    }
};

// The shared-logic object's services while it lives: a leaderboard service that records its calls.
struct RecordedLeaderboards {
    RecordedLeaderboards() {
        TamrowsSharedLogic::Instance();
        korv::SharedLogicBase::Instance()->globalServiceLocator = services;
        services->Add<quarnel::tle::ITLEScheduler>(leaderboards);
    }
    ~RecordedLeaderboards() { korv::SharedLogicBase::Instance()->globalServiceLocator = nullptr; }

    std::shared_ptr<korv::ServiceCollection> services = std::make_shared<korv::ServiceCollection>();
    std::shared_ptr<configs::testing::RecordingLeaderboards> leaderboards = std::make_shared<configs::testing::RecordingLeaderboards>();
};

}  // namespace tamrows::modules::testing
