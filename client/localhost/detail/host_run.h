#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include <boost/json/object.hpp>

#include "client/localhost/detail/host_seams.h"
#include "client/localhost/kernel_session.h"
#include "client/localhost/local_host.h"

namespace tamrows::client::detail {

// One run of the host: installs the engine seams of its own (the fixed-step clock, the run's
// folders, the directory bundle loader) and a kernel session over them on construction, and puts
// them all back on destruction. Main thread.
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
    void Finish() { session->Finish(result); }

    const LocalHostOptions& options;
    LocalHostRun result;
    // What the run is waiting for, named in the frame-limit failure.
    std::string waitingOn = "the start-up";

private:
    std::ostream& out;
    std::shared_ptr<HostClock> clock = std::make_shared<HostClock>();
    std::unique_ptr<KernelSession> session;
    // The start-up reached the playable state.
    bool started = false;
};

}  // namespace tamrows::client::detail
