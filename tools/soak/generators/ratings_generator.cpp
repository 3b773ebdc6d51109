// The rating's leaderboard read while the player takes part (answered by the server's
// leaderboard service, so the server alone runs it).
#include "shared/modules/events/ratings.h"
#include "tools/soak/generators/module_generators.h"
#include "tools/soak/generators/moves.h"

namespace tamrows::soak {

namespace {

using modules::Ratings;

bool TakingPart(const GeneratorContext& context) {
    const Ratings& ratings = Stored<Ratings>(context, "Ratings");
    return ratings.rating && ratings.leaderboardId && !ratings.leaderboardId->empty() && context.now < ratings.endTime;
}

std::vector<Move> RatingsMoves() {
    std::vector<Move> moves;
    moves.push_back([](GeneratorContext& context) -> std::optional<Candidate> { return Fits(Ratings::GetLeaderboards{}, TakingPart(context)); });
    moves.push_back(
        [](GeneratorContext& context) -> std::optional<Candidate> { return Fits(Ratings::GetLeaderboardPlace{}, TakingPart(context)); });
    return moves;
}

}  // namespace

std::unique_ptr<ModuleGenerator> MakeRatingsGenerator() { return std::make_unique<MovesGenerator>("Ratings", 2, RatingsMoves()); }

}  // namespace tamrows::soak
