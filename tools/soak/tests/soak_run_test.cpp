#include "tools/soak/soak_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include <bson/bson.h>

#include "shared/economy/inventory.h"
#include "shared/profile/rng.h"
#include "shared/runtime/reflected_type.h"
#include "shared/runtime/shared_logic_base.h"
#include "tools/soak/detail/twin_profiles.h"

namespace tamrows::soak {
namespace {

// Steps of the short variant, per seed: with three seeds about 20,000 requests.
constexpr std::int64_t kShortSteps = 7'000;
constexpr std::uint32_t kShortSeeds[] = {1u, 2u, 3u};
// The routes the short seeds together get a success on (a normal account, the server side in its
// own process): a generator or content change that loses one fails here.
constexpr std::int32_t kShortRouteFloor = 143;
constexpr std::int64_t kFaultStep = 60;

// What fails the short run: any mismatch, a known divergence other than the one designed case
// (the pending payments' slot order), and route coverage below the floor.
std::vector<std::string> Problems(const SoakSummary& summary, std::int32_t routeFloor) {
    std::vector<std::string> problems;
    if (summary.mismatchCount > 0) problems.push_back(std::to_string(summary.mismatchCount) + " mismatches");
    for (const SoakMismatch& mismatch : summary.mismatches) problems.push_back(mismatch.Text());
    for (const SoakMismatch& divergence : summary.known) {
        if (divergence.kind != "slot order" || divergence.modules != std::vector<std::string>{"Payments"})
            problems.push_back("a known divergence outside the pending payments' slot order:\n" + divergence.Text());
    }
    if (summary.RoutesWithSuccess() < routeFloor)
        problems.push_back("routes with a success " + std::to_string(summary.RoutesWithSuccess()) + ", below " + std::to_string(routeFloor));
    return problems;
}

std::filesystem::path TempFolder(const std::string& name) {
    // The process's own: other builds on the machine may run these tests at the same time.
    const auto folder =
        std::filesystem::temp_directory_path() / ("tamrows-soak-test-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(folder);
    return folder;
}

TEST(SoakRunTest, ShortRunsOfFixedSeedsAgreeOnEveryStep) {
    SoakSummary total;
    for (const std::uint32_t seed : kShortSeeds) {
        SoakOptions options;
        options.seed = seed;
        options.steps = kShortSteps;
        const SoakSummary summary = RunSoak(options);
        // A normal account gets no top-ups: a step where no generator has a request that fits
        // sends nothing.
        EXPECT_GT(summary.requests, kShortSteps * 9 / 10);
        EXPECT_EQ(summary.wholeChecks, kShortSteps / options.checkEvery);
        EXPECT_EQ(summary.generatorFailureCount, 0) << summary.Text();
        // Most requests succeed: some are built to fail, and some generated ones aim more loosely
        // than their rule.
        std::int64_t unexpected = 0, onPurpose = 0;
        for (const auto& [route, counts] : summary.routes) {
            unexpected += counts.failedUnexpectedly;
            onPurpose += counts.failedOnPurpose;
        }
        EXPECT_LT(unexpected * 3, summary.requests) << summary.Text();
        EXPECT_GT(onPurpose, 0) << summary.Text();
        total.Merge(summary);
    }
    for (const std::string& problem : Problems(total, kShortRouteFloor)) ADD_FAILURE() << problem << "\n" << total.Text();
    // The expeditions are played, not only asked for: every route of a trip gets a success, and a
    // start the generator means to succeed is one the content allows.
    for (const char* route : {"Expedition.StartExpedition", "Expedition.StartNode", "Expedition.InteractWithNode", "Expedition.CompleteNode",
                              "Expedition.CompleteExpedition", "Expedition.CloseExpedition"}) {
        EXPECT_GT(total.routes[route].successes, 0) << route << "\n" << total.Text();
    }
    EXPECT_EQ(total.routes["Expedition.StartExpedition"].failedUnexpectedly, 0) << total.Text();
}

// A module's top-level elements in reverse order: the same elements, other bytes.
korv::Bytes Reversed(const korv::Bytes& document) {
    bson_t source;
    bson_iter_t iter;
    if (!bson_init_static(&source, document.data(), document.size()) || !bson_iter_init(&iter, &source)) return document;
    // The iterator is over-aligned, so it is not kept in a container: each element is found again
    // from the start (a module document has few top-level elements).
    std::size_t count = 0;
    while (bson_iter_next(&iter)) ++count;
    bson_t* reversed = bson_new();
    for (std::size_t index = count; index-- > 0;) {
        bson_iter_t at;
        bson_iter_init(&at, &source);
        for (std::size_t step = 0; step <= index; ++step) bson_iter_next(&at);
        bson_append_iter(reversed, nullptr, 0, &at);
    }
    korv::Bytes bytes(bson_get_data(reversed), bson_get_data(reversed) + reversed->len);
    bson_destroy(reversed);
    return bytes;
}

TEST(SoakRunTest, AReorderInAModuleOtherThanThePendingPaymentsIsAMismatchThatFailsTheShortRun) {
    SoakOptions options;
    options.seed = 11;
    options.steps = 300;
    options.checkEvery = 1'000;
    std::optional<std::int64_t> injectedAt;
    options.rewriteLocalPatch = [&injectedAt](std::int64_t step, korv::ProfileData& patch) {
        if (step < kFaultStep || injectedAt) return;
        const korv::Bytes* inventory = patch["Inventory"];
        if (!inventory || Reversed(*inventory) == *inventory) return;
        injectedAt = step;
        patch.Set("Inventory", Reversed(*inventory));
    };
    const SoakSummary summary = RunSoak(options);
    ASSERT_TRUE(injectedAt);
    ASSERT_EQ(summary.mismatches.size(), 1u) << summary.Text();
    EXPECT_EQ(summary.knownCount, 0);
    const SoakMismatch& mismatch = summary.mismatches.front();
    EXPECT_EQ(mismatch.step, *injectedAt);
    EXPECT_FALSE(mismatch.known);
    EXPECT_EQ(mismatch.modules, std::vector<std::string>{"Inventory"});
    EXPECT_NE(mismatch.report.find("holds the same elements in another order"), std::string::npos) << mismatch.report;
    EXPECT_FALSE(Problems(summary, 0).empty());
}

// A generator that throws on every draw.
class ThrowingGenerator final : public ModuleGenerator {
public:
    const std::string& module() const override { return module_; }
    std::int32_t weight() const override { return 400; }
    std::optional<SoakRequest> Next(GeneratorContext&) override { throw std::runtime_error("no request today"); }

private:
    std::string module_ = "Throwing";
};

TEST(SoakRunTest, AGeneratorThatThrowsIsNamedWithItsModuleAndSeedAndTheRunGoesOn) {
    SoakOptions options;
    options.seed = 12;
    options.steps = 200;
    options.checkEvery = 100;
    options.adjustGenerators = [](std::vector<std::unique_ptr<ModuleGenerator>>& generators) {
        generators.push_back(std::make_unique<ThrowingGenerator>());
    };
    const SoakSummary summary = RunSoak(options);
    EXPECT_EQ(summary.wholeChecks, 2);
    EXPECT_GT(summary.requests, options.steps / 2);
    EXPECT_EQ(summary.mismatchCount, 0) << summary.Text();
    ASSERT_GT(summary.generatorFailureCount, 0);
    ASSERT_FALSE(summary.generatorFailures.empty());
    const GeneratorFailure& failure = summary.generatorFailures.front();
    EXPECT_EQ(failure.module, "Throwing");
    EXPECT_EQ(failure.seed, 12u);
    EXPECT_EQ(failure.what, "no request today");
    EXPECT_NE(summary.Text().find("generator Throwing threw at seed 12 step " + std::to_string(failure.step)), std::string::npos)
        << summary.Text();
}

TEST(SoakRunTest, TheRouteTableListsEveryFeatureRouteAndOneRegisteredDuringTheRun) {
    SoakOptions options;
    options.seed = 13;
    options.steps = 100;
    options.checkEvery = 100;
    // The late route is registered with this process's shared logic, so the server side runs here.
    options.serverProcess = false;
    korv::ReflectedType late(typeid(ThrowingGenerator));
    late.fullName = "tamrows::modules::LateModule::LateRequest";
    const korv::SharedLogicBase::RequestKey key{"LateModule", "LateRequest"};
    options.onRequest = [&](std::int64_t step, const SoakRequest&, korv::Timestamp) {
        if (step == 50) korv::SharedLogicBase::Instance()->requests.emplace(key, &late);
    };
    const SoakSummary summary = RunSoak(options);
    korv::SharedLogicBase::Instance()->requests.erase(key);
    for (const std::string& route : FeatureModuleRoutes()) EXPECT_TRUE(summary.routes.contains(route)) << route;
    ASSERT_TRUE(summary.routes.contains("LateModule.LateRequest"));
    EXPECT_EQ(summary.routes.at("LateModule.LateRequest"), RouteCounts{});
    const std::string text = summary.Text();
    EXPECT_NE(text.find("no success on LateModule.LateRequest: no reason recorded"), std::string::npos) << text;
    EXPECT_NE(text.find("no success on PlayerMap.InitEntityFromEvent: content lacks"), std::string::npos) << text;
}

TEST(SoakRunTest, TheSameSeedTwiceGivesTheSameStreamAndRouteTable) {
    SoakOptions options;
    options.seed = 14;
    options.steps = 1'500;
    const SoakSummary one = RunSoak(options);
    const SoakSummary two = RunSoak(options);
    EXPECT_EQ(one.streamDigest, two.streamDigest);
    EXPECT_EQ(one.routes, two.routes);
    EXPECT_EQ(one.requests, two.requests);
    SoakOptions other = options;
    other.seed = 15;
    EXPECT_NE(RunSoak(other).streamDigest, one.streamDigest);
}

// A normal account's request times are clamped by the server to its own clock: a client clock
// within what the server accepts agrees on every step; one beyond it is clamped, and the
// differences it causes are real ones (the client's desync check sees them), not a reorder.
TEST(SoakRunTest, ANormalAccountsClockSkewAgreesWithinTheServersLimitAndIsClampedBeyondIt) {
    struct Case {
        std::int32_t skew;
        bool agrees;
    };
    for (const Case& skew : {Case{detail::kEarliestSkew, true}, Case{detail::kLatestSkew, true}, Case{0, true}, Case{600, false},
                             Case{-600, false}}) {
        SCOPED_TRACE(skew.skew);
        SoakOptions options;
        options.seed = 16;
        options.steps = 400;
        options.checkEvery = 200;
        options.cheater = false;
        options.clockSkew = skew.skew;
        const SoakSummary summary = RunSoak(options);
        if (skew.agrees) {
            EXPECT_EQ(summary.mismatchCount, 0) << summary.Text();
            EXPECT_GT(summary.requests, 100);
            EXPECT_FALSE(summary.routes.contains("Cheat.Award")) << "a normal account gets no top-ups";
            continue;
        }
        ASSERT_GT(summary.mismatchCount, 0) << summary.Text();
        for (const SoakMismatch& mismatch : summary.mismatches) {
            EXPECT_FALSE(mismatch.known);
            EXPECT_EQ(mismatch.report.find("holds the same elements in another order"), std::string::npos) << mismatch.Text();
        }
    }
}

// A player whose clock would pass the limit is checked whole and the run goes on with a new
// player from a new start, so no request runs at or past the limit and long runs stay in range.
TEST(SoakRunTest, AClockReachingItsLimitStartsANewPlayerAndNoRequestRunsPastIt) {
    SoakOptions options;
    options.seed = 21;
    options.steps = 5'000;
    options.checkEvery = 1'000;
    options.clockLimit = korv::Timestamp(1'780'272'000);  // 2026-06-01, just after the start window
    korv::Timestamp latest(0);
    std::int64_t rewound = 0;
    options.onRequest = [&](std::int64_t, const SoakRequest&, korv::Timestamp time) {
        if (time.value < latest.value) ++rewound;
        latest = time;
        EXPECT_LT(time.value, options.clockLimit->value);
    };
    const SoakSummary summary = RunSoak(options);
    EXPECT_GE(summary.players, 2) << summary.Text();
    EXPECT_EQ(rewound, summary.players - 1) << "each new player starts from a new, earlier time";
    EXPECT_EQ(summary.mismatchCount, 0) << summary.Text();
    EXPECT_EQ(summary.wholeChecks, 5 + summary.players - 1) << "each retired player is checked whole";

    options.clockLimit = korv::Timestamp(1'772'323'200);
    EXPECT_THROW((void)RunSoak(options), std::invalid_argument);
}

// A fault put into the client's run of one request only, at the first synchronous request from
// kFaultStep on; the step it went into is kept.
struct Fault {
    const char* name;
    std::function<void()> inject;
    const char* module;
};

SoakOptions WithFault(const Fault& fault, std::optional<std::int64_t>& injectedAt, std::string& injectedRoute) {
    SoakOptions options;
    options.seed = 11;
    options.steps = 200;
    options.checkEvery = 100;
    options.duringClientRun = [&fault, &injectedAt, &injectedRoute](std::int64_t step, const SoakRequest& request) {
        if (step < kFaultStep || (injectedAt && *injectedAt != step)) return;
        injectedAt = step;
        injectedRoute = request.Route();
        fault.inject();
    };
    return options;
}

const Fault kFaults[] = {
    {"an extra draw of the profile generator", [] { (void)RNG::Instance().Next(); }, "RNG"},
    {"a stored field changed", [] { Inventory::Instance().experience += 1; }, "Inventory"},
};

TEST(SoakRunTest, AFaultOnOneSideIsReportedAtItsStepWithRouteAndModule) {
    for (const Fault& fault : kFaults) {
        SCOPED_TRACE(fault.name);
        std::optional<std::int64_t> injectedAt;
        std::string route;
        const SoakSummary summary = RunSoak(WithFault(fault, injectedAt, route));
        ASSERT_TRUE(injectedAt);
        ASSERT_EQ(summary.mismatches.size(), 1u) << summary.Text();
        const SoakMismatch& mismatch = summary.mismatches.front();
        EXPECT_EQ(mismatch.step, *injectedAt);
        EXPECT_EQ(mismatch.route, route);
        EXPECT_EQ(mismatch.kind, "patch");
        EXPECT_EQ(mismatch.modules, std::vector<std::string>{fault.module}) << mismatch.Text();
        EXPECT_NE(mismatch.report.find("Difference in " + std::string(fault.module) + ":"), std::string::npos) << mismatch.report;
        EXPECT_NE(mismatch.Text().find("seed 11 step " + std::to_string(*injectedAt)), std::string::npos);
    }
}

// A divergence on every request is counted; only the first few are kept and passed on for
// printing, so a long run's memory and output stay bounded. The summary names the count and the
// stored profile's size.
TEST(SoakRunTest, EveryDivergenceIsCountedButOnlyTheFirstFewAreKept) {
    SoakOptions options;
    options.seed = 11;
    options.steps = 60;
    options.checkEvery = 1'000;
    options.duringClientRun = [](std::int64_t, const SoakRequest&) { Inventory::Instance().experience += 1; };
    std::size_t passedOn = 0;
    options.onMismatch = [&passedOn](const SoakMismatch&) { ++passedOn; };
    const SoakSummary summary = RunSoak(options);
    EXPECT_GT(summary.mismatchCount, static_cast<std::int64_t>(kKeptMismatches));
    EXPECT_EQ(summary.mismatches.size(), kKeptMismatches);
    EXPECT_EQ(passedOn, kKeptMismatches);
    EXPECT_NE(summary.Text().find("mismatches " + std::to_string(summary.mismatchCount)), std::string::npos) << summary.Text();
    EXPECT_GT(summary.profileBytes, 0u);
    EXPECT_NE(summary.Text().find("the largest module " + summary.largestModule), std::string::npos) << summary.Text();
}

TEST(SoakRunTest, TheSameSeedGivesTheSameStreamAndReportAndItsReplayFileReproducesIt) {
    const Fault& fault = kFaults[0];
    std::optional<std::int64_t> firstAt, secondAt, replayAt;
    std::string firstRoute, secondRoute, replayRoute;
    SoakOptions first = WithFault(fault, firstAt, firstRoute);
    first.replayDirectory = TempFolder("replays");
    const SoakSummary one = RunSoak(first);
    const SoakSummary two = RunSoak(WithFault(fault, secondAt, secondRoute));
    EXPECT_EQ(one.streamDigest, two.streamDigest);
    ASSERT_EQ(one.mismatches.size(), 1u);
    EXPECT_EQ(one.mismatches, two.mismatches);

    const SoakMismatch& mismatch = one.mismatches.front();
    const auto file = first.replayDirectory / ("soak-11-" + std::to_string(mismatch.step) + ".replay.json");
    ASSERT_TRUE(std::filesystem::exists(file));
    const ReplayCase replay = ReadReplay(file);
    EXPECT_EQ(replay.mismatch, mismatch);
    const auto again = Replay(replay, WithFault(fault, replayAt, replayRoute));
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again.front(), mismatch);
    std::filesystem::remove_all(first.replayDirectory);
}

TEST(SoakRunTest, AReplayFileThatIsNotOneIsRefusedNamingIt) {
    const auto folder = TempFolder("bad-replay");
    std::filesystem::create_directories(folder);
    const auto file = folder / "bad.replay.json";
    for (const char* text : {"", "{}", "{\"seed\": 1, \"steps\": 5, \"checkEvery\": 1, \"step\": 9, \"route\": \"\", \"kind\": "
                                       "\"\", \"modules\": [], \"payload\": \"\", \"report\": \"\"}"}) {
        {
            std::ofstream out(file);
            out << text;
        }
        try {
            (void)ReadReplay(file);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
        }
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tamrows::soak
