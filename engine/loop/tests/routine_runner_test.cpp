/*
 * Checks when RoutineRunner steps a routine, down to the frame and phase, and when it disposes
 * one. Fixture holds a world, a loop and an active host; tests start coroutines or a class routine
 * on that host, step frames and read the log. A Cleanup local inside the coroutine shows when its
 * frame is destroyed. Host state, time scale, exceptions and stops from within are varied around
 * that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object_table.h"
#include "engine/core/tests/support/hook_world.h"
#include "engine/loop/async_op.h"
#include "engine/loop/frame_loop.h"

namespace engine::loop {
namespace {

using core::test_support::Is;
using core::test_support::Probe;
using core::test_support::World;
using Log_ = std::vector<std::string>;
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Host : core::Component {};

// A loop over a hook world with one host component on an active object.
struct Fixture {
    // Built in this order because later members use earlier ones; the loop and its routines are
    // destroyed before the world's log they write to.
    World w;
    FrameLoop loop{w.table};
    core::SceneObject& object = w.table.Create("host");
    Host& host = object.Add<Host>();

    void Step(int frames = 1, double step = 1.0 / 60) {
        for (int i = 0; i < frames; ++i) loop.Step({step, step, {}});
    }
    // "name@frame/phase" (frame: the frame counter, phase: the running phase).
    std::string At(const std::string& name) const {
        // Between frames the phase is 0, so "a@0/0" was written by a Start before the first Step.
        return name + "@" + std::to_string(loop.clock.frameCounter) + "/" + std::to_string(loop.CurrentPhase());
    }
};

// Logs each step and its end; `Cleanup` logs when the frame is destroyed (finished or stopped).
struct Cleanup {
    Log_& log;
    std::string name;
    ~Cleanup() { log.push_back(name + " cleaned up"); }
};

// The name and the list are taken by value so that they are copied into the coroutine frame; a
// reference to a caller's temporary would dangle by the time a later step reads it.
RoutineTask Yields(Fixture& f, std::string name, std::vector<Yield> yields) {
    // Built on the first step, as the coroutine starts suspended, so a refused routine logs no
    // clean-up.
    Cleanup cleanup{f.w.log, name};
    for (const Yield& y : yields) {
        f.w.log.push_back(f.At(name));
        co_yield y;
    }
    f.w.log.push_back(f.At(name + " end"));
}

TEST(RoutineRunnerTest, SecondsResumeInTheFirstFrameThatReachedTheirTime) {
    Fixture f;
    std::vector<float> resumedAt;
    std::vector<float> previous;
    // Captures live in the lambda object, not in the coroutine frame, so the lambda has to exist
    // whenever one of its coroutines resumes.
    auto routine = [&](double seconds) -> RoutineTask {
        const float started = f.loop.clock.frameTime;
        co_yield Seconds(seconds);
        resumedAt.push_back(f.loop.clock.frameTime - started);
    };
    float last = 0;
    core::Subscription watch = f.loop.Attach(Phase::Destroy, [&] { last = f.loop.clock.frameTime; });
    f.loop.routines.Start(f.host, routine(1));
    f.loop.routines.Start(f.host, routine(kInf));
    for (int i = 0; i < 200 && resumedAt.empty(); ++i) {
        // Saved before the step, so after the loop it holds the time of the frame before the one
        // that resumed.
        previous.assign(1, last);
        f.Step();
    }
    ASSERT_EQ(resumedAt.size(), 1u);
    EXPECT_GE(resumedAt[0], 1.0f);
    EXPECT_LT(previous[0], 1.0f) << "not one frame later than needed";
    f.Step(10'000);
    EXPECT_EQ(resumedAt.size(), 1u) << "an infinite wait never ends";
    EXPECT_EQ(f.loop.routines.Count(), 1u);
}

TEST(RoutineRunnerTest, OneSecondsValueWaitsItsFullTimeForEachRoutine) {
    Fixture f;
    const Seconds shared(5);
    std::vector<double> waited;
    auto routine = [&]() -> RoutineTask {
        const double started = f.loop.clock.frameTimeDouble;
        co_yield shared;
        waited.push_back(f.loop.clock.frameTimeDouble - started);
    };
    f.loop.routines.Start(f.host, routine());
    // The second routine starts two seconds into the first one's wait; a due time kept in the
    // shared value would cut its wait to about three.
    f.Step(120, 1.0 / 60);
    f.loop.routines.Start(f.host, routine());
    f.Step(600, 1.0 / 60);
    ASSERT_EQ(waited.size(), 2u);
    for (double w : waited) EXPECT_NEAR(w, 5, 1.0 / 60 + 1e-6);
}

TEST(RoutineRunnerTest, YieldsResumeInTheirPhase) {
    struct Case {
        const char* name;
        Yield yield;
        Log_ expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Started in phase 8, with the routine phase, 9, still ahead: Seconds(0) is already due there
    // and resumes in the same frame, while a next-frame wait is held until 1/9. End of frame
    // resumes in phase 14, after rendering.
    const Case cases[] = {
        {"end of frame from a frame hook", EndOfFrame{}, {"r@0/8", "p13", "r end@0/14", "r cleaned up"}},
        {"next frame", NextFrame{}, {"r@0/8", "p13", "r end@1/9", "r cleaned up"}},
        {"negative seconds act as next frame", Seconds(-1), {"r@0/8", "p13", "r end@1/9", "r cleaned up"}},
        {"NaN seconds act as next frame", Seconds(nan), {"r@0/8", "p13", "r end@1/9", "r cleaned up"}},
        {"zero seconds", Seconds(0), {"r@0/8", "r end@0/9", "r cleaned up", "p13"}},
    };
    for (const Case& c : cases) {
        Fixture f;
        core::Subscription render = f.loop.Attach(Phase::Render, [&f] {
            if (f.loop.clock.frameCounter == 0) f.w.log.push_back("p13");
        });
        bool started = false;
        f.w.AddProbe(f.object, true, [&](Probe&, const char* hook) {
            if (!Is(hook, "Frame") || started) return;
            started = true;
            f.loop.routines.Start(f.host, Yields(f, "r", {c.yield}));
            f.w.log.push_back("Start returned");
        });
        f.w.log.clear();
        f.Step(2);
        std::erase_if(f.w.log, [](const std::string& e) { return e.find("Frame") != std::string::npos ||
                                                                 e.find("Start@") != std::string::npos; });
        Log_ expected = c.expected;
        // Second place shows that the first step ran inside Start, before it returned.
        expected.insert(expected.begin() + 1, "Start returned");
        EXPECT_EQ(f.w.log, expected) << c.name;
    }
}

TEST(RoutineRunnerTest, FrozenTimeHoldsOnlySecondsWaits) {
    Fixture f;
    f.loop.clock.SetTimeScale(0);
    f.loop.routines.Start(f.host, Yields(f, "seconds", {Seconds(0.01)}));
    f.loop.routines.Start(f.host, Yields(f, "frames", {NextFrame{}, EndOfFrame{}}));
    auto op = AsyncOp::Create(f.loop.queue);
    op->Complete();
    f.Step(3);
    // Next-frame and end-of-frame waits ignore the scale, so "frames" goes through phases 9 and 14
    // of frame 0, while "seconds" has only its first step.
    EXPECT_EQ(f.w.log, (Log_{"seconds@0/0", "frames@0/0", "frames@0/9", "frames end@0/14", "frames cleaned up"}));
    EXPECT_TRUE(op->done());
    EXPECT_EQ(f.loop.clock.frameTime, 0);
    EXPECT_GT(f.loop.clock.unscaledTime, 0);
    f.loop.clock.SetTimeScale(1);
    // One step of 1/60 s is longer than the 0.01 s wait, so two frames are enough.
    f.Step(2);
    EXPECT_EQ(f.w.log.back(), "seconds cleaned up");
}

// A class routine that counts its steps and always waits forever.
struct Forever : Routine {
    int steps = 0;
    int disposed = 0;
    bool Step() override {
        ++steps;
        return true;
    }
    // Never due, so in these tests steps counts the calls to Start and nothing else.
    Yield Current() const override { return Seconds(kInf); }
    void Dispose() override { ++disposed; }
};

TEST(RoutineRunnerTest, StoppingARoutineObjectAndStartingItAgainStepsItAtOnce) {
    Fixture f;
    auto routine = std::make_shared<Forever>();
    f.loop.routines.Start(f.host, routine);
    f.Step(3);
    EXPECT_EQ(routine->steps, 1);
    f.loop.routines.Stop(f.host, *routine);
    EXPECT_EQ(routine->disposed, 1);
    EXPECT_EQ(f.loop.routines.Count(), 0u);
    // A disposed RoutineTask would end at once here; this class routine can be stepped again after
    // Dispose.
    const RoutineHandle again = f.loop.routines.Start(f.host, routine);
    EXPECT_EQ(routine->steps, 2);
    f.loop.routines.Stop(again);
    // The handle has ended, so this does nothing; the count of 2 is one disposal for each run.
    f.loop.routines.Stop(again);
    EXPECT_EQ(routine->disposed, 2);
}

TEST(RoutineRunnerTest, DeactivatingTheHostStopsItsRoutinesDisablingDoesNot) {
    Fixture f;
    Log_ logged;
    core::Subscription listening = core::Log::Listen([&](core::LogType, const std::string& text, const std::string&) {
        logged.push_back(text);
    });
    f.loop.routines.Start(f.host, Yields(f, "a", {Seconds(kInf)}));
    f.host.SetEnabled(false);
    f.Step();
    EXPECT_EQ(f.loop.routines.Count(), 1u) << "disabling keeps it";
    f.host.SetEnabled(true);
    // Disposes inside the call: the clean-up is in the log before another frame.
    f.object.SetActive(false);
    EXPECT_EQ(f.w.log, (Log_{"a@0/0", "a cleaned up"}));
    EXPECT_EQ(f.loop.routines.Count(), 0u);
    EXPECT_FALSE(f.loop.routines.Start(f.host, Yields(f, "refused", {NextFrame{}})));
    EXPECT_EQ(logged, Log_{"[RoutineRunner] host: a routine cannot start on an inactive or destroyed object"});
    f.object.SetActive(true);
    f.loop.routines.Start(f.host, Yields(f, "b", {Seconds(kInf)}));
    f.w.AddProbe(f.object, true, [&f](Probe&, const char* hook) {
        // The object is being destroyed by now, so this is the second refusal that logged counts.
        if (Is(hook, "Destroying")) f.loop.routines.Start(f.host, Yields(f, "too late", {NextFrame{}}));
    });
    core::Destroy(&f.object);
    f.Step(2);
    EXPECT_EQ(std::count(f.w.log.begin(), f.w.log.end(), "b cleaned up"), 1) << "destroying the host stops it too";
    EXPECT_EQ(std::count_if(f.w.log.begin(), f.w.log.end(), [](const std::string& e) { return e.starts_with("too late"); }),
              0)
        << "no start on a dying host";
    EXPECT_EQ(logged.size(), 2u);
    EXPECT_EQ(f.loop.routines.Count(), 0u);
}

TEST(RoutineRunnerTest, AThrowingStepIsLoggedAndAStopDuringItsOwnStepWaitsForTheStep) {
    Fixture f;
    Log_ logged;
    core::Subscription listening = core::Log::Listen([&](core::LogType, const std::string& text, const std::string&) {
        logged.push_back(text);
    });
    auto thrower = [&]() -> RoutineTask {
        Cleanup cleanup{f.w.log, "thrower"};
        co_yield NextFrame{};
        throw std::runtime_error("step failed");
    };
    // Filled when Start returns; the coroutine yields once before reading it, so it does not see
    // an empty handle.
    RoutineHandle self;
    auto stopsItself = [&]() -> RoutineTask {
        Cleanup cleanup{f.w.log, "stopper"};
        co_yield NextFrame{};
        // Only marks the routine while it is stepping: the step runs on to its next yield, then
        // the coroutine is destroyed there and "never" is not reached.
        f.loop.routines.Stop(self);
        f.w.log.push_back("stopper goes on after Stop");
        co_yield NextFrame{};
        f.w.log.push_back("never");
    };
    f.loop.routines.Start(f.host, thrower());
    self = f.loop.routines.Start(f.host, stopsItself());
    f.loop.routines.Start(f.host, Yields(f, "other", {NextFrame{}, NextFrame{}}));
    f.Step(3);
    EXPECT_EQ(logged, Log_{"[RoutineRunner] host: step failed"});
    // One failing step ends that routine alone; the two started after it are still stepped in the
    // same phase, in start order.
    EXPECT_EQ(f.w.log, (Log_{"other@0/0", "thrower cleaned up", "stopper goes on after Stop", "stopper cleaned up",
                             "other@0/9", "other end@1/9", "other cleaned up"}))
        << "started between frames, a next-frame wait ends in the coming frame";
}

}  // namespace
}  // namespace engine::loop
