/*
 * Takes a player's rating from its start to its payout and lists the leaderboard instances that
 * ratings need. StartRating checks the requested window and stores the period in progress;
 * FinishRating is accepted only once that period has passed, then works out place, tier and awards
 * and clears the state. The place queries in between share leaderboardId and lastPlace with it.
 * AppendInstances walks a rating's periods to produce the ids for the leaderboard service.
 */
#include "shared/modules/events/ratings.h"

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/events/leaderboard_places.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/profile.h"

namespace tamrows::modules {

using configs::Rating;

namespace {

// The window a rating runs in: its own dates, or for the standard rating those of a running
// calendar start-up naming it. A client choosing another window would be placed in another
// period's leaderboard.
bool IsOwnWindow(const Rating& rating, korv::Timestamp start, korv::Timestamp end) {
    if (!dynamic_cast<const configs::StandardEventRating*>(&rating)) return start == rating.StartDate() && end == rating.EndDate();
    for (const auto& gameEvent : configs::GameData::All<configs::GameEventData>()) {
        for (const auto& startup : gameEvent->GetComponents<configs::CalendarGameEventStartup>()) {
            // The rating is matched by address, so the request has to hold the same config object
            // the start-up names. Both dates must be equal, not merely overlap.
            if (startup->rating.get() == &rating && startup->startDate.Passed() && !startup->endDate.Passed() &&
                startup->startDate == start && startup->endDate == end) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

bool Ratings::HasLeaderboard() {
    const configs::IRatingsFacts* ratings = configs::IRatingsFacts::Current();
    const std::optional<std::string> id = ratings ? ratings->GetLeaderboardId() : std::nullopt;
    return id && !id->empty();
}

korv::Task<std::int32_t> Ratings::GetConfirmedLeaderboardPlace(bool updateLastPlace) {
    // No leaderboard id means place 0, without asking the service.
    if (!leaderboardId) co_return 0;
    const std::optional<std::int32_t> place =
        co_await configs::LeaderboardPlaces::ConfirmedPlace(*leaderboardId, korv::Profile::current()->id());
    // When no place is confirmed, the last stored one stands in for it.
    if (!place) co_return lastPlace;
    if (updateLastPlace) lastPlace = *place;
    co_return *place;
}

std::optional<std::vector<configs::ItemStack>> Ratings::AwardForLeaderboardPlacements(std::int32_t placementTier, std::int32_t place,
                                                                                      const configs::RatingsConfig* config) {
    std::vector<configs::ItemStack> awards = configs::LeaderboardPlaces::AwardPlacement(config, placementTier, place);
    // An empty list becomes nullopt, which makes FinishRating leave the response's awards
    // untouched.
    if (awards.empty()) return std::nullopt;
    return awards;
}

void Ratings::AppendInstances(const std::shared_ptr<Rating>& rating, std::vector<RatingLeaderboardInstance>& instances) {
    const korv::Timestamp start = rating->StartDate();
    const korv::Timestamp end = rating->EndDate();
    const korv::Duration period = rating->Duration();
    const auto append = [&](korv::Timestamp periodStart) {
        // Every period has two ids, one for each value of the cheater flag, sharing start and
        // rating.
        instances.push_back({rating->GetLeaderboardId(periodStart, true), periodStart, rating});
        instances.push_back({rating->GetLeaderboardId(periodStart, false), periodStart, rating});
    };
    // A rating without a positive period length runs as one period over its window.
    if (period <= korv::Duration::Zero) {
        if (!end.Passed()) append(start);
        return;
    }
    // With a start on day 0, an end on day 21 and a period of 7, the periods begin on days 0, 7
    // and 14. On day 10 the first is over, so two periods and four instances are appended.
    for (korv::Timestamp periodStart = start; periodStart < end; periodStart = periodStart + period) {
        if (!(periodStart + period).Passed()) append(periodStart);
    }
}

void Ratings::StartRating::Process(Ratings& module) {
    if (!rating) throw korv::NullReferenceException("The request names no rating");
    if (!rating->CanStart()) Fail("Can`t start rating");
    if (!IsOwnWindow(*rating, startTime, endTime)) Fail("Rating window does not match the rating");
    korv::Duration period = rating->Duration();
    // A rating with zero duration uses its whole window as a single period.
    if (period == korv::Duration::Zero) period = endTime - startTime;
    // An empty window has no period to walk through.
    if (period <= korv::Duration::Zero) Fail("Can`t start rating");
    module.rating = rating;
    // Steps from the window's start to the first period end still ahead: with a window of days 0
    // to 28 and a period of 7, day 10 gives 7, then 14, so days 7 to 14 are stored. The positive
    // period checked above guarantees that the loop advances.
    korv::Timestamp periodEnd = startTime;
    while (periodEnd.Passed() && periodEnd < endTime) periodEnd = periodEnd + period;
    if (endTime < periodEnd) periodEnd = endTime;
    module.endTime = periodEnd;
    module.startTime = periodEnd - period;
}

korv::Task<void> Ratings::FinishRating::Process(Ratings& module, RatingCompletionResponse& response) {
    if (!module.rating) co_return;
    if (!module.endTime.Passed()) Fail("Rating not finished yet");
    // The local pointer keeps the rating alive across the await and after module.rating is
    // cleared.
    const std::shared_ptr<Rating> finished = module.rating;
    const std::int32_t place = co_await module.GetConfirmedLeaderboardPlace(true);
    if (finished->affectsLeaderboardTier && finished->config) configs::LeaderboardPlaces::MoveTier(place, *finished->config);
    // Has to run before the reset below, because the awards depend on module.tier.
    const std::optional<std::vector<configs::ItemStack>> awards =
        module.AwardForLeaderboardPlacements(module.tier, place, finished->config.get());
    response.ratingPlace = place;
    if (awards) response.ratingAwards = *awards;
    // The state is cleared last, so an exception during the place lookup leaves the rating in
    // place. startTime and endTime keep their values; the null rating is what makes a repeated
    // finish return at once.
    module.rating = nullptr;
    module.score = 0;
    module.lastPlace = 0;
    module.leaderboardId = std::nullopt;
    module.tier = 0;
}

korv::Task<void> Ratings::GetLeaderboardPlace::Process(Ratings& module, LeaderboardPlaceResponse& response) {
    // Passing false leaves lastPlace alone, so asking for the place does not disturb the
    // comparison GetLeaderboards makes.
    response.place = co_await module.GetConfirmedLeaderboardPlace(false);
}

korv::Task<void> Ratings::GetLeaderboards::Process(Ratings& module, LeaderboardResponse& response) {
    if (!module.leaderboardId || module.leaderboardId->empty()) Fail("User does not have leaderboard for this event");
    const std::string id = *module.leaderboardId;
    const std::optional<std::int32_t> own = co_await configs::LeaderboardPlaces::List(id, korv::Profile::current()->id(), response);
    if (own) {
        // The old place goes to the response before it is overwritten: with lastPlace 12 and a
        // listed place of 9, prevPlace is 12 and lastPlace becomes 9.
        response.prevPlace = module.lastPlace;
        module.lastPlace = *own;
    }
    configs::LeaderboardPlaces::SendListed(id, response.prevPlace, module.lastPlace);
}

}  // namespace tamrows::modules
