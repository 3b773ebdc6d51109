/*
 * Answers why a route gets no success in a soak, from a fixed table keyed by the route's text.
 * SoakSummary::Text asks for each route with zero successes and prints the answer, or its own
 * fallback when the string is empty. The reasons rest on the sample content and on how fast the
 * soak's clock moves, so a change to either can make an entry outdated.
 */
#include <map>
#include <string>

#include "tools/soak/soak_run.h"

namespace tamrows::soak {

namespace {

// Two routes share this text, one in GameEvents and one in Ratings.
constexpr const char* kNoLeaderboard =
    "not reachable in the soak: the player's leaderboard is given by the server's leaderboard update once a score is posted, "
    "and the stream posts none (the score cheats are left out: the update is a delayed operation the client drops, so the "
    "client would differ by design)";

// Why a feature-module route gets no success in the soak over the sample content.
const std::map<std::string, std::string>& Reasons() {
    // Built once, on the first call. A key must equal "<module>.<method>" exactly, or the lookup
    // misses it. The step counts follow from the clock: 40 minutes a step is 36 steps a day, and
    // the roughly 950 to 1,040 days from a start in the window to 2029-01-01 take about 34,000 to
    // 37,000 steps.
    static const std::map<std::string, std::string> reasons{
        {"GameEvents.ClaimReward",
         "content lacks a tiered scoring system (GameEventTieredScoringSystem), the one game-event component that pays a claimed "
         "reward"},
        {"GameEvents.InteractWithComponent", "content lacks a game-event component that answers an interaction"},
        {"GameEvents.StartParallelEvent",
         "content lacks a time-pressing expedition event (TimepressingExpeditionEventData), the one event that starts another"},
        {"GameEvents.GetLeaderboards", kNoLeaderboard},
        {"Ratings.GetLeaderboards", kNoLeaderboard},
        {"Ratings.FinishRating",
         "not reachable in a run of fewer than about 35,000 steps: the sample rating ends on 2029-01-01 and a run starts in "
         "2026, its clock moving about 40 minutes a step"},
        {"SeasonPass.Finish",
         "not reachable in a run of fewer than about 50,000 steps: the sample season ends on 2030-01-01 and a run starts in "
         "2026, its clock moving about 40 minutes a step"},
        {"Payments.XSollaPayment",
         "not reachable in the soak: it settles a web-shop payment mail, which only the web shop's service puts in the mailbox, "
         "and local play runs no web shop"},
        {"PlayerMap.InitEntityFromShop",
         "content lacks an authored home object with a shop placement (PlayerEntityShopConfig): the sample home's objects are "
         "all owned from the start"},
        {"PlayerMap.InitEntityFromEvent",
         "content lacks an upgrade-decor event (UpgradeDecorEventData), the one event kind that awards map objects"},
    };
    return reasons;
}

}  // namespace

// An unlisted route gives an empty string and not an error.
std::string NoSuccessReason(const std::string& route) {
    const auto found = Reasons().find(route);
    return found == Reasons().end() ? std::string() : found->second;
}

}  // namespace tamrows::soak
