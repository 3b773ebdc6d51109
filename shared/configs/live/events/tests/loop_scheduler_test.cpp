/*
 * Checks how a loop of timed runs is laid out and how the current or next run of a startup is
 * found. Init turns durations and gaps into end times, a period and a chain of elements for each
 * startup; the query then reads the game clock and uses that layout, so Init has to follow a
 * change of the elements. The tests use small second counts in place of real dates, which lets the
 * expected times be added up by hand.
 */
#include <gtest/gtest.h>

#include "shared/configs/live/events/event_schedulers.h"
#include "shared/framework/core/game_clock.h"

namespace tamrows::configs {
namespace {

using korv::Duration;
using korv::Timestamp;

class LoopSchedulerTest : public ::testing::Test {
protected:
    // The device clock is static state. Clearing it keeps a frozen time from leaking into other
    // tests.
    void TearDown() override { korv::GameClock::SetDeviceClock(nullptr); }
    // The value is captured by copy, so the clock stands still at this second until the next
    // SetNow.
    static void SetNow(std::int32_t now) {
        korv::GameClock::SetDeviceClock([now] { return static_cast<std::int64_t>(now); });
    }
    // Fills in only what a config would give. endTime and next are left for Init to work out.
    static LoopGameEventScheduler::ScheduledStart Run(std::shared_ptr<PeriodicGameEventStartup> startup,
                                                      std::int32_t duration, std::int32_t gap) {
        LoopGameEventScheduler::ScheduledStart element;
        element.startup = std::move(startup);
        element.duration = Duration(duration);
        element.gap = Duration(gap);
        return element;
    }
};

TEST_F(LoopSchedulerTest, InitLaysOutChainsAndPeriod) {
    auto a = std::make_shared<PeriodicGameEventStartup>();
    auto b = std::make_shared<PeriodicGameEventStartup>();
    LoopGameEventScheduler loop;
    loop.loopStart = Timestamp(1000);
    loop.elements = {Run(a, 100, 10), Run(b, 50, 0), Run(a, 20, 20)};
    loop.Init();
    // The period is the sum of durations and gaps: 100 + 10 + 50 + 0 + 20 + 20 = 200. Each element
    // starts where the previous gap ends, so b runs from 1110 to 1160 and a's second run from 1160
    // to 1180.
    EXPECT_EQ(loop.loopPeriod().Seconds(), 200);
    EXPECT_EQ(static_cast<std::int32_t>(loop.elements[0].endTime), 1100);
    EXPECT_EQ(static_cast<std::int32_t>(loop.elements[1].endTime), 1160);
    EXPECT_EQ(static_cast<std::int32_t>(loop.elements[2].endTime), 1180);
    // Elements of one startup are linked by index: a starts at 0, goes on to 2 and ends with -1.
    // The same -1 answers for a startup that isn't in the loop.
    EXPECT_EQ(loop.FirstElementOf(a.get()), 0);
    EXPECT_EQ(loop.elements[0].next, 2);
    EXPECT_EQ(loop.elements[2].next, -1);
    EXPECT_EQ(loop.FirstElementOf(b.get()), 1);
    EXPECT_EQ(loop.FirstElementOf(nullptr), -1);

    // A second initialisation over changed data keeps nothing of the first.
    loop.elements = {Run(b, 0, 0)};
    loop.Init();
    EXPECT_EQ(loop.FirstElementOf(a.get()), -1);
    EXPECT_EQ(loop.FirstElementOf(b.get()), 0);
    // Durations and gaps add up to 0 here, but the period is 1, so it can still be used as a
    // divisor.
    EXPECT_EQ(loop.loopPeriod().Seconds(), 1);
}

TEST_F(LoopSchedulerTest, ReportsTheCurrentOrNextRun) {
    auto a = std::make_shared<PeriodicGameEventStartup>();
    auto b = std::make_shared<PeriodicGameEventStartup>();
    auto absent = std::make_shared<PeriodicGameEventStartup>();
    LoopGameEventScheduler loop;
    loop.loopStart = Timestamp(1000);
    loop.loopEnd = Timestamp(1500);
    // a runs 1000-1100 and 1160-1180 in every 200-second repetition, b 1110-1160.
    loop.elements = {Run(a, 100, 10), Run(b, 50, 0), Run(a, 20, 20)};
    loop.Init();
    struct Case {
        std::int32_t now;
        std::shared_ptr<PeriodicGameEventStartup> startup;
        bool found;
        std::int32_t start;
        std::int32_t end;
    };
    // Repetitions start at 1000, 1200 and 1400. At 1250 b's run of 1110 to 1160 is over, so the
    // answer is 1110 + 200 = 1310. At 1501 a's next run would be 1560 to 1580, beyond loopEnd at
    // 1500.
    const Case cases[] = {
        {500, a, true, 1000, 1100},    // before the loop: its first run
        {1100, a, true, 1000, 1100},   // current up to and including its end second
        {1101, a, true, 1160, 1180},   // between a's two runs: the second
        {1190, a, true, 1200, 1300},   // after both: the first of the next repetition
        {1100, b, true, 1110, 1160},
        {1250, b, true, 1310, 1360},
        {1390, a, true, 1400, 1500},   // a run ending exactly at loopEnd is still scheduled
        {1501, a, false, 0, 0},        // the next run would end after loopEnd
        {1100, absent, false, 0, 0},
    };
    for (const Case& c : cases) {
        SetNow(c.now);
        // A new state for each case: when nothing is found, its times must still read 0.
        EventScheduleState state;
        EXPECT_EQ(loop.TryGetCurrentOrNextEventScheduleState(*c.startup, state), c.found) << c.now;
        EXPECT_EQ(static_cast<std::int32_t>(state.timeStart), c.start) << c.now;
        EXPECT_EQ(static_cast<std::int32_t>(state.timeEnd), c.end) << c.now;
    }
}

TEST_F(LoopSchedulerTest, PreLoopRunCountsOnlyWhenItEndsByTheLoopStart) {
    auto a = std::make_shared<PeriodicGameEventStartup>();
    auto before = std::make_shared<LoopGameEventScheduler>();
    before->loopStart = Timestamp(100);
    // At 120 this schedule gives the run from 100 to 150, which ends before the main loop starts
    // at 1000 and is therefore used.
    before->elements = {Run(a, 50, 0)};
    before->Init();
    LoopGameEventScheduler loop;
    loop.loopStart = Timestamp(1000);
    loop.elements = {Run(a, 10, 0)};
    loop.preLoopStart = before;
    loop.Init();
    SetNow(120);
    EventScheduleState state;
    ASSERT_TRUE(loop.TryGetCurrentOrNextEventScheduleState(*a, state));
    EXPECT_EQ(static_cast<std::int32_t>(state.timeEnd), 150);
    // A pre-loop run that would end after the loop's start is ignored.
    before->elements = {Run(a, 5000, 0)};
    // Only the pre-loop schedule is initialised again. Its run is now 100 to 5100, past 1000, and
    // the main loop notices without its own Init because it asks the other schedule at query time.
    before->Init();
    ASSERT_TRUE(loop.TryGetCurrentOrNextEventScheduleState(*a, state));
    EXPECT_EQ(static_cast<std::int32_t>(state.timeStart), 1000);
    EXPECT_EQ(static_cast<std::int32_t>(state.timeEnd), 1010);
}

}  // namespace
}  // namespace tamrows::configs
