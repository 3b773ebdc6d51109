#include "tools/soak/soak_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include <unistd.h>

#include "shared/economy/inventory.h"
#include "shared/profile/rng.h"

namespace tamrows::soak {
namespace {

// Steps of the short variant, per seed: with three seeds about 20,000 requests.
constexpr std::int64_t kShortSteps = 7'000;
constexpr std::int64_t kFaultStep = 60;

std::filesystem::path TempFolder(const std::string& name) {
    // The process's own: other builds on the machine may run these tests at the same time.
    const auto folder =
        std::filesystem::temp_directory_path() / ("tamrows-soak-test-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(folder);
    return folder;
}

TEST(SoakRunTest, ShortRunsOfFixedSeedsAgreeOnEveryStep) {
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        SoakOptions options;
        options.seed = seed;
        options.steps = kShortSteps;
        const SoakSummary summary = RunSoak(options);
        for (const SoakMismatch& mismatch : summary.mismatches) ADD_FAILURE() << mismatch.Text();
        EXPECT_EQ(summary.requests, kShortSteps);
        EXPECT_EQ(summary.wholeChecks, kShortSteps / options.checkEvery);
        std::int32_t routesWithSuccess = 0;
        for (const auto& [route, counts] : summary.routes) routesWithSuccess += counts.successes > 0 ? 1 : 0;
        // The stream reaches far beyond a handful of routes, and most requests succeed (some are built
        // to fail, and some script steps apply more loosely than their rule).
        EXPECT_GE(routesWithSuccess, 30) << summary.Text();
        std::int64_t failures = 0;
        for (const auto& [route, counts] : summary.routes) failures += counts.failures;
        EXPECT_LT(failures * 3, summary.requests) << summary.Text();
    }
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
