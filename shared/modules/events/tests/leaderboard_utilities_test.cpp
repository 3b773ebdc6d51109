#include "shared/modules/events/leaderboard_utilities.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/configs/live/events/event_leaderboards.h"
#include "shared/runtime/build_version.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/events/tests/support/game_events_world.h"

namespace tamrows::modules {
namespace {

using configs::testing::InRequest;
using configs::testing::MakeComponent;
using configs::testing::MakeItem;
using korv::Duration;
using testing::GameEventsWorld;
using testing::MakeEvent;

// Reads the display name back out of the binary payload, which must be set; a payload without a
// name gives an empty string.
std::string NameOf(const quarnel::tle::TLEInstanceProperties& properties) {
    LeaderboardUtilities::LeaderboardBinaryInfo info;
    korv::Serialization::Deserialize(std::span<const std::uint8_t>(*properties.BinaryPayload), info);
    return info.name.value_or("");
}

class LeaderboardUtilitiesTest : public ::testing::Test {
protected:
    LeaderboardUtilitiesTest() { config->leaderboardGroupSoftLimit = 50; }

    void Create(std::string id, korv::Timestamp start, Duration duration) {
        LeaderboardUtilities::CreateLeaderboard(*leaderboards, config.get(), std::move(id), start, duration, "name").GetResult();
    }
    // The instance's properties as this build would write them for the start and duration.
    quarnel::tle::TLEInstanceProperties Existing(korv::Timestamp start, Duration duration, std::uint32_t basket) {
        // Lets the real creation code fill in the properties, then takes a copy. The build's
        // version and the duration's form thus match what a later comparison expects.
        Create("probe", start, duration);
        quarnel::tle::TLEInstanceProperties written = leaderboards->created.back();
        written.RatingBasketSize = basket;
        // Clears the traces of the probe, so the test's own calls start from an empty log.
        leaderboards->calls.clear();
        leaderboards->created.clear();
        return written;
    }

    GameEventsWorld world;
    testing::RecordedLeaderboards service;
    // Taken from service, so it must be declared after it.
    std::shared_ptr<configs::testing::RecordingLeaderboards> leaderboards = service.leaderboards;
    std::shared_ptr<configs::RatingsConfig> config = std::make_shared<configs::RatingsConfig>();
};

TEST_F(LeaderboardUtilitiesTest, TheBasketIsTheSoftLimitUpToTheHardLimit) {
    // The hard limit is 100: 150 is cut down to it, 50 stays, and 100 itself is still allowed.
    for (const auto& [soft, basket] : {std::pair{150, 100u}, std::pair{50, 50u}, std::pair{100, 100u}}) {
        configs::RatingsConfig limits;
        limits.leaderboardGroupSoftLimit = soft;
        EXPECT_EQ(LeaderboardUtilities::BasketSize(limits), basket) << soft;
    }
}

TEST_F(LeaderboardUtilitiesTest, AnInstanceIsWrittenOnlyWhenItDiffersAndNoNewerServerOwnsIt) {
    const korv::Timestamp start = world.now();
    const Duration week = Duration::Days(7);
    // Its id is "probe" and not the one asked for below, and still nothing is written: the id is
    // not among the values compared.
    const auto same = Existing(start, week, 50);

    struct Case {
        const char* name;
        quarnel::tle::TLEInstanceProperties properties;
        bool written;
    };
    auto longer = same;
    longer.Duration = longer.Duration * 2;
    auto bigger = same;
    bigger.RatingBasketSize = 60;
    // Based on the longer one, which would be rewritten, so that the newer version alone is what
    // prevents the write.
    auto newer = longer;
    newer.SLVersion = std::to_string(korv::BuildVersion::Parameters().build + 1);
    // Also differs in duration. Version 0 is not above this build's number, so the instance may be
    // overwritten.
    auto unreadable = longer;
    unreadable.SLVersion = "next";
    const Case cases[] = {
        {"equal start, duration and basket", same, false},
        {"another duration", longer, true},
        {"another basket", bigger, true},
        {"written by a newer build", newer, false},
        {"an unreadable version counts as 0", unreadable, true},
    };
    for (const Case& c : cases) {
        leaderboards->properties = std::make_shared<quarnel::tle::TLEInstanceProperties>(c.properties);
        leaderboards->calls.clear();
        Create("ratings.1.20000", start, week);
        // The lookup happens in each case; a creation follows it when the case calls for one.
        std::vector<std::string> expected = {"instance ratings.1.20000"};
        if (c.written) expected.push_back("create ratings.1.20000");
        EXPECT_EQ(leaderboards->calls, expected) << c.name;
    }
    leaderboards->calls.clear();
    // Both are turned away before the lookup, so the log stays empty.
    Create(" ", start, week);
    Create("ratings.1.20000", korv::Timestamp::Null, week);
    EXPECT_TRUE(leaderboards->calls.empty()) << "a blank id or a null start is not asked for";
}

TEST_F(LeaderboardUtilitiesTest, ServerStartCreatesTheCalendarRatingsPeriodsWithTheirNames) {
    auto rating = MakeComponent<configs::CalendarRating>(3, "calendar");
    rating->start = korv::Timestamp(1'000'000'000 - 86400);  // 08.09.2001 01:46
    // 14 days in steps of 7 give the periods from 08.09. and from 15.09. The first still counts
    // because its end has not passed on the world's clock.
    rating->end = rating->start + Duration::Days(14);
    rating->duration = Duration::Days(7);
    rating->config = config;
    auto global = MakeItem<configs::RatingsGlobalConfig>(0x900, "ratings");
    global->elements = {rating};
    world.extraItems.push_back(global);
    world.Load();
    // Empty properties match none of the wanted instances, so each one is written.
    leaderboards->properties = std::make_shared<quarnel::tle::TLEInstanceProperties>();

    LeaderboardUtilities::CreateLeaderboards(service.services).GetResult();
    ASSERT_EQ(leaderboards->created.size(), 4u) << "two periods, each as the cheater and the normal leaderboard";
    // Within a period the cheater leaderboard comes first, so index 0 opens the first period and
    // index 2 the second.
    EXPECT_EQ(leaderboards->created[0].Id, rating->GetLeaderboardId(rating->start, true));
    // The name holds the period's own start and the rating's number 3, so the two periods can be
    // told apart.
    EXPECT_EQ(NameOf(leaderboards->created[0]), "Schedule 08.09.2001 01:46 3");
    EXPECT_EQ(NameOf(leaderboards->created[2]), "Schedule 15.09.2001 01:46 3");
    EXPECT_EQ(leaderboards->created[0].RatingBasketSize, 50u);
}

// A scoring component that hands out its leaderboard id when its run starts.
class PlacedScoring : public configs::GameEventScoringSystemWithLeaderboards {
public:
    // Uses the event's item id, so each event gets a leaderboard of its own: 0x901 is 2305, giving
    // "board-2305".
    void EventStarted(configs::GameEventProgress& progress) const override {
        progress.GetComponentStorage(fileId)->GetOrCreateNew<configs::LeaderboardSystemStorage>().leaderboardId =
            "board-" + std::to_string(static_cast<std::int32_t>(owner()->itemId));
    }
};

TEST_F(LeaderboardUtilitiesTest, ThePlayersRecordGoesToTheLeaderboardsOfRunningEventsOnly) {
    auto running = world.Calendar(1, 5);
    auto ended = world.Calendar(1, 5);
    world.AddEvent(MakeEvent(0x901, {running, MakeComponent<PlacedScoring>(2, "scoring")}));
    auto endedEvent = world.AddEvent(MakeEvent(0x902, {ended, MakeComponent<PlacedScoring>(2, "scoring")}));
    world.StartEvent(running);
    world.StartEvent(ended);
    // Stopping drops the component storages, and the ended event's leaderboard id goes with them.
    world.StopEvent(endedEvent);
    configs::LeaderboardUserInfoSource::Set([] { return std::vector<std::uint8_t>{'m', 'e'}; });
    // Drops calls made while the events were started, leaving those of the operation.
    leaderboards->calls.clear();

    InRequest(7, [&] { UpdateCurrentPlayerInfoInLeaderboardsOperation::Instance()->ServerPostOperation().GetResult(); });
    // The source is shared by the whole process, so it is reset before the check and does not
    // reach later tests.
    configs::LeaderboardUserInfoSource::Set(nullptr);
    // One lookup and one write, both for the running event; the bytes from the source arrive
    // unchanged as "me".
    EXPECT_EQ(leaderboards->calls, (std::vector<std::string>{"leaderboard board-2305", "data " + world.profile->id() + " me"}));
}

}  // namespace
}  // namespace tamrows::modules
