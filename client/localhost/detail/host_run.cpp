#include "client/localhost/detail/host_run.h"

#include <chrono>
#include <ostream>
#include <stdexcept>
#include <thread>

#include "client/bundles/bundle_seams.h"
#include "client/bundles/bundler.h"
#include "client/bundles/directory_bundle_loader.h"
#include "client/kernel/client_telemetry.h"
#include "client/kernel/connection.h"
#include "client/kernel/connection_seams.h"
#include "client/kernel/frame_schedule.h"
#include "client/kernel/global_scripts.h"
#include "client/kernel/local_storage.h"
#include "client/kernel/log_collector.h"
#include "client/kernel/main_thread_queue.h"
#include "client/kernel/speculative_requests.h"
#include "client/kernel/startup/initialization.h"
#include "client/kernel/telemetry_client.h"
#include "client/localhost/json_text.h"
#include "client/localhost/stderr_logger.h"
#include "client/network/local/local_server.h"
#include "client/network/local/local_transport.h"
#include "client/network/stubs/service_locator_stub.h"
#include "shared/framework/core/game_clock.h"
#include "shared/framework/core/silent_logger.h"
#include "shared/framework/extended/client_profile.h"
#include "shared/framework/extended/profile.h"
#include "shared/framework/extended/zeph_entry_point.h"
#include "shared/profile/economy/shared_utils.h"
#include "shared/profile/telemetry_parameters.h"

namespace tamrows::client::detail {

namespace {

using quarnel::zeph::LocalServer;
using quarnel::zeph::LocalTransport;

// Real time a frame waits for the server's next post before the next frame starts, so waiting for
// an answer does not burn through the frame limit.
constexpr auto kIdleFrameWait = std::chrono::milliseconds(2);
// Frames the closing of the connection may take.
constexpr std::int32_t kCloseFrames = 600;

// One frame: the posted work, then the frame scheduler.
void Step(HostClock& clock) {
    MainThreadQueue::Shared()->Drain();
    clock.Step();
    FrameSchedule::Get().Update();
}

void WaitForPost() {
    const auto until = std::chrono::steady_clock::now() + kIdleFrameWait;
    while (MainThreadQueue::Shared()->pending() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
}

// The flush thread's clock: real time, with sleeps that end as soon as the run is over.
TelemetryClient::Clock StoppableClock(std::shared_ptr<std::atomic<bool>> stopping) {
    return {[] { return std::chrono::system_clock::now(); },
            [stopping](std::chrono::system_clock::time_point until) {
                while (!stopping->load() && std::chrono::system_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }};
}

// Where the run's entries go: standard error, or nowhere when quiet.
std::shared_ptr<korv::ILogger> Logger(const LocalHostOptions& options) {
    if (options.quiet) return std::make_shared<korv::SilentLogger>();
    return std::make_shared<StderrLogger>(options.verbose);
}

}  // namespace

HostServer::HostServer(std::filesystem::path profiles)
    : profiles(std::move(profiles)), services(std::make_shared<quarnel::zeph::ServiceLocatorStub>()) {
    // The game's entry point in local-server mode (also its settings: none).
    game = std::make_shared<korv::ZEPHEntryPoint>(services, true, services);
}

std::shared_ptr<quarnel::zeph::ITransportBase> HostServer::CreateTransport() {
    return LocalTransport::CreatePair([game = game, services = services, profiles = profiles, log = log, state = state](
                                          std::shared_ptr<LocalTransport> end) -> korv::Task<void> {
        {
            const std::lock_guard guard(state->lock);
            ++state->started;
            ++state->running;
        }
        std::exception_ptr failure;
        try {
            co_await LocalServer::LocalServerLoop(game, end, profiles, log, services);
        } catch (...) {
            failure = std::current_exception();
        }
        {
            const std::lock_guard guard(state->lock);
            --state->running;
        }
        state->changed.notify_all();
        if (failure) std::rethrow_exception(failure);
    });
}

bool HostServer::WaitUntilIdle(std::chrono::milliseconds timeout) {
    std::unique_lock guard(state->lock);
    return state->changed.wait_for(guard, timeout, [&] { return state->running == 0; });
}

std::int32_t HostServer::sessions() const {
    const std::lock_guard guard(state->lock);
    return state->started;
}

HostRun::HostRun(const LocalHostOptions& options, std::ostream& out) : options(options), out(out) {
    std::filesystem::create_directories(options.PersistentDirectory());
    // Before pre-initialisation: the entry point installs the local services' logger, and the
    // kernel's support logger must win.
    server = std::make_shared<HostServer>(options.profilesDirectory);
    services = std::make_shared<HostServices>(options.contentDirectory / "configs.bin", Logger(options), tally);

    Engine::Reset();
    Engine::SetClock(clock);
    Engine::SetFolders(std::make_shared<HostFolders>(options.PersistentDirectory(), options.contentDirectory,
                                                     HostFolders::LaunchParameters()));
    GlobalScripts::Destroy();
    korv::Profile::SetCurrent(nullptr);
    korv::ClientProfile::SetElapsedClock([clock = clock] { return static_cast<std::int64_t>(clock->seconds()); });
    // The local server's game time is the same virtual clock, counted from the wall-clock time of
    // the start. With the wall clock the server fell behind the client, whose frames pass faster
    // than real time while it waits, and a request time beyond the server's tolerance was moved,
    // which showed as a desync.
    const std::int64_t startTime = korv::GameClock::RealNow();
    korv::GameClock::SetDeviceClock(
        [clock = clock, startTime] { return startTime + static_cast<std::int64_t>(clock->seconds()); });

    quarnel::bundler::Bundler::Reset();
    quarnel::bundler::BundleEngine::SetLoader(quarnel::bundler::DirectoryBundleLoader::WithBundlerTypes());

    // No endpoint: the events queue up (the run reads them) and nothing is posted.
    ClientTelemetry::Environment environment;
    environment.devEndpoint = environment.prodEndpoint = environment.partnerEndpoint = "";
    environment.sendingAllowed = [] { return !ClientTelemetry::Endpoint().empty(); };
    environment.engineRealtime = [clock = clock] { return clock->seconds(); };
    environment.deviceId = options.playerId;
    environment.platform = "Standalone";
    telemetry = std::make_shared<TelemetryClient>(
        ClientTelemetry::AppName,
        [](const std::string&, const std::string&, const std::pair<std::string, std::string>&, bool) -> korv::Task<bool> {
            co_return false;
        },
        StoppableClock(telemetryStopping));
    ClientTelemetry::Setup(std::move(environment), telemetry);

    Initialization::ResetForTests();
    Initialization::SetServices(services);
    Initialization::SetTransportFactory([server = server] { return server->CreateTransport(); });
    ConnectionSeams& seams = ConnectionSeams::Current();
    seams = ConnectionSeams();
    seams.authData = [id = options.playerId] { return AuthData::Device(id); };
    seams.platformName = [] { return std::string("Standalone"); };
    seams.afterLocalRun = options.duringLocalRun;
}

HostRun::~HostRun() {
    try {
        Close();
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
    }
    services->ReleaseDialogs();
    MainThreadQueue::Shared()->Drain();
    Connection::ResetInstance();
    Initialization::ResetForTests();
    ConnectionSeams::Current() = ConnectionSeams();
    SpeculativeRequests::SetPolicy(nullptr);
    LogCollector::Shutdown();
    LocalStorage::Unload();
    MainThreadQueue::Shared()->Drain();
    quarnel::bundler::Bundler::Reset();
    quarnel::bundler::BundleEngine::Reset();
    telemetryStopping->store(true);
    ClientTelemetry::Reset();
    ClientTelemetry::Setup(ClientTelemetry::Environment(), nullptr);
    telemetry.reset();
    GlobalScripts::Destroy();
    korv::Profile::SetCurrent(nullptr);
    korv::ClientProfile::SetElapsedClock(nullptr);
    korv::GameClock::SetDeviceClock(nullptr);
    SharedUtils::mainThread.reset();
    Engine::Reset();
    korv::Logger::SetCurrent(Logger(options));
}

void HostRun::StartUp() {
    Initialization::PreInitialization();
    LocalStorage::LoadData();
    auto first = Initialization::FirstInitializationSequence();
    Frames([] {
        const InitializationState state = Initialization::state;
        return state != InitializationState::EarlyInitialization && state != InitializationState::Initialization;
    });
    if (Initialization::state == InitializationState::Normal) {
        started = true;
        return;
    }
    closeWait = std::chrono::seconds(2);
    Close();
    if (auto failure = services->ConfigsFailure()) throw std::runtime_error(*failure);
    if (auto failure = server->FirstError())
        throw std::runtime_error("[LocalHost] The session ended before login was answered: " + *failure);
    throw std::runtime_error("[LocalHost] The start-up failed: " +
                             tally->FirstCause().value_or(services->FirstDialog().value_or("see the log")));
}

void HostRun::Frames(const std::function<bool()>& done) {
    while (!done()) {
        // After the start-up, a failure the connection does not recover from ends in a dialog.
        if (started && Initialization::state != InitializationState::Normal)
            throw std::runtime_error("[LocalHost] The connection failed while the run waited on " + waitingOn + ": " +
                                     tally->FirstCause().value_or(services->FirstDialog().value_or("see the log")));
        if (clock->frameCount() >= options.frameLimit)
            throw std::runtime_error("[LocalHost] The run did not finish within " + std::to_string(options.frameLimit) +
                                     " frames; it waited on " + waitingOn);
        Step(*clock);
        if (!done()) WaitForPost();
    }
}

void HostRun::Print(const std::string& name, const boost::json::object& block, bool skipped) {
    LocalHostStep step{name, PrettyJson(block), skipped};
    out << step.json << "\n" << std::flush;
    result.steps.push_back(std::move(step));
}

void HostRun::Close() {
    if (closed) return;
    closed = true;
    if (const auto connection = Connection::Instance()) {
        auto closing = connection->Close();
        for (std::int32_t i = 0; i < kCloseFrames && !closing.IsCompleted(); ++i) {
            Step(*clock);
            WaitForPost();
        }
    }
    // What the application does when it quits: the pause handling (local storage is saved), then
    // the close handlers.
    FrameSchedule::Get().OnApplicationQuit();
    if (!server->WaitUntilIdle(closeWait)) korv::Logger::Current().LogError("[LocalHost] A session of the local server did not end");
}

void HostRun::Finish() {
    for (const auto& record : telemetry->QueueSnapshot()) {
        if (record.EventName != "desync") continue;
        const auto* parameters = dynamic_cast<const TelemetryParameters*>(record.EventDetail.get());
        const TelemetryValue* location = parameters ? parameters->Find("location") : nullptr;
        const std::string* text = location ? std::get_if<std::string>(location) : nullptr;
        result.desyncLocations.push_back(text ? *text : std::string());
    }
    Close();
    result.confirmations = tally->confirmations.load();
    result.desyncs = tally->desyncs.load();
    result.sessions = server->sessions();
}

}  // namespace tamrows::client::detail
