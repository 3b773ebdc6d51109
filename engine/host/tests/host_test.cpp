/*
 * Runs whole headless hosts through testing::World and checks what a caller sees of them: records,
 * frame counts, exit results, errors, platform services, fonts and audio. Most tests follow one
 * order: fill HostOptions, make the world, script events or hooks, step or run the host, then
 * compare. Scripted platform frames count from 0 while records count from 1, so an event scripted
 * at 2 arrives with the third frame. Objects handed over by pointer in the options are declared
 * before the world, so that they outlive the host using them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/bundle_archive.h"
#include "engine/audio/audio.h"
#include "engine/audio/clip.h"
#include "engine/audio/source.h"
#include "engine/host/host.h"
#include "engine/host/test_world.h"
#include "engine/loop/async_op.h"
#include "engine/math/global_random.h"
#include "engine/text/fonts.h"
#include "engine/text/tests/support/built_in_fonts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_rect.h"
#include "engine/web/web_request.h"

namespace engine::host {
namespace {

// Frames that move an object by random draws, log every 100th frame and send a request at
// frame 10, so each part of the record has something in it.
std::string RunRecords(std::uint64_t seed, std::uint64_t frames) {
    HostOptions options;
    options.seed = seed;
    testing::World world(options);
    Host& host = world.host();
    world.Web().Script("https://cdn.test/a", {.status = 200, .body = "abc"});
    core::SceneObject& mover = host.Table().Create("Mover");
    // The inactive child gives the records an object with "active":false, which the test looks for
    // by name.
    host.Table().Create("Child", &mover).SetActive(false);
    // Held outside the hook so that the request lives on after frame 10, until the records have
    // been read.
    std::unique_ptr<web::WebRequest> request;
    host.Attach(loop::Phase::FrameHooks, [&] {
        // The only use of the seed here: the position drawn each frame is what makes the records
        // of two seeds differ.
        mover.localPosition.x = math::GlobalRandom::Value();
        const std::uint64_t frame = host.Loop().clock.frameCounter;
        if (frame % 100 == 0) core::Log::Info("frame " + std::to_string(frame));
        if (frame == 10) {
            request = std::make_unique<web::WebRequest>(host.Web(), "GET", "https://cdn.test/a");
            (void)request->Send();
        }
    });
    EXPECT_TRUE(host.Step(frames));
    std::string all;
    for (const FrameRecord& record : host.Records()) all += record.ToJson() + "\n";
    return all;
}

TEST(HostTest, SameSeedGivesByteIdenticalRecordsAndAnotherSeedOtherDraws) {
    const std::string first = RunRecords(7, 600);
    // Each call builds a new world with its own temporary folder, so equal text also shows that no
    // folder path or state of the earlier run gets into the records.
    EXPECT_EQ(first, RunRecords(7, 600));
    EXPECT_NE(first, RunRecords(8, 600));
    EXPECT_NE(first.find(R"("requests":[{"method":"GET","url":"https://cdn.test/a"}])"), std::string::npos);
    EXPECT_NE(first.find(R"({"type":"Info","text":"frame 100"})"), std::string::npos);
    EXPECT_NE(first.find(R"("name":"Child","active":false)"), std::string::npos);
    // Records number frames from 1, so the last of 600 steps is frame 600.
    EXPECT_NE(first.find(R"({"frame":600,)"), std::string::npos);
}

TEST(HostTest, RunUntilPastItsLimitNamesTheConditionAndTheFrame) {
    testing::World world;
    Host& host = world.host();
    // The condition holds after three frames, within the limit of five, and the host must stop
    // there instead of using up the limit.
    host.RunUntil([&] { return host.Frame() == 3; }, 5, "three frames");
    EXPECT_EQ(host.Frame(), 3u);
    try {
        host.RunUntil([] { return false; }, 4, "the door opens");
        FAIL() << "RunUntil returned";
    } catch (const HostError& error) {
        // The limit counts frames from the call, not from the start: three frames were already
        // run, and four more without the condition end at frame 7.
        EXPECT_STREQ(error.what(), "[Host] RunUntil: the door opens did not hold within 4 frames (frame 7)");
    }
}

TEST(HostTest, RunStopsAtTheFrameLimitOrAtQuit) {
    struct Case {
        std::uint64_t limit;
        std::uint64_t quitAt;  // 0: no quit
        std::uint64_t frames;
        bool quit;
    };
    // A limit of 0 means none. In the second case the quit scripted at 3 comes with the fourth
    // frame, well before the limit of 50, so four frames are counted; in the third only the quit
    // at 2 ends the run, after three frames.
    for (const Case& c : {Case{5, 0, 5, false}, Case{50, 3, 4, true}, Case{0, 2, 3, true}}) {
        HostOptions options;
        options.frameLimit = c.limit;
        testing::World world(options);
        if (c.quitAt != 0) world.host().Platform().Script(c.quitAt, {loop::PlatformEvent::Kind::Quit});
        const RunResult result = world.host().Run();
        EXPECT_EQ(result.frames, c.frames) << c.limit;
        EXPECT_EQ(result.quit, c.quit) << c.limit;
        // Reaching the limit and quitting both count as success, so the exit code is 0 in each
        // case.
        EXPECT_EQ(result.ExitCode(), 0);
    }
}

// An operation another thread finishes in the frame the application quits reaches the main
// thread before Run returns (held back in lockstep or not), so nothing awaiting it is dropped.
TEST(HostTest, AfterAQuitTheOperationsOtherThreadsFinishedAreDelivered) {
    for (const bool lockstep : {false, true}) {
        HostOptions options;
        options.lockstep = lockstep;
        testing::World world(options);
        Host& host = world.host();
        std::shared_ptr<loop::AsyncOp> op;
        bool delivered = false;
        // Declared outside the hook so that the subscription outlasts the frame that makes it and
        // is still there when the completion is delivered.
        core::Subscription done;
        host.Attach(loop::Phase::FrameHooks, [&] {
            if (host.Loop().clock.frameCounter != 2) return;
            op = loop::AsyncOp::Create(host.Loop().queue);
            done = op->OnDone([&](const loop::AsyncOp&) { delivered = true; });
            // The thread takes its own reference to the operation, and the join makes sure
            // Complete has run before Quit is called. The completion is therefore already waiting
            // for the main thread when the application ends.
            std::thread([op = op] { op->Complete(); }).join();
            host.Loop().app.Quit();
        });
        const RunResult result = host.Run();
        EXPECT_TRUE(result.quit) << lockstep;
        // Fatal, because the next line dereferences the operation, which is null if the hook never
        // reached frame 2.
        ASSERT_NE(op, nullptr) << lockstep;
        EXPECT_TRUE(op->done()) << lockstep;
        EXPECT_TRUE(delivered) << lockstep;
    }
}

TEST(HostTest, StepAnswersWhetherTheApplicationGoesOn) {
    testing::World world;
    world.host().Platform().Script(2, {loop::PlatformEvent::Kind::Quit});
    struct Call {
        std::uint64_t frames;
        bool goesOn;
    };
    // The quit comes with the third frame; zero frames answer for the frames before.
    for (const Call& call : {Call{0, true}, Call{2, true}, Call{0, true}, Call{3, false}, Call{0, false}, Call{1, false}}) {
        // All calls share one world, so their order matters: {2, true} runs the first two frames,
        // the third frame with the quit falls in {3, false}, and the calls after it must go on
        // answering false, even for zero frames.
        EXPECT_EQ(world.host().Step(call.frames), call.goesOn) << call.frames << " frames at frame " << world.host().Frame();
    }
}

TEST(HostTest, AStartHookThatThrowsIsLoggedAndEndsTheStart) {
    testing::World world;
    world.ExpectError("[Host] start hook configs: no configs");
    std::vector<std::string> ran;
    world.host().BeforeFirstScene("configs", [] { throw std::runtime_error("no configs"); });
    // This hook and the one after the first scene only note that they ran; the list staying empty
    // shows that the failure in "configs" stopped both kinds.
    world.host().BeforeFirstScene("services", [&] { ran.push_back("services"); });
    world.host().AfterFirstScene("first sequence", [&] { ran.push_back("first sequence"); });
    const RunResult result = world.host().Run();
    EXPECT_EQ(result.ExitCode(), 1);
    EXPECT_EQ(result.failure, "[Host] start hook configs: no configs");
    EXPECT_EQ(result.frames, 0u);
    EXPECT_EQ(ran, std::vector<std::string>{}) << "no hook starts on what the failed one left half made";
    EXPECT_TRUE(world.Logged("[Host] start hook configs: no configs"));
    EXPECT_TRUE(world.UnexpectedErrors().empty());
    // A failed start is final: stepping the same host afterwards throws instead of trying the
    // hooks again or running frames.
    EXPECT_THROW(world.host().Step(), HostError);
}

TEST(HostTest, AMissingPackageOrBootSceneFailsAtOnceWithItsPath) {
    const std::string missing = (std::filesystem::temp_directory_path() / "host-test-no-package").string();
    HostOptions noPackage;
    noPackage.packageFolder = missing;
    testing::World first(noPackage);
    // World's constructor creates the package folder even when the options name it, so the folder
    // has to be removed after the world is made and before host() looks for it.
    std::filesystem::remove_all(missing);
    try {
        // The host is made on first use, so this call, not the world's construction, is what
        // throws.
        first.host();
        FAIL() << "a host without a package folder was made";
    } catch (const platform::FolderError& error) {
        EXPECT_NE(std::string(error.what()).find(missing), std::string::npos) << error.what();
    }

    // No package folder is given here, so the world supplies an existing but empty one, and the
    // failure is about the archive inside it rather than the folder.
    HostOptions boot;
    boot.bootScene = true;
    testing::World second(boot);
    second.ExpectError("resources.zip");
    try {
        second.host();
        FAIL() << "a host without a boot scene was made";
    } catch (const HostError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "[Host] No boot scene: " + second.PackageFolder().string() + "/resources.zip does not exist");
    }
}

TEST(HostTest, TheHeadlessDisplayTakesTheScreenSizeOfTheOptions) {
    HostOptions options;
    options.screenWidth = 1080;
    options.screenHeight = 2400;
    testing::World world(options);
    EXPECT_EQ(world.host().Display(), platform::HeadlessPlatform::PlainDisplay(1080, 2400));
    EXPECT_EQ(world.host().Display().safeArea, (platform::ScreenRect{0, 0, 1080, 2400}));
    EXPECT_EQ(world.host().Display().refreshRate, 60);
    // The size is checked again after a frame, so beginning a frame must not replace the display
    // set from the options.
    world.host().Step();
    EXPECT_EQ(world.host().Display().width, 1080);
}

TEST(HostTest, TheDumpFrameGoesToTheSink) {
    HostOptions options;
    options.dumpFrame = 2;
    testing::World world(options);
    std::vector<std::string> dumped;
    world.host().SetDumpSink([&](const std::string& json) { dumped.push_back(json); });
    // Steps past the dump frame, so that a sink called on every later frame would show up as more
    // than one entry.
    world.host().Step(4);
    ASSERT_EQ(dumped.size(), 1u);
    // Records start at frame 1, so frame 2 is at index 1.
    EXPECT_EQ(dumped[0], world.host().Records()[1].ToJson());
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(dumped[0].rfind(R"({"frame":2,)", 0), 0u) << dumped[0];
}

// The host's platform services: its headless clipboard under the share sheet, the browser the
// options give, notifications on the loop's virtual real time, and the desktop's bridge again
// after a scripted one.
TEST(HostTest, PlatformServicesAreTheHostsOwnOrTheOptions) {
    platform::HeadlessBrowser browser;
    HostOptions options;
    options.browser = &browser;
    testing::World world(options);
    Host& host = world.host();
    EXPECT_TRUE(host.Share().Share("a code: 4F2K"));
    EXPECT_EQ(host.Clipboard().Get(), "a code: 4F2K");
    EXPECT_TRUE(host.Browser().Open("mailto:help@example.com"));
    // Open refuses this scheme, and the refused address must not show up in the browser's list
    // below either.
    EXPECT_FALSE(host.Browser().Open("javascript:alert(1)"));
    EXPECT_EQ(browser.Opened(), (std::vector<std::string>{"mailto:help@example.com"}));

    platform::LocalNotifications& notifications = host.Notifications();
    notifications.Initialize();
    notifications.RegisterChannel("energy", "Energy", "", platform::NotificationImportance::Default);
    platform::LocalNotification full;
    full.channel = "energy";
    // Due at one virtual second. With 60 frames to the second, 30 frames reach 0.5 and the 40
    // after them about 1.17, so it is shown only after the second step.
    full.fireTime = 1.0;
    const int id = notifications.Schedule(full);
    host.Step(30);
    EXPECT_TRUE(notifications.Shown().empty()) << "half a virtual second";
    host.Step(40);
    EXPECT_EQ(notifications.Shown(), (std::vector<int>{id}));

    auto scripted = std::make_unique<platform::ScriptedDeviceBridge>(host.Loop().queue, host.Table());
    scripted->apiLevel = 30;
    host.SetBridge(std::move(scripted));
    EXPECT_EQ(host.Bridge().ApiLevel(), 30);
    // Null drops the scripted bridge: the level goes from 30 back to 0, and looking up a class
    // finds nothing.
    host.SetBridge(nullptr);
    EXPECT_EQ(host.Bridge().ApiLevel(), 0);
    EXPECT_EQ(host.Bridge().Class("AndroidMemoryInfo"), nullptr);
}

// The fonts labels find by name come from the built-in archive's "Fonts/" as assets of the kind
// "font"; one whose bytes are no font is logged naming the asset.
TEST(HostTest, FontsComeFromTheBuiltInResources) {
    testing::World world;
    assets::BundleContents contents;
    contents.assets.push_back({"Fonts/DejaVuSans.ttf", "font", text::testing::FontBytes("DejaVuSans")});
    contents.assets.push_back({"Fonts/Broken.ttf", "font", "no font here"});
    // Written before host() is first called, so the archive is in place when the host is made.
    assets::WriteBundle(world.PackageFolder() / "resources.zip", contents, true, assets::EntryNames::Nested);
    world.ExpectError("Fonts/Broken.ttf");
    Host& host = world.host();
    ASSERT_TRUE(host.Types().HasAsset("font"));
    const auto font = text::Fonts::Find("DejaVuSans");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->name(), "DejaVuSans");
    // The archive above holds no bold asset, so this checks the name the font reports, not a
    // loaded bold face.
    EXPECT_EQ(font->boldFace(), "DejaVuSans-Bold");
    // A font that failed to load is looked up like one that never existed: both give null, and the
    // log line is what tells them apart.
    EXPECT_EQ(text::Fonts::Find("Broken"), nullptr);
    EXPECT_TRUE(world.Logged("asset Fonts/Broken.ttf (font): font: not a font"));
    EXPECT_EQ(text::Fonts::Find("Missing"), nullptr);

    // A label on an overlay canvas: the frame's recorded draw carries the text it shows.
    core::SceneObject& hud = host.Table().Create("Hud");
    hud.Add<ui::UiRect>();
    hud.Add<ui::Canvas>();
    core::SceneObject& labelObject = host.Table().Create("Days", &hud);
    labelObject.Add<ui::UiRect>().sizeDelta = {200, 50};
    ui::TextLabel& label = labelObject.Add<ui::TextLabel>();
    label.SetFont("DejaVuSans");
    label.SetText("5 дней");
    ASSERT_TRUE(host.Step());
    // Without this flag the test would pass when no draw matched, since the checks inside the loop
    // would not run.
    bool drawn = false;
    for (const RecordedDraw& draw : host.LastRecord().draws) {
        if (draw.object != "Hud/Days") continue;
        drawn = true;
        EXPECT_EQ(draw.kind, "ui");
        EXPECT_EQ(draw.text, "5 дней");
    }
    EXPECT_TRUE(drawn);
}

// The host's audio renders virtual time in phase 13 and raises the device's changes in phase 2
// of the frame after they were reported.
TEST(HostTest, AudioRendersVirtualTimeAndRaisesDeviceChangesWithTheFrameEvents) {
    audio::NullDevice device(48000);
    HostOptions options;
    options.audioDevice = &device;
    testing::World world(options);
    Host& host = world.host();
    std::vector<std::string> seen;
    // The subscriptions are kept in locals so that they last through all the steps. Each handler
    // notes Host::Frame and the current phase, which gives both the order and the moment of the
    // signals.
    const auto paused = host.Loop().app.paused.Subscribe([&](bool) {
        seen.push_back("paused " + std::to_string(host.Frame()) + " " + std::to_string(host.Loop().CurrentPhase()));
    });
    const auto changed = host.Audio().configurationChanged.Subscribe([&](bool device) {
        seen.push_back("configuration " + std::to_string(device) + " " + std::to_string(host.Frame()) + " " +
                       std::to_string(host.Loop().CurrentPhase()));
    });
    const auto muted = host.Audio().muteChanged.Subscribe([&](bool mute) {
        seen.push_back("mute " + std::to_string(mute) + " " + std::to_string(host.Frame()) + " " +
                       std::to_string(host.Loop().CurrentPhase()));
    });
    host.Platform().Script(1, {loop::PlatformEvent::Kind::Pause});
    auto& source = host.Table().Create("Jingle").Add<audio::Source>();
    // 12000 samples at 24000 a second last half a second, or 30 frames at 60 a second. The steps
    // of 1 and 29 reach exactly that and the source still counts as playing; the 31st frame ends
    // it.
    source.clip = audio::Clip::FromSamples("jingle", 1, 24000, std::vector<float>(12000, 0.25f));
    source.Play();
    ASSERT_TRUE(host.Step(1));
    // Reported between frames, after the first one, so the second frame is the one that has to
    // raise both changes.
    device.ScriptConfigurationChange(true);
    device.ScriptMute(true);
    ASSERT_TRUE(host.Step(29));
    EXPECT_TRUE(source.playing()) << "half a second of the clip is 30 frames";
    ASSERT_TRUE(host.Step(1));
    EXPECT_FALSE(source.playing());
    // Compares the device's total with the whole elapsed time at 48000 samples a second, so
    // rounding in single frames must not add up to a drift.
    EXPECT_EQ(device.Frames(), std::llround(host.Loop().clock.realTimeSinceStart * 48000)) << "every frame's real step";
    EXPECT_FLOAT_EQ(device.Samples()[0], 0.25f);
    // As the display's change, before the application's signals of the same frame.
    EXPECT_EQ(seen, (std::vector<std::string>{"configuration 1 1 2", "mute 1 1 2", "paused 1 2"}));
}

}  // namespace
}  // namespace engine::host
