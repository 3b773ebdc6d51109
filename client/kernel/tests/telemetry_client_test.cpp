/*
 * Runs the telemetry client against a local HTTP server but on a fake clock, so batching and
 * pacing are checked without waiting out real seconds. The test thread queues events and calls
 * Start; the client's flush thread then posts them through a wrapped send function that notes the
 * fake time of each post. Tests poll the server, the queue or the log with a real-time limit,
 * since the posting happens on another thread. Where the recorded post times are compared, the
 * client is destroyed first.
 */
#include "client/kernel/telemetry_client.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "client/kernel/web_util.h"
#include "client/network/http/tests/support/test_http_server.h"
#include "shared/contracts/string_dictionary.h"
#include "shared/framework/core/memory_logger.h"

namespace tamrows::client {
namespace {

using quarnel::zeph::testing::RecordedRequest;
using quarnel::zeph::testing::Reply;
using quarnel::zeph::testing::TestHttpServer;
using Time = std::chrono::system_clock::time_point;

// A flush-thread clock that never sleeps: sleeping jumps the time.
struct FakeTime {
    // Guards `now` and also the fixture's postTimes, as both are touched from the flush thread.
    std::mutex lock;
    Time now = Time(std::chrono::seconds(1'700'000'000));
    // Both functions capture `this`, so the FakeTime must outlive the client that uses them; here
    // the fixture owns it and each client is a local of its test.
    TelemetryClient::Clock Clock() {
        return {[this] {
                    std::lock_guard guard(lock);
                    return now;
                },
                [this](Time until) {
                    // A short real pause, taken outside the lock, keeps the waiting thread from
                    // spinning and gives the server and the test time to run.
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                    std::lock_guard guard(lock);
                    // Time moves forward only: waiting for a moment already past leaves the clock
                    // unchanged.
                    if (until > now) now = until;
                }};
    }
};

class TelemetryClientTest : public ::testing::Test {
protected:
    // The current logger is shared by the whole process, so TearDown clears it and later tests do
    // not write into this one.
    void SetUp() override { korv::Logger::SetCurrent(logger); }
    void TearDown() override { korv::Logger::SetCurrent(nullptr); }

    // A client posting to the server; each post records the fake time it was made at.
    std::unique_ptr<TelemetryClient> MakeClient(std::size_t bound = 10000) {
        auto send = WebUtil::PostWith(http);
        return std::make_unique<TelemetryClient>(
            "tmw",
            [this, send](const std::string& url, const std::string& payload, const std::pair<std::string, std::string>& header, bool debug) {
                {
                    // The inner scope releases the lock before sending: a post can take long, and
                    // the clock needs the same lock.
                    std::lock_guard guard(time.lock);
                    postTimes.push_back(time.now);
                }
                return send(url, payload, header, debug);
            },
            time.Clock(), bound);
    }
    std::shared_ptr<quarnel::StringDictionary> Detail() { return std::make_shared<quarnel::StringDictionary>(); }
    // Waits (real time) until the server saw count requests.
    bool WaitForRequests(const TestHttpServer& server, std::size_t count) {
        // Gives up after 2000 rounds of 5 ms, about ten seconds.
        for (int i = 0; i < 2000 && server.Requests().size() < count; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Asks again after the loop, so a request arriving during the last pause still counts.
        return server.Requests().size() >= count;
    }
    // Returned by value, because the parsed document is a temporary that ends with this statement.
    static boost::json::array Events(const RecordedRequest& request) { return boost::json::parse(request.body).at("Events").as_array(); }

    std::shared_ptr<korv::MemoryLogger> logger = std::make_shared<korv::MemoryLogger>();
    std::shared_ptr<quarnel::zeph::HttpClient> http = std::make_shared<quarnel::zeph::HttpClient>();
    FakeTime time;
    // Written under time.lock; read without it only once the client is gone.
    std::vector<Time> postTimes;
};

TEST_F(TelemetryClientTest, EventsLeaveInBatchesOfAHundredOneASecond) {
    TestHttpServer server([](const RecordedRequest&) { return Reply{}; });
    auto client = MakeClient();
    // All 250 events are queued before Start, so the first pass already finds a full batch and the
    // sizes 100, 100 and 50 do not depend on timing.
    for (int i = 0; i < 250; ++i) client->SendTelemetryEvent("e" + std::to_string(i), Detail());
    client->Start(server.Url("/api/v2/events"), "1.0/7", nullptr, [] { return true; }, false);
    ASSERT_TRUE(WaitForRequests(server, 3));
    // Destroys the client before postTimes is read without its lock.
    client.reset();
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(Events(requests[0]).size(), 100u);
    EXPECT_EQ(Events(requests[1]).size(), 100u);
    EXPECT_EQ(Events(requests[2]).size(), 50u);
    // The newest event comes last in the last batch, so order is kept across batches.
    EXPECT_EQ(Events(requests[2]).back().at("EventName"), "e249");
    // An exact comparison works because fake time advances only when the flush thread waits.
    EXPECT_EQ(postTimes[1] - postTimes[0], std::chrono::seconds(1));
    EXPECT_EQ(postTimes[2] - postTimes[1], std::chrono::seconds(1));
    for (const auto& request : requests) {
        EXPECT_EQ(request.Header("x-app-name"), "tmw") << "one header; a repeated one reads \"tmw, tmw\"";
        EXPECT_EQ(request.target, "/api/v2/events");
    }
}

TEST_F(TelemetryClientTest, AFailedPostKeepsItsEventsForTheNextPass) {
    // Atomic because the server's handler runs apart from the test thread.
    std::atomic<int> answered{0};
    TestHttpServer server([&](const RecordedRequest&) {
        Reply reply;
        // Only the first request gets 500; later ones get 200.
        reply.status = answered++ == 0 ? 500 : 200;
        return reply;
    });
    auto client = MakeClient();
    client->SendTelemetryEvent("kept", Detail());
    client->Start(server.Url("/api/v2/events"), "1.0/7", nullptr, [] { return true; }, false);
    ASSERT_TRUE(WaitForRequests(server, 2));
    // The server has seen the second request, but the client may not have handled its answer yet;
    // this gives it up to a second to empty the queue.
    for (int i = 0; i < 200 && client->QueueSize() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    client.reset();
    const auto requests = server.Requests();
    // The retry repeats the first body exactly, so nothing in an event may be stamped at sending
    // time.
    EXPECT_EQ(requests[0].body, requests[1].body);
}

TEST_F(TelemetryClientTest, RecordsCarryIdentitiesAndVersions) {
    TestHttpServer server([](const RecordedRequest&) { return Reply{}; });
    auto client = MakeClient();
    client->SendTelemetryEvent("before start", Detail());
    auto player = std::make_shared<quarnel::StringDictionary>();
    // The permission callback answers false, so events are queued but not posted.
    client->Start(server.Url("/api/v2/events"), "2.5/99", player, [] { return false; }, false);
    client->SendTelemetryEvent("after start", Detail());
    const auto queued = client->QueueSnapshot();
    ASSERT_EQ(queued.size(), 2u);
    // This event was queued before the version was known, and Start filled it in afterwards. The
    // player detail is not filled in that way: only the event queued after Start carries it.
    EXPECT_EQ(queued[0].ClientVersion, "2.5/99");
    EXPECT_EQ(queued[0].PlayerDetail, nullptr);
    EXPECT_EQ(queued[1].PlayerDetail, player);
    // The session id is written even when none was given, while an unset ServerVersion or
    // PlayerDetail is left out of the JSON altogether.
    const boost::json::object first = boost::json::parse(TelemetryEventsRequest{queued}.ToJson()).at("Events").as_array()[0].as_object();
    EXPECT_EQ(first.at("ServerSessionId"), "00000000-0000-0000-0000-000000000000");
    EXPECT_FALSE(first.contains("ServerVersion"));
    EXPECT_FALSE(first.contains("PlayerDetail"));
    EXPECT_EQ(first.at("DataSource"), "client_telemetry");
    // Checking the server after the client is gone also covers a post made while shutting down.
    client.reset();
    EXPECT_TRUE(server.Requests().empty()) << "not allowed to send";
}

TEST_F(TelemetryClientTest, ATransportFailureIsLoggedAndTheEventsStay) {
    TestHttpServer server([](const RecordedRequest&) {
        Reply reply;
        // Makes the post fail without any HTTP status, unlike the 500 answer above.
        reply.drop = true;
        return reply;
    });
    auto client = MakeClient();
    client->SendTelemetryEvent("stays", Detail());
    client->Start(server.Url("/api/v2/events"), "1.0/7", nullptr, [] { return true; }, false);
    for (int i = 0; i < 2000 && !logger->Contains("[Telemetry] Failed to send telemetry: "); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(logger->Contains("[Telemetry] Failed to send telemetry: "));
    // Read while the client still runs: retries may go on, but each fails, so the count stays at
    // one.
    EXPECT_EQ(client->QueueSize(), 1u);
}

TEST_F(TelemetryClientTest, TheQueueBoundDropsTheOldestWithOneWarning) {
    // Never started, so nothing but the bound removes events: with room for 3, e0 and e1 go and e2
    // to e4 remain.
    auto client = MakeClient(3);
    for (int i = 0; i < 5; ++i) client->SendTelemetryEvent("e" + std::to_string(i), Detail());
    const auto queued = client->QueueSnapshot();
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_EQ(queued.front().EventName, "e2");
    int warnings = 0;
    // Adds 1 for each warning entry; two dropped events must still give a single warning.
    for (const auto& entry : logger->Entries()) warnings += entry.level == korv::MemoryLogger::Level::Warning;
    EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace tamrows::client
