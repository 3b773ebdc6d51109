#include "client/localhost/kernel_session.h"

#include "client/network/stubs/s3_file_links_stub.h"

#include <stdexcept>
#include <thread>

#include "client/bundles/bundler.h"
#include "client/kernel/client_telemetry.h"
#include "client/kernel/connection.h"
#include "client/kernel/connection_seams.h"
#include "client/kernel/global_scripts.h"
#include "client/kernel/local_storage.h"
#include "client/kernel/log_collector.h"
#include "client/kernel/main_thread_queue.h"
#include "client/kernel/speculative_requests.h"
#include "client/startup/initialization.h"
#include "client/kernel/telemetry_client.h"
#include "client/kernel/web_util.h"
#include "client/localhost/stderr_logger.h"
#include "shared/contracts/string_dictionary.h"
#include "shared/framework/core/game_clock.h"
#include "shared/framework/core/silent_logger.h"
#include "shared/framework/core/timing_clock.h"
#include "shared/runtime/client_profile.h"
#include "shared/runtime/module.h"
#include "shared/runtime/profile.h"
#include "shared/economy/shared_utils.h"
#include "shared/profile/telemetry_parameters.h"

namespace tamrows::client {

namespace {

// Frames the closing of the connection may take.
constexpr std::int32_t kCloseFrames = 600;

// The flush thread's clock: real time, with sleeps that end as soon as the run is over.
TelemetryClient::Clock StoppableClock(std::shared_ptr<std::atomic<bool>> stopping) {
    return {[] { return std::chrono::system_clock::now(); },
            [stopping](std::chrono::system_clock::time_point until) {
                while (!stopping->load() && std::chrono::system_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }};
}

}  // namespace

std::shared_ptr<korv::ILogger> RunLogger(const LocalHostOptions& options) {
    if (options.quiet) return std::make_shared<korv::SilentLogger>();
    return std::make_shared<StderrLogger>(options.verbose);
}

KernelSession::KernelSession(const LocalHostOptions& options, std::shared_ptr<HostServices> services,
                             std::shared_ptr<LogTally> tally, KernelSessionFrames frames)
    : options(options),
      services(std::move(services)),
      tally(std::move(tally)),
      server(std::make_shared<HostServer>(options.profilesDirectory, options.lockstep)),
      frames_(std::move(frames)) {
    if (!frames_.seconds || !frames_.unixTime || !frames_.step || !frames_.quit)
        throw std::invalid_argument("[LocalHost] A kernel session needs every frame function, the device clock too");
    GlobalScripts::Destroy();
    korv::Profile::SetCurrent(nullptr);
    korv::ClientProfile::SetElapsedClock([seconds = frames_.seconds] { return static_cast<std::int64_t>(seconds()); });
    // The device clock is the host's, as the local server's game time is: with the wall clock the
    // server fell behind the client, whose frames pass faster than real time while it waits, and a
    // request time beyond the server's tolerance was moved, which showed as a desync.
    korv::GameClock::SetDeviceClock(frames_.unixTime);
    // In lockstep the timings logged are the frames' too (work within a frame takes no time).
    if (options.lockstep) {
        korv::TimingClock::Use([seconds = frames_.seconds] { return static_cast<std::int64_t>(seconds() * 1e9); });
    }
    quarnel::bundler::Bundler::Reset();

    // No endpoint: the events queue up (the run reads them) and nothing is posted.
    ClientTelemetry::Environment environment;
    environment.devEndpoint = environment.prodEndpoint = environment.partnerEndpoint = "";
    environment.sendingAllowed = [consent = options.telemetryConsent] {
        return !ClientTelemetry::Endpoint().empty() && (!consent || consent());
    };
    environment.engineRealtime = frames_.seconds;
    environment.deviceId = options.playerId;
    environment.platform = "Standalone";
    // The engine's log and low-memory notifications, where the services have an engine (none in
    // local play without one).
    environment.subscribeLog = [services = this->services](auto handler) { return services->SubscribeLog(std::move(handler)); };
    environment.subscribeLowMemory = [services = this->services](std::function<void()> handler) {
        return services->SubscribeLowMemory(std::move(handler));
    };
    environment.subscribeTopScreenChanged = [services = this->services](std::function<void()> handler) {
        return services->SubscribeTopScreenChanged(std::move(handler));
    };
    environment.topScreenName = [services = this->services] { return services->TopScreenName(); };
    TelemetryPost post = [](const std::string&, const std::string&, const std::pair<std::string, std::string>&,
                            bool) -> korv::Task<bool> { co_return false; };
    if (options.telemetryTrustBundle) {
        try {
            post = WebUtil::PostWith(std::make_shared<quarnel::zeph::HttpClient>(WebUtil::TelemetryNetworkContext()));
        } catch (const std::exception& error) {
            korv::Logger::Current().LogException(error);
        }
    }
    telemetry_ = std::make_shared<TelemetryClient>(ClientTelemetry::AppName, std::move(post), StoppableClock(telemetryStopping_));
    ClientTelemetry::Setup(std::move(environment), telemetry_);

    Initialization::ResetToTypeInitialization();
    Initialization::SetServices(this->services);
    Initialization::SetTransportFactory([server = server] { return server->CreateTransport(); });
    ConnectionSeams& seams = ConnectionSeams::Current();
    seams = ConnectionSeams();
    seams.authData = [id = options.playerId] { return AuthData::Device(id); };
    seams.platformName = [] { return std::string("Standalone"); };
    seams.afterLocalRun = options.duringLocalRun;
    quarnel::zeph::UseLocalFileLinks(options.fileLinkBase);
}

KernelSession::~KernelSession() {
    try {
        Close();
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
    }
    services->ReleaseDialogs();
    MainThreadQueue::Shared()->Drain();
    Connection::ResetInstance();
    // The ended session's systems (replaced only at the next session's initialisation) must not
    // hear the next session's profile: their objects died with this session's world.
    korv::ModuleBase::ClearAllEventListeners();
    Initialization::ResetToTypeInitialization();
    ConnectionSeams::Current() = ConnectionSeams();
    SpeculativeRequests::SetPolicy(nullptr);
    LogCollector::Shutdown();
    MainThreadQueue::Shared()->Drain();
    quarnel::bundler::Bundler::Reset();
    telemetryStopping_->store(true);
    ClientTelemetry::Reset();
    ClientTelemetry::Setup(ClientTelemetry::Environment(), nullptr);
    telemetry_.reset();
    GlobalScripts::Destroy();
    korv::Profile::SetCurrent(nullptr);
    // Last of the kernel's state: nothing is left that may hold or ask for a stored value. The
    // quit saved it; the next session loads its own file.
    LocalStorage::Unload();
    korv::ClientProfile::SetElapsedClock(nullptr);
    korv::GameClock::SetDeviceClock(nullptr);
    korv::TimingClock::Use(nullptr);
    SharedUtils::mainThread.reset();
    quarnel::zeph::UseLocalFileLinks(std::nullopt);
    korv::Logger::SetCurrent(RunLogger(options));
}

void KernelSession::Close() {
    if (closed_) return;
    closed_ = true;
    if (const auto connection = Connection::Instance()) {
        auto closing = connection->Close();
        for (std::int32_t i = 0; i < kCloseFrames && !closing.IsCompleted(); ++i) frames_.step();
    }
    frames_.quit();
    if (!server->WaitUntilIdle(closeWait)) korv::Logger::Current().LogError("[LocalHost] A session of the local server did not end");
}

void KernelSession::Finish(LocalHostRun& result) {
    for (const auto& record : telemetry_->QueueSnapshot()) {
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

std::string KernelSession::StartUpFailure() const {
    if (auto failure = services->ConfigsFailure()) return *failure;
    if (auto failure = server->FirstError()) return "[LocalHost] The session ended before login was answered: " + *failure;
    return "[LocalHost] The start-up failed: " + tally->FirstCause().value_or(services->FirstDialog().value_or("see the log"));
}

std::vector<std::int32_t> KernelSession::FunnelStages() const {
    std::vector<std::int32_t> stages;
    for (const auto& record : telemetry_->QueueSnapshot()) {
        if (record.EventName != "funnel") continue;
        const auto* detail = dynamic_cast<const quarnel::StringDictionary*>(record.EventDetail.get());
        const auto* stage = detail ? detail->Find("stage") : nullptr;
        if (stage && *stage) stages.push_back(std::stoi(**stage));
    }
    return stages;
}

std::vector<std::string> KernelSession::EventNames() const {
    std::vector<std::string> names;
    for (const auto& record : telemetry_->QueueSnapshot()) names.push_back(record.EventName.value_or(""));
    return names;
}

}  // namespace tamrows::client
