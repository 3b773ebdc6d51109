#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/localhost/host_server.h"
#include "client/localhost/host_services.h"
#include "client/localhost/local_host.h"

namespace tamrows::client {

class TelemetryClient;

// Where a run's entries go after the support log: standard error (debug entries when verbose), or
// nowhere when quiet.
std::shared_ptr<korv::ILogger> RunLogger(const LocalHostOptions& options);

// What a kernel session needs of the frames it runs in.
struct KernelSessionFrames {
    // Virtual seconds since the start; any thread (the local server's worker reads it).
    std::function<double()> seconds;
    // The device clock in Unix seconds, on the host's clock (its start time plus its virtual
    // seconds); any thread. The client's game time before login and the local server's time.
    std::function<std::int64_t()> unixTime;
    // Runs one frame (the posted work and the frame scheduler), then waits briefly in real time for
    // work posted from other threads.
    std::function<void()> step;
    // The application quits: the pause handling (local storage is saved), then the close handlers.
    std::function<void()> quit;
};

// One session of the client kernel against the local server: installs every global the kernel
// reads besides the engine seams (the start-up services and the transport factory giving
// in-process pairs to the local server, the login data, telemetry without an endpoint, the
// profile's elapsed clock and the device clock, both the host's) on construction and
// puts them all back, the engine seams too, on destruction, after closing the connection and
// waiting for the server's sessions. Main thread.
class KernelSession {
public:
    // `services` were made with `tally`; `frames` drive the closing.
    KernelSession(const LocalHostOptions& options, std::shared_ptr<HostServices> services, std::shared_ptr<LogTally> tally,
                  KernelSessionFrames frames);
    ~KernelSession();
    KernelSession(const KernelSession&) = delete;
    KernelSession& operator=(const KernelSession&) = delete;

    // Closes the connection (stepping frames until it is closed), quits the application and waits
    // for the server's sessions; only the first call does anything.
    void Close();
    // Takes the counts of the logs, the telemetry and the server into `result` (closing first).
    void Finish(LocalHostRun& result);
    // Why the start-up did not reach the playable state: the configs' failure, the error that ended
    // the server's session before login was answered, the first error logged, or the first dialog.
    std::string StartUpFailure() const;
    // The stages of the funnel events queued so far, in order (none are posted).
    std::vector<std::int32_t> FunnelStages() const;
    // The names of the queued telemetry events, in order.
    std::vector<std::string> EventNames() const;

    const LocalHostOptions& options;
    const std::shared_ptr<HostServices> services;
    const std::shared_ptr<LogTally> tally;
    const std::shared_ptr<HostServer> server;
    // How long closing waits for the server's sessions.
    std::chrono::milliseconds closeWait = std::chrono::seconds(30);

private:
    KernelSessionFrames frames_;
    std::shared_ptr<TelemetryClient> telemetry_;
    std::shared_ptr<std::atomic<bool>> telemetryStopping_ = std::make_shared<std::atomic<bool>>(false);
    bool closed_ = false;
};

}  // namespace tamrows::client
