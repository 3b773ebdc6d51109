/*
 * Checks the frame's fixed order by writing what happens into one log. Looped joins a hook world,
 * whose probes log their hooks, to a FrameLoop whose phases log "pN"; a test then steps frames and
 * compares the list. Start hooks, platform events, quitting and exceptions are judged by where
 * their entries fall. Tests that need a shorter log turn the phase recorders off.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/tests/support/hook_world.h"
#include "engine/loop/frame_loop.h"

namespace engine::loop {
namespace {

using core::test_support::Probe;
using core::test_support::World;
using Log_ = std::vector<std::string>;

// A loop over a hook world, with a recorder on every phase writing "pN" into the world's log.
struct Looped {
    // Order matters: loop refers to the table in w, and the recorders, declared last, are
    // destroyed before the loop.
    World w;
    FrameLoop loop{w.table};
    std::vector<core::Subscription> recorders;

    explicit Looped(bool record = true) {
        // With record false the condition fails at once, so no recorder is attached.
        for (int p = 1; record && p <= kPhaseCount; ++p) {
            // The recorder keeps this, so a Looped must stay where it was built.
            recorders.push_back(loop.Attach(static_cast<Phase>(p), [this, p] {
                EXPECT_EQ(loop.CurrentPhase(), p);
                w.log.push_back("p" + std::to_string(p));
            }));
        }
    }
    bool Step(std::vector<PlatformEvent> events = {}) {
        const bool running = loop.Step({1.0 / 60, 1.0 / 60, std::move(events)});
        // Taken after the step, so the world's frame is the count of finished frames.
        w.frame = static_cast<int>(loop.clock.frameCounter);
        return running;
    }
};

TEST(FrameLoopTest, EachFrameRunsTheFifteenPhasesInOrder) {
    Looped l;
    l.w.AddProbe(l.w.table.Create("a"));
    // Drops what adding the probe logged, so the list starts with the frame.
    l.w.log.clear();
    EXPECT_TRUE(l.Step());
    // A phase's own work comes before its attachments: the Frame hooks run in phase 8 and so stand
    // before "p8".
    EXPECT_EQ(l.w.log, (Log_{"p1", "p2", "p3", "p4", "Start@0", "p5", "p6", "p7", "Frame@0", "p8", "p9", "p10",
                             "FrameEnd@0", "p11", "p12", "p13", "p14", "p15"}));
    EXPECT_EQ(l.loop.clock.frameCounter, 1u);
    EXPECT_EQ(l.loop.CurrentPhase(), 0);
}

TEST(FrameLoopTest, TheKernelStepRunsInPhaseSevenBeforeItsAttachmentsAndAThrowIsLogged) {
    Looped l;
    l.loop.SetKernelStep([&l] {
        EXPECT_EQ(l.loop.CurrentPhase(), 7);
        l.w.log.push_back("kernel");
        // The counter is 0 in the first frame, so the throw comes in the second; the entry is
        // pushed before it and still counts.
        if (l.loop.clock.frameCounter == 1) throw std::runtime_error("step failed");
    });
    std::vector<std::string> errors;
    const core::Subscription listening = core::Log::Listen([&](core::LogType type, const std::string& text, const std::string&) {
        if (type == core::LogType::Exception) errors.push_back(text);
    });
    l.Step();
    l.Step();
    // An empty function removes the step, so the third frame adds no entry and the count stays 2.
    l.loop.SetKernelStep({});
    l.Step();
    const auto count = std::count(l.w.log.begin(), l.w.log.end(), "kernel");
    EXPECT_EQ(count, 2);
    const auto kernel = std::find(l.w.log.begin(), l.w.log.end(), "kernel");
    // Without this check, kernel - 1 could point before the list.
    ASSERT_NE(kernel, l.w.log.begin());
    EXPECT_EQ(*(kernel - 1), "p6");
    EXPECT_EQ(*(kernel + 1), "p7");
    EXPECT_EQ(errors, (std::vector<std::string>{"[FrameLoop] phase 7: step failed"}));
}

TEST(FrameLoopTest, StartHooksRunInRegistrationOrderAroundTheFirstScene) {
    Looped l(false);
    auto note = [&l](const char* text) { return [&l, text] { l.w.log.push_back(text); }; };
    l.loop.startHooks.BeforeFirstScene(note("before 1"));
    l.loop.startHooks.AfterFirstScene(note("after 1"));
    l.loop.startHooks.BeforeFirstScene(note("before 2"));
    l.loop.startHooks.AfterFirstScene(note("after 2"));
    l.loop.SetFirstScene([&l] { l.w.AddProbe(l.w.table.Create("scene root"), true, {}, "scene"); });
    l.loop.Start();
    // A second Start has to do nothing, or each hook's line would appear twice.
    l.loop.Start();
    l.Step();
    EXPECT_EQ(l.w.log, (Log_{"before 1", "before 2", "scene.AfterRead@0", "scene.Created@0", "scene.Enabled@0",
                             "after 1", "after 2", "scene.Start@0", "scene.Frame@0", "scene.FrameEnd@0"}));
}

TEST(FrameLoopTest, PlatformEventsReachTheSignalsInTheOrderTheyCame) {
    using K = PlatformEvent::Kind;
    struct Case {
        const char* name;
        std::vector<PlatformEvent> events;
        bool quitFromHook;
        Log_ expected;
        bool running;
    };
    // A Quit event signals quitting in its turn among the events, and later events still arrive;
    // Quit called from a hook signals only after phase 15. Either way the frame finishes before
    // the objects are destroyed.
    const Case cases[] = {
        {"pause and resume", {{K::Pause}, {K::Resume}}, false, {"paused 1", "paused 0", "p15"}, true},
        {"memory and link", {{K::LowMemory}, {K::DeepLink, "game://x"}}, false, {"low memory", "link game://x", "p15"},
         true},
        {"pause, quit, resume",
         {{K::Pause}, {K::Quit}, {K::Resume}},
         false,
         {"paused 1", "quitting", "paused 0", "p15", "level.Disabled@0", "level.Destroying@0", "global.Disabled@0",
          "global.Destroying@0"},
         false},
        {"focus lost twice, then gained",
         {{K::FocusLost}, {K::FocusLost}, {K::FocusGained}},
         false,
         {"focus 0 (0)", "focus 1 (1)", "p15"},
         true},
        {"Quit from a frame hook",
         {},
         true,
         {"p15", "quitting", "level.Disabled@0", "level.Destroying@0", "global.Disabled@0", "global.Destroying@0"},
         false},
    };
    for (const Case& c : cases) {
        Looped l(false);
        core::Subscription last = l.loop.Attach(Phase::Destroy, [&l] { l.w.log.push_back("p15"); });
        core::Subscription paused = l.loop.app.paused.Subscribe([&l](bool p) { l.w.log.push_back(p ? "paused 1" : "paused 0"); });
        core::Subscription focus = l.loop.app.focusChanged.Subscribe([&l](bool f) {
            // Logs the argument beside focused(), which must already agree with it; the second
            // FocusLost changes nothing and so logs nothing.
            l.w.log.push_back(std::string("focus ") + (f ? "1" : "0") + " (" + (l.loop.app.focused() ? "1" : "0") + ")");
        });
        core::Subscription quitting = l.loop.app.quitting.Subscribe([&l] { l.w.log.push_back("quitting"); });
        core::Subscription memory = l.loop.app.lowMemory.Subscribe([&l] { l.w.log.push_back("low memory"); });
        core::Subscription link =
            l.loop.app.deepLink.Subscribe([&l](const std::string& url) { l.w.log.push_back("link " + url); });
        l.w.AddProbe(l.w.table.Create("level"), true, [&l, &c](Probe&, const char* hook) {
            if (c.quitFromHook && core::test_support::Is(hook, "Frame")) l.loop.app.Quit();
        }, "level");
        core::SceneObject& global = l.w.table.Create("global");
        // Kept objects are destroyed too when the loop ends, here after the one that is not kept.
        global.KeepAcrossSceneLoads();
        l.w.AddProbe(global, true, {}, "global");
        l.w.log.clear();
        l.loop.Start();
        const bool running = l.loop.Step({1.0 / 60, 1.0 / 60, c.events});
        // "Frame" also matches the FrameEnd entries; removing them leaves the signals, p15 and the
        // teardown.
        std::erase_if(l.w.log, [](const std::string& e) { return e.find("Start@") != std::string::npos ||
                                                                 e.find("Frame") != std::string::npos; });
        EXPECT_EQ(l.w.log, c.expected) << c.name;
        EXPECT_EQ(running, c.running) << c.name;
        if (!running) {
            EXPECT_EQ(l.w.table.LiveCount(), 0u) << c.name;
            l.w.log.clear();
            // Once ended, the loop answers false again and logs neither a hook nor p15.
            EXPECT_FALSE(l.loop.Step({1.0 / 60, 1.0 / 60, {}})) << c.name;
            EXPECT_TRUE(l.w.log.empty()) << c.name << ": no frame after the end";
        }
    }
}

TEST(FrameLoopTest, ThrowingAttachedWorkIsLoggedAndTheFrameGoesOn) {
    Looped l(false);
    Log_ logged;
    core::Subscription listening = core::Log::Listen([&](core::LogType, const std::string& text, const std::string&) {
        logged.push_back(text);
    });
    // Attached before the good one, so "after" shows that a throw does not cost the phase its
    // later work.
    core::Subscription bad = l.loop.Attach(Phase::Kernel, [] { throw std::runtime_error("kernel failed"); });
    core::Subscription good = l.loop.Attach(Phase::Kernel, [&l] { l.w.log.push_back("after"); });
    EXPECT_TRUE(l.Step());
    EXPECT_EQ(logged, Log_{"[FrameLoop] phase 7: kernel failed"});
    EXPECT_EQ(l.w.log, Log_{"after"});
}

}  // namespace
}  // namespace engine::loop
