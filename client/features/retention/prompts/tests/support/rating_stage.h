#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "client/features/retention/prompts/rating_screen.h"
#include "client/gui/core/tests/support/gui_world.h"
#include "engine/render/sprite.h"
#include "shared/configs/live/events/event_leaderboards.h"
#include "shared/configs/live/events/ratings.h"

namespace tamrows::client::testing {

// The art a rating stage draws with; its sprites must outlive the screen.
struct RatingStageArt {
    engine::render::Sprite ownGift, prize, first, second, third, up, down;
};

// Builds the rating screen as its scene holds it, in a table scene of its own registered as the
// screen's loaded scene: the locked view with its requirement text, and the board: a 400 × 500
// scroll view over a column content (pivot at its top) holding the two row templates, 100 high
// with their pivot at the top, each with place, score, level and nick texts, the gift and place
// art, a two-stack gift list (large reward list) with its box, and on the player's the arrow.
RatingScreen& BuildRatingScreen(GuiWorld& gui, RatingStageArt& art);

// One player of a leaderboard group: the packed record of the nick, level 7 and (unless
// `withAvatar` is false) an avatar.
configs::LeaderboardUser RatingStageUser(std::string id, std::int32_t score, std::optional<std::string> nick, bool withAvatar = true);
// `size` players with scores falling from 1000, the player ("client", no nick) at `playerPlace`,
// the others named "Nick <place>".
configs::LeaderboardResponse RatingStageGroup(std::int32_t size, std::int32_t playerPlace, std::int32_t prevPlace = 0);
// A rating of one tier whose awards are four stacks for place 1, one for places 2 and 3 and two
// for places 4 on; the minimum 100 points.
std::shared_ptr<configs::StandardEventRating> RatingStageRating();

}  // namespace tamrows::client::testing
