/*
 * Checks which certificate authorities the telemetry client accepts: those of the built-in bundle
 * when there is one, the system's when the file is absent, and a bundle without a certificate is
 * refused. PostOne puts the bundle into fake resource folders, creates a client, sends one event
 * and judges the outcome by the queue and the log. Engine's folders and the current logger belong
 * to the whole process, so they are set only for as long as they are needed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "client/kernel/engine_seams.h"
#include "client/kernel/telemetry_client.h"
#include "client/kernel/tests/support/kernel_fixture.h"
#include "client/kernel/web_util.h"
#include "client/network/http/tests/support/test_tls_server.h"
#include "client/network/websocket/network_context.h"
#include "shared/contracts/string_dictionary.h"
#include "shared/framework/core/memory_logger.h"

namespace tamrows::client {
namespace {

using quarnel::zeph::testing::TestIdentity;
using quarnel::zeph::testing::TestTlsServer;

// Posts one event through the telemetry's own client with the bundle as the built-in "cacert.pem";
// true when it left the queue, false once the failure was logged with the event still queued.
bool PostOne(const std::string& url, const std::string& bundle, const korv::MemoryLogger& logger) {
    auto folders = std::make_shared<testing::TempFolders>();
    folders->resources["cacert.pem"] = std::vector<std::uint8_t>(bundle.begin(), bundle.end());
    Engine::SetFolders(folders);
    auto created = WebUtil::CreateTelemetryClient("tmw");
    // The folders are needed only while the client is being created, so the fake ones are removed
    // at once.
    Engine::SetFolders(nullptr);
    // No client counts as not posted, so a caller needs no separate check for a refused bundle.
    if (!created) return false;
    auto& client = *created;
    client.SendTelemetryEvent("e", std::make_shared<quarnel::StringDictionary>());
    client.Start(url, "1.0/1", nullptr, [] { return true; }, false);
    // Ends on success, on a logged failure or after about ten seconds. A failure line left from an
    // earlier call ends the wait immediately, so with a shared logger the accepted server has to
    // be tried before the refused one.
    for (int i = 0; i < 1000 && client.QueueSize() > 0 && !logger.Contains("Failed to send telemetry"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return client.QueueSize() == 0;
}

// The report is said once per process, and an earlier test of this program may have used it up:
// the check runs in a fresh process of its own (gtest's re-executing death-test style).
TEST(TelemetryTrustBundleTest, AMissingBundleIsReportedOnceAndTheSystemAuthoritiesServe) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Assertions in the child process would not reach this one, so the verdict travels in the exit
    // code: 0 only if both clients were created without a bundle and exactly one report was logged
    // between them.
    EXPECT_EXIT(
        {
            auto logger = std::make_shared<korv::MemoryLogger>();
            korv::Logger::SetCurrent(logger);
            Engine::SetFolders(std::make_shared<testing::TempFolders>());
            const bool created = WebUtil::CreateTelemetryClient("tmw") != nullptr && WebUtil::CreateTelemetryClient("tmw") != nullptr;
            Engine::SetFolders(nullptr);
            const auto entries = logger->Entries();
            const auto reports = std::count_if(entries.begin(), entries.end(),
                                               [](const auto& entry) { return entry.text == "Failed to load cacert.pem file."; });
            std::_Exit(created && reports == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(TelemetryTrustBundleTest, OnlyServersChainingToTheBundleAreAccepted) {
    auto logger = std::make_shared<korv::MemoryLogger>();
    korv::Logger::SetCurrent(logger);
    // A null issuer makes a root of its own; the two server identities below are issued by these
    // roots.
    const TestIdentity trusted("Test Root", nullptr);
    const TestIdentity other("Other Root", nullptr);
    // Both server identities carry the address the client connects to, so they differ in their
    // issuer alone and a refusal cannot come from the name.
    const TestIdentity good("127.0.0.1", &trusted);
    const TestIdentity foreign("127.0.0.1", &other);
    {
        TestTlsServer server(good);
        EXPECT_TRUE(PostOne(server.Url(), trusted.CertPem(), *logger));
        EXPECT_EQ(server.Answered(), 1);
    }
    // Has to stand before the foreign server is tried, which logs this very text.
    EXPECT_FALSE(logger->Contains("[Telemetry] Failed to send telemetry: "));
    {
        TestTlsServer server(foreign);
        EXPECT_FALSE(PostOne(server.Url(), trusted.CertPem(), *logger)) << "the event stays";
        // Zero answers: the connection was refused before any request was served.
        EXPECT_EQ(server.Answered(), 0);
    }
    EXPECT_TRUE(logger->Contains("[Telemetry] Failed to send telemetry: "));
    // Text without a certificate throws here instead of falling back to other authorities.
    EXPECT_THROW(quarnel::zeph::NetworkContext(quarnel::zeph::NetworkContext::Options{}, std::string("not a certificate")),
                 std::invalid_argument);
    // Nothing needs to listen at this address. False alone could also mean a failed connection, so
    // the log line checked next shows that the bundle was the cause.
    EXPECT_FALSE(PostOne("https://127.0.0.1:1/", "not a certificate", *logger));
    EXPECT_TRUE(logger->Contains("[Telemetry] The built-in cacert.pem cannot be used: "
                                 "[Network] The trusted certificate bundle holds no certificate"));
    korv::Logger::SetCurrent(nullptr);
}

}  // namespace
}  // namespace tamrows::client
