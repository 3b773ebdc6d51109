/*
 * Queries the leaderboard service for places and turns a final place into a tier move or an award.
 * Both queries add one to the service's rank, so rank 0 becomes place 1 and place 0 stays free for
 * "no place", which AwardPlacement pays nothing for. No state is kept here between calls: the tier
 * lives in the GameEvents module, and a repeated award call pays again.
 */
#include "shared/configs/live/events/leaderboard_places.h"

#include <utility>

#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/live/events/game_events_facts.h"
#include "shared/contracts/leaderboards.h"
#include "shared/runtime/shared_logic_base.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/stat_event.h"

namespace tamrows::configs {
namespace {

// A rank without a score belongs to nobody, so it never matches.
bool IsPlayers(const quarnel::tle::TLEPlayerRank& rank, const std::string& playerId) {
    return rank.PlayerScore && rank.PlayerScore->PlayerId == playerId;
}

}  // namespace

// The ids are taken by value because the coroutine still needs them after it has been suspended.
korv::Task<std::optional<std::int32_t>> LeaderboardPlaces::ConfirmedPlace(std::string leaderboardId, std::string playerId) {
    std::shared_ptr<quarnel::tle::TLEPlayerRank> rank;
    try {
        auto scheduler = korv::SharedLogicBase::ContextService<quarnel::tle::ITLEScheduler>();
        auto leaderboard = co_await scheduler->GetTLELeaderboard(leaderboardId, korv::CancellationToken());
        rank = co_await leaderboard->GetPlayerRank(playerId, korv::CancellationToken());
    } catch (const quarnel::tle::TLELeaderboardException&) {
        co_return std::nullopt;
    }
    if (!rank || !IsPlayers(*rank, playerId)) co_return std::nullopt;
    co_return rank->Rank + 1;
}

// The response is held by reference across the awaits, so it must outlive the task. Service errors
// are not caught here and reach the awaiting caller.
korv::Task<std::optional<std::int32_t>> LeaderboardPlaces::List(std::string leaderboardId, std::string playerId,
                                                                LeaderboardResponse& response) {
    auto scheduler = korv::SharedLogicBase::ContextService<quarnel::tle::ITLEScheduler>();
    auto leaderboard = co_await scheduler->GetTLELeaderboard(leaderboardId, korv::CancellationToken());
    const std::vector<quarnel::tle::TLEPlayerRank> ranks = co_await leaderboard->GetRanks(korv::CancellationToken());
    std::optional<std::int32_t> own;
    for (const auto& rank : ranks) {
        LeaderboardUser user;
        // A rank without a score is still listed, with no id and score 0, so the rows keep the
        // service's order and number.
        user.id = rank.PlayerScore ? rank.PlayerScore->PlayerId : std::nullopt;
        user.score = rank.PlayerScore ? static_cast<std::int32_t>(rank.PlayerScore->Score) : 0;
        user.payload = rank.BinaryPayload;
        response.result.push_back(std::move(user));
        if (!own && IsPlayers(rank, playerId)) own = rank.Rank + 1;
    }
    co_return own;
}

void LeaderboardPlaces::SendListed(const std::string& leaderboardId, std::int32_t previousPlace, std::int32_t place) {
    StatEvent stat("LeaderboardGet");
    stat.DetailSingle(leaderboardId).Amount(previousPlace, place);
    stat.Send();
}

void LeaderboardPlaces::MoveTier(std::int32_t place, const RatingsConfig& config) {
    // The facts are taken for writing because the tier may change below.
    IGameEventsFacts* events = IGameEventsFacts::Current(false);
    if (!events) return;
    const GlobalConfigs* global = GlobalConfigs::Instance();
    // Without global configs the count is 0, which makes the upper bound -1 and rules out a
    // promotion from tier 0 or above; a demotion stays possible.
    const std::int32_t tierCount = global ? global->leaderboardTierConfig.tierCount : 0;
    const std::int32_t current = events->GetLeaderboardTier();
    // With 3 tiers, lastPromotionPlace 10 and firstDemotionPlace 31, a player in tier 1 goes to
    // tier 2 at place 10, stays at place 20 and drops to tier 0 at place 31. At the top tier a
    // promotion place still falls through to the demotion test.
    if (place >= 1 && place <= config.lastPromotionPlace && current < tierCount - 1) {
        events->SetLeaderboardTier(current + 1);
    } else if (place >= config.firstDemotionPlace && current > 0) {
        events->SetLeaderboardTier(current - 1);
    }
}

std::vector<ItemStack> LeaderboardPlaces::AwardPlacement(const RatingsConfig* config, std::int32_t tier, std::int32_t place) {
    if (place == 0 || !config) return {};
    const std::vector<ItemStack>* award = config->PlacementAward(tier, place);
    if (!award) return {};
    TransactionInfo(&TransactionSource::GameEventLeaderboard).Award(*award);
    // The returned copy reports what has already been paid; the caller must not award it again.
    return *award;
}

}  // namespace tamrows::configs
