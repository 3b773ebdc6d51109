/*
 * Exercises the rating requests end to end against a loaded config and a recording leaderboard
 * service. The fixture builds one calendar rating and places the player on the chain. Most tests
 * then bind the rating through StartFailure, move the profile's clock past the period and call
 * Finish, comparing the module's fields, the money and the recorded service calls before and
 * after. Every time is an offset from world.now(), so advancing the clock shifts what the same
 * offset means.
 */
#include "shared/modules/events/ratings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/configs/catalog/tests/support/failure_of.h"
#include "shared/configs/live/events/cheat_rating_score.h"
#include "shared/configs/live/events/timepressing_event_chain.h"
#include "shared/modules/events/tests/support/game_events_world.h"
#include "shared/profile/cheat.h"
#include "shared/profile/status.h"

namespace tamrows::modules {
namespace {

using configs::testing::FailureOf;
using configs::testing::InRequest;
using configs::testing::MakeComponent;
using configs::testing::MakeItem;
using korv::Duration;
using testing::GameEventsWorld;

// The ratings config over one calendar rating of 7-day periods, started 10 days ago and ending in
// 30, whose first place pays 10 Money; the player is on the time-pressing chain, so the rating may
// start. The leaderboard service records its calls.
class RatingsTest : public ::testing::Test {
protected:
    RatingsTest() {
        calendar->start = world.now() - Duration::Days(10);
        calendar->end = world.now() + Duration::Days(30);
        calendar->duration = Duration::Days(7);
        calendar->config = std::make_shared<configs::RatingsConfig>();
        calendar->config->tiers.resize(1);
        calendar->config->tiers[0].placementAwards = {{1, {configs::ItemStack::Money(10)}}};
        auto global = MakeItem<configs::RatingsGlobalConfig>(0x800, "ratings");
        global->elements = {calendar};
        auto chain = MakeItem<configs::TimepressingEventChain>(0x801, "chain");
        chain->startTime = world.now() - Duration::Days(1);
        // The chain began one day ago and its single item lasts 100 days, so with a zero shift the
        // player stands one day into it.
        chain->defaultChain.items = {{nullptr, Duration::Days(100)}};
        world.extraItems.insert(world.extraItems.end(), {global, chain});
        world.Load();
        world.events().chainShift = Duration::Zero;
    }
    Ratings& ratings() { return world.profile->GetModule<Ratings>(false); }
    // Answers the failure text, or an empty string when the start succeeds. Other tests call it
    // just to start the rating and drop the answer.
    std::string StartFailure(korv::Timestamp start, korv::Timestamp end) {
        Ratings::StartRating request;
        request.rating = calendar;
        request.startTime = start;
        request.endTime = end;
        return FailureOf([&] { world.Run(request); });
    }
    // A failing request leaves through this call as a failure, not as a response, so tests that
    // expect one wrap Finish in FailureOf.
    RatingCompletionResponse Finish() {
        Ratings::FinishRating request;
        RatingCompletionResponse response;
        InRequest(7, [&] { request.Process(ratings(), response).GetResult(); });
        return response;
    }

    // Declaration order matters: leaderboards copies its pointer from service, so service has to
    // be built first. Destruction runs backwards, so the service locator is cleared before the
    // world goes away.
    GameEventsWorld world;
    testing::RecordedLeaderboards service;
    std::shared_ptr<configs::testing::RecordingLeaderboards> leaderboards = service.leaderboards;
    std::shared_ptr<configs::CalendarRating> calendar = MakeComponent<configs::CalendarRating>(1, "calendar");
};

TEST_F(RatingsTest, StartingBindsThePeriodRunningNowWithinTheRatingsOwnWindow) {
    // The start lies 9 days back instead of the rating's own 10, and this mismatch alone refuses
    // the request and leaves no rating bound.
    EXPECT_EQ(StartFailure(calendar->start + Duration::Days(1), calendar->end), "Rating window does not match the rating")
        << "a window the client chose would name another period's leaderboard";
    EXPECT_EQ(ratings().rating, nullptr);

    EXPECT_EQ(StartFailure(calendar->start, calendar->end), "");
    EXPECT_EQ(ratings().rating, calendar);
    // The request carries the whole window, yet the module stores one period. Ten days have passed
    // since the start, which is one full period of 7 days plus 3, so the running period goes from
    // 3 days ago to 4 days ahead.
    EXPECT_EQ(ratings().startTime, world.now() - Duration::Days(3));
    EXPECT_EQ(ratings().endTime, world.now() + Duration::Days(4));
    EXPECT_TRUE(ratings().RatingActive());

    // A shift of 200 days in either direction leaves the chain's single 100-day item.
    world.events().chainShift = Duration::Days(200);
    EXPECT_EQ(StartFailure(calendar->start, calendar->end), "Can`t start rating") << "off the chain";
}

TEST_F(RatingsTest, FinishingWaitsForThePeriodsEndAndClearsEvenWithoutAPlace) {
    StartFailure(calendar->start, calendar->end);
    // Nonzero values, so that the zeros expected after the finish prove a reset.
    ratings().score = 150;
    ratings().tier = 2;
    EXPECT_EQ(FailureOf([&] { Finish(); }), "Rating not finished yet");

    // The period had 4 days left, so 5 days later it ended one day ago, which is the endTime
    // checked below.
    world.profile->AdvanceTime(Duration::Days(5));
    const std::int32_t money = world.money();
    const RatingCompletionResponse response = Finish();
    EXPECT_EQ(response.ratingPlace, 0) << "no leaderboard, no confirmed place";
    EXPECT_TRUE(response.ratingAwards.empty());
    EXPECT_EQ(world.money(), money);
    EXPECT_EQ(ratings().rating, nullptr);
    EXPECT_EQ(ratings().score, 0);
    EXPECT_EQ(ratings().tier, 0);
    EXPECT_EQ(ratings().endTime, world.now() - Duration::Days(1)) << "the period's times stay";
    EXPECT_TRUE(leaderboards->calls.empty());
    EXPECT_EQ(FailureOf([&] { Finish(); }), "") << "without a rating nothing is left to finish";
}

TEST_F(RatingsTest, AConfirmedFirstPlacePaysItsBracket) {
    StartFailure(calendar->start, calendar->end);
    // Starting assigns no leaderboard here, so the test sets the id by hand; with one present, the
    // finish asks the service for the rank.
    ratings().leaderboardId = "group-1";
    leaderboards->rank = std::make_shared<quarnel::tle::TLEPlayerRank>();
    leaderboards->rank->PlayerScore = std::make_shared<quarnel::tle::TLEPlayerScore>();
    // The prepared rank names the profile's own player and keeps its other fields at their
    // defaults, which the finish reports as place 1. That place matches key 1 of the tier's
    // placementAwards, worth 10 Money.
    leaderboards->rank->PlayerScore->PlayerId = world.profile->id();
    world.profile->AdvanceTime(Duration::Days(5));
    const std::int32_t money = world.money();
    const RatingCompletionResponse response = Finish();
    EXPECT_EQ(response.ratingPlace, 1);
    EXPECT_EQ(response.ratingAwards, std::vector<configs::ItemStack>{configs::ItemStack::Money(10)});
    EXPECT_EQ(world.money(), money + 10);
    EXPECT_EQ(ratings().leaderboardId, std::nullopt);
}

TEST_F(RatingsTest, ListingNeedsALeaderboard) {
    // No rating was started and no leaderboard id set, so the request has nothing to list.
    Ratings::GetLeaderboards request;
    configs::LeaderboardResponse response;
    EXPECT_EQ(FailureOf([&] { InRequest(7, [&] { request.Process(ratings(), response).GetResult(); }); }),
              "User does not have leaderboard for this event");
}

TEST_F(RatingsTest, ACalendarRatingNeedsTheInstancesOfItsRunningAndLaterPeriods) {
    calendar->start = world.now() - Duration::Days(20);
    calendar->end = world.now() + Duration::Days(15);
    const auto instances = Ratings::GetAllLeaderboardsInstances<configs::CalendarRating>();
    ASSERT_EQ(instances.size(), 6u);
    // With 7-day periods from 20 days ago, the starts fall at -20, -13, -6, 1 and 8. The first two
    // periods are over, and the last one ends exactly at day 15. Three periods with two instances
    // apiece make the six expected above.
    const std::int32_t offsets[] = {-6, 1, 8};
    for (std::size_t i = 0; i < 3; ++i) {
        const korv::Timestamp start = world.now() + Duration::Days(offsets[i]);
        // Instances come in pairs per period: even indexes hold the id made with true, odd ones
        // the id made with false.
        EXPECT_EQ(instances[2 * i].id, calendar->GetLeaderboardId(start, true)) << i;
        EXPECT_EQ(instances[2 * i + 1].id, calendar->GetLeaderboardId(start, false)) << i;
        EXPECT_EQ(instances[2 * i].start, start) << i;
    }
    // The config holds a calendar rating and no event rating.
    EXPECT_TRUE(Ratings::GetAllLeaderboardsInstances<configs::EventRating>().empty());
}

TEST_F(RatingsTest, AFakeRatingPlayerNeedsATestAccount) {
    StartFailure(calendar->start, calendar->end);
    configs::AddFakeUserToRating request;
    request.score = 500;
    Cheat cheat;
    EXPECT_EQ(FailureOf([&] { InRequest(7, [&] { request.Process(cheat); }); }), "") << "the request itself always succeeds";
    EXPECT_TRUE(leaderboards->registeredPlayers.empty());

    // The same request is repeated with just this flag changed, so the flag accounts for the
    // player registered below.
    world.profile->GetModule<Status>(false).cheater = true;
    InRequest(7, [&] { request.Process(cheat); });
    ASSERT_EQ(leaderboards->registeredPlayers.size(), 1u);
    // rfind with position 0 can match at the very start only, which makes this a prefix test.
    EXPECT_EQ(leaderboards->registeredPlayers[0].rfind("fake-", 0), 0u);
    // The instance is named after the bound period's start, 3 days ago, and not after the start of
    // the rating's window.
    EXPECT_EQ(leaderboards->calls.front(), "instance " + calendar->GetLeaderboardId(ratings().startTime, true));
}

}  // namespace
}  // namespace tamrows::modules
