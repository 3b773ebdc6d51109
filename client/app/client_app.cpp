#include "client/app/client_app.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "client/app/client_services.h"
#include "client/app/client_start.h"
#include "client/bundles/bundler_utils.h"
#include "client/engine_bridge/engine_adapters.h"
#include "client/gui/core/gui_context.h"
#include "client/startup/initialization.h"
#include "client/localhost/kernel_session.h"
#include "engine/core/log.h"
#include "shared/framework/core/run_seed.h"
#include "engine/host/host.h"
#include "engine/host/script_steps.h"
#include "engine/window/gl_device.h"
#include "engine/window/sdl_device.h"
#include "engine/window/sdl_services.h"
#include "engine/window/window_platform.h"

namespace tamrows::client {

namespace {

// Frames of the idle wait: a frame waits this long in real time for work the local server posts.
constexpr std::uint32_t kIdleWaitMicroseconds = 2000;

// Every engine log line to the run's logger (standard error).
engine::core::Subscription EchoLog(std::shared_ptr<korv::ILogger> logger) {
    return engine::core::Log::Listen([logger](engine::core::LogType type, const std::string& text, const std::string&) {
        switch (type) {
            case engine::core::LogType::Info: logger->Log(text); break;
            case engine::core::LogType::Warning: logger->LogWarning(text); break;
            default: logger->LogError(text); break;
        }
    });
}

bool StartUpEnded() {
    const InitializationState state = Initialization::state;
    return state != InitializationState::EarlyInitialization && state != InitializationState::Initialization;
}

}  // namespace

ClientRunResult ClientApp::Run(const ClientOptions& options, const std::function<void(engine::host::Host&)>& prepare) {
    ClientRunResult result;
    // Before the host and the session, whose closing frames still write to it.
    std::ofstream records;
    // A headless run against the local server repeats frame for frame: the server and the asset
    // threads work in lockstep with the frames (the host's lockstep), on the frames' clock.
    const bool lockstep = options.headless && options.local;
    // Every id and unseeded draw of the run from its seed (put back when the run ends).
    struct RunSeedRelease {
        ~RunSeedRelease() { korv::RunSeed::Set(std::nullopt); }
    } runSeedRelease;
    if (lockstep) korv::RunSeed::Set(options.seed);
    LocalHostOptions local;
    local.lockstep = lockstep;
    local.contentDirectory = options.packageFolder;
    local.profilesDirectory = std::filesystem::path(options.runFolder) / "profiles";
    local.verbose = options.verbose;
    local.telemetryTrustBundle = true;
    const std::shared_ptr<korv::ILogger> logger = RunLogger(local);
    korv::Logger::SetCurrent(logger);
    const auto fail = [&](std::string failure) {
        result.exitCode = 1;
        result.failure = failure.starts_with("[") ? std::move(failure) : "[Client] " + failure;
        logger->LogError(result.failure);
        return result;
    };

    std::vector<engine::host::ScriptStep> steps;
    if (!options.inputScript.empty()) {
        try {
            steps = engine::host::LoadScriptSteps(options.inputScript);
        } catch (const std::exception& error) {
            return fail(error.what());
        }
    }

    const std::filesystem::path configs = std::filesystem::path(options.packageFolder) / "configs.bin";
    engine::host::HostOptions hostOptions;
    hostOptions.seed = options.seed;
    // A window runs until it closes unless a frame count was given.
    hostOptions.frameLimit = options.window && !options.framesGiven ? 0 : options.frames;
    hostOptions.packageFolder = options.packageFolder;
    hostOptions.runFolder = options.runFolder;
    hostOptions.dumpFrame = options.dumpFrame;
    hostOptions.bootScene = true;
    hostOptions.screenWidth = options.screenWidth;
    hostOptions.screenHeight = options.screenHeight;
    // Lockstep frames wait for exactly the work they handed over instead.
    hostOptions.idleWaitMicroseconds = options.idleWait && !lockstep ? kIdleWaitMicroseconds : 0;
    hostOptions.lockstep = lockstep;
    std::unique_ptr<engine::window::WindowPlatform> window;
    std::unique_ptr<engine::host::ScriptedPlatform> scriptedWindow;
    std::unique_ptr<engine::window::GlDevice> device;
    std::unique_ptr<engine::window::SdlDevice> sound;
    engine::window::SdlClipboard clipboard;
    engine::window::SdlBrowser browser;
    if (options.window) {
        try {
            engine::window::WindowOptions windowOptions;
            windowOptions.width = options.screenWidth;
            windowOptions.height = options.screenHeight;
            window = std::make_unique<engine::window::WindowPlatform>(windowOptions);
            device = std::make_unique<engine::window::GlDevice>(*window);
        } catch (const std::exception& error) {
            return fail(error.what());
        }
        hostOptions.platform = window.get();
        // A script's input joins the window's own.
        if (!steps.empty()) {
            scriptedWindow = std::make_unique<engine::host::ScriptedPlatform>(*window);
            hostOptions.platform = scriptedWindow.get();
        }
        hostOptions.device = device.get();
        // The desktop's clipboard, URL opener and locale.
        hostOptions.clipboard = &clipboard;
        hostOptions.browser = &browser;
        hostOptions.region = engine::platform::DeviceInfo::EnvironmentRegion();
        // Without a sound device the window runs silent (the host's null device).
        try {
            sound = std::make_unique<engine::window::SdlDevice>();
            hostOptions.audioDevice = sound.get();
        } catch (const engine::window::WindowError& error) {
            engine::core::Log::Warning(error.what());
        }
    }
    std::unique_ptr<engine::host::Host> host;
    try {
        host = std::make_unique<engine::host::Host>(hostOptions);
    } catch (const std::exception& error) {
        return fail(error.what());
    }
    if (!std::filesystem::exists(configs)) return fail("No configs.bin in the package folder " + options.packageFolder);
    const engine::core::Subscription echo = EchoLog(logger);

    EngineAdapters adapters(*host);
    auto tally = std::make_shared<LogTally>();
    auto services = std::make_shared<ClientServices>(configs, tally, adapters, options.verbose);
    // Nobody answers a dialog in batch mode: an error dialog (a login answer the client cannot
    // read, a failed server session) ends the run at once, as a failure.
    services->SetDialogHandler([&host] { host->Loop().app.Quit(); });
    // The virtual time, for readers on other threads (the local server's device clock). The device
    // clock is the host's: the start time moved on by the frames' virtual real time.
    auto seconds = std::make_shared<std::atomic<double>>(0);
    host->Attach(engine::loop::Phase::Clocks, [seconds, &loop = host->Loop()] { seconds->store(loop.clock.realTimeSinceStart); });
    const std::int64_t startTime = options.startTime.value_or(
        options.headless ? ClientOptions::kHeadlessStartTime
                         : std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    KernelSessionFrames frames;
    frames.seconds = [seconds] { return seconds->load(); };
    frames.unixTime = [seconds, startTime] { return startTime + static_cast<std::int64_t>(seconds->load()); };
    frames.step = [&host] { host->Step(1); };
    frames.quit = [&host] {
        host->Loop().app.Quit();
        host->Step(1);
    };
    KernelSession session(local, services, tally, std::move(frames));
    if (!options.local) Initialization::SetTransportFactory(nullptr);
    host->AddBackground({[server = session.server] { server->ReleaseSends(); }, [server = session.server] { return server->Idle(); }});
    host->AddBackground({{}, [] { return !quarnel::bundler::BundlerUtils::Hashing(); }});
    if (!options.recordsFile.empty()) {
        records.open(options.recordsFile, std::ios::binary | std::ios::trunc);
        if (!records) return fail("Cannot write the records file " + options.recordsFile);
        host->SetRecordSink([&records](const engine::host::FrameRecord& record) { records << record.ToJson() << '\n'; });
    }

    // The application's frame rate paces the window's frames when vsync is off.
    if (window) {
        host->Attach(engine::loop::Phase::Clocks,
                     [&window, &loop = host->Loop()] { window->SetTargetFrameRate(loop.app.targetFrameRate); });
    }
    const auto first = RegisterClientStart(*host);
    // The GUI context (installed by the start-up) refers to this host's parts: it goes first.
    struct GuiContextRelease {
        ~GuiContextRelease() { GuiContext::Install(nullptr); }
    } guiContextRelease;
    std::optional<engine::host::ScriptPlayer> player;
    if (!steps.empty()) {
        engine::host::ScriptPlayer::Feed feed;
        if (scriptedWindow) {
            feed = [&scriptedWindow](std::uint64_t after, engine::platform::RawInput input) {
                scriptedWindow->ScriptInput(scriptedWindow->Frame() + after, std::move(input));
            };
        } else {
            feed = [&host](std::uint64_t after, engine::platform::RawInput input) {
                host->Platform().ScriptInput(host->Platform().Frame() + after, std::move(input));
            };
        }
        player.emplace(*host, std::move(steps), std::move(feed));
    }
    if (prepare) prepare(*host);
    const engine::host::RunResult run = host->Run();
    result.frames = run.frames;
    result.funnelStages = session.FunnelStages();
    result.telemetryEvents = session.EventNames();
    result.desyncs = tally->desyncs.load() + tally->desyncedConfirmations.load() +
                     static_cast<std::int32_t>(std::count(result.telemetryEvents.begin(), result.telemetryEvents.end(), "desync"));
    if (player) result.scriptSteps = player->Taken();
    if (!run.failure.empty()) return fail(run.failure);
    if (player && !player->Failure().empty()) return fail(player->Failure());
    if (!options.screenshot.empty()) {
        try {
            device->Screenshot(options.screenshot);
        } catch (const std::exception& error) {
            return fail(error.what());
        }
    }
    if (const std::optional<std::string> dialog = services->FirstDialog()) {
        if (const std::optional<std::string> serverError = session.server->FirstError())
            return fail("The run ended on an error dialog: " + *dialog + "; the local server failed: " + *serverError);
        return fail("The run ended on an error dialog: " + *dialog);
    }
    if (!StartUpEnded()) return fail("The start-up did not end within " + std::to_string(options.frames) + " frames");
    if (Initialization::state != InitializationState::Normal) return fail(session.StartUpFailure());
    session.Close();
    return result;
}

}  // namespace tamrows::client
