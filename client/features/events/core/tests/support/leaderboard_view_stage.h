#pragma once

#include <cstdint>
#include <memory>

#include "client/features/events/core/game_event_behaviour.h"
#include "client/features/events/core/game_event_leaderboard_view.h"
#include "client/features/retention/prompts/tests/support/rating_stage.h"
#include "client/gui/core/tests/support/gui_world.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/events/event_leaderboards.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/events/game_event_progress.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/modules/events/game_events.h"

namespace tamrows::client::testing {

// Builds the event leaderboard tab as its scene holds it, under `parent`: the tab's lock mark, the
// locked group with its requirement text and score icon, and the board: the rating stage's
// 400 x 500 scroll view with the two row templates (100 high, the gift list of two stacks, the
// player's with its place mark), the prize and place art of the rating stage.
GameEventLeaderboardView& BuildLeaderboardView(GuiWorld& gui, RatingStageArt& art, engine::core::SceneObject& parent);

// An event "Board" (the loaded configs) whose leaderboard scoring system (file id 4, minimum 500) has one tier paying
// five stacks for place 1, three for places 2 and 3 and one from place 4, with an Active record
// in `events` (added to the profile by the caller) whose storage holds `score`, and a leaderboard
// unless `withLeaderboard` is false; the behaviour of the record.
struct LeaderboardEventStage {
    explicit LeaderboardEventStage(modules::GameEvents& events, std::int32_t score = 120, bool withLeaderboard = true);

    configs::LeaderboardSystemStorage& storage();

    std::shared_ptr<configs::GameEventData> event;
    std::shared_ptr<configs::BuiltinGameEventStartup> startup;
    std::shared_ptr<configs::GameEventScoringSystemWithLeaderboards> leaderboards;
    std::shared_ptr<configs::GameEventProgress> record;
    std::shared_ptr<GameEventBehaviour> behaviour;
    std::unique_ptr<configs::testing::LoadedConfigs> loaded;
};

}  // namespace tamrows::client::testing
