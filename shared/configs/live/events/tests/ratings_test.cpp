/*
 * Checks how ratings and event leaderboards name their instances, group players, count score, and
 * talk to the leaderboard service. Score is first kept in the player's own storage; a
 * post-operation or delayed call then either registers the player or sends the new score to the
 * stored board. RatingsTest supplies the service, payload source and balance that this path needs,
 * and EventLeaderboardsTest adds a running event with a scoring system. A recording service lets
 * the tests compare the exact requests. At the end of an event, the confirmed place decides both
 * the tier change and the award.
 */
#include "shared/configs/live/events/ratings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/live/events/cheat_rating_score.h"
#include "shared/configs/live/events/event_leaderboards.h"
#include "shared/configs/live/events/game_event_progress.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/events/tests/support/event_world.h"
#include "shared/configs/live/events/tests/support/ratings_stand_in.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/framework/core/service_provider.h"
#include "shared/runtime/profile_updating_scope.h"
#include "shared/runtime/server_profile.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/economy/tests/support/economy_world.h"
#include "shared/economy/transaction_info.h"
#include "shared/profile/login_steps.h"
#include "shared/profile/status_requests.h"
#include "shared/profile/tamrows_shared_logic.h"

namespace tamrows::configs {
namespace {

using korv::Duration;
using korv::Timestamp;

// Seconds in a day. Products such as 20100 * kDay are computed in 32 bits, so day numbers in these
// tests have to stay at 24855 or below.
constexpr std::int32_t kDay = 86400;

// Puts the Ratings stand-in among the modules before the world's profile is made.
struct RatingsStandInRegistered {
    RatingsStandInRegistered() {
        static const bool registered =
            (testing::RegisterSharedLogicOnce(), korv::ModuleBase::Register<testing::RatingsStandIn>(), true);
        (void)registered;
    }
};

// Gives a loaded item its own text id, as the configuration file does.
void SetTextId(korv::GameItemBase& item, const std::string& text) {
    // The text id is written through the reflected field, the same way a loader would reach it,
    // because the items made here carry only a numeric id.
    korv::ConfigValue value;
    value.kind = korv::ConfigValue::Kind::String;
    value.text = text;
    korv::ConfigType::Of<korv::GameItemBase>().FindField("_itemIdAsString")->set(&item, value);
}

class RatingsTest : private RatingsStandInRegistered, public testing::EventTest {
protected:
    // The clock starts at day 20000. The later tests choose their period and start days relative
    // to it.
    RatingsTest() : EventTest(Timestamp(20000 * kDay)) {
        world.status().logEnabled = true;
        TamrowsSharedLogic::Instance();
        // The locator is a process-wide object, so the service is published there for code that
        // has no access to the fixture. The destructor takes it back.
        korv::SharedLogicBase::Instance()->globalServiceLocator = services;
        services->Add<quarnel::tle::ITLEScheduler>(leaderboards);
        LeaderboardUserInfoSource::Set([] { return std::vector<std::uint8_t>{'m', 'e'}; });
        IEconomyBalance::SetCurrent(std::make_shared<::tamrows::testing::TestBalance>());
    }
    // These three settings outlive the fixture, so they are cleared here to keep one test's
    // service, payload and balance from reaching the next.
    ~RatingsTest() override {
        korv::SharedLogicBase::Instance()->globalServiceLocator = nullptr;
        LeaderboardUserInfoSource::Set(nullptr);
        IEconomyBalance::SetCurrent(nullptr);
    }

    testing::RatingsStandIn& ratings() { return world.GetModule<testing::RatingsStandIn>(false); }

    // A loaded ratings config over one calendar rating running now, which the player takes part in.
    std::shared_ptr<CalendarRating> RunCalendarRating(std::int32_t minScore = 100) {
        auto rating = testing::MakeComponent<CalendarRating>(1, "calendar");
        rating->config = std::make_shared<RatingsConfig>();
        rating->minScoreForLeaderboard = minScore;
        auto global = testing::MakeItem<RatingsGlobalConfig>(0x300, "ratings");
        global->elements = {rating};
        configs.Reload({global});
        ratings().current = rating;
        // The period spans one day on either side of the present, so score counts until a test
        // moves one of its ends.
        ratings().periodStart = world.now - Duration::Days(1);
        ratings().periodEnd = world.now + Duration::Days(1);
        return rating;
    }

    std::shared_ptr<korv::ServiceCollection> services = std::make_shared<korv::ServiceCollection>();
    // Records the requests made to the service in calls, answers with rank and ranks, and gives
    // errors while failing is set.
    std::shared_ptr<testing::RecordingLeaderboards> leaderboards = std::make_shared<testing::RecordingLeaderboards>();
};

TEST_F(RatingsTest, LeaderboardIdsSkipTheBannedOnesAndMarkCheaters) {
    auto calendar = testing::MakeComponent<CalendarRating>(1, "calendar");
    auto standard = testing::MakeComponent<StandardEventRating>(2, "standard");
    struct Case {
        const Rating* rating;
        std::int32_t day;
        bool cheater;
        const char* id;
    };
    // The five seconds added to each day must not show in the id, since only the whole day number
    // does. Day 19993 is banned and gets the fix parts, with the cheater suffix still coming last,
    // while day 19994 is used as it stands.
    for (const Case& c : {Case{calendar.get(), 19993, false, "ratings.1.19993.fix.fix.fix"},
                          Case{calendar.get(), 19993, true, "ratings.1.19993.fix.fix.fix.cheater"},
                          Case{calendar.get(), 19994, false, "ratings.1.19994"},
                          Case{standard.get(), 19994, true, "ge.standard.19994.cheater"}}) {
        EXPECT_EQ(c.rating->GetLeaderboardId(Timestamp(c.day * kDay + 5), c.cheater), c.id);
    }

    auto startup = testing::MakeComponent<CalendarGameEventStartup>(3, "calendar");
    startup->startDate = Timestamp(20100 * kDay);
    auto event = testing::MakeEvent(7, {startup});
    // With a text id the event appears as "7" in the leaderboard id; an event without one appears
    // by its number in hexadecimal, as a later test shows.
    SetTextId(*event, "7");
    configs.Reload({event});
    auto rating = testing::MakeComponent<EventRating>(4, "event");
    rating->startup = startup;
    // An event rating takes its day from the start-up's start date, so the time passed in, 0 here,
    // has no influence. A missing end date counts as 0, which makes the duration negative.
    EXPECT_EQ(rating->GetLeaderboardId(Timestamp(0), false), "ge.7.3.20100");
    EXPECT_EQ(rating->Duration().value, 0 - 20100 * kDay) << "no end date";
}

TEST_F(RatingsTest, GroupsAreLevelBandsTimesTiersPlusTheClampedTier) {
    RatingsConfig config;
    config.levelSplit = std::vector<std::int32_t>{10, 20};
    config.tiers.resize(3);
    struct Case {
        std::int32_t level;
        std::int32_t tier;
        std::int32_t group;
    };
    // Level 15 lies in band 1, and tier 5 is clamped to 2, so the group is 1 * 3 + 2 = 5. Level 10
    // already belongs to band 1, because a split value opens the upper band. Level 25 with tier -1
    // gives 2 * 3 + 0 = 6.
    for (const Case c : {Case{15, 5, 5}, Case{15, 0, 3}, Case{9, 1, 1}, Case{10, 2, 5}, Case{25, -1, 6}}) {
        world.inventory().level = c.level;
        world.events.tier = c.tier;
        EXPECT_EQ(config.GetCurrentPlayerGroup(), c.group) << c.level << " " << c.tier;
    }
    config.tiers.clear();
    world.inventory().level = 15;
    EXPECT_EQ(config.GetCurrentPlayerGroup(), 1) << "without tiers only the level band";
}

TEST_F(RatingsTest, ScoreCountsOnlyWhileARatingRunsAndCannotBeSpent) {
    const TransactionInfo info;
    auto rating = RunCalendarRating();
    RatingsGlobalConfig& global = *RatingsGlobalConfig::Instance();
    // The value -1 marks the output as unwritten, so a declined award can be told apart from one
    // that reports a score.
    std::int32_t after = -1;
    EXPECT_TRUE(global.Award(40, info, after));
    EXPECT_EQ(after, 40);
    EXPECT_EQ(global.AddScore(-5, false), 0) << "negative amounts change nothing";
    // With true the score is replaced and not added to: after the 40 awarded above the result is
    // 15, not 55.
    EXPECT_EQ(global.AddScore(15, true), 15);
    EXPECT_EQ(global.resourceCount(), 15);

    // The end of the period is exclusive: a rating that ends exactly now takes no more score.
    ratings().periodEnd = world.now;
    after = -1;
    EXPECT_FALSE(global.Award(10, info, after)) << "the period is over";
    EXPECT_EQ(after, -1);
    EXPECT_EQ(global.resourceCount(), 15);
    try {
        global.Spend(1, info, after);
        ADD_FAILURE() << "spent";
    } catch (const korv::NotSupportedException& error) {
        EXPECT_STREQ(error.what(), "Ratings score cannot be subtracted");
    }
}

TEST_F(RatingsTest, TheFirstEntryRegistersThePlayerAndLaterOnesSetTheScore) {
    auto logger = std::make_shared<korv::MemoryLogger>();
    korv::Logger::SetCurrent(logger);
    RunCalendarRating();
    // The player's tier 2 is stored as registeredTier, while the service is given group tier 0 in
    // the request. The two values are separate and should not be mixed up.
    world.events.tier = 2;
    world.inventory().level = 30;
    ratings().points = 120;
    ratings().periodStart = Timestamp(19993 * kDay);
    RatingsGlobalConfig& global = *RatingsGlobalConfig::Instance();

    // A skip-listed entry counts as none; the instance started long ago, so the group is closed.
    ratings().board = "ratings.1.19993.fix_4";
    const korv::Task<void> registration = global.ServerPostOperation();
    ASSERT_TRUE(registration.IsCompleted());
    // The message after << is evaluated only when the assertion fails, so the exception is read
    // only from a faulted task.
    ASSERT_FALSE(registration.IsFaulted()) << testing::FailureOf([&] { std::rethrow_exception(registration.Exception()); });
    EXPECT_EQ(leaderboards->calls, (std::vector<std::string>{"instance ratings.1.19993.fix.fix.fix",
                                                             "register tier 0 score 120 strategy 1 payload me"}));
    EXPECT_EQ(ratings().board, "group-1");
    EXPECT_EQ(ratings().registeredTier, 2);
    bool logged = false;
    for (const auto& entry : logger->Entries()) {
        logged = logged || entry.text == "LEADERBOARDS created player entry for " + world.id() + " score 120 id group-1 tier 0";
    }
    EXPECT_TRUE(logged);
    bool reported = false;
    for (const std::string& line : world.status().debugLines) {
        reported = reported || line.find("rating_group_entry") != std::string::npos;
    }
    EXPECT_TRUE(reported);

    // The stored board is now a real group, so the next operation addresses it directly and sends
    // the new score without registering again.
    leaderboards->calls.clear();
    ratings().points = 150;
    const korv::Task<void> update = global.ServerPostOperation();
    EXPECT_TRUE(update.IsCompleted() && !update.IsFaulted());
    EXPECT_EQ(leaderboards->calls, (std::vector<std::string>{"leaderboard group-1", "score 150"}));

    leaderboards->failing = true;
    // Clearing the board forces a new registration attempt. The id is stored only once the service
    // has answered, so the failure leaves it empty.
    ratings().board.reset();
    const korv::Task<void> failed = global.ServerPostOperation();
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_EQ(ratings().board, std::nullopt) << "a failing service changes nothing";
    korv::Logger::SetCurrent(nullptr);
}

TEST_F(RatingsTest, TheCheatAddsScoreForTestAccountsOnly) {
    RunCalendarRating();
    Cheat cheat;
    CheatRatingScore request;
    request.score = 30;
    // The final total of 30 also proves that this refused call added nothing. The later request of
    // -10 is accepted but ignored, otherwise the total would be 20.
    EXPECT_ANY_THROW(request.Process(cheat)) << "not a test account";
    world.status().cheater = true;
    request.Process(cheat);
    request.score = -10;
    request.Process(cheat);
    EXPECT_EQ(ratings().points, 30);
}

TEST_F(RatingsTest, ALongAbsenceDropsTheLeaderboardTierByOneBeforeTheLoginTimeIsRenewed) {
    struct Case {
        std::int32_t absence;
        std::int32_t tier;
        std::int32_t after;
    };
    // The limit is strict: exactly seven days keeps the tier, one second more lowers it. Thirty
    // days still cost only one tier, and tier 0 is the floor.
    for (const Case c : {Case{7 * kDay + 1, 2, 1}, Case{7 * kDay + 1, 0, 0}, Case{7 * kDay, 2, 2}, Case{30 * kDay, 1, 0}}) {
        world.events.tier = c.tier;
        world.status().lastAuth = world.now - Duration::Seconds(c.absence);
        Status::AuthRequest login;
        AuthResponseData response;
        EXPECT_TRUE(LoginSteps::Run(LoginStep::LeaderboardTierFallback, world.status(), login, response).IsCompleted());
        EXPECT_EQ(world.events.tier, c.after) << c.absence << " " << c.tier;
    }
}

// The server side of a request scope only: the scope's profile is never activated, so the world
// stays the current profile the rules work on.
class ScopeOnlyServerProfile final : public korv::ServerProfile {
public:
    void Activated(Timestamp) override {}
};

// An event (id 42, no text id) whose scoring system (file id 3) competes on leaderboards, run by a
// calendar start-up of day 20100; tiers 0..2, places 1..2 promote, places from 4 demote.
class EventLeaderboardsTest : public RatingsTest {
protected:
    EventLeaderboardsTest() {
        scoring = testing::MakeComponent<GameEventScoringSystemWithLeaderboards>(3, "board");
        scoring->config = std::make_shared<RatingsConfig>();
        scoring->config->lastPromotionPlace = 2;
        scoring->config->firstDemotionPlace = 4;
        scoring->config->tiers.resize(3);
        // Each award line holds from its place up to the next line: places 1 and 2 pay 50, places
        // 3 and beyond pay 10. Only tier 1 has awards, so a payment shows which tier was
        // consulted.
        scoring->config->tiers[1].placementAwards = {{1, {ItemStack::Money(50)}}, {3, {ItemStack::Money(10)}}};
        startup = testing::MakeComponent<CalendarGameEventStartup>(4, "calendar");
        startup->startDate = Timestamp(20100 * kDay);
        event = testing::MakeEvent(42, {scoring, startup});
        global = testing::MakeItem<GlobalConfigs>(0x20, "global");
        configs.Reload({event, global});
        // The record must be active for the scoring system to have storage, and it must name the
        // calendar start-up because registration depends on it.
        GameEventProgress& record = world.events.Record(*event);
        record.state = GameEventProgressState::Active;
        record.startup = startup;
    }

    // Gives the live storage, not a copy, so tests can assign through it to set up a state or
    // reset it between cases.
    LeaderboardSystemStorage& Stored() { return *scoring->GetComponentStorageOrCreateEmpty<LeaderboardSystemStorage>(false); }
    // The rank counts from 0 as the service does, whereas the places shown to players count from
    // 1: rank 4 is place 5.
    static quarnel::tle::TLEPlayerRank Rank(std::int32_t rank, const std::string& player, std::int64_t score) {
        quarnel::tle::TLEPlayerRank entry;
        entry.Rank = rank;
        entry.PlayerScore = std::make_shared<quarnel::tle::TLEPlayerScore>();
        entry.PlayerScore->PlayerId = player;
        entry.PlayerScore->Score = score;
        entry.BinaryPayload = std::vector<std::uint8_t>{'p'};
        return entry;
    }
    // Takes the value only from a task expected to be finished already; the recording service
    // answers at once, so nothing here has to wait.
    template <class T>
    static T Result(korv::Task<T> task) {
        EXPECT_TRUE(task.IsCompleted());
        return task.GetResult();
    }

    std::shared_ptr<GameEventScoringSystemWithLeaderboards> scoring;
    std::shared_ptr<CalendarGameEventStartup> startup;
    std::shared_ptr<GameEventData> event;
    std::shared_ptr<GlobalConfigs> global;
};

TEST_F(EventLeaderboardsTest, TheRequestThatReachesTheMinimumRegistersThePlayerUnderTheRunsInstance) {
    auto logger = std::make_shared<korv::MemoryLogger>();
    korv::Logger::SetCurrent(logger);
    // The event has no text id, so its number 42 appears as eight hexadecimal digits, 0000002A.
    EXPECT_EQ(scoring->GetLeaderboardId(20100), "ge.0000002A.3.20100");
    EXPECT_EQ(scoring->displayName(), "Leaderboard score [3] ");

    // Points are queued for the service only from the request on that reaches the minimum.
    ScopeOnlyServerProfile server;
    const auto scope = korv::ProfileUpdatingScope::Begin(server);
    // Has to follow the opening of the scope, so that the awards below find the world as the
    // current profile.
    korv::Profile::SetCurrent(&world);
    std::int32_t after = -1;
    EXPECT_TRUE(scoring->Award(60, TransactionInfo(), after));
    EXPECT_EQ(after, 60);
    EXPECT_EQ(scoring->AddScore(-5, false), 0) << "a negative amount is ignored";
    EXPECT_TRUE(scope->PerformDelayedCalls().IsCompleted());
    EXPECT_TRUE(leaderboards->calls.empty()) << "below the minimum nothing reaches the service";

    // The tier is changed before the minimum is reached, because registration passes on and stores
    // the tier held at that moment.
    world.events.tier = 1;
    EXPECT_EQ(scoring->AddScore(50, false), 110);
    // A second change in the same request must not queue a second registration; the recorded calls
    // below show just one.
    EXPECT_EQ(scoring->AddScore(0, false), 110);
    const korv::Task<void> delayed = scope->PerformDelayedCalls();
    ASSERT_TRUE(delayed.IsCompleted());
    EXPECT_EQ(leaderboards->calls, (std::vector<std::string>{"instance ge.0000002A.3.20100",
                                                             "register tier 1 score 110 strategy 0 payload me"}))
        << "queued once for the request; the run's grouping is still open";
    EXPECT_EQ(scoring->GetLeaderboardId(), "group-1");
    EXPECT_TRUE(scoring->HasLeaderboard());
    EXPECT_EQ(scoring->tier(), 1);
    EXPECT_TRUE(logger->Contains("LEADERBOARDS created player entry for " + world.id() + " score 110 id group-1 tier 1"));
    bool reported = false;
    for (const std::string& line : world.status().debugLines) reported = reported || line.find("rating_group_entry") != std::string::npos;
    EXPECT_TRUE(reported);

    leaderboards->calls.clear();
    Stored().score = 130;
    EXPECT_TRUE(scoring->ServerPostOperation().IsCompleted());
    EXPECT_EQ(leaderboards->calls, (std::vector<std::string>{"leaderboard group-1", "score 130"}));

    // A run not launched by a calendar start-up keeps its score but never registers.
    leaderboards->calls.clear();
    // The link is removed first, since a player with a board would only have the score sent and
    // the registration check would not be reached.
    scoring->UnlinkFromLeaderboards();
    EXPECT_FALSE(scoring->HasLeaderboard());
    world.events.Record(*event).startup = nullptr;
    EXPECT_TRUE(scoring->ServerPostOperation().IsCompleted());
    EXPECT_TRUE(leaderboards->calls.empty());
    korv::Logger::SetCurrent(nullptr);
}

TEST_F(EventLeaderboardsTest, PlacesComeFromThePlayersRankAndFallBackToTheLastOneOnALeaderboardError) {
    EXPECT_EQ(Result(scoring->GetConfirmedLeaderboardPlace(true)), 0) << "no leaderboard";
    LeaderboardResponse listing;
    EXPECT_EQ(testing::FailureOf([&] { (void)scoring->GetLeaderboards(listing).GetResult(); }),
              "User does not have leaderboard for this event");

    Stored().leaderboardId = "group-1";
    // The player has rank 1 and therefore place 2. Reading the list also stores that place as the
    // last one viewed, while the response carries the previous value, 0.
    leaderboards->ranks = {Rank(0, "other", 500), Rank(1, world.id(), 300)};
    ASSERT_TRUE(scoring->GetLeaderboards(listing).IsCompleted());
    ASSERT_EQ(listing.result.size(), 2u);
    EXPECT_EQ(listing.result[1].id, world.id());
    EXPECT_EQ(listing.result[1].score, 300);
    EXPECT_EQ(listing.result[0].payload, (std::vector<std::uint8_t>{'p'}));
    EXPECT_EQ(listing.prevPlace, 0);
    EXPECT_EQ(scoring->lastViewedPlace(), 2);

    leaderboards->rank = std::make_shared<quarnel::tle::TLEPlayerRank>(Rank(4, world.id(), 300));
    // False asks for the place without storing it. That is why the fallbacks below return 2 and
    // not 5.
    EXPECT_EQ(Result(scoring->GetConfirmedLeaderboardPlace(false)), 5);
    EXPECT_EQ(scoring->lastViewedPlace(), 2) << "kept unless asked";
    leaderboards->rank = std::make_shared<quarnel::tle::TLEPlayerRank>(Rank(0, "other", 900));
    EXPECT_EQ(Result(scoring->GetConfirmedLeaderboardPlace(true)), 2) << "another player's rank gives the last place";
    leaderboards->failing = true;
    EXPECT_EQ(Result(scoring->GetConfirmedLeaderboardPlace(true)), 2) << "a leaderboard error gives the last place";
}

TEST_F(EventLeaderboardsTest, TheFinalPlaceMovesTheTierAndPaysTheAwardOfTheTierAtRegistration) {
    struct Case {
        std::int32_t place;  // 0: never ranked
        std::int32_t tierBefore;
        std::int32_t tierAfter;
        std::int32_t money;
    };
    // Tier count 3: the top tier is 2. The awards are those of tier 1, where the player registered.
    for (const Case c : {Case{1, 0, 1, 50}, Case{2, 2, 2, 50}, Case{3, 1, 1, 10}, Case{4, 1, 0, 10}, Case{0, 1, 1, 0}}) {
        Stored() = LeaderboardSystemStorage();
        // The tier at registration is set apart from the current tier below, so the test can tell
        // which one selects the award and which one moves.
        Stored().tier = 1;
        if (c.place > 0) {
            Stored().leaderboardId = "group-1";
            leaderboards->rank = std::make_shared<quarnel::tle::TLEPlayerRank>(Rank(c.place - 1, world.id(), 10));
        }
        world.events.tier = c.tierBefore;
        // Money adds up over the cases, so only the difference is compared.
        const std::int32_t before = world.inventory().money();
        GameEventCompletionResponse response;
        ASSERT_TRUE(scoring->EventCompleted(world.events.Record(*event), response).IsCompleted());
        EXPECT_EQ(world.events.tier, c.tierAfter) << c.place << " " << c.tierBefore;
        EXPECT_EQ(world.inventory().money() - before, c.money) << c.place;
        EXPECT_EQ(response.ratingPlace, c.place);
        EXPECT_EQ(response.ratingAwards.empty(), c.money == 0) << c.place;
    }
    // An unranked player has place 0, which now satisfies the demotion bound of 0; with the bound
    // of 4 used above it did not.
    scoring->config->firstDemotionPlace = 0;
    Stored() = LeaderboardSystemStorage();
    world.events.tier = 1;
    GameEventCompletionResponse response;
    ASSERT_TRUE(scoring->EventCompleted(world.events.Record(*event), response).IsCompleted());
    EXPECT_EQ(world.events.tier, 0) << "place 0 demotes only when demotion starts at 0 or below";
}

TEST_F(EventLeaderboardsTest, TheCheatsSetTheEventScoreAndRegisterAFakePlayerForTestAccountsOnly) {
    Cheat cheat;
    CheatGameEventScore score;
    score.evt = scoring;
    score.score = 150;
    EXPECT_EQ(testing::FailureOf([&] { score.Process(cheat); }), "Cheats are not allowed for this profile");
    AddFakeUserToLeaderboards fake;
    fake.leaderboards = scoring;
    fake.score = 70;
    Inventory::RewardsResponse rewards;
    // This cheat reports its refusal through a faulted task, unlike the score cheat above, which
    // throws directly.
    EXPECT_TRUE(fake.Process(cheat, rewards).IsFaulted());
    EXPECT_TRUE(leaderboards->calls.empty());

    world.status().cheater = true;
    Stored().score = 40;
    score.Process(cheat);
    EXPECT_EQ(scoring->resourceCount(), 150) << "set, not added";
    score.score = -1;
    score.Process(cheat);
    EXPECT_EQ(scoring->resourceCount(), 150);

    // The fake player is registered with the current tier of the player who sends the cheat, under
    // the same instance as the real run.
    world.events.tier = 2;
    const korv::Task<void> registration = fake.Process(cheat, rewards);
    ASSERT_TRUE(registration.IsCompleted());
    ASSERT_FALSE(registration.IsFaulted()) << testing::FailureOf([&] { std::rethrow_exception(registration.Exception()); });
    ASSERT_EQ(leaderboards->calls.size(), 2u);
    EXPECT_EQ(leaderboards->calls[0], "instance ge.0000002A.3.20100");
    EXPECT_EQ(leaderboards->calls[1], "register tier 2 score 70 strategy 0 payload me");
    ASSERT_EQ(leaderboards->registeredPlayers.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(leaderboards->registeredPlayers[0].rfind("fake-", 0), 0u) << leaderboards->registeredPlayers[0];
    EXPECT_TRUE(rewards.rewards.empty());
    EXPECT_FALSE(scoring->HasLeaderboard()) << "the player's own entry is untouched";
}

// Mended: an award without storage answered true, so the inventory recorded a score never counted.
TEST_F(EventLeaderboardsTest, WithoutARecordOfTheEventAnAwardIsDeclined) {
    world.events.Record(*event).state = GameEventProgressState::Completed;
    // Event 43 is loaded but never given a record. Its scoring system therefore has nowhere to
    // count, and must decline the award, leave the output alone and report a score of 0.
    auto other = testing::MakeEvent(43, {testing::MakeComponent<GameEventScoringSystemWithLeaderboards>(3, "idle")});
    configs.Reload({other, global});
    auto& idle = static_cast<GameEventScoringSystemWithLeaderboards&>(*other->elements[0]);
    std::int32_t after = -1;
    EXPECT_FALSE(idle.Award(10, TransactionInfo(), after));
    EXPECT_EQ(after, -1);
    EXPECT_EQ(idle.resourceCount(), 0);
}

}  // namespace
}  // namespace tamrows::configs
