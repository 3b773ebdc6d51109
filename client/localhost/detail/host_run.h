#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>

#include <boost/json/object.hpp>

#include "client/localhost/detail/host_seams.h"
#include "client/localhost/detail/session_logger.h"
#include "client/localhost/local_host.h"
#include "client/network/local/transport_base.h"
#include "shared/framework/extended/host_contract.h"

namespace quarnel::zeph {
class ServiceLocatorStub;
}

namespace tamrows::client {
class TelemetryClient;
}

namespace tamrows::client::detail {

// The local server end of the host: every transport the start-up asks for is a new in-process pair
// whose server end runs LocalServer::LocalServerLoop sessions on the profile folder (a reconnect of
// the pair starts another). Counts the sessions and waits for the running ones. Any thread.
class HostServer {
public:
    explicit HostServer(std::filesystem::path profiles);
    std::shared_ptr<quarnel::zeph::ITransportBase> CreateTransport();
    // Waits, in real time and at most `timeout`, until no session runs; false when one still does.
    bool WaitUntilIdle(std::chrono::milliseconds timeout);
    std::int32_t sessions() const;
    // The first error a session logged.
    std::optional<std::string> FirstError() const { return log->FirstError(); }

private:
    struct Sessions {
        mutable std::mutex lock;
        std::condition_variable changed;
        std::int32_t started = 0;
        std::int32_t running = 0;
    };
    std::filesystem::path profiles;
    std::shared_ptr<quarnel::zeph::ServiceLocatorStub> services;
    std::shared_ptr<korv::IGameContext> game;
    std::shared_ptr<SessionLogger> log = std::make_shared<SessionLogger>();
    std::shared_ptr<Sessions> state = std::make_shared<Sessions>();
};

// One run of the host: installs every global the kernel reads (engine seams, start-up services and
// transport, login data, bundle loader, telemetry without an endpoint) on construction and puts
// them all back on destruction, after closing the connection and waiting for the server's
// sessions. Main thread.
class HostRun {
public:
    HostRun(const LocalHostOptions& options, std::ostream& out);
    ~HostRun();
    HostRun(const HostRun&) = delete;
    HostRun& operator=(const HostRun&) = delete;

    // Pre-initialisation and the first start-up sequence, stepped until it ends; throws the
    // reason when it did not reach the playable state.
    void StartUp();
    // Steps frames (each drains the main-thread queue, then runs the frame scheduler) until done,
    // throwing "[LocalHost] ... waited on <waitingOn>" at the frame limit.
    void Frames(const std::function<bool()>& done);
    // Prints the block and keeps it as a step.
    void Print(const std::string& name, const boost::json::object& block, bool skipped);
    // Takes the counts of the logs, the telemetry and the server into the result.
    void Finish();

    const LocalHostOptions& options;
    LocalHostRun result;
    // What the run is waiting for, named in the frame-limit failure.
    std::string waitingOn = "the start-up";

private:
    // Closes the connection and waits for the server's sessions to end.
    void Close();

    std::ostream& out;
    std::shared_ptr<HostClock> clock = std::make_shared<HostClock>();
    std::shared_ptr<LogTally> tally = std::make_shared<LogTally>();
    std::shared_ptr<HostServices> services;
    std::shared_ptr<HostServer> server;
    std::shared_ptr<TelemetryClient> telemetry;
    std::shared_ptr<std::atomic<bool>> telemetryStopping = std::make_shared<std::atomic<bool>>(false);
    bool closed = false;
    // How long closing waits for the server's sessions: a session the failed start-up left before
    // its login has written nothing, and ends with the pair.
    std::chrono::milliseconds closeWait = std::chrono::seconds(30);
    // The start-up reached the playable state.
    bool started = false;
};

}  // namespace tamrows::client::detail
