#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/app/client_options.h"

namespace engine::host {
class Host;
}

namespace tamrows::client {

// What one run of the client did.
struct ClientRunResult {
    // 0 when the run reached its frame limit (or the application quit) with the start-up done; 1
    // when the host could not start, a start hook failed, the input script could not be read or
    // a step of it failed, or the start-up did not reach the playable state.
    int exitCode = 0;
    // Why it failed ("[Client] ..."), or empty.
    std::string failure;
    // The funnel stages the run's telemetry sent, in order.
    std::vector<std::int32_t> funnelStages;
    // The names of every telemetry event the run queued, in order.
    std::vector<std::string> telemetryEvents;
    // Frames run.
    std::uint64_t frames = 0;
    // Desyncs seen: confirmations logged as "Confirmation response <id> DESYNC", "Possible desync"
    // warnings and "desync" telemetry events.
    std::int32_t desyncs = 0;
    // Input-script steps taken.
    std::size_t scriptSteps = 0;
};

// The client program: the engine host headless (boot scene, virtual time, the seed) or in a window
// (a window and its GL device; with a screenshot file the last frame's picture after the run), every client
// adapter, local play's kernel session (over the in-process local server with --local, otherwise
// the build's transport), the start-up registration, then frames until the frame limit, then the
// connection closed and the application quit. Logs go to standard error, a dumped frame record to
// standard output. Main thread; one run at a time; every global it installs is put back.
class ClientApp {
public:
    // `prepare`, when given, is called with the host once the start-up is registered, before the
    // first frame (tests attach their own phases and hooks there).
    static ClientRunResult Run(const ClientOptions& options, const std::function<void(engine::host::Host&)>& prepare = {});
};

}  // namespace tamrows::client
