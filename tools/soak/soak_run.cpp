/*
 * Plays a stream of requests drawn from a seed on a client and a server copy of one player's
 * profile, and records where the two differ. RunSoak moves the clock at each step, draws a request
 * from the weighted generators, runs it through TwinProfiles and counts the outcome, with
 * whole-profile checks at intervals. A recorded mismatch can be written as a replay file, which
 * ReadReplay loads and Replay runs again from the same seed. The timezone, account, start times,
 * clock steps and requests all come from one random generator, so an added, removed or reordered
 * draw changes everything after it.
 */
#include "tools/soak/soak_run.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

#include <boost/json.hpp>
#include <fmt/format.h>

#include "client/localhost/json_text.h"
#include "client/localhost/local_host.h"
#include "client/network/stubs/service_locator_stub.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/silent_logger.h"
#include "shared/runtime/reflected_type.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/runtime/shared_logic_base.h"
#include "tools/soak/detail/twin_profiles.h"

namespace tamrows::soak {

namespace {

// 2026-03-01 00:00 UTC: a run starts within 90 days after it.
constexpr std::int32_t kEarliestStart = 1'772'323'200;
// Also part of RunSoak's check that the clock limit lies after every possible start.
constexpr std::int32_t kStartWindowDays = 90;
// 2037-01-01T00:00:00Z: a player's clock stays short of it (see SoakOptions::clockLimit).
constexpr std::int32_t kDefaultClockLimit = 2'114'380'800;
// Share in 100 of the steps that top the player up (Cheat.Award), besides the steps where no
// module has a request that fits.
constexpr std::int32_t kTopUpShare = 4;
// Modules drawn in one step before the step tops the player up instead.
constexpr std::int32_t kModulePicks = 8;
// Stands in the route field of a mismatch found by a whole-profile check, which belongs to no
// single request. It gets no row in the summary's route counts.
constexpr const char* kWholeProfileRoute = "(whole profile)";

// Seconds to days: mostly seconds and minutes, now and then hours, rarely a day or two, so a run
// crosses many midnights (UTC and local) and 05:00 local mornings.
korv::Duration DrawDelta(korv::Random& random) {
    // The shares are 70 % up to 90 seconds, 22 % from 2 to 41 minutes, 7 % from one to six hours
    // and 1 % from one to two days. The average is about 2,490 seconds, or 41 minutes, and the
    // rare long steps make up most of it. Changing these numbers changes the step counts given in
    // the route reasons.
    const std::int32_t kind = random.Next(1000);
    if (kind < 700) return korv::Duration::Seconds(1 + random.Next(90));
    if (kind < 920) return korv::Duration::Seconds(60 * (2 + random.Next(40)));
    if (kind < 990) return korv::Duration::Seconds(3600 + random.Next(5 * 3600));
    return korv::Duration::Seconds(86400 + random.Next(86400));
}

// The player's timezone: whole half hours within plus or minus 12 hours.
korv::Duration DrawTimezone(korv::Random& random) { return korv::Duration::Seconds(1800 * random.Next(-24, 25)); }

// The account of the run: a test account or a normal one, and the client's clock skew (drawn within
// what the server accepts of a normal account unless the options fix it).
detail::Account Account(const SoakOptions& options, korv::Random& random) {
    detail::Account account;
    account.cheater = options.cheater;
    // Drawn even when the options fix the skew, so that a fixed skew leaves the later draws, and
    // with them the start time and the requests, where they were.
    const std::int32_t drawn = random.Next(detail::kEarliestSkew, detail::kLatestSkew + 1);
    account.clockSkew = options.clockSkew.value_or(drawn);
    return account;
}

// Where the run's server side runs.
detail::ServerPlace ServerPlace(const SoakOptions& options) {
    return detail::ServerPlace{options.serverProcess, options.serverProgram, options.contentDirectory};
}

// The seed's share in 100 of requests built to fail: 3 to 7, about 5.
std::int32_t FailShare(std::uint32_t seed) { return 3 + static_cast<std::int32_t>(seed % 5); }

// The upper bound is exclusive: the latest start is one second before the window's end.
korv::Timestamp DrawStart(korv::Random& random) {
    return korv::Timestamp(kEarliestStart + random.Next(kStartWindowDays * 86400));
}

// The run's generator and the generator of its profile hashes, both from the seed, so a hash never
// shifts the stream.
korv::Random RunRandom(std::uint32_t seed) { return korv::Random(static_cast<std::int32_t>(seed & 0x7fffffffu)); }
// The unsigned product wraps at 32 bits and the mask keeps the result non-negative as a signed
// seed. Seed 1 gives 506,952,113 here, while RunRandom uses 1.
korv::Random HashRandom(std::uint32_t seed) {
    return korv::Random(static_cast<std::int32_t>((seed * 2'654'435'761u) & 0x7fffffffu));
}

// FNV-1a over the bytes.
void Digest(std::uint64_t& digest, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        // The XOR comes before the multiplication; swapping the two gives another digest. The
        // caller's value is carried on, so successive calls hash their data as one sequence,
        // wrapping at 64 bits.
        digest ^= bytes[i];
        digest *= 1'099'511'628'211ull;
    }
}

// A body that cannot be decoded must not stop the mismatch from being recorded, so the error text
// takes the place of the JSON.
std::string PayloadJson(const korv::Bytes& body) {
    try {
        return boost::json::serialize(client::BsonToJsonValue(body));
    } catch (const std::exception& error) {
        return std::string("\"<unreadable body: ") + error.what() + ">\"";
    }
}

// The generator of the drawn weight.
ModuleGenerator& PickGenerator(std::vector<std::unique_ptr<ModuleGenerator>>& generators, std::int32_t total,
                               korv::Random& random) {
    // Walks the weights until the draw falls inside one. With weights 6, 3 and 3 the total is 12;
    // a draw of 7 passes the first generator, leaves 1 and picks the second. The total must be
    // positive and match the list's current weights.
    std::int32_t draw = random.Next(total);
    for (const auto& generator : generators) {
        if (draw < generator->weight()) return *generator;
        draw -= generator->weight();
    }
    // Reached only if the total is larger than the sum of the weights. The list must not be empty.
    return *generators.back();
}

// The name carries the seed and the step, the two values that find the mismatch again in a rerun.
std::filesystem::path ReplayPath(const SoakOptions& options, const SoakMismatch& mismatch) {
    return options.replayDirectory / fmt::format("soak-{}-{}.replay.json", mismatch.seed, mismatch.step);
}

}  // namespace

// An empty path selects local play's default content folder. RunSoak and HandleOnServerAlone call
// this first, because the content and the request registry must be up before a profile pair is
// made.
void StartSoak(const std::filesystem::path& contentDirectory) {
    client::LocalHost::StartUp(contentDirectory.empty() ? client::LocalHostOptions::DefaultContentDirectory() : contentDirectory);
    // The static's initialiser runs once per process, after the first start-up, so later calls
    // repeat StartUp but do not register the logger again.
    static const bool silenced = [] {
        auto silent = std::make_shared<korv::SilentLogger>();
        quarnel::zeph::ServiceLocatorStub::RegisterStub<korv::SilentLogger, korv::ILogger>(silent);
        korv::Logger::SetCurrent(silent);
        return true;
    }();
    (void)silenced;
}

std::vector<std::string> FeatureModuleRoutes() {
    std::vector<std::string> routes;
    const korv::SharedLogicBase* shared = korv::SharedLogicBase::Instance();
    // Without a shared logic instance the list is empty, so a caller that wants the routes has to
    // start the soak first.
    if (!shared) return routes;
    for (const auto& [key, type] : shared->requests) {
        // The request class's namespace decides, not the route's name, so requests defined outside
        // the feature modules are left out.
        if (type && type->fullName.starts_with("tamrows::modules::")) routes.push_back(key.first + "." + key.second);
    }
    std::sort(routes.begin(), routes.end());
    return routes;
}

std::string SoakMismatch::Text() const {
    std::string modulesText;
    for (const std::string& module : modules) modulesText += (modulesText.empty() ? "" : ", ") + module;
    return fmt::format("{} seed {} step {} route {} kind {}{}\npayload: {}\n{}", known ? "KNOWN DIVERGENCE" : "MISMATCH", seed,
                       step, route, kind,
                       modules.empty() ? std::string() : " modules " + modulesText, payload, report);
}

// Adds another run's summary to this one. Counts are added in full, while the lists of examples
// stop at kKeptMismatches, so a count can exceed the length of its list.
void SoakSummary::Merge(const SoakSummary& other) {
    requests += other.requests;
    for (const auto& [route, counts] : other.routes) {
        RouteCounts& mine = routes[route];
        mine.requests += counts.requests;
        mine.successes += counts.successes;
        mine.failures += counts.failures;
        mine.failedOnPurpose += counts.failedOnPurpose;
        mine.failedUnexpectedly += counts.failedUnexpectedly;
        // The failure text already held wins, so the order of merging decides which example is
        // shown.
        if (mine.firstFailure.empty()) mine.firstFailure = counts.firstFailure;
    }
    for (const GeneratorFailure& failure : other.generatorFailures) {
        if (generatorFailures.size() < kKeptMismatches) generatorFailures.push_back(failure);
    }
    generatorFailureCount += other.generatorFailureCount;
    for (const SoakMismatch& mismatch : other.mismatches) {
        if (mismatches.size() < kKeptMismatches) mismatches.push_back(mismatch);
    }
    for (const SoakMismatch& divergence : other.known) {
        if (known.size() < kKeptMismatches) known.push_back(divergence);
    }
    mismatchCount += other.mismatchCount;
    knownCount += other.knownCount;
    // On a tie the module already held stays. Name and size change together, so they describe the
    // same module.
    if (other.largestModuleBytes > largestModuleBytes) {
        largestModule = other.largestModule;
        largestModuleBytes = other.largestModuleBytes;
    }
    // The largest profile of the merged runs, not their sum.
    profileBytes = std::max(profileBytes, other.profileBytes);
    resyncsAfterFailure += other.resyncsAfterFailure;
    wholeChecks += other.wholeChecks;
    players += other.players;
    seconds += other.seconds;
    generatorSeconds += other.generatorSeconds;
    // Hashes the other run's digest into this one, so merging the same runs in another order gives
    // another digest.
    Digest(streamDigest, &other.streamDigest, sizeof other.streamDigest);
}

// Routes that were never sent have a row with zero counts and add nothing here.
std::int32_t SoakSummary::RoutesWithSuccess() const {
    std::int32_t count = 0;
    for (const auto& [route, counts] : routes) count += counts.successes > 0 ? 1 : 0;
    return count;
}

std::string SoakSummary::Text() const {
    std::string text = fmt::format(
        "requests {}, players {}, whole-profile checks {}, resyncs after a failure {}, mismatches {}, known divergences {}, "
        "{:.1f} s, {:.0f} requests per second\n",
        requests, players, wholeChecks, resyncsAfterFailure, mismatchCount, knownCount, seconds, RequestsPerSecond());
    // Printed only when a list was cut short, so the reader knows that the counts cover more than
    // the examples.
    if (mismatchCount > static_cast<std::int64_t>(mismatches.size()) || knownCount > static_cast<std::int64_t>(known.size()))
        text += fmt::format("printed: the first {} mismatches and the first {} known divergences\n", mismatches.size(), known.size());
    text += fmt::format("stored profile at the end: {} bytes, the largest module {} with {} bytes\n", profileBytes,
                        largestModule.empty() ? "(none)" : largestModule, largestModuleBytes);
    // A summary with no measured time shows 0 % and avoids a division by zero.
    text += fmt::format("generators: {:.1f} s, {:.0f} % of the time; generators that threw: {}\n", generatorSeconds,
                        seconds > 0.0 ? 100.0 * generatorSeconds / seconds : 0.0, generatorFailureCount);
    for (const GeneratorFailure& failure : generatorFailures)
        text += fmt::format("generator {} threw at seed {} step {}: {}\n", failure.module, failure.seed, failure.step, failure.what);
    text += fmt::format("routes with a success: {} of {}\n", RoutesWithSuccess(), routes.size());
    text += fmt::format("{:<48} {:>10} {:>10} {:>10} {:>10}\n", "route", "sent", "succeeded", "on purpose", "unexpected");
    for (const auto& [route, counts] : routes)
        text += fmt::format("{:<48} {:>10} {:>10} {:>10} {:>10}\n", route, counts.requests, counts.successes, counts.failedOnPurpose,
                            counts.failedUnexpectedly);
    // Lists each route without a success, which includes those never sent, and adds the first
    // failure's text if there was one.
    for (const auto& [route, counts] : routes) {
        if (counts.successes > 0) continue;
        const std::string reason = NoSuccessReason(route);
        text += fmt::format("no success on {}: {}{}\n", route, reason.empty() ? "no reason recorded" : reason,
                            counts.firstFailure.empty() ? std::string() : "; first failure " + counts.firstFailure);
    }
    return text;
}

// Runs one seed from start to end and returns its summary. The same seed and options have to
// produce the same stream, so nothing here may draw from the random generator depending on the
// wall clock or on what a hook reports.
SoakSummary RunSoak(const SoakOptions& options) {
    StartSoak(options.contentDirectory);
    SoakSummary summary;
    // The FNV-1a starting value for 64 bits; Digest only carries on from what it is given.
    summary.streamDigest = 14'695'981'039'346'656'037ull;

    korv::Random random = RunRandom(options.seed);
    korv::Random hashes = HashRandom(options.seed);
    // A folder made here is removed at the end of the run, while one named in the options is kept.
    // The process id in the name keeps processes with the same seed apart.
    const bool temporary = options.profilesDirectory.empty();
    const std::filesystem::path profiles =
        temporary ? std::filesystem::temp_directory_path() / fmt::format("tamrows-soak-{}-{}", ::getpid(), options.seed)
                  : options.profilesDirectory;
    std::filesystem::create_directories(profiles);

    // Drawn one after the other: the order of a call's arguments is not fixed.
    const korv::Duration timezone = DrawTimezone(random);
    const detail::Account account = Account(options, random);
    const korv::Timestamp clockLimit = options.clockLimit.value_or(korv::Timestamp(kDefaultClockLimit));
    // Starts lie below 1,772,323,200 + 7,776,000 = 1,780,099,200. A limit at or under that value
    // could be reached by a player who has only just started.
    if (clockLimit.value <= kEarliestStart + kStartWindowDays * 86400)
        throw std::invalid_argument(fmt::format("[Soak] The clock limit {} is not after the players' start window", clockLimit.value));

    // The run's player: the first one's device id is the seed's, each later one's also numbers it.
    std::unique_ptr<detail::TwinProfiles> twins;
    std::vector<std::unique_ptr<ModuleGenerator>> generators;
    std::int32_t totalWeight = 0;
    const auto startPlayer = [&] {
        // The count is read before it is raised: for seed 7 the ids are soak-7, then soak-7-2,
        // then soak-7-3.
        const std::string deviceId =
            summary.players == 0 ? fmt::format("soak-{}", options.seed) : fmt::format("soak-{}-{}", options.seed, summary.players + 1);
        ++summary.players;
        // The old pair is destroyed before the new one is made in the same folder. A profile file
        // left under the new id is removed, so an earlier run in a kept folder cannot carry over
        // into this player.
        twins.reset();
        std::filesystem::remove(profiles / (deviceId + ".profile"));
        twins = std::make_unique<detail::TwinProfiles>(profiles, deviceId, timezone, hashes, account, ServerPlace(options));
        twins->SetTime(DrawStart(random));
        twins->Login(nullptr);
        generators = MakeGenerators(deviceId);
        if (options.adjustGenerators) options.adjustGenerators(generators);
        // Summed after adjustGenerators, which may change the list, and from zero for each player.
        // PickGenerator relies on the total matching the list.
        totalWeight = 0;
        for (const auto& generator : generators) totalWeight += generator->weight();
    };
    startPlayer();

    // Every divergence is counted; only the first few are kept, printed and replayed, so a long
    // run's memory and output stay bounded (the one a replay stops at is kept too).
    const auto record = [&](SoakMismatch mismatch, bool known) {
        mismatch.known = known;
        // Under strict, a known divergence is counted and kept as a mismatch, though its known
        // flag stays set and its text still says so.
        const bool asKnown = known && !options.strict;
        std::vector<SoakMismatch>& kept = asKnown ? summary.known : summary.mismatches;
        ++(asKnown ? summary.knownCount : summary.mismatchCount);
        const bool replayed = options.stopAfter && mismatch.step == *options.stopAfter;
        // The count is already raised here, so a divergence past the cap is counted but not
        // reported, written or kept. The step a replay stops at is exempt, since Replay searches
        // the kept list for it.
        if (kept.size() >= kKeptMismatches && !replayed) return;
        if (options.onMismatch) options.onMismatch(mismatch);
        // Known divergences write no replay file unless strict turns them into mismatches. This
        // and the hook above must come before the move below, which empties the mismatch.
        if (!asKnown && !options.replayDirectory.empty()) WriteReplay(ReplayPath(options, mismatch), options, mismatch);
        kept.push_back(std::move(mismatch));
    };

    // A generator that throws is named with its module and step, and the step goes on without it.
    const auto draw = [&](ModuleGenerator& generator, GeneratorContext& context, std::int64_t step) -> std::optional<SoakRequest> {
        // Draws made before the throw stay spent. A rerun throws at the same point, so the stream
        // is still the same.
        try {
            return generator.Next(context);
        } catch (const std::exception& error) {
            ++summary.generatorFailureCount;
            if (summary.generatorFailures.size() < kKeptMismatches)
                summary.generatorFailures.push_back(GeneratorFailure{generator.module(), options.seed, step, error.what()});
            return std::nullopt;
        }
    };

    const auto started = std::chrono::steady_clock::now();
    // One check can find several differences, and each is recorded by itself. There is no request
    // to show, so the payload is the JSON text null.
    const auto checkWhole = [&](std::int64_t step) {
        ++summary.wholeChecks;
        for (detail::Difference& difference : twins->CheckWhole())
            record(SoakMismatch{options.seed, step, kWholeProfileRoute, difference.kind, difference.modules, "null", difference.report},
                   difference.known);
    };
    for (std::int64_t step = 1; step <= options.steps; ++step) {
        const korv::Timestamp next = twins->time() + DrawDelta(random);
        // The step's time is drawn before this test, so the draw is spent even when the player is
        // replaced and the new one starts at a time of its own.
        if (next.value >= clockLimit.value) {
            // The player's clock would leave the range: its profiles are checked whole one last
            // time, and the step goes on with a new player.
            checkWhole(step);
            startPlayer();
        } else {
            twins->SetTime(next);
        }
        // Made after the clock has moved or the player has changed, because it takes the profile
        // and time of the current pair.
        GeneratorContext context{twins->stored(), random, twins->time(), FailShare(options.seed), {}};
        std::optional<SoakRequest> request;
        const auto building = std::chrono::steady_clock::now();
        // The draw stands first, so it is spent even without generators. Values 4 to 99 go to the
        // generators, 96 steps in 100; the weight test keeps PickGenerator from drawing out of
        // zero.
        if (random.Next(100) >= kTopUpShare && totalWeight > 0) {
            for (std::int32_t pick = 0; pick < kModulePicks && !request; ++pick)
                request = draw(PickGenerator(generators, totalWeight, random), context, step);
        }
        // A normal account gets no top-ups (the server refuses cheats to it): its step sends nothing
        // when no generator has a request that fits.
        if (!request && options.cheater) request = TopUp(context);
        // Covers failed picks and top-ups as well as the request that is sent.
        summary.generatorSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - building).count();
        if (request) {
            const std::string route = request->Route();
            // The digest takes in the route, the body and the client's time of each request,
            // before it runs. It identifies what was sent and when; the outcome is not part of it.
            Digest(summary.streamDigest, route.data(), route.size());
            Digest(summary.streamDigest, request->body.data(), request->body.size());
            const std::int32_t time = twins->client().time().value;
            Digest(summary.streamDigest, &time, sizeof time);
            if (options.onRequest) options.onRequest(step, *request, twins->time());

            // Both functions stay empty unless the options set them. They refer to this step's
            // request and options, so they must not be kept beyond the step.
            std::function<void()> hook;
            if (options.duringClientRun) hook = [&options, step, &request] { options.duringClientRun(step, *request); };
            std::function<void(korv::ProfileData&)> rewrite;
            if (options.rewriteLocalPatch) rewrite = [&options, step](korv::ProfileData& patch) { options.rewriteLocalPatch(step, patch); };
            const detail::Outcome outcome = twins->Run(*request, hook, rewrite);
            ++summary.requests;
            RouteCounts& counts = summary.routes[route];
            ++counts.requests;
            // The server's answer alone decides between success and failure. A difference is
            // recorded separately below, so one request can count as a success and also as a
            // mismatch.
            if (outcome.serverOk) {
                ++counts.successes;
            } else {
                ++counts.failures;
                ++(request->builtToFail ? counts.failedOnPurpose : counts.failedUnexpectedly);
                // Keeps the first error of the route, whether or not the request was built to
                // fail.
                if (counts.firstFailure.empty()) counts.firstFailure = outcome.serverError;
            }
            if (outcome.resyncedAfterFailure) ++summary.resyncsAfterFailure;
            if (outcome.difference) {
                record(SoakMismatch{options.seed, step, route, outcome.difference->kind, outcome.difference->modules,
                                    PayloadJson(request->body), outcome.difference->report},
                       outcome.difference->known);
            }
        }
        // checkEvery must not be zero, as it is the divisor. With 2,000 steps and a check every
        // 600, the checks fall on 600, 1,200, 1,800 and on the last step, 2,000.
        if (step % options.checkEvery == 0 || step == options.steps) checkWhole(step);
        // Stops after the step's own whole check, so a replay can also find a mismatch that only
        // this check reports.
        if (options.stopAfter && step >= *options.stopAfter) break;
    }
    summary.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Read at the end, so a route registered during the run is listed too.
    for (const std::string& route : twins->server().Routes()) (void)summary.routes[route];
    // Only the last player's stored profile is measured.
    for (const auto& [name, bytes] : twins->stored().Data) {
        summary.profileBytes += bytes.size();
        if (bytes.size() > summary.largestModuleBytes) {
            summary.largestModule = name;
            summary.largestModuleBytes = bytes.size();
        }
    }
    // The hook runs while the pair still exists and before the temporary folder is removed.
    if (options.onFinished) options.onFinished(twins->stored(), twins->time());
    if (temporary) std::filesystem::remove_all(profiles);
    return summary;
}

// Times the server's handling of a recorded stream, without the client's run or the comparison,
// and returns the seconds. The timezone, account and start are drawn in RunSoak's order, so the
// same seed and options give the same first player.
double HandleOnServerAlone(const SoakOptions& options, const std::vector<StreamEntry>& stream) {
    StartSoak(options.contentDirectory);
    korv::Random random = RunRandom(options.seed);
    korv::Random hashes = HashRandom(options.seed);
    const std::filesystem::path profiles =
        std::filesystem::temp_directory_path() / fmt::format("tamrows-soak-server-{}-{}", ::getpid(), options.seed);
    std::filesystem::create_directories(profiles);
    const korv::Duration timezone = DrawTimezone(random);
    const detail::Account account = Account(options, random);
    detail::TwinProfiles twins(profiles, fmt::format("soak-{}", options.seed), timezone, hashes, account, ServerPlace(options));
    twins.SetTime(DrawStart(random));
    twins.Login(nullptr);
    // Login and set-up are finished by now and do not count towards the time.
    const auto started = std::chrono::steady_clock::now();
    for (const StreamEntry& entry : stream) {
        // The recorded time is set before each request, because the server would otherwise handle
        // it at the previous entry's time.
        twins.SetTime(entry.time);
        (void)twins.HandleOnServer(entry.request);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::filesystem::remove_all(profiles);
    return seconds;
}

// Stores what is needed to run the seed again with the same number of steps and checks, together
// with the mismatch for comparison. Other options, such as the account's kind or the clock skew,
// are not in the file.
void WriteReplay(const std::filesystem::path& file, const SoakOptions& options, const SoakMismatch& mismatch) {
    boost::json::array modules;
    for (const std::string& module : mismatch.modules) modules.emplace_back(module);
    const boost::json::object replay{{"seed", mismatch.seed},     {"steps", options.steps},
                                     {"checkEvery", options.checkEvery}, {"step", mismatch.step},
                                     {"route", mismatch.route},   {"kind", mismatch.kind},
                                     {"modules", std::move(modules)},     {"payload", mismatch.payload},
                                     {"report", mismatch.report}};
    // A bare file name has an empty parent path, and there is no folder to create then.
    if (!file.parent_path().empty()) std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << client::PrettyJson(replay) << "\n";
    if (!out) throw std::runtime_error("[Soak] The replay file " + file.string() + " cannot be written");
}

ReplayCase ReadReplay(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("[Soak] The replay file " + file.string() + " cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    // A parse error, a missing key, a wrong type and a number out of range all end in the one
    // error below, which names the file.
    try {
        const boost::json::object replay = boost::json::parse(text.str()).as_object();
        ReplayCase read;
        read.steps = replay.at("steps").to_number<std::int64_t>();
        read.checkEvery = replay.at("checkEvery").to_number<std::int64_t>();
        read.mismatch.seed = replay.at("seed").to_number<std::uint32_t>();
        read.mismatch.step = replay.at("step").to_number<std::int64_t>();
        read.mismatch.route = replay.at("route").as_string();
        read.mismatch.kind = replay.at("kind").as_string();
        for (const auto& module : replay.at("modules").as_array()) read.mismatch.modules.emplace_back(module.as_string());
        read.mismatch.payload = replay.at("payload").as_string();
        read.mismatch.report = replay.at("report").as_string();
        // RunSoak divides by checkEvery, and a mismatch step beyond the run's length could never
        // be reached. The throw is caught just below and reported as a malformed file.
        if (read.steps < 1 || read.checkEvery < 1 || read.mismatch.step < 1 || read.mismatch.step > read.steps)
            throw std::runtime_error("steps out of range");
        return read;
    } catch (const std::exception& error) {
        throw std::runtime_error("[Soak] The replay file " + file.string() + " is malformed: " + error.what());
    }
}

// Runs the recorded seed again up to the recorded step and returns the mismatches found there; an
// empty list means it did not occur again. The caller must pass the remaining options as they were
// in the recorded run, or the stream may differ.
std::vector<SoakMismatch> Replay(const ReplayCase& replay, SoakOptions options) {
    options.seed = replay.mismatch.seed;
    // The full length is kept although the run stops early, because the last step has a whole
    // check of its own and a shorter length would move it.
    options.steps = replay.steps;
    options.checkEvery = replay.checkEvery;
    options.stopAfter = replay.mismatch.step;
    // Keeps the rerun from writing replay files of its own.
    options.replayDirectory.clear();
    std::vector<SoakMismatch> found;
    for (SoakMismatch& mismatch : RunSoak(options).mismatches) {
        // Mismatches at earlier steps are dropped, as they are not the one being replayed. Known
        // divergences are in this list only under strict.
        if (mismatch.step == replay.mismatch.step) found.push_back(std::move(mismatch));
    }
    return found;
}

}  // namespace tamrows::soak
