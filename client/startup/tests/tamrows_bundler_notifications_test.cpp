/*
 * Checks how download reports turn into address ratings, telemetry counts and loading-bar steps.
 * The fixture installs a regular provider with three addresses, and the tests feed successes and
 * failures straight into the notifications object. A reordering shows up in two places: a log line
 * and the provider's externalPaths. Reinitialized has to come first in the rating tests, since it
 * names the addresses that are rated.
 */
#include "client/startup/tamrows_bundler_notifications.h"

#include <gmock/gmock.h>

#include "client/bundles/bundler.h"
#include "client/bundles/bundler_provider_regular.h"
#include "client/kernel/client_telemetry.h"
#include "client/startup/tests/support/startup_fixture.h"

namespace tamrows::client::testing {
namespace {

using quarnel::bundler::BundleDownloadFailedError;
using quarnel::bundler::BundlerInitializationProgress;
using quarnel::bundler::providers::BundlerProviderRegular;

constexpr char kA[] = "https://a.example/Android/";
constexpr char kB[] = "https://b.example/Android/";
constexpr char kC[] = "https://c.example/Android/";

class NotificationsTest : public StartupTest {
protected:
    void SetUp() override {
        // Has to run first: it gives the fresh bundle facade into which the provider is then
        // installed.
        StartupTest::SetUp();
        // Its initialisation fails (no package), which leaves it installed: all the rating needs.
        provider = std::make_shared<BundlerProviderRegular>("", std::vector<std::string>{kA, kB, kC}, true);
        (void)quarnel::bundler::Bundler::Initialize(provider);
    }
    // Repeats one failure report for the same bundle, so only the address and the count differ
    // between calls.
    void Fail(const std::string& path, int times) {
        for (int i = 0; i < times; ++i) notes.BundlerSingleEndpointDownloadError("H", "a.H.b", path);
    }
    void Succeed(const std::string& path, int times) {
        for (int i = 0; i < times; ++i) notes.BundleDownloadSucceeded("H", "a.H.b", 10, path);
    }

    TamrowsBundlerNotifications notes;
    std::shared_ptr<BundlerProviderRegular> provider;
};

TEST(CdnStatTest, ScoresFavourSuccessesAndPunishFailuresThreefold) {
    struct Case {
        std::int32_t successes;
        std::int32_t failures;
        float score;
    };
    // The four cases fit (successes + 4) / (successes + 5 + 3 * failures). An untried address gets
    // 4/5 = 0.8, and five failures alone bring it to 4/20 = 0.2. With 4 successes and 1 failure it
    // is 8/12.
    for (const Case& c : {Case{0, 0, 0.8f}, Case{0, 5, 0.2f}, Case{4, 1, 8.0f / 12}, Case{96, 0, 100.0f / 101}}) {
        TamrowsBundlerNotifications::CdnStat stat{kA, 0, c.successes, c.failures};
        EXPECT_FLOAT_EQ(stat.score(), c.score) << c.successes << "/" << c.failures;
    }
}

TEST_F(NotificationsTest, EveryFifthFailureOfAListedAddressReordersTheProvider) {
    // Two addresses are listed although the provider was built with three. The new order below
    // holds just these two, so it comes from this list and not from the provider's old one.
    notes.Reinitialized(nullptr, {kA, kB});
    Fail(kA, 4);
    EXPECT_FALSE(logger->Contains("Recalculated CDN rating"));
    // The fifth failure is the one that triggers the rating: kA falls to 0.2 while the untried kB
    // stands at 0.8, so kB moves ahead.
    Fail(kA, 1);
    EXPECT_TRUE(logger->Contains(std::string("Recalculated CDN rating: ") + kB + ", " + kA));
    EXPECT_EQ(provider->externalPaths, (std::vector<std::string>{kB, kA}));
    EXPECT_EQ(notes.GetCdnStat(kA).failures, 5);
}

TEST_F(NotificationsTest, AMostlySuccessfulAddressRanksBelowAnUntriedOne) {
    notes.Reinitialized(nullptr, {kA, kB, kC});
    Succeed(kA, 4);
    Fail(kA, 1);
    // The fifth failure of kC triggers the sort, with kB at 0.8, kA at 8/12 (about 0.67) and kC at
    // 0.2. The single failure of kA before it triggers nothing.
    Fail(kC, 5);
    EXPECT_EQ(provider->externalPaths, (std::vector<std::string>{kB, kA, kC}));
}

TEST_F(NotificationsTest, UnlistedAndSingleAddressesNeverReorder) {
    notes.Reinitialized(nullptr, {kA});
    // Ten failures pass the fifth twice, yet an unlisted address has no place in the order. They
    // are counted in unknownCdnStat.
    Fail("https://elsewhere.example/", 10);
    // The listed address does count its failures, but a list of one has nothing to reorder, so the
    // provider keeps its three original addresses.
    Fail(kA, 10);
    EXPECT_FALSE(logger->Contains("Recalculated CDN rating"));
    EXPECT_EQ(notes.unknownCdnStat.failures, 10);
    EXPECT_EQ(notes.GetCdnStat(kA).failures, 10);
    EXPECT_EQ(provider->externalPaths, (std::vector<std::string>{kA, kB, kC}));
    // A new start counts afresh; the unknown record carries on.
    notes.Reinitialized(nullptr, {kA, kB});
    EXPECT_EQ(notes.GetCdnStat(kA).failures, 0);
    EXPECT_EQ(notes.unknownCdnStat.failures, 10);
}

TEST_F(NotificationsTest, OnlyNetworkErrorsCountAsNetworkFailures) {
    // The counter is static and may already have been raised by other tests, so the difference is
    // compared and not the total.
    const std::size_t endsBefore = ClientTelemetry::BundleDlCompletesCount();
    for (auto error : {BundleDownloadFailedError::ValidationFailed, BundleDownloadFailedError::NoBundleSource,
                       BundleDownloadFailedError::NetworkError}) {
        notes.BundleDownloadFailed("H", "a.H.b", error, "why");
    }
    // All three failures end a download for telemetry, but just the NetworkError adds to this
    // count.
    EXPECT_EQ(notes.bundlesNetworkFailures, 1);
    EXPECT_EQ(ClientTelemetry::BundleDlCompletesCount() - endsBefore, 3u);
}

TEST_F(NotificationsTest, InitializationStepsMoveTheLoadingBar) {
    auto bar = TimedLoadingProgress::Create(
        {"startup", 10, {{"LoadEmbeddedHash", 1}, {"LoadManifest", 2}, {"LoadPreload", 4}, {"LoadConfigs", 8}}});
    notes.Reinitialized(bar, {kA});
    // The step's name serves as the marker's name. The marker stands at 2 of 10 seconds, hence 0.2
    // while the clock stands still.
    notes.BundleInitializationProgress(BundlerInitializationProgress::LoadManifest);
    EXPECT_FLOAT_EQ(bar->progress(), 0.2f);
    // The preload step follows the bytes still to download: none is all done.
    auto bytes = std::make_shared<BytesProvider>();
    (void)quarnel::bundler::Bundler::Initialize(bytes);
    notes.BundleInitializationProgress(BundlerInitializationProgress::LoadPreload);
    // LoadPreload runs from 4 to 8, so a finished step shows 0.8; a step that had only begun would
    // show 0.4.
    EXPECT_FLOAT_EQ(bar->progress(), 0.8f);
    // The sequence has no marker of this name, so the step ends in a warning and no exception.
    notes.BundleInitializationProgress(BundlerInitializationProgress::Completed);
    EXPECT_TRUE(logger->Contains("Loading marker Completed does not exist for loading sequence startup"));
}

}  // namespace
}  // namespace tamrows::client::testing
