/*
 * Checks how the startup kinds of a game event decide when a run may start, which launch id it
 * gets and when it ends. The tests build an event around one or two startup components, load it
 * with configs.Reload, then move world.now or edit the components and ask again. Runs are started
 * either directly on the startup or through world.events, whose stored progress record is then
 * compared with the schedule. Launch ids are mostly day numbers, so times are written as multiples
 * of kDay.
 */
#include <gtest/gtest.h>

#include "shared/configs/live/global/global_documents.h"
#include "shared/configs/live/events/event_schedulers.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/events/tests/support/event_world.h"
#include "shared/runtime/build_version.h"

namespace tamrows::configs {
namespace {

using korv::Duration;
using korv::Timestamp;
using testing::MakeComponent;
using testing::MakeEvent;

// Seconds in a day. Dividing a timestamp by it gives the day number that the tests expect as
// launch id, for example 100 * 86400 gives 100.
constexpr std::int32_t kDay = 86400;

// The clock starts at day 100 exactly, so "today" is launch id 100 until a test moves world.now.
class StartupTest : public testing::EventTest {
protected:
    StartupTest() : EventTest(Timestamp(100 * kDay)) {}
    // The offers document is a static instance that outlives the fixture, so it is cleared here to
    // keep one test's records out of the next.
    void TearDown() override { AdminOffersData::SetInstance(nullptr); }
};

// Walks through the reasons for refusing an administrator's start, then through one start that
// works and the launch ids that follow from its stored end.
TEST_F(StartupTest, AdministratorStartNeedsALiveRecord) {
    auto admin = MakeComponent<AdminGameEventStartup>(1, "admin");
    auto event = MakeEvent(0x100, {admin});
    configs.Reload({event});
    const korv::ObjectId live = korv::ObjectId::GenerateNewId();
    const korv::ObjectId expired = korv::ObjectId::GenerateNewId();
    const korv::ObjectId unpublished = korv::ObjectId::GenerateNewId();
    // The build version is static state as well. This one is in place while the offers are built,
    // and a default one replaces it before the cases run.
    korv::BuildVersion build;
    build.version = "1.2.7";
    korv::BuildVersion::Init(build);
    auto document = std::make_shared<AdminOffersData>();
    // Each refused record fails for one reason: the expired one ended on day 99, before today,
    // while the unpublished one has a ttl in the future. The live ttl lies 600 seconds into day
    // 103, which shows that the launch id is rounded down while the stored end keeps its seconds.
    for (const auto& [id, ttl] : {std::pair{live, Timestamp(103 * kDay + 600)}, std::pair{expired, Timestamp(99 * kDay)},
                                  std::pair{unpublished, Timestamp(103 * kDay)}}) {
        auto offer = std::make_shared<AdminOffer>();
        offer->id = id;
        offer->ttl = ttl;
        // Event records name no offer config: the player's conditions alone decide.
        offer->setPublished(id != unpublished);
        // The band includes 1 to 3. The cases use 0 and 4, just outside it, and 2 inside.
        offer->minPaymentGroup = 1;
        offer->maxPaymentGroup = 3;
        offer->Init();
        document->list.push_back(std::move(offer));
    }
    AdminOffersData::SetInstance(document);
    korv::BuildVersion::Init(korv::BuildVersion());

    struct Case {
        const char* name;
        // An empty optional becomes a null pointer below, whereas default parameters are present
        // but carry an id that matches no record. The two give different messages.
        std::optional<GameEventStartParameters> parameters;
        std::int32_t paymentGroup;
        std::string failure;
    };
    // The successful case has to stay last: it moves the clock to day 104, past the live record's
    // ttl, and would make later cases fail for the wrong reason.
    const Case cases[] = {
        {"no parameters", std::nullopt, 2, "Expected GameEventStartParameters"},
        {"no id", GameEventStartParameters{}, 2, "Invalid game startup id"},
        {"unknown record", GameEventStartParameters{korv::ObjectId::GenerateNewId()}, 2, "Invalid game startup id"},
        {"record past its ttl", GameEventStartParameters{expired}, 2, "Invalid game startup id"},
        {"unpublished record", GameEventStartParameters{unpublished}, 2, "Invalid game startup id"},
        {"player below the payment band", GameEventStartParameters{live}, 0, "Invalid game startup id"},
        {"player above the payment band", GameEventStartParameters{live}, 4, "Invalid game startup id"},
        {"live record, player inside the band", GameEventStartParameters{live}, 2, ""},
    };
    for (const Case& c : cases) {
        world.payments.cached = c.paymentGroup;
        GameEventProgress record;
        record.state = GameEventProgressState::Active;
        const GameEventStartParameters* parameters = c.parameters ? &*c.parameters : nullptr;
        // FailureOf gives the message of the failure, or an empty string when the start succeeds,
        // so one comparison covers both outcomes.
        EXPECT_EQ(testing::FailureOf([&] { admin->StartGameEvent(record, parameters); }), c.failure) << c.name;
        if (!c.failure.empty()) {
            EXPECT_EQ(record.comps.Count(), 0) << c.name << ": nothing is stored";
            EXPECT_EQ(admin->GetEndDate(record), Timestamp::Null) << c.name;
            EXPECT_EQ(admin->GetLaunchId(&record), 100) << c.name << ": today without a stored end";
            continue;
        }
        // The id is the day of the record's end, not of the start: (103 * 86400 + 600) / 86400 is
        // 103, though today is still 100.
        EXPECT_EQ(record.relaunchId, 103);
        EXPECT_EQ(record.GetComponentStorage(admin->fileId)->TryGetPtr<AdminGameEventStartupData>()->endTime,
                  Timestamp(103 * kDay + 600));
        EXPECT_EQ(admin->GetEndDate(record), Timestamp(103 * kDay + 600));
        EXPECT_EQ(admin->GetLaunchId(&record), 103) << "the stored end's day while it has not passed";
        world.now = Timestamp(104 * kDay);
        EXPECT_EQ(admin->GetLaunchId(&record), 104) << "today once it has passed";
    }
    // Even after a successful start the startup's own requirement stays closed for good.
    EXPECT_TRUE(admin->requirement().IsForever());
    EXPECT_FALSE(admin->CanShowStartup());
}

// A calendar launch id is the day of startDate. 3600 and 72000 seconds into day 90 both give 90,
// so the two startups count as the same launch.
TEST_F(StartupTest, CalendarRunsOfOneDayShareALaunchIdUnlessOverridden) {
    auto morning = MakeComponent<CalendarGameEventStartup>(1, "morning");
    morning->startDate = Timestamp(90 * kDay + 3600);
    morning->endDate = Timestamp(110 * kDay);
    auto evening = MakeComponent<CalendarGameEventStartup>(2, "evening");
    evening->startDate = Timestamp(90 * kDay + 20 * 3600);
    evening->endDate = Timestamp(110 * kDay);
    auto event = MakeEvent(0x100, {morning, evening});
    configs.Reload({event});
    EXPECT_EQ(morning->GetLaunchId(nullptr), 90);
    EXPECT_EQ(evening->GetLaunchId(nullptr), 90);

    // The reference stays in use: the second Start below writes to this same record, which is how
    // the change from 90 to 91 is seen.
    GameEventProgress& record = world.events.Start(*morning);
    // The run begins at the configured date on day 90, not at the moment of the call on day 100.
    EXPECT_EQ(record.timeStart, morning->startDate);
    EXPECT_EQ(record.relaunchId, 90);
    GameEventCompletionResponse response;
    // The run is stopped first, so the refusal that follows comes from the used launch id and not
    // from an event that is still running.
    world.events.Stop(*event, response);
    EXPECT_FALSE(world.events.IsStartupPossible(*evening)) << "same start day: the launch was used";
    EXPECT_TRUE(world.events.HasStarted(*evening));

    // The override replaces the id taken from the date. 91 differs from the stored 90, so the
    // evening startup becomes possible again.
    evening->extra.overrideLaunchId = true;
    evening->extra.overriddenLaunchId = 91;
    EXPECT_TRUE(world.events.IsStartupPossible(*evening));
    world.events.Start(*evening);
    EXPECT_EQ(record.relaunchId, 91);
    EXPECT_EQ(record.timeEnd(), evening->endDate);
}

TEST_F(StartupTest, CalendarRequirementAndTeaser) {
    auto calendar = MakeComponent<CalendarGameEventStartup>(1, "calendar");
    auto event = MakeEvent(0x100, {calendar});
    event->minLevel = 1;
    configs.Reload({event});
    // met and forever together tell three states apart: open, closed for now, and closed for good.
    // With today at day 100, a start on 101 still waits, while an end on 99 can't open again.
    struct Case {
        std::int32_t start, end, teaser;  // days; 0: null
        bool met, forever, teaserShown;
    };
    const Case cases[] = {
        {99, 101, 98, true, false, true},
        {101, 102, 99, false, false, true},  // waits for its start
        {98, 99, 97, false, true, false},    // ended: closed for good
        {0, 0, 0, true, false, false},       // no dates: open, no teaser
    };
    // The dates are changed on the loaded component without another Reload, so the requirement and
    // the teaser have to be worked out from the current fields at each call.
    for (const Case& c : cases) {
        calendar->startDate = Timestamp(c.start * kDay);
        calendar->endDate = Timestamp(c.end * kDay);
        calendar->teaserStartDate = Timestamp(c.teaser * kDay);
        const Requirement requirement = calendar->requirement();
        EXPECT_EQ(requirement.met(), c.met) << c.start;
        EXPECT_EQ(requirement.IsForever(), c.forever) << c.start;
        EXPECT_EQ(calendar->ShouldShowTeaser(), c.teaserShown) << c.start;
    }
}

// One run of 2 days and a gap of 5 make a period of 7 days, so runs start on days 100, 107, 114
// and so on.
TEST_F(StartupTest, PeriodicRunsFollowTheSchedule) {
    auto periodic = MakeComponent<PeriodicGameEventStartup>(1, "periodic");
    periodic->teaserDuration = Duration::Days(1);
    auto loop = testing::MakeItem<LoopGameEventScheduler>(0x200, "loop");
    loop->loopStart = Timestamp(100 * kDay);
    LoopGameEventScheduler::ScheduledStart run;
    run.startup = periodic;
    run.duration = Duration::Days(2);
    run.gap = Duration::Days(5);
    // The elements and the scheduler link are complete before Reload, because the test calls no
    // Init on the loop itself.
    loop->elements = {run};
    periodic->scheduler = loop;
    auto event = MakeEvent(0x100, {periodic});
    configs.Reload({event, loop});

    world.now = Timestamp(101 * kDay);
    // The id is the day the run began, 100, although today is 101. It therefore stays the same
    // throughout a run.
    EXPECT_EQ(periodic->GetLaunchId(nullptr), 100);
    EXPECT_TRUE(periodic->GetStartupSpecificRequirement().met());
    GameEventProgress& record = world.events.Start(*periodic);
    EXPECT_EQ(record.timeStart, Timestamp(100 * kDay));
    EXPECT_EQ(record.relaunchId, 100);
    EXPECT_EQ(record.timeEnd(), Timestamp(102 * kDay));

    // The next repetition: the stored run no longer matches the schedule and ends at its start.
    world.now = Timestamp(103 * kDay);
    // Day 103 lies in the gap after the run of days 100 to 102, so the next start is 100 + 7 =
    // 107.
    EXPECT_EQ(periodic->GetNextTimeStart(), Timestamp(107 * kDay));
    EXPECT_EQ(record.timeEnd(), record.timeStart);
    EXPECT_EQ(periodic->GetStartupSpecificRequirement().timestamp(), Timestamp(107 * kDay));
    // The teaser opens one day ahead of the start, on day 106: hidden on day 103, shown on day
    // 106.
    EXPECT_FALSE(periodic->ShouldShowTeaser());
    world.now = Timestamp(106 * kDay);
    EXPECT_TRUE(periodic->ShouldShowTeaser());

    // A run that would end after loopEnd: no launch, closed, no teaser.
    loop->loopEnd = Timestamp(108 * kDay);
    // The run of days 107 to 109 doesn't fit before day 108. The new loopEnd counts at once,
    // without another Reload, and launch id 0 stands for no launch.
    EXPECT_EQ(periodic->GetLaunchId(nullptr), 0);
    EXPECT_TRUE(periodic->GetStartupSpecificRequirement().IsForever());
    EXPECT_FALSE(periodic->ShouldShowTeaser());
    EXPECT_EQ(periodic->GetNextTimeStart(), Timestamp::Null);
    // The startup names the schedule that lists it: the test breaks the cycle it made.
    periodic->scheduler.reset();
}

TEST_F(StartupTest, BuiltinStartupBelongsToItsExperience) {
    auto own = testing::MakeItem<NewPlayerExperienceConfig>(0x300, "own");
    auto other = testing::MakeItem<NewPlayerExperienceConfig>(0x301, "other");
    auto builtin = MakeComponent<BuiltinGameEventStartup>(1, "builtin");
    builtin->npe = own;
    auto event = MakeEvent(0x100, {builtin});
    configs.Reload({event, own, other});
    struct Case {
        std::shared_ptr<NewPlayerExperienceConfig> running;
        bool met;
    };
    // Only the startup's own experience opens it. Another one, or none running, keeps it closed.
    for (const Case& c : {Case{own, true}, Case{other, false}, Case{nullptr, false}}) {
        world.scenes.npe = c.running;
        EXPECT_EQ(builtin->GetStartupSpecificRequirement().met(), c.met) << (c.running ? c.running->name() : "none");
    }
    builtin->npe = nullptr;
    EXPECT_TRUE(builtin->GetStartupSpecificRequirement().met()) << "without its own experience: open to all";

    // Launches once per player: the launch id is the stored one.
    EXPECT_TRUE(world.events.IsStartupPossible(*builtin));
    // No experience is running after the last case, so this start relies on npe having been
    // cleared above.
    GameEventProgress& record = world.events.Start(*builtin);
    EXPECT_EQ(record.timeEnd(), world.now + Duration::Days(6));
    GameEventCompletionResponse response;
    world.events.Stop(*event, response);
    EXPECT_FALSE(world.events.IsStartupPossible(*builtin));
}

// startable() is false, yet a direct Start through the event service still works and stores launch
// id 0.
TEST_F(StartupTest, ParallelStartupIsNeverStartable) {
    auto parallel = MakeComponent<ParallelGameEventStartup>(1, "parallel");
    auto event = MakeEvent(0x100, {parallel});
    configs.Reload({event});
    EXPECT_FALSE(parallel->startable());
    GameEventProgress& record = world.events.Start(*parallel);
    EXPECT_EQ(record.relaunchId, 0);
    EXPECT_EQ(record.timeEnd(), world.now + Duration::Days(4));
}

}  // namespace
}  // namespace tamrows::configs
