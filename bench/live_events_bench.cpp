// The game event system's pass over 400 blocked start-ups (GameEventSystem::CheckEvents: the
// side list's refresh, then every config's start-up through its existence, possibility and
// requirement tests, half of them blocked by the player's level and half by a start date that
// arms the start timer), against a plain loop asking the same start-ups for their requirement, in
// the same run. And filling the event leaderboard tab's rows from a listing of 200 players (the
// player's among them: each row's payload, place, score, level, name, awards and place art)
// against setting the same rows' place, score and nick texts directly, on the same built rows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/features/events/core/game_event_leaderboard_view.h"
#include "client/features/events/core/game_event_system.h"
#include "client/features/events/core/tests/support/leaderboard_view_stage.h"
#include "client/features/retention/prompts/tests/support/rating_stage.h"
#include "client/gui/core/tests/support/screen_world.h"
#include "client/kernel/frame_schedule.h"
#include "shared/economy/shared_utils.h"
#include "client/widgets/tests/support/widget_world.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/localization/lstring_values.h"
#include "shared/modules/events/game_events.h"
#include "shared/modules/social/roleplaying.h"
#include "shared/profile/status.h"

namespace {

namespace configs = tamrows::configs;
using korv::Duration;
using korv::Timestamp;

constexpr int kEvents = 400;
constexpr std::int32_t kNow = 20000 * 86400 + 10 * 3600;

// One profile for the run (its singletons are the process's): a player at level 20 and 400 events
// of one start-up each, the even ones needing level 30, the odd ones opening in a day.
struct BlockedStartups {
    BlockedStartups() {
        korv::Logger::SetCurrent(logger);
        // The timers schedule on the frame scheduler of this (the main) thread.
        tamrows::SharedUtils::mainThread = std::this_thread::get_id();
        (void)tamrows::client::FrameSchedule::Instance();
        profile.Add(status);
        profile.Add(events);
        status.currentBuild = korv::BuildVersion::Build::Global;
        profile.inventory.level = 20;
        tamrows::IEconomyBalance::SetCurrent(balance);
        std::vector<std::shared_ptr<korv::GameItemBase>> items;
        for (int i = 0; i < kEvents; ++i) {
            auto gameEvent = configs::testing::MakeItem<configs::GameEventData>(0x7000 + i, "Event" + std::to_string(i));
            if (i % 2 == 0) {
                gameEvent->minLevel = 30;
                auto startup = configs::testing::MakeComponent<configs::BuiltinGameEventStartup>(1, "Builtin");
                gameEvent->elements = {startup};
            } else {
                gameEvent->minLevel = 0;
                auto startup = configs::testing::MakeComponent<configs::CalendarGameEventStartup>(1, "Calendar");
                startup->startDate = Timestamp(kNow + 86400 + i);
                startup->endDate = Timestamp(kNow + 5 * 86400);
                gameEvent->elements = {startup};
            }
            items.push_back(gameEvent);
            startups.push_back(gameEvent->GetComponents<configs::GameEventStartup>().front());
        }
        loaded = std::make_unique<configs::testing::LoadedConfigs>(items);
        tamrows::client::GameEventSystem::CreateSystem();
        system = tamrows::client::GameEventSystem::Instance();
    }
    std::shared_ptr<korv::MemoryLogger> logger = std::make_shared<korv::MemoryLogger>();
    tamrows::client::testing::WidgetProfile profile;
    tamrows::client::testing::TestGameClock clock{profile, kNow};
    tamrows::Status status;
    tamrows::modules::GameEvents events;
    std::shared_ptr<tamrows::client::testing::WidgetBalance> balance = std::make_shared<tamrows::client::testing::WidgetBalance>();
    std::unique_ptr<configs::testing::LoadedConfigs> loaded;
    std::vector<std::shared_ptr<configs::GameEventStartup>> startups;
    tamrows::client::GameEventSystem* system = nullptr;
};

BlockedStartups& TheStartups() {
    static BlockedStartups* startups = new BlockedStartups();
    return *startups;
}

void BM_CheckEventsPass(benchmark::State& state) {
    BlockedStartups& s = TheStartups();
    bool started = false;
    for (auto _ : state) {
        korv::Task<void> pass = s.system->CheckEvents();
        started = started || pass.IsValid();
        benchmark::DoNotOptimize(pass);
    }
    if (started) state.SkipWithError("a blocked start-up started");
    if (s.system->nextEventStartTimer().curTime() != Timestamp(kNow + 86400 + 1)) state.SkipWithError("the start timer is not armed");
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_CheckEventsPass);

void BM_RequirementLoop(benchmark::State& state) {
    BlockedStartups& s = TheStartups();
    for (auto _ : state) {
        int blocked = 0;
        for (const auto& startup : s.startups) blocked += startup->requirement().met() ? 0 : 1;
        benchmark::DoNotOptimize(blocked);
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_RequirementLoop);

// The event leaderboard tab over a scoring system of the stage's awards, filled once with 200
// players (the player at place 57), so both sides run on the same built rows.
struct LeaderboardRowsStage {
    LeaderboardRowsStage() {
        tamrows::IEconomyBalance::SetCurrent(balance);
        profile.Add(roleplaying);
        engine::core::SceneObject& canvas = world.gui.Object("Canvas");
        canvas.Add<engine::ui::UiRect>();
        view = &tamrows::client::testing::BuildLeaderboardView(world.gui, art, canvas);
        auto leaderboards = configs::testing::MakeComponent<configs::GameEventScoringSystemWithLeaderboards>(4, "BoardScore");
        leaderboards->config = tamrows::client::testing::RatingStageRating()->config;
        view->system = leaderboards;
        group = tamrows::client::testing::RatingStageGroup(200, 57);
        view->FillRows(group);
        rows = view->Rows();
    }
    std::shared_ptr<tamrows::client::testing::WidgetBalance> balance = std::make_shared<tamrows::client::testing::WidgetBalance>();
    tamrows::client::testing::ScreenWorld world;
    tamrows::client::testing::WidgetProfile profile;
    tamrows::modules::Roleplaying roleplaying;
    tamrows::client::testing::RatingStageArt art;
    tamrows::client::GameEventLeaderboardView* view = nullptr;
    configs::LeaderboardResponse group;
    std::vector<tamrows::client::GameEventLeaderboardElement*> rows;
};

LeaderboardRowsStage& TheLeaderboardRows() {
    static LeaderboardRowsStage* stage = new LeaderboardRowsStage();
    return *stage;
}

void BM_FillLeaderboardRows(benchmark::State& state) {
    LeaderboardRowsStage& stage = TheLeaderboardRows();
    for (auto _ : state) {
        stage.view->FillRows(stage.group);
        benchmark::ClobberMemory();
    }
    if (stage.view->Rows().size() != 200) state.SkipWithError("the listing did not fill 200 rows");
}
BENCHMARK(BM_FillLeaderboardRows);

void BM_SetLeaderboardRowTexts(benchmark::State& state) {
    LeaderboardRowsStage& stage = TheLeaderboardRows();
    const std::vector<configs::LeaderboardUser>& users = stage.group.result;
    for (auto _ : state) {
        for (std::size_t i = 0; i < stage.rows.size(); ++i) {
            tamrows::client::GameEventLeaderboardElement& row = *stage.rows[i];
            row.place->SetText(std::make_shared<korv::localization::Lint>(static_cast<std::int32_t>(i + 1)));
            row.score->SetText(std::make_shared<korv::localization::Lint>(users[i].score));
            row.nickname->SetText(std::make_shared<korv::localization::Lprimitive>("Nick " + std::to_string(i + 1)));
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SetLeaderboardRowTexts);

}  // namespace

// pair: live_events_leaderboard_rows BM_FillLeaderboardRows BM_SetLeaderboardRowTexts 3
// pair: live_events_check_pass BM_CheckEventsPass BM_RequirementLoop 3.0
