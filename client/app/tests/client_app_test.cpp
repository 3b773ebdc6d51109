#include "client/app/client_app.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/host/host.h"
#include "engine/platform/device_bridge.h"
#include "engine/platform/sharing.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/texture.h"
#include "engine/window/window_platform.h"

#include <bson/bson.h>
#include <boost/json.hpp>

#include "client/app/tests/support/client_program_test.h"
#include "client/account/loading_screen.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/anr_supervisor.h"
#include "client/kernel/app_exit_info_provider.h"
#include "client/kernel/native_memory_temperature.h"
#include "client/sdk/plugins/plugin_types.h"
#include "client/screens/home/common/home_services.h"
#include "client/startup/chinese_requirements.h"
#include "client/startup/global_errors.h"
#include "client/startup/startup_services.h"
#include "client/startup/initialization.h"
#include "client/kernel/tests/support/support_log_records.h"
#include "client/network/contract/profile_files.h"
#include "client/visuals/rendering/tamrows_render_pipeline.h"
#include "engine/assets/bundle_archive.h"
#include "engine/host/test_world.h"
#include "shared/framework/core/game_clock.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {
namespace {

namespace fs = std::filesystem;

using testing::ProgramRun;
using testing::ReadText;

// A temporary folder for the runs' data; the program runs with its arguments there.
class ClientAppTest : public testing::ClientProgramTest {
protected:
    ClientAppTest() : ClientProgramTest("client-app") {}
};

TEST_F(ClientAppTest, TheHeadlessLocalClientConnectsLogsAndExitsAtItsFrameLimit) {
    const std::string arguments = "--headless --local --frames 900 --run-folder " + (folder / "run").string() + IntroScript();
    const ProgramRun first = Program(arguments);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(first.err.find("Starting new connection"), std::string::npos) << first.err;
    EXPECT_NE(first.err.find("Request loop activated"), std::string::npos) << first.err;
    EXPECT_TRUE(fs::exists(folder / "run" / "data" / "log.log"));
    EXPECT_FALSE(fs::exists(folder / "run" / "data" / "log_prev.log"));
    EXPECT_EQ(first.err.find("cacert.pem"), std::string::npos) << "the sample package ships one: " << first.err;
    const ProgramRun second = Program(arguments + " --dump-frame 5");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_TRUE(fs::exists(folder / "run" / "data" / "log_prev.log"));
    EXPECT_EQ(second.out.rfind(R"({"frame":5,)", 0), 0u) << second.out.substr(0, 200);
    EXPECT_NE(second.out.find(R"("name":"Boot")"), std::string::npos) << "the boot scene's tree is recorded";
}

// The README's headless command, as written, from a fresh folder: the shipped script taps through
// the intro, the run reaches the main screen and ends with 0, and nothing is logged as an error
// (a headless run draws no avatar body, which is information). A second run on the same folder is
// no first game session: no intro plays.
TEST_F(ClientAppTest, TheReadmesHeadlessCommandGetsAFirstStartToTheMainScreenAndTheIntroPlaysOnce) {
    const fs::path script = fs::path(TAMROWS_SOURCE_CONTENT_DIR).parent_path() / "client" / "app" / "scripts" / "tap-through-intro.json";
    const std::string command = "--headless --local --input-script " + script.string();
    // The command names no run folder: the program's default one lies in the working folder, which
    // is the test's own folder here (never the source tree, where a kept profile would make the
    // next test run a returning player's).
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    struct BackHome {
        fs::path to;
        ~BackHome() { fs::current_path(to); }
    } backHome{before};
    const ProgramRun first = Program(command);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::size_t intro = first.err.find("Top screen is now CutsceneScreen");
    ASSERT_NE(intro, std::string::npos) << "a first start plays the intro";
    EXPECT_NE(first.err.find("Top screen is now Main screen", intro), std::string::npos) << first.err;
    EXPECT_EQ(first.err.find("[Error]"), std::string::npos) << first.err;
    EXPECT_EQ(first.err.find("ReportException"), std::string::npos) << "no client exception is sent";
    const ProgramRun second = Program(command);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.err.find("Playing cutscene"), std::string::npos) << second.err;
    EXPECT_NE(second.err.find("Top screen is now Main screen"), std::string::npos) << second.err;
}

// A launch link's gift is claimed once the main screen is up and its coins shown on the reward
// screen; the same link on the next start is already claimed, and nothing is shown.
TEST_F(ClientAppTest, ALaunchLinksGiftIsClaimedOnceAndShownOnTheRewardScreen) {
    const std::string command = "--headless --local --run-folder " + (folder / "run").string() +
                                " --launch-url=tmw://start?gift=localgift" + IntroScript();
    const ProgramRun first = Program(command);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(first.err.find("deepLinkParameters: {gift: \"localgift\"}"), std::string::npos) << "the login carries the set";
    const std::size_t main = first.err.find("Top screen is now Main screen");
    ASSERT_NE(main, std::string::npos) << first.err;
    const std::size_t claimed = first.err.find("details: [code: LOCALGIFT, result: Success]", main);
    ASSERT_NE(claimed, std::string::npos) << first.err;
    EXPECT_NE(first.err.find("Top screen is now RewardScreen", claimed), std::string::npos) << first.err;
    const ProgramRun second = Program(command);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_NE(second.err.find("details: [code: LOCALGIFT, result: AlreadyClaimed]"), std::string::npos) << second.err;
    EXPECT_EQ(second.err.find("Top screen is now RewardScreen"), std::string::npos) << second.err;
}

TEST_F(ClientAppTest, TheStartUpSendsTheFunnelStagesUpTo180) {
    const ClientOptions options = LocalRun(900);
    const ClientRunResult result = ClientApp::Run(options, [](engine::host::Host& host) {
        host.Attach(engine::loop::Phase::FrameHooks, [] {
            testing::CloseStartPopup();
            testing::SkipStartTutorial();
            testing::CloseConversionScreen();
        });
    });
    ASSERT_EQ(result.exitCode, 0) << result.failure;
    EXPECT_EQ(result.frames, 900u);
    // In the start-up's order: the login (130) before the initial pack (90, 100), the systems (140)
    // before the first-session pack (110, 120); the popup queue's first free moment (180) after the
    // main screen (and after the start's clothing-set pop-up closes; the bush tutorial takes the
    // queue's first turn, and the short trip's conversion screen queued meanwhile the next).
    EXPECT_EQ(result.funnelStages,
              (std::vector<std::int32_t>{20, 30, 40, 50, 60, 70, 80, 130, 90, 100, 140, 110, 120, 150, 160, 170, 180}));
}

// The device clock and the game time follow the host's virtual time from the start time given,

// Once the start-up is done, its platform calls go to the host (the headless region, the host's
// browser, the application's quit, which ends the run before its frame limit) and the kernel's
// native calls and exit records to the host's device bridge.
// The support chat as the program reaches it: the tags it was opened with; unread replies.
class SupportChatProbe : public Helpshift {
public:
    static std::string ClassName() { return "SupportChatProbe"; }
    void Show(const std::optional<std::string>&, const std::optional<std::string>& tag) override {
        tags.push_back(tag.value_or("<none>"));
    }
    bool HasNewConversations() override { return true; }
    std::vector<std::string> tags;
};

TEST_F(ClientAppTest, PlatformCallsReachTheHostsBrowserBridgeAndQuit) {
    using engine::platform::NativeValue;
    std::optional<std::string> country;
    std::vector<std::string> opened, calls;
    std::int64_t memory = 0;
    std::size_t exitRecords = 0;
    std::vector<std::string> supportTags;
    bool supportMark = false;
    const ClientRunResult result = ClientApp::Run(LocalRun(900), [&](engine::host::Host& host) {
        auto bridge = std::make_unique<engine::platform::ScriptedDeviceBridge>(host.Loop().queue, host.Table());
        bridge->apiLevel = 30;
        bridge->exitRecords = {{6, 0, 10, 20, 1'700'000'000'000}};
        bridge->ScriptMethod("AndroidMemoryInfo", "getMemory", [](const auto&) { return NativeValue(512.0 * 1024 * 1024); });
        bridge->ScriptMethod("ANRSupervisor", "create", [](const auto&) { return NativeValue(); });
        bridge->ScriptMethod("ANRSupervisor", "start", [](const auto&) { return NativeValue(); });
        auto& scripted = *bridge;
        host.SetBridge(std::move(bridge));
        host.Attach(engine::loop::Phase::FrameHooks, [&, done = false, popupClosed = false]() mutable {
            // Once the start-up's screens have settled (the loading screen's closing fade and the
            // start's clothing-set pop-up run on the frame clock, which stops with the quit).
            if (testing::CloseStartPopup()) popupClosed = true;
            if (done || !popupClosed || Initialization::state != InitializationState::Normal) return;
            const ScreenController* screens = ScreenController::Instance();
            if (screens != nullptr && std::any_of(screens->stack.begin(), screens->stack.end(), [](const ScreenStackSlot& slot) {
                    return dynamic_cast<const LoadingScreen*>(slot.screen) != nullptr || slot.screen->Owner().name == "ClothingSetScreen";
                })) {
                return;
            }
            done = true;
            exitRecords = AppExitInfoProvider::NewExitInfos().size();
            StartupServices& services = Initialization::Services();
            country = services.DeviceCountry();
            services.OpenUrl("https://example.com/help");
            services.OpenUrl("file:///etc/passwd");
            memory = NativeMemoryTemperature::GetMemoryNow();
            ANRSupervisor::OnAdStarted();
            calls = scripted.Calls();
            opened = dynamic_cast<engine::platform::HeadlessBrowser&>(host.Browser()).Opened();
            SupportChatProbe& chat = OptionalPlugin<Helpshift>::RegisterImplementation<SupportChatProbe>();
            GlobalErrors::ContactSupportAboutBan();
            GlobalErrors::ContactSupportClick();
            supportTags = chat.tags;
            supportMark = HomeServices::Current().hasNewSupportConversations();
            services.QuitApplication();
        });
    });
    ASSERT_EQ(result.exitCode, 0) << result.failure;
    EXPECT_LT(result.frames, 900u) << "the quit ends the run";
    EXPECT_EQ(country, "US");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/help"}));
    EXPECT_EQ(memory, 512 * 1024 * 1024);
    EXPECT_EQ(exitRecords, 1u);
    EXPECT_EQ(supportTags, (std::vector<std::string>{"tmwt: req: ban (auto)", "<none>"}));
    EXPECT_TRUE(supportMark);
    // The supervisor starts once, after whatever the probe was asked.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front(), "AndroidMemoryInfo.getMemory()");
    EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
              (std::vector<std::string>{"ANRSupervisor.create(callback, true)", "ANRSupervisor.start()"}));
}
// not the wall clock; the local server keeps the same time, so the login goes through.
TEST_F(ClientAppTest, TheGameClockIsTheHostsFromItsStartTime) {
    ClientOptions options = LocalRun(900);
    options.startTime = 1'700'000'000;
    double seconds = -1;
    std::int64_t device = 0, game = 0;
    const ClientRunResult result = ClientApp::Run(options, testing::ClosingTheIntro([&](engine::host::Host& host) {
        host.Attach(engine::loop::Phase::FrameHooks, [&] {
            if (host.Frame() != 800) return;
            seconds = host.Loop().clock.realTimeSinceStart;
            device = korv::GameClock::RealNow();
            game = korv::GameClock::Now();
        });
    }));
    ASSERT_EQ(result.exitCode, 0) << result.failure;
    ASSERT_GT(seconds, 10.0);
    EXPECT_EQ(device, 1'700'000'000 + static_cast<std::int64_t>(seconds));
    EXPECT_GE(game, 1'700'000'000);
    EXPECT_LE(game, device + 1) << "the profile's time is the server's, on the same clock";
}

// The package at `to`: the sample's, its built-in "cacert.pem" replaced by `certificates` (none:
// left out).
void CopyPackage(const fs::path& to, const std::optional<std::string>& certificates) {
    fs::copy(TAMROWS_CLIENT_PACKAGE_DIR, to, fs::copy_options::recursive);
    const fs::path archivePath = to / "resources.zip";
    engine::assets::BundleContents contents;
    {
        const auto archive = engine::assets::BundleArchive::OpenFile(archivePath, 0, engine::assets::EntryNames::Nested);
        for (const auto& asset : archive->assets()) {
            if (asset.name != "cacert.pem") contents.assets.push_back({asset.name, asset.kind, archive->Read(asset.name)});
        }
        for (const auto& scene : archive->scenes()) contents.scenes.push_back({scene, archive->Read(scene)});
    }
    if (certificates) contents.assets.push_back({"cacert.pem", "text", *certificates});
    engine::assets::WriteBundle(archivePath, contents, true, engine::assets::EntryNames::Nested);
}

// The client's start makes the telemetry's network context from the built-in "cacert.pem", as the
// normal start does: a missing file is said once and the system's authorities serve, an unusable
// one is named; neither stops the run (nothing is posted in local play).
TEST_F(ClientAppTest, TheStartReadsTheBuiltInCertificateBundle) {
    struct Case {
        const char* name;
        std::optional<std::string> certificates;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"missing", std::nullopt, "Failed to load cacert.pem file."},
        {"unusable", "not a certificate",
         "[Telemetry] The built-in cacert.pem cannot be used: [Network] The trusted certificate bundle holds no certificate"},
    };
    for (const Case& c : cases) {
        const fs::path package = folder / c.name;
        CopyPackage(package, c.certificates);
        const ProgramRun ran = Program("--headless --local --frames 300 --package " + package.string() + " --run-folder " +
                                       (folder / c.name / "run").string() + IntroScript());
        EXPECT_EQ(ran.exitCode, 0) << c.name << "\n" << ran.err;
        std::size_t times = 0;
        for (std::size_t at = ran.err.find(c.said); at != std::string::npos; at = ran.err.find(c.said, at + 1)) ++times;
        EXPECT_EQ(times, 1u) << c.name << "\n" << ran.err;
    }
}

// The partner edition's confirmed player lives in the platform's preferences in the run folder: the
// first run asks and stores the player once confirmed, a second run on the same folder lets the
// same player in without asking.
TEST_F(ClientAppTest, ASecondRunKeepsThePartnersConfirmedPlayer) {
    class Screen final : public ChineseRequirements::IRealIdScreen {
    public:
        void ShowError(const std::string& text) override { errors.push_back(text); }
        void Close() override { ++closed; }
        std::vector<std::string> errors;
        int closed = 0;
    };
    struct Run {
        bool askedAtOnce = false;
        bool letIn = false;
        std::string player;
    };
    ChineseRequirements::SetInstance(std::make_shared<ChineseRequirements>());
    const auto run = [&](bool confirm) {
        Run seen;
        Screen screen;
        std::optional<korv::Task<bool>> check;
        const ClientRunResult result = ClientApp::Run(LocalRun(900), testing::ClosingTheIntro([&](engine::host::Host& host) {
            host.Attach(engine::loop::Phase::FrameHooks, [&] {
                if (check || Initialization::state != InitializationState::Normal || korv::Profile::current() == nullptr) return;
                seen.player = korv::Profile::current()->id();
                check = ChineseRequirements::Instance().DoRealIdCheck();
                seen.askedAtOnce = !check->IsCompleted();
                if (confirm && seen.askedAtOnce) ChineseRequirements::Instance().InputUserRealId("张伟", "11010519491231002X", screen);
                seen.letIn = check->IsCompleted() && check->GetResult();
            });
        }));
        EXPECT_EQ(result.exitCode, 0) << result.failure;
        EXPECT_TRUE(screen.errors.empty());
        return seen;
    };
    const Run first = run(true);
    EXPECT_TRUE(first.askedAtOnce) << "a player never confirmed on the device is asked";
    EXPECT_TRUE(first.letIn);
    EXPECT_FALSE(first.player.empty());
    EXPECT_EQ(ChineseRequirements::Preferences().GetString(ChineseRequirements::LastConfirmedPlayerKey), std::nullopt)
        << "between runs the platform's preferences are gone from memory";
    const Run second = run(false);
    EXPECT_EQ(second.player, first.player);
    EXPECT_FALSE(second.askedAtOnce) << "the confirmation was kept";
    EXPECT_TRUE(second.letIn);
    ChineseRequirements::SetInstance(nullptr);
}

TEST_F(ClientAppTest, EngineLinesReachTheSupportLogOnceAndTheEngineNotificationsTheTelemetry) {
    const ClientOptions options = LocalRun(900);
    const ClientRunResult result = ClientApp::Run(options, testing::ClosingTheIntro([](engine::host::Host& host) {
        host.Attach(engine::loop::Phase::FrameHooks, [&host] {
            if (host.Frame() != 700) return;
            engine::core::Log::Warning("[Test] an engine warning during a frame");
            host.Loop().queue.Post([] { throw std::runtime_error("[Test] a posted action fails"); });
            host.Platform().Script(host.Platform().Frame(), {engine::loop::PlatformEvent::Kind::LowMemory});
        });
    }));
    ASSERT_EQ(result.exitCode, 0) << result.failure;
    const std::string log = ReadText(folder / "run" / "data" / "log.log");
    EXPECT_EQ(testing::SupportLogRecords(log, 'W', "[Test] an engine warning during a frame"), 1u) << log;
    EXPECT_EQ(testing::SupportLogRecords(log, 'X', "[MainThreadQueue] posted action: [Test] a posted action fails"), 1u) << log;
    // A line the framework logger writes reaches the file once too, through the engine log.
    EXPECT_EQ(testing::SupportLogRecords(log, 'I', "Request loop activated"), 1u) << log;
    EXPECT_EQ(std::count(result.telemetryEvents.begin(), result.telemetryEvents.end(), "error"), 1);
    EXPECT_EQ(std::count(result.telemetryEvents.begin(), result.telemetryEvents.end(), "lowMemory"), 1);
}

TEST_F(ClientAppTest, AFailedHookBeforeTheFirstSceneEndsTheRunBeforeTheFirstSequence) {
    const ClientOptions options = LocalRun(300);
    const ClientRunResult result = ClientApp::Run(options, [](engine::host::Host& host) {
        host.BeforeFirstScene("services", [] { throw std::runtime_error("half made"); });
    });
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.failure, "[Host] start hook services: half made");
    // Pre-initialisation's stages (20, 30) and none of the first sequence's (50 on).
    EXPECT_EQ(result.funnelStages, (std::vector<std::int32_t>{20, 30}));
    const std::string log = ReadText(folder / "run" / "data" / "log.log");
    EXPECT_NE(log.find("[Host] start hook services: half made"), std::string::npos) << log;
}

// A failed step (here the local server refusing a stored module the client could not read from
// the login's answer) ends in an error dialog, which nobody answers in batch mode: the run ends at
// once, failing with the cause, not at its frame limit.
TEST_F(ClientAppTest, AnErrorDialogEndsTheRunAtOnceWithItsCause) {
    const fs::path profiles = folder / "run" / "profiles";
    const quarnel::zeph::ProfileFiles files(profiles);
    fs::create_directories(profiles);
    bson_t document = BSON_INITIALIZER;
    bson_append_utf8(&document, "name", -1, "\xc3\x28", 2);
    korv::ProfileData stored;
    stored.Id = "local-player";
    stored.Set("Inventory", korv::Bytes(bson_get_data(&document), bson_get_data(&document) + document.len));
    bson_destroy(&document);
    files.Save(stored);

    ClientOptions options;
    options.headless = options.local = true;
    options.frames = 36'000;
    options.runFolder = (folder / "run").string();
    const ClientRunResult result = ClientApp::Run(options);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_LT(result.frames, 3'000u);
    EXPECT_NE(result.failure.find("[Client] The run ended on an error dialog"), std::string::npos) << result.failure;
    EXPECT_NE(result.failure.find("its module Inventory cannot be read"), std::string::npos) << result.failure;
}

TEST_F(ClientAppTest, RefusalsAndFailuresSayWhatAndWhere) {
    fs::create_directories(folder / "bare");
    std::ofstream(folder / "bare" / "configs.bin") << "x";
    struct Case {
        std::string arguments;
        int exitCode;
        std::string err;
        bool usage;
    };
    const std::string run = " --run-folder " + (folder / "run").string();
    const std::vector<Case> cases = {
        {"--headless --fast", 2, "[Client] Unknown option \"--fast\"", true},
        {"--local", 2, "[Client] Give --headless or --window", true},
        {"--headless --frames=many", 2, "[Client] The option --frames needs a whole number of frames from 1 to 2147483647, not \"many\"",
         true},
        // 0 would be no limit for the engine: the run would never quit.
        {"--headless --local --frames 0" + run, 2,
         "[Client] The option --frames needs a whole number of frames from 1 to 2147483647, not \"0\"", true},
        // An empty run folder would put the data folder at the filesystem root.
        {"--headless --local --run-folder ''", 2, "[Client] The option --run-folder needs a value, not an empty text", true},
        {"--headless --package " + (folder / "none").string() + run, 1, (folder / "none").string(), false},
        {"--headless --package " + (folder / "bare").string() + run, 1,
         "[Host] No boot scene: " + (folder / "bare" / "resources.zip").string() + " does not exist", false},
    };
    for (const Case& c : cases) {
        const ProgramRun ran = Program(c.arguments);
        EXPECT_EQ(ran.exitCode, c.exitCode) << c.arguments << "\n" << ran.err;
        EXPECT_NE(ran.err.find(c.err), std::string::npos) << c.arguments << "\n" << ran.err;
        EXPECT_EQ(ran.err.find("usage: tamrows_client") != std::string::npos, c.usage) << c.arguments;
        // A refused command line writes nothing.
        if (c.usage) {
            EXPECT_FALSE(fs::exists(folder / "run")) << c.arguments;
        }
    }
    EXPECT_EQ(Program("--help").exitCode, 0);
}

TEST_F(ClientAppTest, AWindowWithoutADisplaySaysWhyAndWritesNoScreenshot) {
    const fs::path shot = folder / "shot.png";
    const int status = std::system(("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(TAMROWS_CLIENT_PATH) +
                                    " --window --local --frames 2 --screenshot " + shot.string() + " --run-folder " +
                                    (folder / "run").string() + " 2>" + (folder / "err.txt").string())
                                       .c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
    const std::string err = ReadText(folder / "err.txt");
    EXPECT_NE(err.find("[Window] Cannot open a 1280x720 window with a GL 3.3 core context: no display"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(shot));
}

TEST_F(ClientAppTest, AWindowRunWritesItsLastFrameAsAPngOfTheWindowsSize) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    const fs::path shot = folder / "shot.png";
    // Enough frames for the start-up and its intro to end on a loaded machine: a window runs on
    // real time.
    const ProgramRun ran = Program("--window --local --frames 600 --screen 320x200 --dump-frame 599 --screenshot " +
                                   shot.string() + " --run-folder " + (folder / "run").string() + IntroScript(320, 200));
    EXPECT_EQ(ran.exitCode, 0) << ran.err;
    // The window's device records what it drew as the headless one does: the frame record lists
    // the world camera's draws.
    EXPECT_NE(ran.out.find(R"("kind":"draw","camera":"World controller/Move area/Camera holder/Main camera")"), std::string::npos)
        << ran.out.substr(0, 400);
    std::ifstream in(shot, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const auto picture = engine::render::Texture::DecodePng(bytes);
    EXPECT_EQ(picture.width, 320);
    EXPECT_EQ(picture.height, 200);
    // An unwritable screenshot path fails the run, naming it.
    const ProgramRun refused = Program("--window --local --frames 2 --screenshot /nonexistent-folder/shot.png --run-folder " +
                                       (folder / "run").string());
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("/nonexistent-folder/shot.png"), std::string::npos) << refused.err;
}

// A new player taps where the intro's dialogue shows, the middle of the screen: every tap reaches
// the cutscene (it finishes the typed line, then ends it), so the run gets past the intro to the
// main screen well within 1,500 frames (900 here). A window runs on real time, so the taps go on
// for most of the run; a small window keeps the run short.
TEST_F(ClientAppTest, AWindowRunTappingOnlyTheMiddleOfTheScreenGetsPastTheIntroToTheMainScreen) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    const fs::path script = folder / "middle.json";
    {
        std::ofstream out(script);
        out << R"({"steps": [)";
        for (int frame = 60; frame <= 860; frame += 20) {
            out << (frame == 60 ? "" : ", ") << R"({"frame": )" << frame << R"(, "tapAt": [160, 100]})";
        }
        out << "]}";
    }
    const ProgramRun ran = Program("--window --local --frames 900 --screen 320x200 --screenshot " + (folder / "shot.png").string() +
                                   " --run-folder " + (folder / "run").string() + " --input-script " + script.string());
    EXPECT_EQ(ran.exitCode, 0) << ran.err;
    const std::string log = ran.out + ran.err;
    const std::size_t intro = log.find("Top screen is now CutsceneScreen");
    ASSERT_NE(intro, std::string::npos) << "the intro played";
    EXPECT_NE(log.find("Top screen is now Main screen", intro), std::string::npos) << "the taps got past the intro";
}

// The lines of a run's standard error.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t end = text.find('\n', from);
        lines.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
        if (end == std::string::npos) break;
        from = end + 1;
    }
    return lines;
}

// Every option that names a file is checked before the run starts (before the window opens and
// the first frame), and a refusal is one line naming the option, the path and why.
TEST_F(ClientAppTest, AnOptionNamingAFileThatWillNotDoIsRefusedInOneLineSayingWhy) {
    const fs::path notJson = folder / "not-json.json", notScript = folder / "not-script.json";
    std::ofstream(notJson) << "{\"steps\": [\n  {\"frame\": 1,, \"key\": \"P\"}]}";
    std::ofstream(notScript) << R"({"steps": [{"frame": 1, "key": "Space"}]})";
    std::ofstream(folder / "plain") << "x";
    const std::string run = " --run-folder " + (folder / "run").string();
    const struct {
        std::string arguments;
        std::string line;
    } cases[] = {
        {"--headless --local --input-script " + folder.string(),
         "The option --input-script names " + folder.string() + ", which is a folder, not a file"},
        {"--headless --local --input-script " + (folder / "missing.json").string(),
         "The option --input-script names " + (folder / "missing.json").string() + ", which does not exist"},
        {"--headless --local --input-script " + notJson.string(),
         "The option --input-script names " + notJson.string() + ", which is no input script: not JSON at line 2, column 15: "},
        {"--headless --local --input-script " + notScript.string(),
         "The option --input-script names " + notScript.string() + ", which is no input script: step 0: \"key\" needs one of"},
        {"--headless --local --records " + folder.string(), "The option --records names " + folder.string() + ", which is a folder, not a file"},
        {"--headless --local --records " + (folder / "plain" / "records.jsonl").string(),
         "The option --records names " + (folder / "plain" / "records.jsonl").string() + ", but no file can be made in its folder " +
             (folder / "plain").string() + " (Not a directory)"},
        // Found before the window opens: without a display the refusal is the same.
        {"--window --local --screenshot /nonexistent/dir/shot.png",
         "The option --screenshot names /nonexistent/dir/shot.png, but no file can be made in its folder /nonexistent/dir (No "
         "such file or directory)"},
    };
    for (const auto& c : cases) {
        const ProgramRun ran = Program(c.arguments + run);
        EXPECT_EQ(ran.exitCode, 1) << c.arguments << "\n" << ran.err;
        const std::vector<std::string> lines = Lines(ran.err);
        ASSERT_EQ(lines.size(), 1u) << c.arguments << "\n" << ran.err;
        EXPECT_EQ(lines[0].rfind("[Error] [Client] " + c.line, 0), 0u) << c.arguments << "\n" << ran.err;
        EXPECT_FALSE(fs::exists(folder / "run" / "data")) << c.arguments << ": nothing ran";
    }
    // An unwritable screenshot path ends a window run before its first frame, with the system's reason.
    ClientOptions window = LocalRun(1);
    window.headless = false;
    window.window = true;
    window.framesGiven = false;
    window.screenshot = "/nonexistent/dir/shot.png";
    const ClientRunResult refused = ClientApp::Run(window);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.frames, 0u);
    EXPECT_NE(refused.failure.find("/nonexistent/dir (No such file or directory)"), std::string::npos) << refused.failure;
}

// A run folder that cannot hold the player's profile is the verdict, naming the profile lock file
// that could not be made, and not the screenshot write that would follow in that folder.
TEST_F(ClientAppTest, ARunFolderThatCannotHoldTheProfileNamesTheLockFile) {
    fs::create_directories(folder / "blocked");
    std::ofstream(folder / "blocked" / "profiles") << "a file where the profiles' folder goes";
    const std::string lockFile = (folder / "blocked" / "profiles" / "local-player.profile.lock").string();
    ProgramRun ran = Program("--window --local --frames 30 --screenshot " + (folder / "blocked" / "shot.png").string() +
                             " --run-folder " + (folder / "blocked").string());
    EXPECT_EQ(ran.exitCode, 1) << ran.err;
    std::vector<std::string> lines = Lines(ran.err);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("[Error] [Client] The profile lock file " + lockFile + " cannot be made", 0), 0u) << ran.err;
    EXPECT_EQ(ran.err.find("screenshot"), std::string::npos) << ran.err;
    // Permissions do not bind the superuser: a read-only run folder is tried by other users only.
    if (::geteuid() == 0) return;
    fs::create_directories(folder / "read-only");
    fs::permissions(folder / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
    ran = Program("--headless --local --frames 30 --run-folder " + (folder / "read-only").string());
    fs::permissions(folder / "read-only", fs::perms::owner_all);
    EXPECT_EQ(ran.exitCode, 1) << ran.err;
    lines = Lines(ran.err);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("local-player.profile.lock cannot be made"), std::string::npos) << ran.err;
    EXPECT_NE(lines.back().find("Permission denied"), std::string::npos) << ran.err;
}

// The package's bundle file of that alias ("b/<alias>.<hash>.b").
fs::path PackageBundle(const fs::path& package, const std::string& alias) {
    for (const auto& entry : fs::directory_iterator(package / "b")) {
        if (entry.path().filename().string().starts_with(alias + ".")) return entry.path();
    }
    ADD_FAILURE() << "no bundle " << alias << " in " << package;
    return {};
}

// Writes the bundle at `path` again with `change` applied to each asset's bytes; returns its CRC.
std::uint32_t RewriteBundle(const fs::path& path, const std::function<std::string(const std::string& name, std::string bytes)>& change) {
    engine::assets::BundleContents contents;
    {
        const auto archive = engine::assets::BundleArchive::OpenFile(path, 0);
        for (const auto& asset : archive->assets()) contents.assets.push_back({asset.name, asset.kind, change(asset.name, archive->Read(asset.name))});
        for (const auto& scene : archive->scenes()) contents.scenes.push_back({scene, archive->Read(scene)});
    }
    return engine::assets::WriteBundle(path, contents, true);
}

// The sample's intro names character `character` in its left slot; the bundle and the asset
// list's CRC of it are written again, so that the bundle itself loads.
void IntroNamingCharacter(const fs::path& package, const std::string& character) {
    const fs::path cutscenes = PackageBundle(package, "cutscenes");
    const std::uint32_t before = engine::assets::BundleArchive::OpenFile(cutscenes, 0)->crc();
    const std::uint32_t after = RewriteBundle(cutscenes, [&](const std::string&, std::string bytes) {
        const std::string was = "\"left\": 12500";
        const std::size_t at = bytes.find(was);
        EXPECT_NE(at, std::string::npos) << "the sample intro's left slot";
        if (at != std::string::npos) bytes.replace(at, was.size(), "\"left\": " + character);
        return bytes;
    });
    RewriteBundle(PackageBundle(package, "Bundler"), [&](const std::string& name, std::string bytes) {
        if (name != "BundlerAssetList") return bytes;
        const std::string was = "\"crc\":" + std::to_string(before);
        const std::size_t at = bytes.find(was);
        EXPECT_NE(at, std::string::npos) << "the asset list names the cutscenes' CRC";
        if (at != std::string::npos) bytes.replace(at, was.size(), "\"crc\":" + std::to_string(after));
        return bytes;
    });
}

// A package copy with one file damaged: each start-up fails, and the last line the run writes is
// its cause (the cancellations the failure sets off come before it): a cut-off configs.bin, a font
// that is no font (refused through the critical-error path, naming the font and its archive), a
// bundle entry whose bytes are damaged (naming the bundle file and its folder), the intro's bundle
// damaged or cut off (naming that file) and an intro naming a character no config holds (naming
// the slot and the character). No verdict blames the avatar (whose body is not drawn headless) and
// no dialog shows "(no text)".
TEST_F(ClientAppTest, AFailedStartUpEndsWithItsCauseAsTheLastLine) {
    const auto truncateConfigs = [](const fs::path& package) {
        const std::string bytes = ReadText(package / "configs.bin");
        std::ofstream(package / "configs.bin", std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);
    };
    const auto breakFont = [](const fs::path& package) {
        const fs::path archivePath = package / "resources.zip";
        engine::assets::BundleContents contents;
        {
            const auto archive = engine::assets::BundleArchive::OpenFile(archivePath, 0, engine::assets::EntryNames::Nested);
            for (const auto& asset : archive->assets()) {
                contents.assets.push_back({asset.name, asset.kind,
                                           asset.name == "Fonts/DejaVuSans.ttf" ? std::string("random bytes, no font") : archive->Read(asset.name)});
            }
            for (const auto& scene : archive->scenes()) contents.scenes.push_back({scene, archive->Read(scene)});
        }
        engine::assets::WriteBundle(archivePath, contents, true, engine::assets::EntryNames::Nested);
    };
    const auto damageAssetList = [](const fs::path& package) {
        for (const auto& entry : fs::directory_iterator(package / "b")) {
            if (!entry.path().filename().string().starts_with("Bundler.")) continue;
            std::string bytes = ReadText(entry.path());
            const std::size_t name = bytes.find("BundlerAssetList");
            ASSERT_NE(name, std::string::npos);
            // The local header's extra field length, then the entry's first bytes of data.
            const std::size_t header = name - 30;
            const std::size_t extra = static_cast<unsigned char>(bytes[header + 28]) | static_cast<unsigned char>(bytes[header + 29]) << 8;
            bytes[name + 16 + extra + 8] = static_cast<char>(bytes[name + 16 + extra + 8] ^ 0x5A);
            std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << bytes;
        }
    };
    const struct {
        const char* name;
        std::function<void(const fs::path&)> damage;
        std::vector<std::string> said;
    } cases[] = {
        {"configs", truncateConfigs, {"configs.bin cannot be loaded"}},
        {"font", breakFont, {"The package's font Fonts/DejaVuSans.ttf in ", "/font/resources.zip does not load: not a font"}},
        {"entry", damageAssetList, {"entry BundlerAssetList is damaged: ", "in " + (folder / "entry" / "b").string() + ")"}},
        {"damaged-intro",
         [](const fs::path& package) {
             const fs::path file = PackageBundle(package, "cutscenes");
             std::string bytes = ReadText(file);
             bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x5A);
             std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
         },
         {"cutscenes.", ".b"}},
        {"cut-intro",
         [](const fs::path& package) {
             const fs::path file = PackageBundle(package, "cutscenes");
             const std::string bytes = ReadText(file);
             std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);
         },
         {"cutscenes.", ".b"}},
        {"unknown-character", [](const fs::path& package) { IntroNamingCharacter(package, "99999"); },
         {"Cutscene .left: no loaded config item 99999 of class CharacterData"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path package = folder / c.name;
        fs::copy(TAMROWS_CLIENT_PACKAGE_DIR, package, fs::copy_options::recursive);
        c.damage(package);
        const ProgramRun ran = Program("--headless --local --frames 900 --package " + package.string() + " --run-folder " +
                                       (folder / (std::string(c.name) + "-run")).string());
        EXPECT_EQ(ran.exitCode, 1) << ran.err;
        const std::vector<std::string> lines = Lines(ran.err);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().rfind("[Error] [Client] ", 0), 0u) << ran.err;
        for (const std::string& fragment : c.said) EXPECT_NE(lines.back().find(fragment), std::string::npos) << fragment << "\n" << ran.err;
        EXPECT_EQ(lines.back().find("password"), std::string::npos) << ran.err;
        EXPECT_EQ(lines.back().find("avatar"), std::string::npos) << ran.err;
        EXPECT_EQ(ran.err.find("(no text)"), std::string::npos) << ran.err;
    }
}

TEST(ClientPackageTest, TheCommittedSamplePackageIsTheFreshPack) {
    const fs::path shipped = TAMROWS_SOURCE_CONTENT_DIR;
    const fs::path fresh = TAMROWS_CLIENT_PACKAGE_DIR;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fresh / "b")) names.push_back("b/" + entry.path().filename().string());
    names.push_back("resources.zip");
    std::vector<std::string> shippedNames;
    for (const auto& entry : fs::directory_iterator(shipped / "b")) shippedNames.push_back("b/" + entry.path().filename().string());
    shippedNames.push_back("resources.zip");
    std::sort(names.begin(), names.end());
    std::sort(shippedNames.begin(), shippedNames.end());
    EXPECT_EQ(shippedNames, names) << "content/b is stale: pack content/ into it again (contentpack content content)";
    for (const std::string& name : names) {
        EXPECT_TRUE(ReadText(shipped / name) == ReadText(fresh / name))
            << "content/" << name << " is stale: copy the build's package/" << name << " over it";
    }
}

// Every localization key the sample's scenes name (labels' keys, messages, tap texts, blocked texts) and
// the shared keys its screens use has a text in each sample locale: a missing one would show "???".
TEST(ClientPackageTest, EveryKeyTheSampleNamesHasATextInEachSampleLocale) {
    const fs::path content = TAMROWS_SOURCE_CONTENT_DIR;
    std::set<std::string> keys{"UI.Ok"};
    std::vector<const boost::json::object*> pending;
    const auto collect = [&](const boost::json::object& root) {
        pending.push_back(&root);
        while (!pending.empty()) {
            const boost::json::object& object = *pending.back();
            pending.pop_back();
            const boost::json::value* components = object.if_contains("components");
            for (const boost::json::value& component : components != nullptr && components->is_array() ? components->get_array()
                                                                                                        : boost::json::array()) {
                {
                    if (!component.is_object()) continue;
                    const boost::json::value* fields = component.get_object().if_contains("fields");
                    if (fields == nullptr || !fields->is_object()) continue;
                    const bool label = component.at("type").as_string() == "LText";
                    for (const auto& field : fields->as_object()) {
                        const bool keyed = (field.key() == "key" && label) || field.key() == "message" || field.key() == "tapText" ||
                                           field.key() == "openedMessage" || field.key() == "blockedText";
                        if (keyed && field.value().is_string() && !field.value().as_string().empty())
                            keys.insert(std::string(field.value().as_string()));
                    }
                }
            }
            if (const boost::json::value* children = object.if_contains("children"); children != nullptr && children->is_array()) {
                for (const boost::json::value& child : children->get_array()) {
                    if (child.is_object()) pending.push_back(&child.get_object());
                }
            }
        }
    };
    std::size_t scenes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(content)) {
        if (entry.path().extension() != ".scene") continue;
        ++scenes;
        const boost::json::value scene = boost::json::parse(ReadText(entry.path()));
        const boost::json::value* objects = scene.is_object() ? scene.get_object().if_contains("objects") : nullptr;
        ASSERT_TRUE(objects != nullptr && objects->is_array()) << entry.path();
        for (const boost::json::value& root : objects->get_array()) {
            if (root.is_object()) collect(root.get_object());
        }
    }
    ASSERT_GT(scenes, 10u);
    EXPECT_TRUE(keys.contains("Sample.Chest.Locked"));
    EXPECT_TRUE(keys.contains("Sample.GatedChest.Opened"));
    EXPECT_TRUE(keys.contains("Sample.Reef.Blocked"));
    for (const char* locale : {"5c1e0a7d2b3f4e6a8d9c0b1a2f3e4d51.json", "5c1e0a7d2b3f4e6a8d9c0b1a2f3e4d52.json"}) {
        std::set<std::string> texts;
        const boost::json::value document = boost::json::parse(ReadText(content / "bundles/ui" / locale));
        for (const boost::json::value& entry : document.at("locale").as_array()) {
            if (!entry.at("value").as_string().empty()) texts.insert(std::string(entry.at("key").as_string()));
        }
        std::vector<std::string> missing;
        std::set_difference(keys.begin(), keys.end(), texts.begin(), texts.end(), std::back_inserter(missing));
        EXPECT_EQ(missing, std::vector<std::string>{}) << locale;
    }
}

// A screen draws only on a canvas of its own: every bundle root that scales as a screen makes one
// (ScreenCanvasScaler's addCanvas) or carries one. Without it the screen opens and shows nothing.
TEST(ClientPackageTest, EveryScreenOfTheSampleDrawsOnACanvasOfItsOwn) {
    const fs::path bundles = fs::path(TAMROWS_SOURCE_CONTENT_DIR) / "bundles";
    std::size_t screens = 0;
    std::vector<std::string> without;
    for (const auto& entry : fs::recursive_directory_iterator(bundles)) {
        if (entry.path().extension() != ".scene") continue;
        const boost::json::value scene = boost::json::parse(ReadText(entry.path()));
        for (const boost::json::value& root : scene.at("objects").as_array()) {
            const boost::json::value* components = root.as_object().if_contains("components");
            if (components == nullptr) continue;
            bool scaler = false, canvas = false;
            for (const boost::json::value& component : components->as_array()) {
                const boost::json::string& type = component.at("type").as_string();
                if (type == "Canvas") canvas = true;
                if (type != "ScreenCanvasScaler") continue;
                scaler = true;
                const boost::json::value* fields = component.as_object().if_contains("fields");
                const boost::json::value* add = fields != nullptr ? fields->as_object().if_contains("addCanvas") : nullptr;
                if (add != nullptr && add->is_bool() && add->as_bool()) canvas = true;
            }
            if (!scaler) continue;
            ++screens;
            if (!canvas) without.push_back(entry.path().parent_path().filename().string() + ": " + std::string(root.at("name").as_string()));
        }
    }
    EXPECT_GT(screens, 10u);
    EXPECT_EQ(without, std::vector<std::string>{});
}

// The readable sample configuration's objects by their "$id", nested ones included.
std::map<std::int64_t, const boost::json::object*> SampleConfigsById(const boost::json::value& document) {
    std::map<std::int64_t, const boost::json::object*> byId;
    std::vector<const boost::json::value*> pending{&document};
    while (!pending.empty()) {
        const boost::json::value* value = pending.back();
        pending.pop_back();
        if (value->is_array()) {
            for (const boost::json::value& element : value->get_array()) pending.push_back(&element);
        } else if (value->is_object()) {
            const boost::json::object& object = value->get_object();
            if (const boost::json::value* id = object.if_contains("$id"); id != nullptr && id->is_int64()) byId[id->as_int64()] = &object;
            for (const auto& member : object) pending.push_back(&member.value());
        }
    }
    return byId;
}

// The config type's short name ("ItemData" of "tamrows.configs.ItemData, Tamrows.Shared").
std::string SampleConfigType(const boost::json::object& config) {
    const boost::json::value* type = config.if_contains("$type");
    if (type == nullptr || !type->is_string()) return {};
    std::string name(type->get_string());
    name = name.substr(0, name.find(','));
    return name.substr(name.rfind('.') + 1);
}

// The object `value` stands for: itself, or the object its "$ref" names.
const boost::json::object* SampleConfigDeref(const boost::json::value& value,
                                             const std::map<std::int64_t, const boost::json::object*>& byId) {
    if (!value.is_object()) return nullptr;
    const boost::json::value* ref = value.get_object().if_contains("$ref");
    if (ref == nullptr) return &value.get_object();
    const auto found = ref->is_int64() ? byId.find(ref->as_int64()) : byId.end();
    return found != byId.end() ? found->second : nullptr;
}

const boost::json::object& SampleShopContent(const boost::json::value& document) {
    for (const boost::json::value& root : document.at("roots").as_array()) {
        if (SampleConfigType(root.as_object()) == "ShopContent") return root.as_object();
    }
    throw std::runtime_error("the sample has no shop content");
}

// Every item a player holds, wears or buys (the items, decorations, tileables and clothes, and
// whatever a shop page offers), each currency and the Tamrower points name a picture that a bundle
// of the sample holds, and no two share one: without it the inventory, the shop, the prices and the
// rewards show a blank square.
TEST(ClientPackageTest, EveryItemOfTheSampleNamesAPictureOfItsOwnThatABundleHolds) {
    const fs::path content = TAMROWS_SOURCE_CONTENT_DIR;
    std::set<std::string> pictures;
    for (const auto& entry : fs::recursive_directory_iterator(content / "bundles")) {
        if (entry.path().extension() == ".png") pictures.insert(entry.path().stem().string());
    }
    const boost::json::value document = boost::json::parse(ReadText(content / "configs.json"));
    const auto byId = SampleConfigsById(document);
    std::map<std::int64_t, const boost::json::object*> items;
    const std::set<std::string> itemTypes{"ItemData", "PlayerDecorData", "BoostedDecorData", "TileableData", "ClothingData"};
    for (const auto& [id, config] : byId) {
        if (itemTypes.contains(SampleConfigType(*config))) items[id] = config;
    }
    for (const boost::json::value& page : SampleShopContent(document).at("pages").as_array()) {
        for (const boost::json::value& entry : page.at("content").as_array()) {
            const boost::json::object* config = SampleConfigDeref(entry, byId);
            ASSERT_NE(config, nullptr) << "a shop entry names no config";
            items[config->at("$id").as_int64()] = config;
        }
    }
    ASSERT_GT(items.size(), 30u);
    // What shows an icon: each item's own, and the global configs' currency and experience icons.
    std::vector<std::pair<std::string, const boost::json::value*>> icons;
    for (const auto& [id, config] : items) {
        icons.emplace_back(std::string(config->at("assetName").as_string()) + " (" + std::to_string(config->at("itemId").as_int64()) + ")",
                           config->if_contains("icon"));
    }
    for (const auto& [id, config] : byId) {
        if (SampleConfigType(*config) != "GlobalConfigs") continue;
        const boost::json::object& shared = config->at("icons").as_object();
        // By the currency's index: gems, coins, tokens.
        const boost::json::value* all = shared.if_contains("currencyIcons");
        const std::vector<std::string> currencies{"gems", "coins", "tokens"};
        for (std::size_t index = 0; index < currencies.size(); ++index) {
            icons.emplace_back("the currency icon of " + currencies[index],
                               all != nullptr && all->is_array() && index < all->get_array().size() ? &all->get_array()[index] : nullptr);
        }
        icons.emplace_back("the experience icon", shared.if_contains("experienceIcon"));
    }
    // Tamrower points show the loyalty programme's own icon.
    for (const auto& [id, config] : byId) {
        if (SampleConfigType(*config) == "TamrowerBonusData") icons.emplace_back("the Tamrower points icon", config->if_contains("icon"));
    }
    std::map<std::string, std::vector<std::string>> itemsByPicture;
    for (const auto& [name, icon] : icons) {
        const boost::json::value* guid = icon != nullptr && icon->is_object() ? icon->get_object().if_contains("assetGuid") : nullptr;
        if (guid == nullptr || !guid->is_string() || guid->get_string().empty()) {
            ADD_FAILURE() << name << " names no icon";
            continue;
        }
        const std::string picture(guid->get_string());
        EXPECT_TRUE(pictures.contains(picture)) << name << ": no bundle holds its icon " << picture;
        itemsByPicture[picture].push_back(name);
    }
    for (const auto& [picture, names] : itemsByPicture) {
        EXPECT_EQ(names.size(), 1u) << "items share the icon " << picture << ": " << ::testing::PrintToString(names);
    }
}

// Every notification template of the sample has its texts in each sample locale and names a large
// icon of its own that the "Resources" catalogue lists under "PushIcons/" and the bundle
// "push_icons" holds as a PNG file packed as raw bytes (a ".bytes" file), which the push icon cache
// writes out unchanged.
TEST(ClientPackageTest, EveryNotificationTemplateOfTheSampleHasItsTextsAndAPushIconOfItsOwn) {
    const fs::path content = TAMROWS_SOURCE_CONTENT_DIR;
    std::map<std::string, std::string> catalogue;
    const boost::json::value resources = boost::json::parse(ReadText(content / "bundles/ui/5c1e0a7d2b3f4e6a8d9c0b1a2f3e4d5c.json"));
    for (const boost::json::value& reference : resources.at("references").as_array()) {
        catalogue[std::string(reference.at("name").as_string())] = std::string(reference.at("guid").as_string());
    }
    std::vector<std::set<std::string>> localeKeys;
    for (const char* locale : {"5c1e0a7d2b3f4e6a8d9c0b1a2f3e4d51.json", "5c1e0a7d2b3f4e6a8d9c0b1a2f3e4d52.json"}) {
        std::set<std::string>& keys = localeKeys.emplace_back();
        const boost::json::value texts = boost::json::parse(ReadText(content / "bundles/ui" / locale));
        for (const boost::json::value& entry : texts.at("locale").as_array()) {
            if (!entry.at("value").as_string().empty()) keys.insert(std::string(entry.at("key").as_string()));
        }
    }
    const boost::json::value document = boost::json::parse(ReadText(content / "configs.json"));
    std::set<std::string> icons;
    std::size_t templates = 0;
    for (const auto& [id, config] : SampleConfigsById(document)) {
        if (SampleConfigType(*config) != "LocalNotificationData") continue;
        ++templates;
        const std::string name(config->at("editorName").as_string());
        const boost::json::array& options = config->at("textOptions").as_array();
        for (std::size_t index = 0; index < options.size(); ++index) {
            const boost::json::value& option = options[index];
            for (const char* part : {"header", "message"}) {
                const std::string key = "push.local." + name + "." + std::to_string(index) + "." + part;
                for (const auto& keys : localeKeys) EXPECT_TRUE(keys.contains(key)) << "a sample locale has no text for " << key;
            }
            const std::string icon(option.at("largeIconName").as_string());
            if (icon.empty()) continue;
            EXPECT_TRUE(icons.insert(icon).second) << name << " shares the icon " << icon;
            const auto guid = catalogue.find("PushIcons/" + icon);
            ASSERT_NE(guid, catalogue.end()) << name << ": the catalogue lists no PushIcons/" << icon;
            const fs::path file = content / "bundles/push_icons" / (guid->second + ".bytes");
            ASSERT_TRUE(fs::is_regular_file(file)) << name << ": no file " << file;
            EXPECT_EQ(ReadText(file).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << file << " is no PNG file";
        }
    }
    EXPECT_GE(templates, 3u);
    EXPECT_GE(icons.size(), 2u);
}

// The order board screen names its pictures in its scene: a background per order type on each
// card, a card background per type and the three progress marks, each a picture of the screen's
// own bundle and none shared, so a player tells the kinds of order and their progress apart.
TEST(ClientPackageTest, TheOrderBoardScreenNamesAPictureOfItsBundleForEachOrderTypeAndProgressMark) {
    const fs::path bundle = fs::path(TAMROWS_SOURCE_CONTENT_DIR) / "bundles" / "orderboard_screen";
    std::set<std::string> pictures;
    for (const auto& entry : fs::directory_iterator(bundle)) {
        if (entry.path().extension() == ".png") pictures.insert(entry.path().stem().string());
    }
    std::map<std::string, std::vector<std::string>> named;  // picture -> the fields naming it
    std::size_t views = 0, screens = 0;
    auto expectPicture = [&](const boost::json::object& fields, const std::string& field, std::size_t count) {
        const boost::json::value* value = fields.if_contains(field);
        ASSERT_NE(value, nullptr) << field << " is not authored";
        std::vector<const boost::json::value*> sprites;
        if (value->is_array()) {
            for (const boost::json::value& sprite : value->get_array()) sprites.push_back(&sprite);
        } else {
            sprites.push_back(value);
        }
        ASSERT_EQ(sprites.size(), count) << field;
        for (std::size_t index = 0; index < sprites.size(); ++index) {
            const boost::json::value* guid = sprites[index]->is_object() ? sprites[index]->get_object().if_contains("guid") : nullptr;
            ASSERT_TRUE(guid != nullptr && guid->is_string()) << field << "[" << index << "] names no picture";
            const std::string picture(guid->get_string());
            EXPECT_TRUE(pictures.contains(picture)) << field << "[" << index << "]: the bundle holds no " << picture;
            named[picture].push_back(field + "[" + std::to_string(index) + "]");
        }
    };
    std::vector<boost::json::value> scenes;
    for (const auto& entry : fs::directory_iterator(bundle)) {
        if (entry.path().extension() == ".scene") scenes.push_back(boost::json::parse(ReadText(entry.path())));
    }
    std::vector<const boost::json::value*> pending;
    for (const boost::json::value& scene : scenes) {
        for (const boost::json::value& root : scene.at("objects").as_array()) pending.push_back(&root);
    }
    while (!pending.empty()) {
        const boost::json::object& object = pending.back()->as_object();
        pending.pop_back();
        if (const boost::json::value* children = object.if_contains("children")) {
            for (const boost::json::value& child : children->as_array()) pending.push_back(&child);
        }
        const boost::json::value* components = object.if_contains("components");
        if (components == nullptr) continue;
        for (const boost::json::value& component : components->as_array()) {
            const boost::json::string& type = component.at("type").as_string();
            if (type != "OrderView" && type != "OrderboardScreen") continue;
            const boost::json::value* authored = component.as_object().if_contains("fields");
            ASSERT_NE(authored, nullptr) << type << " has no fields";
            const boost::json::object& fields = authored->as_object();
            if (type == "OrderView") {
                ++views;
                expectPicture(fields, "orderTypeBg", 4);
            } else if (type == "OrderboardScreen") {
                ++screens;
                expectPicture(fields, "cardBackgroundSprites", 4);
                for (const char* mark : {"progressComplete", "progressNotComplete", "progressNotCompleteGold"}) expectPicture(fields, mark, 1);
            }
        }
    }
    EXPECT_EQ(screens, 1u);
    // One card view: every picture is named once.
    ASSERT_EQ(views, 1u);
    for (const auto& [picture, fields] : named) {
        EXPECT_EQ(fields.size(), 1u) << picture << " is named by " << ::testing::PrintToString(fields);
    }
}

// The shop opens on its first page, so that page offers what a new player can buy at once: it is a
// regular page whose every entry costs currency, has a view to place, is on sale from level 1 and
// is not yet at its limit on the home the player starts with.
TEST(ClientPackageTest, TheShopsFirstPageOffersDecorationsANewPlayerCanBuy) {
    const boost::json::value document = boost::json::parse(ReadText(fs::path(TAMROWS_SOURCE_CONTENT_DIR) / "configs.json"));
    const auto byId = SampleConfigsById(document);
    std::map<std::int64_t, std::int64_t> placedAtStart;
    for (const auto& [id, config] : byId) {
        if (SampleConfigType(*config) != "HomeSceneData" || !config->contains("initial")) continue;
        for (const boost::json::value& placed : config->at("initial").as_array()) {
            if (const boost::json::object* entity = SampleConfigDeref(placed.at("entity"), byId)) ++placedAtStart[entity->at("$id").as_int64()];
        }
    }
    const boost::json::object& first = SampleShopContent(document).at("pages").as_array().at(0).as_object();
    EXPECT_EQ(first.at("type").as_int64(), 0) << "the first page lists configs, not the storage";
    const boost::json::array& entries = first.at("content").as_array();
    ASSERT_FALSE(entries.empty()) << "the shop opens on an empty page";
    for (const boost::json::value& entry : entries) {
        const boost::json::object* config = SampleConfigDeref(entry, byId);
        ASSERT_NE(config, nullptr);
        const std::string name(config->at("assetName").as_string());
        const boost::json::value* cost = config->if_contains("cost");
        const bool costs = cost != nullptr && cost->is_array() && !cost->get_array().empty() &&
                           cost->get_array()[0].at("type").as_int64() == 1 && cost->get_array()[0].at("amount").as_int64() > 0;
        EXPECT_TRUE(costs) << name << " has no price in currency";
        const boost::json::value* view = config->if_contains("view");
        EXPECT_TRUE(view != nullptr && view->is_object() && view->get_object().contains("assetGuid")) << name << " has no view to place";
        if (const boost::json::value* shop = config->if_contains("shopConfig")) {
            for (const boost::json::value& instance : shop->at("instances").as_array())
                EXPECT_LE(instance.at("level").as_int64(), 1) << name << " is on sale from a later level";
        }
        const std::int64_t limit = config->at("limit").as_int64();
        EXPECT_TRUE(limit == 0 || placedAtStart[config->at("$id").as_int64()] < limit) << name << " is at its limit from the start";
    }
}

// The sample's layer names, default ray-cast layers, quality levels, sorting layers and pipeline
// reach the host.
TEST(ClientPackageTest, TheSampleProjectNamesItsLayersAndQualityLevels) {
    TamrowsRenderPipelineAsset::Register();
    engine::host::HostOptions options;
    options.packageFolder = TAMROWS_CLIENT_PACKAGE_DIR;
    engine::host::testing::World world(options);
    const engine::view::Layers& layers = world.host().Layers();
    EXPECT_EQ(layers.IndexOf("WorldUI"), 5);
    EXPECT_EQ(layers.Name(6), "Character");
    const int unpicked = layers.IndexOf("Unpicked");
    for (int layer = 0; layer < engine::view::Layers::kCount; ++layer)
        EXPECT_EQ(layers.RayCastLayers().Contains(layer), layer != unpicked) << layer;
    engine::view::Quality& quality = world.host().Quality();
    EXPECT_EQ(quality.Count(), 2);
    quality.SetLevel(1);
    EXPECT_EQ(world.host().Quality().Name(world.host().Quality().Level()), "Low");
    EXPECT_EQ(engine::render::SortingLayers::Current().Names(),
              (std::vector<std::string>{"Background", "Default", "WorldUI", "Selection"}));
    EXPECT_NE(dynamic_cast<TamrowsRenderPipelineAsset*>(world.host().Rendering().Settings()), nullptr);
    engine::render::SortingLayers::Use({});
    EXPECT_TRUE(world.UnexpectedErrors().empty());
}

}  // namespace
}  // namespace tamrows::client
