#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "shared/runtime/request_base.h"

namespace tamrows::client {

// What the host runs on: where the content and the profiles are, and which player plays.
struct LocalHostOptions {
    // The package folder: "configs.bin" and the bundle folder "b" in the directory form; by default
    // the build's local-play content folder (the sample's configs.bin and local play's bundle folder).
    std::filesystem::path contentDirectory = DefaultContentDirectory();
    // The folder of the "<playerId>.profile" files and, beside each, the player's persistent data
    // folder "<playerId>.data"; created when missing.
    std::filesystem::path profilesDirectory = "profiles";
    // The device id the player logs in with; the local id mapping names the player after it.
    std::string playerId = "local-player";
    // Whether debug entries are logged too.
    bool verbose = false;
    // Logs nothing to standard error (benchmarks); the support log is written all the same.
    bool quiet = false;
    // The telemetry's network context trusts the built-in "cacert.pem", as the client's start makes
    // it (a missing file logs "Failed to load cacert.pem file." and the system's authorities serve;
    // an unusable one is logged and nothing could be posted). Off in local play, whose built-in
    // resources hold only the launch parameters; nothing is posted either way (no endpoint).
    bool telemetryTrustBundle = false;
    // Whether the player's consent lets telemetry send (evaluated before every post, beside the
    // endpoint's presence); none: always. The client program answers it from the consent plug-in.
    std::function<bool()> telemetryConsent;
    // The local server answers in lockstep with the client's frames (see HostServer): what the
    // client sends in one frame is served between that frame and the next.
    bool lockstep = false;
    // The address under which the local server's file-link service names upload and download
    // links (the support logs' upload); none: no such service, and the support chat sends its logs
    // as text.
    std::optional<std::string> fileLinkBase;
    // Frames (of 1/60 s) the whole run may take before the host gives up.
    std::int32_t frameLimit = 36'000;

    // Test hooks. Called inside the local run of every scripted request, after it ran: what it
    // changes in the client profile is part of that local result.
    std::function<void(const korv::RequestBase<void>&)> duringLocalRun;
    // The step after whose answer the link is dropped as if the network failed (empty: none).
    std::string dropAfterStep;

    static std::filesystem::path DefaultContentDirectory();
    // "<profilesDirectory>/<playerId>.data".
    std::filesystem::path PersistentDirectory() const;
};

// One step of the scripted session: the JSON block printed for it (the request, the answer and the
// client profile after it; or only the step's name for a step skipped because it did not apply).
struct LocalHostStep {
    std::string name;
    std::string json;
    bool skipped = false;
};

// What one run did: its steps and the counts of its summary block.
struct LocalHostRun {
    std::vector<LocalHostStep> steps;
    // Scripted requests sent (the login is not one), of them run locally first, local runs the
    // server's answer confirmed, and those it did not ("Possible desync ..." logged).
    std::int32_t requests = 0;
    std::int32_t localRuns = 0;
    std::int32_t confirmations = 0;
    std::int32_t desyncs = 0;
    // Sessions the local server served (a silent reconnection starts another).
    std::int32_t sessions = 0;
    // The modules whose bytes differ between the client profile and the stored profile at the end
    // ("SDebug" left out); empty when the two are equal.
    std::vector<std::string> differingModules;
    // The "desync" telemetry events queued, each as its "location" parameter.
    std::vector<std::string> desyncLocations;
};

// The headless host of the client kernel for local play. It installs the engine seams (a
// fixed-step clock with virtual real time, the kernel's main-thread queue, data folders under the
// run's folders, the launch parameters as a built-in resource), runs pre-initialisation and the
// start-up sequences with batch-mode start-up services over the in-process pair to the local
// server, then plays a fixed script of requests through the connection (every one but the login
// run locally first, as the content's SpeculativeRequestConfig allows), waits for every
// confirmation and compares the client profile with the stored one. Main thread; one run at a time.
class LocalHost {
public:
    // The client start-up without the kernel, once per process (later calls do nothing):
    // BuildVersion::Init, the reflection pass, the game's shared-logic object, its config provider
    // filled from "<contentDirectory>/configs.bin", then the shared initialisation event. For tools
    // that talk to the local server directly. Throws when the file is missing or cannot be loaded.
    static void StartUp(const std::filesystem::path& contentDirectory, bool verbose = false);

    // One run: writes each step's block to `out` as soon as its answer arrives, then one summary
    // block. Throws std::runtime_error ("[LocalHost] ...") when the start-up fails (with the
    // server-side error that ended the session, such as another session holding the player or a
    // profile file that cannot be loaded), a request fails or the frame limit is reached (naming
    // the step waited on); the profile file then keeps the state after the last answered request.
    // A player id that cannot name a file is refused first, with the rule it breaks. Every global
    // the run installs is put back before it returns.
    static LocalHostRun Run(const LocalHostOptions& options, std::ostream& out);
};

}  // namespace tamrows::client
