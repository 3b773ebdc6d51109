#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/framework/core/profile_data.h"
#include "shared/framework/core/timestamp.h"
#include "tools/soak/generators/generator.h"

namespace tamrows::soak {

// One disagreement between the client's and the server's profile: where it happened (seed, step,
// route; "(whole profile)" for the periodic check), its kind ("body", "error", "patch", "profile",
// "file"), the modules concerned, the request's body as JSON and the account of the difference
// (the diff text of both sides).
struct SoakMismatch {
    std::uint32_t seed = 0;
    std::int64_t step = 0;
    std::string route;
    std::string kind;
    std::vector<std::string> modules;
    std::string payload;
    std::string report;
    // A divergence the shared logic is known to allow (kind "slot order", see
    // tools/soak/detail/twin_profiles.h), listed apart unless the run is strict.
    bool known = false;

    // The readable block of the mismatch, as the tool prints it.
    std::string Text() const;
    bool operator==(const SoakMismatch&) const = default;
};

// Requests of one route: sent, answered by the server without an error, and failed there (all
// failures, then split into those built to fail and the others).
struct RouteCounts {
    std::int64_t requests = 0;
    std::int64_t successes = 0;
    std::int64_t failures = 0;
    std::int64_t failedOnPurpose = 0;
    std::int64_t failedUnexpectedly = 0;
    // The server's first error on the route, as "<type> \"<message>\"".
    std::string firstFailure;

    bool operator==(const RouteCounts&) const = default;
};

// A generator that threw instead of building a request: its module, where, and what it threw.
struct GeneratorFailure {
    std::string module;
    std::uint32_t seed = 0;
    std::int64_t step = 0;
    std::string what;

    bool operator==(const GeneratorFailure&) const = default;
};

// Every route of a feature module (a request class of the feature modules' library) registered
// with the shared logic, as "<module>.<method>", sorted. Read when called, so a route registered
// later is listed too. After start-up.
std::vector<std::string> FeatureModuleRoutes();

// Why a route gets no success in the soak: "content lacks ..." naming the config the sample lacks,
// or "not reachable in the soak: ..." with why; empty when no reason is recorded.
std::string NoSuccessReason(const std::string& route);

// How many mismatches, and how many known divergences, a summary keeps and the tool prints.
inline constexpr std::size_t kKeptMismatches = 5;

// What a run (or several, merged) did.
struct SoakSummary {
    std::int64_t requests = 0;
    std::map<std::string, RouteCounts> routes;
    // The first kKeptMismatches mismatches found (and the one a replay stops at); mismatchCount
    // counts them all.
    std::vector<SoakMismatch> mismatches;
    std::int64_t mismatchCount = 0;
    // The first kKeptMismatches known divergences found (in mismatches instead when the run is
    // strict); knownCount counts them all, so a long run's memory and output stay bounded.
    std::vector<SoakMismatch> known;
    std::int64_t knownCount = 0;
    // The server's stored profile at the end of the run: its size and its largest module (a
    // module that grows by design, such as the payment history, shows here).
    std::size_t profileBytes = 0;
    std::string largestModule;
    std::size_t largestModuleBytes = 0;
    // Requests the server failed (both sides alike): the session started afresh, as a client's
    // does after an error answer.
    std::int64_t resyncsAfterFailure = 0;
    // Whole-profile checks done (each also a trip through the profile file and a new session).
    std::int64_t wholeChecks = 0;
    // Players the run played: one, and one more each time the clock reached its limit.
    std::int64_t players = 0;
    // Generators that threw (the step went on without them): the first kKeptMismatches, and the count.
    std::vector<GeneratorFailure> generatorFailures;
    std::int64_t generatorFailureCount = 0;
    // Wall-clock seconds the requests took, and of those the seconds the generators took to build
    // them.
    double seconds = 0.0;
    double generatorSeconds = 0.0;
    // A digest of the request stream (route, body and game-session time of each request in order).
    std::uint64_t streamDigest = 0;

    double RequestsPerSecond() const { return seconds > 0.0 ? static_cast<double>(requests) / seconds : 0.0; }
    // Routes with at least one success.
    std::int32_t RoutesWithSuccess() const;
    // Adds another run's counts and mismatches (the digest combines both).
    void Merge(const SoakSummary& other);
    // The summary block: totals, the rate, the mismatch count, the generators that threw, the route
    // table (every feature-module route and every route sent: sent, succeeded, failed on purpose,
    // failed unexpectedly), then for each route that never succeeded its reason and first failure.
    std::string Text() const;
};

// One run of the soak.
struct SoakOptions {
    std::uint32_t seed = 1;
    std::int64_t steps = 20'000;
    // The whole-profile check comes after every this many steps, and after the last.
    std::int64_t checkEvery = 1'000;
    // The package folder with "configs.bin" (by default local play's content folder of the build).
    std::filesystem::path contentDirectory;
    // The folder of the player's profile file; empty: a folder of the process and the seed under
    // the system's temporary folder, removed at the end.
    std::filesystem::path profilesDirectory;
    // Where a replay file is written for each mismatch ("soak-<seed>-<step>.replay.json"); empty:
    // none is written.
    std::filesystem::path replayDirectory;
    // Known divergences count as mismatches too.
    bool strict = false;
    // Ends the run after this step (a replay).
    std::optional<std::int64_t> stopAfter;

    // The account logs in as a normal player, whose request times the server clamps to its own
    // clock and who gets no top-ups (the server refuses cheats to a normal account); or as a test
    // account (cheats allowed, so the stream tops the player up with Cheat.Award, request times
    // never clamped).
    bool cheater = false;
    // The server side runs in a child process of its own (the soak program in its server mode,
    // over a socket pair carrying the transports' wire form), so nothing of its process (configs,
    // caches, clock, loggers) is the client's; otherwise in this process beside the client.
    bool serverProcess = true;
    // The soak program the child runs; empty: "tamrows_soak" beside the running program, else
    // the build's.
    std::filesystem::path serverProgram;
    // The client's clock ahead of the server's by this many seconds (behind when negative); none:
    // drawn per seed within what the server accepts of a normal account.
    std::optional<std::int32_t> clockSkew;
    // The game keeps times in 32 bits, which end in January 2038. A step that would move the clock
    // past this time starts a new player instead (a fresh profile from a new start time), so a long
    // run keeps playing inside the range; none: the start of 2037, a year short of the end, since
    // the rules also store times ahead of the clock.
    std::optional<korv::Timestamp> clockLimit;

    // Test hooks. Called inside the client's local run of every synchronous request, after its rule.
    std::function<void(std::int64_t step, const SoakRequest& request)> duringClientRun;
    // Called with the client's patch of every synchronous request before it is compared.
    std::function<void(std::int64_t step, korv::ProfileData& localPatch)> rewriteLocalPatch;
    // Called at the end of the run with the server's stored profile and the run's clock.
    std::function<void(const korv::ProfileData& stored, korv::Timestamp time)> onFinished;
    // Called with the run's generators once they are made (to add or replace some).
    std::function<void(std::vector<std::unique_ptr<ModuleGenerator>>& generators)> adjustGenerators;
    // Called with every request of the stream before it is sent, with the time it runs at.
    std::function<void(std::int64_t step, const SoakRequest& request, korv::Timestamp time)> onRequest;
    // Called with each mismatch and known divergence the summary keeps, as it is found (the tool
    // prints it).
    std::function<void(const SoakMismatch& mismatch)> onMismatch;
};

// The start-up of local play's host (once per process) from the package folder (empty: local
// play's content folder of the build), with the shared logic's log silenced: a soak sends many
// failing requests on purpose, and each is logged. Throws std::runtime_error when it fails.
void StartSoak(const std::filesystem::path& contentDirectory);

// One seeded run: start-up as local play's host does it (once per process), a new test account
// logging in, then `steps` requests drawn module by weight from the generators, the clock moved
// by seconds to days before each (the timezone drawn per seed), each request compared between the
// two profiles and the whole profiles compared every checkEvery steps. The same seed gives the
// same stream. Throws std::runtime_error ("[Soak] ...") when the start-up or a login fails. Main
// thread; one run at a time.
SoakSummary RunSoak(const SoakOptions& options);

// One request of a run's stream and the time it ran at.
struct StreamEntry {
    SoakRequest request;
    korv::Timestamp time;
};

// The stream of a run of the same options handled by the server profile alone: the same start-up,
// a new test account of the seed logging in at the run's start time, then each request at its
// time. The wall-clock seconds the requests took. For measuring what the client's side adds.
double HandleOnServerAlone(const SoakOptions& options, const std::vector<StreamEntry>& stream);

// The case a replay file holds: the run's seed, steps and check interval, and the mismatch.
struct ReplayCase {
    std::int64_t steps = 0;
    std::int64_t checkEvery = 0;
    SoakMismatch mismatch;
};

// Writes the replay file of a mismatch of the run. Throws std::runtime_error when it cannot.
void WriteReplay(const std::filesystem::path& file, const SoakOptions& options, const SoakMismatch& mismatch);
// Reads a replay file. Throws std::runtime_error naming the file when it is missing or malformed.
ReplayCase ReadReplay(const std::filesystem::path& file);
// Runs the case's seed again up to the mismatch's step (hooks and folders from `options`): the
// mismatches found at that step.
std::vector<SoakMismatch> Replay(const ReplayCase& replay, SoakOptions options);

}  // namespace tamrows::soak
