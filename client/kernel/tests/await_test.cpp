/*
 * Tests waiting in coroutines, on engine seconds, on game timestamps and on a callback, and then
 * the Timer that sits on the game time schedule. Time moves only when a test moves it: Frame
 * advances the engine clock and runs what is due, and SetGameTime followed by Frame does the same
 * for game time.
 */
#include "client/kernel/await.h"

#include <gtest/gtest.h>

#include <optional>

#include "client/kernel/global_scripts.h"
#include "client/kernel/tests/support/kernel_fixture.h"
#include "client/kernel/timer.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {
namespace {

using korv::Timestamp;

// The coroutine runs up to its first wait inside the call, which is why a test can look at result
// straight afterwards. It keeps references to its arguments, so they must outlive the task.
korv::Task<void> AwaitSeconds(float seconds, std::optional<float>& result) {
    result = co_await Await::GetAwaiter(seconds);
}

korv::Task<void> AwaitTime(Timestamp time, bool& resumed) {
    co_await Await::GetAwaiter(time);
    resumed = true;
}

class AwaitTest : public testing::KernelTest {};

TEST_F(AwaitTest, SecondsResumeInTheStepThatReachesThem) {
    struct Case {
        float seconds;
        int framesUntilResumed;
    };
    // With frames of 1/60 s, 0.04 s is not reached after two frames (0.033) but is after three
    // (0.05). A wait of 0 still takes one frame, and a negative one does not suspend at all.
    for (const Case& c : {Case{0.0f, 1}, Case{0.04f, 3}, Case{-1.0f, 0}}) {
        GlobalScripts::Destroy();
        std::optional<float> result;
        auto task = AwaitSeconds(c.seconds, result);
        EXPECT_EQ(result.has_value(), c.framesUntilResumed == 0) << "only a passed time at once: " << c.seconds;
        int frames = 0;
        // The limit of 10 turns a wait that does not resume into a failed expectation instead of
        // an endless loop.
        while (!result && frames < 10) {
            Frame(1.0f / 60);
            ++frames;
        }
        EXPECT_EQ(frames, c.framesUntilResumed) << c.seconds;
        if (c.framesUntilResumed > 0) {
            EXPECT_FLOAT_EQ(result.value_or(-1), 1.0f / 60) << "the resuming frame's length";
        }
    }
}

// The comparison is strict, and this is what makes a wait of 0 seconds last until the next frame.
TEST_F(AwaitTest, ATimeEqualToTheEngineTimeIsNotYetComplete) {
    clock->now = 3.0f;
    EXPECT_FALSE(Await::TimeAwaitable(3.0f).IsCompleted());
    EXPECT_TRUE(Await::TimeAwaitable(2.999f).IsCompleted());
}

TEST_F(AwaitTest, CancelledTimeWaitsNeverResume) {
    Await::TimeAwaitable soon(0.0f), later(5.0f);
    bool ran = false;
    const Continuation k([&] { ran = true; });
    // The same continuation goes to OnCompleted and to Cancel, as it identifies the wait to drop.
    // The frame of 10 seconds passes both deadlines, so either wait would have fired if it were
    // still registered.
    soon.OnCompleted(k);
    later.OnCompleted(k);
    soon.Cancel(k);
    later.Cancel(k);
    Frame(10.0f);
    EXPECT_FALSE(ran);
}

// Unlike engine seconds, a timestamp equal to the current time counts as reached: at 1000 the wait
// for 1000 does not suspend. The wait for 1002 stays suspended at 1001 and resumes in the frame at
// 1002.
TEST_F(AwaitTest, TimestampsCompleteAtOnceWhenReachedElseWithGameTime) {
    UseClientProfile(1000);
    Frame();
    struct Case {
        Timestamp time;
        bool atOnce;
    };
    for (const Case& c : {Case{Timestamp::Null, true}, Case{Timestamp(999), true}, Case{Timestamp(1000), true},
                          Case{Timestamp(1002), false}}) {
        bool resumed = false;
        auto task = AwaitTime(c.time, resumed);
        EXPECT_EQ(resumed, c.atOnce) << c.time.value;
        if (c.atOnce) continue;
        SetGameTime(1001);
        Frame();
        EXPECT_FALSE(resumed);
        SetGameTime(1002);
        Frame();
        EXPECT_TRUE(resumed);
    }
}

TEST_F(AwaitTest, CallbackCompletesTheAwaitable) {
    Action complete;
    // Callback fills in the passed action, and calling that action completes the awaitable.
    auto awaitable = Await::Callback(complete);
    EXPECT_FALSE(awaitable->IsCompleted());
    complete();
    EXPECT_TRUE(awaitable->IsCompleted());
}

class TimerTest : public testing::KernelTest {
protected:
    void SetUp() override {
        KernelTest::SetUp();
        UseClientProfile(1000);
        Frame();
    }
    void AdvanceTo(std::int32_t second) {
        SetGameTime(second);
        Frame();
    }
    int fired = 0;
    Timer timer{[this] { ++fired; }};
};

// Schedule keeps the earlier of two future times and ignores 0, past times and Never. So 1010 then
// 1020 stays at 1010, while 1020 then 1010 moves to 1010.
TEST_F(TimerTest, ScheduleOnlyMovesEarlier) {
    struct Case {
        std::int32_t first, second;
        std::int32_t pending;
    };
    for (const Case& c : {Case{1010, 1020, 1010}, Case{1020, 1010, 1010}, Case{1010, 0, 1010}, Case{1010, 999, 1010},
                          Case{1010, Timestamp::Never.value, 1010}, Case{0, 1010, 1010}}) {
        // Without this the 1010 left by one case would stay in force and hide what the next case
        // does.
        timer.Unschedule();
        timer.Schedule(Timestamp(c.first));
        timer.Schedule(Timestamp(c.second));
        EXPECT_EQ(timer.curTime().value, c.pending) << c.first << " then " << c.second;
        EXPECT_EQ(schedule().gameTimeSchedule.size(), 1u) << "one entry while pending";
    }
    // The 1010 from the last case is still pending. Never does not disturb it, so it fires once
    // and leaves the timer without a time.
    timer.Schedule(Timestamp::Never);
    AdvanceTo(1010);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(timer.curTime().IsNull());
}

// Reschedule replaces the pending time even with a later one, and a time that cannot be waited for
// just removes the entry. Moving 1005 to 1020 therefore means silence at 1010 and one call at
// 1020.
TEST_F(TimerTest, RescheduleToAnUnreachableTimeCancelsWithoutFiring) {
    for (const std::int32_t to : {0, 999, Timestamp::Never.value}) {
        timer.Schedule(Timestamp(1010));
        timer.Reschedule(Timestamp(to));
        EXPECT_TRUE(timer.curTime().IsNull()) << to;
        EXPECT_EQ(schedule().gameTimeSchedule.size(), 0u) << to;
    }
    timer.Schedule(Timestamp(1005));
    timer.Reschedule(Timestamp(1020));
    AdvanceTo(1010);
    EXPECT_EQ(fired, 0);
    AdvanceTo(1020);
    EXPECT_EQ(fired, 1);
}

// The timer has to forget its old time before it runs the callback, otherwise the later 1010 would
// be ignored in favour of 1005. The second firing asks for 1010 when it is already 1010, and no
// third call may follow in that frame.
TEST_F(TimerTest, ACallbackMayArmItsTimerAgain) {
    timer.callback = [this] {
        ++fired;
        timer.Schedule(Timestamp(1010));
    };
    timer.Schedule(Timestamp(1005));
    AdvanceTo(1005);
    EXPECT_EQ(timer.curTime().value, 1010);
    AdvanceTo(1010);
    EXPECT_EQ(fired, 2);
}

// The shared fake accepts the same calls as a real timer, but its time stays at 1 and no entry
// reaches the schedule.
TEST_F(TimerTest, TheFakeTimerNeverSchedules) {
    Timer& fake = Timer::FakeTimer();
    fake.Schedule(Timestamp(1010));
    fake.Reschedule(Timestamp(1010));
    fake.Unschedule();
    fake.Schedule(Timestamp(1010));
    EXPECT_EQ(fake.curTime().value, 1);
    EXPECT_EQ(schedule().gameTimeSchedule.size(), 0u);
}

// The entry must go with the timer, or the schedule would later call into a destroyed object.
TEST_F(TimerTest, ADestroyedTimerLeavesNoEntry) {
    {
        Timer local([this] { ++fired; });
        local.Schedule(Timestamp(1005));
    }
    EXPECT_EQ(schedule().gameTimeSchedule.size(), 0u);
    AdvanceTo(1005);
    EXPECT_EQ(fired, 0);
}

}  // namespace
}  // namespace tamrows::client
