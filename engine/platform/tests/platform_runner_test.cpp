#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object_table.h"
#include "engine/loop/frame_loop.h"
#include "engine/platform/headless_platform.h"
#include "engine/platform/platform_runner.h"
#include "engine/platform/preferences.h"
#include "engine/platform/tests/support/temp_folder.h"

namespace engine::platform {
namespace {

using loop::PlatformEvent;
using Kind = PlatformEvent::Kind;

// A headless run with preferences in a temporary folder; `log` records what reached the App and
// what the preferences file held at that moment.
struct HeadlessRun {
    test_support::TempFolder dir;
    core::ObjectTable table;
    loop::FrameLoop loop{table};
    HeadlessPlatform host;
    Preferences prefs{dir.path};
    std::vector<std::string> log;
    std::vector<core::Subscription> subs;
    std::unique_ptr<PlatformRunner> runner;

    HeadlessRun() {
        // Subscribed before the runner, so these run before its save, as a kernel's pause
        // handling runs before local storage is written.
        subs.push_back(loop.app.paused.Subscribe([this](bool p) {
            Note(p ? "paused(true)" : "paused(false)");
            prefs.Set("state", p ? "paused" : "running");
        }));
        subs.push_back(loop.app.quitting.Subscribe([this] {
            Note("quitting");
            prefs.Set("state", "quit");
        }));
        subs.push_back(loop.app.lowMemory.Subscribe([this] { Note("lowMemory"); }));
        subs.push_back(loop.app.deepLink.Subscribe([this](const std::string& url) { Note("deepLink " + url); }));
        runner = std::make_unique<PlatformRunner>(loop, host, &prefs);
    }
    void Note(const std::string& what) {
        log.push_back("f" + std::to_string(host.Frame() - 1) + " p" + std::to_string(loop.CurrentPhase()) + " " + what);
    }
    // The state value the file holds now.
    std::string Saved() { return Preferences(dir.path).Get("state", "-"); }
};

TEST(PlatformRunnerTest, ScriptedEventsBecomeSignalsInPhaseTwoAndPreferencesAreSavedAtPauseAndQuit) {
    HeadlessRun r;
    r.host.Script(1, {Kind::Pause});
    r.host.Script(2, {Kind::Resume});
    r.host.Script(2, {Kind::LowMemory});
    r.host.Script(3, {Kind::LowMemory});
    r.host.Script(3, {Kind::DeepLink, "game://open/7"});
    r.host.Script(4, {Kind::Quit});
    std::vector<std::string> savedAfterFrame;
    while (r.runner->Step()) savedAfterFrame.push_back(r.Saved());
    EXPECT_EQ(r.log, (std::vector<std::string>{
                         "f1 p2 paused(true)",
                         "f2 p2 paused(false)",
                         "f2 p2 lowMemory",
                         "f3 p2 lowMemory",
                         "f3 p2 deepLink game://open/7",
                         "f4 p2 quitting",
                     }));
    // Frame 0 had nothing to save; the pause was saved at once, the resume at its frame's end.
    EXPECT_EQ(savedAfterFrame, (std::vector<std::string>{"-", "paused", "running", "running"}));
    EXPECT_EQ(r.Saved(), "quit");
    EXPECT_FALSE(r.prefs.Dirty());
    EXPECT_FALSE(r.runner->Step());
}

TEST(PlatformRunnerTest, APauseSavesBeforeTheFrameGoesOn) {
    HeadlessRun r;
    r.host.Script(0, {Kind::Pause});
    std::string seenInPhase3;
    auto sub = r.loop.Attach(loop::Phase::MainThread, [&] { seenInPhase3 = r.Saved(); });
    r.runner->Step();
    EXPECT_EQ(seenInPhase3, "paused");
}

TEST(PlatformRunnerTest, AFailedSaveIsRetriedAtTheNextFrame) {
    HeadlessRun r;
    r.prefs.Set("state", "one");
    int failures = 1;
    r.prefs.SetFaultHook([&](std::string_view call) { return call == "rename" && failures-- > 0; });
    r.runner->Step();
    EXPECT_EQ(r.Saved(), "-");
    EXPECT_TRUE(r.prefs.Dirty());
    r.runner->Step();
    EXPECT_EQ(r.Saved(), "one");
}

TEST(PlatformRunnerTest, VirtualTimeAdvancesPerFrameAndStallsAndTheHostSettingsReachTheApp) {
    core::ObjectTable table;
    loop::FrameLoop loop{table};
    HeadlessPlatform host;
    host.frameSeconds = 0.25;
    host.launchUrl = "game://start";
    host.SetDisplay({1170, 2532, {0, 102, 1170, 2361}, {{390, 2442, 390, 90}}, DisplayOrientation::Portrait, 120});
    PlatformRunner runner(loop, host);
    EXPECT_EQ(loop.app.launchUrl, "game://start");
    EXPECT_TRUE(loop.app.batchMode);

    std::vector<double> real;
    for (int frame = 0; frame < 4; ++frame) {
        if (frame == 2) host.Stall(3);
        runner.Step();
        real.push_back(loop.clock.realTimeSinceStart);
    }
    EXPECT_EQ(real, (std::vector<double>{0, 0.25, 3.5, 3.75}));
    EXPECT_EQ(runner.Display(), host.Display());
    host.frameSeconds = 0;
    runner.Step();
    EXPECT_EQ(loop.clock.realTimeSinceStart, 3.75);
}

// Each frame's display facts are the host's as the frame began, field by field, however the
// cut-outs come and go (with none on either side the copy takes a shorter way).
TEST(PlatformRunnerTest, TheDisplayFactsFollowTheHostEachFrame) {
    core::ObjectTable table;
    loop::FrameLoop loop{table};
    HeadlessPlatform host;
    PlatformRunner runner(loop, host);
    const DisplayFacts portrait{1170, 2532, {0, 102, 1170, 2361}, {}, DisplayOrientation::Portrait, 120};
    const DisplayFacts notched{1170, 2532, {0, 102, 1170, 2361}, {{390, 2442, 390, 90}}, DisplayOrientation::Portrait, 120};
    const DisplayFacts landscape{2532, 1170, {102, 0, 2361, 1170}, {}, DisplayOrientation::LandscapeLeft, 60};
    for (const DisplayFacts& facts : {portrait, notched, landscape, notched, notched, portrait, DisplayFacts{}}) {
        host.SetDisplay(facts);
        runner.Step();
        host.SetDisplay(notched);  // changed after the frame: not seen until the next one
        EXPECT_EQ(runner.Display(), facts);
    }
}

// displayChanged comes once, in phase 2 before the application's signals, in each frame whose facts
// differ from the last frame's; the first frame compares with the facts the runner was made with.
TEST(PlatformRunnerTest, ADisplayChangeIsRaisedOnceInPhaseTwoOfItsFrame) {
    HeadlessRun r;
    r.subs.push_back(r.runner->displayChanged.Subscribe([&](const DisplayFacts& facts) {
        r.Note("display " + std::to_string(facts.width) + "x" + std::to_string(facts.height) + " seen " +
               std::to_string(r.runner->Display().width));
    }));
    const DisplayFacts start = r.host.Display();
    const DisplayFacts notched{1170, 2532, {0, 102, 1170, 2361}, {{390, 2442, 390, 90}}, DisplayOrientation::Portrait, 60};
    DisplayFacts saferNotched = notched;
    saferNotched.safeArea.height = 2300;
    const std::vector<DisplayFacts> frames = {start, HeadlessPlatform::PlainDisplay(2400, 1080),
                                              HeadlessPlatform::PlainDisplay(2400, 1080), notched, notched,
                                              saferNotched, start};
    r.host.Script(1, {Kind::Pause});
    for (const DisplayFacts& facts : frames) {
        r.host.SetDisplay(facts);
        r.runner->Step();
    }
    EXPECT_EQ(r.log, (std::vector<std::string>{
                         "f1 p2 display 2400x1080 seen 2400",
                         "f1 p2 paused(true)",
                         "f3 p2 display 1170x2532 seen 1170",
                         "f5 p2 display 1170x2532 seen 1170",
                         "f6 p2 display 1920x1080 seen 1920",
                     }));
}

}  // namespace
}  // namespace engine::platform
