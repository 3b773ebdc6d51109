// The process-wide cache of the player's leaderboard places: one query per scoring component while
// its answer is valid, a new one after 300 s of engine time or a change of score or last viewed
// place, none without a leaderboard.
#include "client/features/events/core/leaderboard_client_utility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "client/features/events/core/tests/support/event_offers_world.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows::client {
namespace {

using testing::EventOffersWorld;

// The world's event with a leaderboard scoring system (file id 4) whose storage holds 120 points
// and a leaderboard; place queries are answered by the test (other requests stay pending).
class LeaderboardClientUtilityTest : public ::testing::Test {
protected:
    // The scoring system has to be on the event before Reload, which is handed the finished event,
    // and `leaderboards` has to be set before Storage(), which looks the record up by its file id.
    LeaderboardClientUtilityTest() {
        LeaderboardClientUtility::Clear();
        leaderboards = configs::testing::MakeComponent<configs::GameEventScoringSystemWithLeaderboards>(4, "FairBoard");
        // The stored score of 120 stays below this minimum, yet the tests expect queries; what
        // stops them is a missing leaderboard id.
        leaderboards->minScoreForLeaderboard = 500;
        world.event->elements.push_back(leaderboards);
        world.world.configs->Reload({world.world.home, world.world.lagoon, world.event, world.first, world.second});
        Storage().score = 120;
        Storage().leaderboardId = "ge.fair.4.1";
    }
    // The cache outlives a test, so it is emptied on both sides; this body runs before the members
    // are destroyed, while the world still exists.
    ~LeaderboardClientUtilityTest() override { LeaderboardClientUtility::Clear(); }

    // Returns a reference into the event's record, so a test's write changes the stored values
    // themselves.
    configs::LeaderboardSystemStorage& Storage() {
        return world.record->GetComponentStorage(leaderboards->fileId)->GetOrCreateNew<configs::LeaderboardSystemStorage>();
    }
    // Counts what was sent, not what is pending, so an answered query still counts.
    std::size_t Queries() const { return world.world.Sent<modules::GameEvents::GetLeaderboardPlace>().size(); }
    void AnswerPlace(std::int32_t place) {
        modules::LeaderboardPlaceResponse response;
        response.place = place;
        korv::SharedMessage answer;
        answer.Data = korv::Serialization::Serialize(response);
        auto& pending = world.world.sender->pending;
        // Picks the first pending place query by its type, since other requests may be waiting
        // beside it.
        const auto query = std::find_if(pending.begin(), pending.end(), [](const auto& request) {
            return dynamic_cast<modules::GameEvents::GetLeaderboardPlace*>(request.get()) != nullptr;
        });
        // Stops this helper before the end iterator is dereferenced; the calling test itself runs
        // on.
        ASSERT_NE(query, pending.end());
        // The pointer is copied first because erasing invalidates the iterator, and the request
        // must live until it is completed.
        const auto request = *query;
        pending.erase(query);
        request->Complete(answer);
        // The callers' tasks get a few frames to finish before a test reads their results.
        world.world.Frames(3);
    }

    EventOffersWorld world;
    std::shared_ptr<configs::GameEventScoringSystemWithLeaderboards> leaderboards;
};

TEST_F(LeaderboardClientUtilityTest, OneQueryServesEveryCallerWhileItsAnswerIsValid) {
    korv::Task<std::int32_t> first = LeaderboardClientUtility::GetCurrentPlace(leaderboards);
    korv::Task<std::int32_t> whileRunning = LeaderboardClientUtility::GetCurrentPlace(leaderboards);
    ASSERT_EQ(Queries(), 1u);
    AnswerPlace(3);
    EXPECT_EQ(first.GetResult(), 3);
    EXPECT_EQ(whileRunning.GetResult(), 3) << "a running query is shared";

    world.world.Frames(1, 200);
    EXPECT_EQ(LeaderboardClientUtility::GetCurrentPlace(leaderboards).GetResult(), 3) << "a finished one is reused";
    EXPECT_EQ(Queries(), 1u);

    // With the 200 s above, the answer is now at least 301 s old, just past the limit.
    world.world.Frames(1, 101);
    (void)LeaderboardClientUtility::GetCurrentPlace(leaderboards);
    EXPECT_EQ(Queries(), 2u) << "after 300 s the answer is stale";
}

TEST_F(LeaderboardClientUtilityTest, AChangeOfScoreOrLastViewedPlaceAsksAgain) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*change)(configs::LeaderboardSystemStorage&);
    };
    const Case cases[] = {
        {"score", [](configs::LeaderboardSystemStorage& s) { s.score += 5; }},
        {"last viewed place", [](configs::LeaderboardSystemStorage& s) { s.lastPlace = 9; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LeaderboardClientUtility::Clear();
        // Sent queries add up over the cases, so each counts from its own start: the first goes
        // from 0 to 2, the second from 2 to 4.
        const std::size_t before = Queries();
        (void)LeaderboardClientUtility::GetCurrentPlace(leaderboards);
        AnswerPlace(4);
        (void)LeaderboardClientUtility::GetCurrentPlace(leaderboards);
        EXPECT_EQ(Queries(), before + 1);
        // The clock is not moved on here, so only the changed value can cause the second query.
        c.change(Storage());
        korv::Task<std::int32_t> again = LeaderboardClientUtility::GetCurrentPlace(leaderboards);
        EXPECT_EQ(Queries(), before + 2);
        AnswerPlace(2);
        EXPECT_EQ(again.GetResult(), 2);
    }
}

TEST_F(LeaderboardClientUtilityTest, WithoutALeaderboardThePlaceIsZeroAndNothingIsSent) {
    Storage().leaderboardId.reset();
    korv::Task<std::int32_t> place = LeaderboardClientUtility::GetCurrentPlace(leaderboards);
    // No frame has run since the call, so the task must come back already finished.
    ASSERT_TRUE(place.IsCompleted());
    EXPECT_EQ(place.GetResult(), 0);
    EXPECT_EQ(Queries(), 0u);
}

TEST_F(LeaderboardClientUtilityTest, AFailedQueryIsGivenAgainUntilTheEntryIsStale) {
    korv::Task<std::int32_t> failed = LeaderboardClientUtility::GetCurrentPlace(leaderboards);
    world.world.sender->FailPending("no service");
    world.world.Frames(3);
    ASSERT_TRUE(failed.IsFaulted());
    // The failure is cached like an answer: this call faults at once and the count stays at 1.
    EXPECT_TRUE(LeaderboardClientUtility::GetCurrentPlace(leaderboards).IsFaulted());
    EXPECT_EQ(Queries(), 1u);
    // Going from 120 to 121 points outdates the failed entry without any wait.
    Storage().score += 1;
    (void)LeaderboardClientUtility::GetCurrentPlace(leaderboards);
    EXPECT_EQ(Queries(), 2u);
}

}  // namespace
}  // namespace tamrows::client
