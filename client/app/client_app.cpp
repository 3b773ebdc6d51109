#include "client/app/client_app.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <utility>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "client/account/account_services.h"
#include "client/account/log_in_system.h"
#include "client/app/client_services.h"
#include "client/sdk/ads/mediators/local_ad_sdk.h"
#include "client/sdk/ads/mediators/max_mediator_impl.h"
#include "client/sdk/plugins/plugin_types.h"
#include "client/app/client_start.h"
#include "client/bundles/bundler_utils.h"
#include "client/engine_bridge/engine_adapters.h"
#include "client/gui/core/gui_context.h"
#include "client/startup/initialization.h"
#include "client/localhost/kernel_session.h"
#include "client/network/contract/profile_files.h"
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

// Why the local player's profile lock file cannot be made in the run folder (a read-only run
// folder, a folder where a file should be), or that another session holds it; empty when it can.
// Asked before the first frame, so this is the run's verdict rather than what fails after it.
std::string ProfileLockRefusal(const LocalHostOptions& local) {
    namespace fs = std::filesystem;
    const quarnel::zeph::ProfileFiles files(local.profilesDirectory);
    fs::path lockFile = files.GetPath(local.playerId);
    lockFile += std::string(quarnel::zeph::ProfileFiles::LOCK_EXTENSION);
    std::error_code error;
    fs::create_directories(local.profilesDirectory, error);
    if (error) {
        return "The profile lock file " + lockFile.string() + " cannot be made: its folder " + local.profilesDirectory.string() +
               " cannot be made (" + error.message() + ")";
    }
    try {
        (void)files.Lock(local.playerId);
    } catch (const fs::filesystem_error& failure) {
        return "The profile lock file " + lockFile.string() + " cannot be made (" + failure.code().message() + ")";
    } catch (const std::exception& failure) {
        return failure.what();
    }
    return {};
}

// Local play's ad SDK as the run's ad-mediation SDK: its ad units, engine time handed over each
// frame; in lockstep its thread runs after the frame, which waits until it has posted what was due. It is stopped (and the SDK
// and the settings put back) before the host and its ads controller go.
class LocalAds {
public:
    void Install(engine::host::Host& host, bool lockstep) {
        sdk_ = std::make_shared<LocalAdSdk>();
        previous_ = MaxMediatorImpl::DeploymentSettings();
        MaxMediatorImpl::Settings& settings = MaxMediatorImpl::DeploymentSettings();
        settings.sdkKey = "local";
        settings.adUnitGp = settings.adUnitIos = settings.adUnitHuawei = settings.adUnitAmazon = settings.adUnitSamsung =
            "LocalRewarded";
        settings.adUnitInterGp = settings.adUnitInterIos = settings.adUnitInterHuawei = settings.adUnitInterAmazon =
            "LocalInterstitial";
        MaxMediatorImpl::InstallSdk(sdk_);
        host.Attach(engine::loop::Phase::Clocks, [sdk = sdk_, &loop = host.Loop()] { sdk->Advance(loop.clock.frameTime); });
        if (lockstep) {
            // The SDK's thread posts only between frames, so its events reach the same frame in
            // every run of a seed.
            sdk_->SetLockstep(true);
            host.AddBackground({[sdk = sdk_] { sdk->Release(); }, [sdk = sdk_] { return sdk->Idle(); }});
        }
    }
    ~LocalAds() {
        if (!sdk_) return;
        sdk_->Stop();
        MaxMediatorImpl::InstallSdk(nullptr);
        MaxMediatorImpl::DeploymentSettings() = previous_;
    }

private:
    std::shared_ptr<LocalAdSdk> sdk_;
    MaxMediatorImpl::Settings previous_;
};

bool StartUpEnded() {
    const InitializationState state = Initialization::state;
    return state != InitializationState::EarlyInitialization && state != InitializationState::Initialization;
}


// The run; its failure is logged by the caller, once everything the run made is gone, so that
// what the teardown logs (the cancellations a failure sets off) comes before the verdict.
ClientRunResult RunClient(const ClientOptions& options, const std::function<void(engine::host::Host&)>& prepare) {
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
    local.telemetryConsent = TelemetryConsentAllows;
    local.fileLinkBase = options.fileLinkBase;
    const std::shared_ptr<korv::ILogger> logger = RunLogger(local);
    korv::Logger::SetCurrent(logger);
    const auto fail = [&](std::string failure) {
        result.exitCode = 1;
        result.failure = failure.starts_with("[") ? std::move(failure) : "[Client] " + failure;
        return result;
    };

    // The login identity is the process's; each run is a new client. In local play the device's
    // identity is the local player, so the device's profile is that player's file.
    LogInSystem::Reset();
    AccountServices::Reset();
    AccountServices::Current().localServer = [local = options.local] { return local; };
    ClientServices::InstallLastUserId();
    if (options.local) LogInSystem::DeviceIdSource() = [player = local.playerId] { return player; };

    // Every file an option names is checked before anything runs: a window run would otherwise
    // find an unwritable screenshot path only when it is closed.
    if (options.local) {
        if (std::string refusal = ProfileLockRefusal(local); !refusal.empty()) return fail(std::move(refusal));
    }
    std::vector<engine::host::ScriptStep> steps;
    if (!options.inputScript.empty()) {
        const OptionFile script = ReadOptionFile("--input-script", options.inputScript);
        if (!script.refusal.empty()) return fail(script.refusal);
        try {
            steps = engine::host::ReadScriptSteps(script.bytes);
        } catch (const std::exception& error) {
            std::string why = error.what();
            if (why.starts_with("[InputScript] ")) why.erase(0, 14);
            if (!why.empty()) why[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(why[0])));
            return fail("The option --input-script names " + options.inputScript + ", which is no input script: " + why);
        }
    }
    for (const auto& [option, path] : {std::pair<std::string_view, const std::string&>{"--screenshot", options.screenshot},
                                       std::pair<std::string_view, const std::string&>{"--records", options.recordsFile}}) {
        if (path.empty()) continue;
        if (std::string refusal = CheckOptionOutput(option, path); !refusal.empty()) return fail(std::move(refusal));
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
            windowOptions.vsync = options.vsync;
            window = std::make_unique<engine::window::WindowPlatform>(windowOptions);
            device = std::make_unique<engine::window::GlDevice>(*window);
            // Frame records list the window's draws only for a run that writes records.
            device->RecordFrames(options.dumpFrame.has_value() || !options.recordsFile.empty());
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
    // The launch address the pre-initialisation reads, headless or in a window.
    if (!options.launchUrl.empty()) host->Loop().app.launchUrl = options.launchUrl;
    LocalAds localAds;
    if (options.local) localAds.Install(*host, lockstep);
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
        if (!records) return fail("The option --records names " + options.recordsFile + ", which cannot be written (" + std::strerror(errno) + ")");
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
    // The last frame's picture is written whatever the run's end; a failed write is the verdict
    // only when nothing failed before it.
    std::string screenshotFailure;
    if (!options.screenshot.empty()) {
        try {
            device->Screenshot(options.screenshot);
        } catch (const std::exception& error) {
            screenshotFailure = error.what();
        }
    }
    if (const std::optional<std::string> dialog = services->FirstDialog()) {
        if (const std::optional<std::string> serverError = session.server->FirstError())
            return fail("The run ended on an error dialog: " + *dialog + "; the local server failed: " + *serverError);
        return fail("The run ended on an error dialog: " + *dialog);
    }
    if (!StartUpEnded()) return fail("The start-up did not end within " + std::to_string(options.frames) + " frames");
    if (Initialization::state != InitializationState::Normal) return fail(session.StartUpFailure());
    if (!screenshotFailure.empty()) return fail(std::move(screenshotFailure));
    session.Close();
    return result;
}

}  // namespace

ClientRunResult ClientApp::Run(const ClientOptions& options, const std::function<void(engine::host::Host&)>& prepare) {
    const ClientRunResult result = RunClient(options, prepare);
    // The verdict is the last line: after the host, the session and the services are gone.
    if (!result.failure.empty()) {
        LocalHostOptions logging;
        logging.verbose = options.verbose;
        RunLogger(logging)->LogError(result.failure);
    }
    return result;
}

}  // namespace tamrows::client
