/*
 * Runs the HTTP client against a local test server and checks where the bytes go: answer bodies
 * into memory or a sink, request bodies out of a source, and counts into the request's transfer.
 * Failures come back inside the response, so the tests read Status, Error and BodyFailed rather
 * than catch exceptions. Send returns a task; the test thread waits for it, or polls the server's
 * record when requests must have arrived first. Sinks, sources and transfers are shared pointers
 * that the test keeps, so it can inspect them afterwards.
 */
#include "client/network/http/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "client/network/http/tests/support/test_http_server.h"
#include "client/network/websocket/tests/support/wait_task.h"

namespace quarnel::zeph {
namespace {

using testing::Answer;
using testing::RecordedRequest;
using testing::Reply;
using testing::TestHttpServer;
using testing::WaitFor;

// Bytes that differ from position to position, so a piece out of place shows.
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    // The i / 251 term breaks the period of 256 that i * 7 alone would have: position 0 holds 0,
    // while position 256 holds 1792 + 1, which is 1 after the mask.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
    return bytes;
}

// A sink keeping what it got; refuses once it holds more than `refuseAbove` bytes.
struct KeptSink final : HttpAnswerSink {
    std::mutex mutex;
    std::string bytes;
    std::size_t pieces = 0;
    std::size_t refuseAbove = SIZE_MAX;
    bool Write(std::string_view piece, std::string& error) override {
        std::lock_guard lock(mutex);
        // Appended before the limit is checked, so the refused piece is kept as well. A total
        // equal to refuseAbove still passes: with 1000, byte 1001 is the first to cause a refusal.
        bytes.append(piece);
        ++pieces;
        if (bytes.size() <= refuseAbove) return true;
        error = "disk full";
        return false;
    }
};

// A source over bytes that records the largest piece it was asked for; fails after `failAt` bytes.
struct CountingSource final : HttpBodySource {
    explicit CountingSource(std::string data) : bytes(std::move(data)) {}
    std::string bytes;
    std::size_t at = 0;
    std::size_t largestAsk = 0;
    std::size_t failAt = SIZE_MAX;
    std::uint64_t Size() const override { return bytes.size(); }
    std::size_t Read(char* into, std::size_t size, std::string& error) override {
        largestAsk = std::max(largestAsk, size);
        // Checked only at the start of a read, so a piece that begins below failAt is delivered
        // whole.
        if (at >= failAt) {
            error = "read error";
            return 0;
        }
        // At the end of the data this gives 0 with `error` untouched, while a failure returns 0
        // with `error` set.
        std::size_t count = std::min(size, bytes.size() - at);
        std::copy_n(bytes.data() + at, count, into);
        at += count;
        return count;
    }
};

HttpRequest Make(std::string method, std::string url) {
    HttpRequest request;
    request.Method = std::move(method);
    request.Url = std::move(url);
    return request;
}

bool WaitFor(const std::function<bool()>& condition) {
    // Polls for at least 20 seconds (4000 times 5 ms) before giving up. The condition is evaluated
    // once more after the loop, so it must bear being called repeatedly.
    for (int i = 0; i < 4000 && !condition(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return condition();
}

TEST(HttpClientTest, AnswerBodyStreamsIntoTheSinkAndIsCounted) {
    // The odd 17 bytes keep the size off a round boundary, so a short last piece has to arrive
    // too.
    const std::string served = Pattern(3 * 1024 * 1024 + 17);
    TestHttpServer server([&](const RecordedRequest&) { return Answer(200, served); });
    HttpClient client;
    HttpRequest request;
    request.Url = server.Url("/file.bin");
    auto sink = std::make_shared<KeptSink>();
    request.AnswerSink = sink;
    request.Transfer = std::make_shared<HttpTransfer>();
    auto response = WaitFor(client.Send(request));
    EXPECT_EQ(response.Status, 200);
    EXPECT_FALSE(response.BodyFailed);
    EXPECT_TRUE(response.Body.empty()) << "the sink took the body";
    EXPECT_EQ(sink->bytes, served);
    EXPECT_GT(sink->pieces, 1u) << "in pieces, not at once";
    EXPECT_EQ(request.Transfer->BytesReceived(), served.size());
}

TEST(HttpClientTest, BodySourceIsSentInPiecesOfAtMost64KiB) {
    TestHttpServer server([](const RecordedRequest&) { return Answer(201, "stored"); });
    HttpClient client;
    // 5 MiB makes 80 pieces of 64 KiB, so reading the source in one go would show in largestAsk.
    auto source = std::make_shared<CountingSource>(Pattern(5 * 1024 * 1024));
    HttpRequest request = Make("PUT", server.Url("/upload"));
    request.Headers = {{"Content-Type", "application/zip"}};
    request.BodySource = source;
    request.Transfer = std::make_shared<HttpTransfer>();
    auto response = WaitFor(client.Send(request));
    EXPECT_EQ(response.Status, 201);
    EXPECT_EQ(response.Body, "stored");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& arrived = requests[0];
    EXPECT_EQ(arrived.method, "PUT");
    EXPECT_EQ(arrived.Header("content-type"), "application/zip");
    // The length comes from the source's Size(), so the body is announced up front instead of
    // being sent in chunks.
    EXPECT_EQ(arrived.Header("content-length"), std::to_string(source->bytes.size()));
    EXPECT_TRUE(arrived.body == source->bytes) << "byte-identical";
    // Equality checks both sides: no ask is above one chunk, and at least one asks for a full
    // chunk.
    EXPECT_EQ(source->largestAsk, HttpClient::BodyChunk);
    EXPECT_EQ(request.Transfer->BytesSent(), source->bytes.size());
}

// Each case fails the request as a body failure with a clear reason.
TEST(HttpClientTest, BodiesThatCannotBeCarriedFailTheRequest) {
    struct Case {
        const char* name;
        Reply reply;
        bool withSink;
        bool failingSource;
        int status;
        const char* error;
    };
    // The status tells how far the exchange got. It stays 200 when the body breaks a limit or the
    // sink refuses, since the header had been accepted; it is 0 when the headers are too large or
    // the source fails before an answer. The first two cases sit one byte above the memory limit
    // and exactly on it.
    const Case cases[] = {
        {"memory body over 16 MiB", Answer(200, std::string(HttpClient::MaxMemoryBody + 1, 'x')), false, false, 200,
         "The answer's body is over 16777216 bytes"},
        {"memory body of exactly 16 MiB is kept", Answer(200, std::string(HttpClient::MaxMemoryBody, 'x')), false, false,
         200, ""},
        {"headers over 8 KiB", Reply{200, {{"X-Big", std::string(9000, 'h')}}, "body", false, false}, false, false, 0,
         "The answer's headers are over 8192 bytes"},
        {"sink refuses", Answer(200, std::string(100000, 'y')), true, false, 200, "disk full"},
        {"source fails", Answer(200, "never"), false, true, 0, "read error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer server([&](const RecordedRequest&) { return c.reply; });
        HttpClient client;
        HttpRequest request = Make("POST", server.Url("/"));
        auto sink = std::make_shared<KeptSink>();
        // Matters only where the sink is attached: the 100000-byte answer goes past 1000 bytes.
        sink->refuseAbove = 1000;
        if (c.withSink) request.AnswerSink = sink;
        if (c.failingSource) {
            auto source = std::make_shared<CountingSource>(std::string(200000, 's'));
            // The first chunk is served and the next ask fails. The source holds 200000 bytes, so
            // a second ask is needed and the request breaks off half sent.
            source->failAt = HttpClient::BodyChunk;
            request.BodySource = source;
        }
        auto response = WaitFor(client.Send(request));
        EXPECT_EQ(response.Status, c.status);
        EXPECT_EQ(response.Error, c.error);
        EXPECT_EQ(response.BodyFailed, *c.error != '\0');
        if (*c.error == '\0') {
            // Only the case of exactly 16 MiB gets here.
            EXPECT_EQ(response.Body.size(), HttpClient::MaxMemoryBody);
        }
    }
}

TEST(HttpClientTest, CancellingOneTransferEndsOnlyThatRequest) {
    TestHttpServer server([](const RecordedRequest& request) {
        return request.target == "/hang" ? Reply{0, {}, "", false, true} : Answer(200, "ok");
    });
    HttpClient client;
    HttpRequest hanging = Make("GET", server.Url("/hang"));
    // Zero means no time-out, so only Cancel or Abort can end this request.
    hanging.Timeout = std::chrono::milliseconds(0);
    hanging.Transfer = std::make_shared<HttpTransfer>();
    HttpRequest other = Make("GET", server.Url("/hang"));
    other.Timeout = std::chrono::milliseconds(0);
    auto first = client.Send(hanging);
    auto second = client.Send(other);
    // Both requests must have reached the server first; otherwise the cancel could hit a request
    // that is still connecting.
    ASSERT_TRUE(WaitFor([&] { return server.Requests().size() == 2; }));
    hanging.Transfer->Cancel();
    auto response = WaitFor(first);
    EXPECT_EQ(response.Status, 0);
    EXPECT_EQ(response.Error, HttpClient::AbortedError);
    // Gives a cancellation that wrongly spread to the second request time to show.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(second.IsCompleted()) << "no time-out of its own, and not cancelled";
    // Abort ends what is still in flight, with the same error that a single cancel gives.
    client.Abort();
    EXPECT_EQ(WaitFor(second).Error, HttpClient::AbortedError);

    auto early = std::make_shared<HttpTransfer>();
    // The transfer remembers the cancel, so a request that is given it later fails at once.
    early->Cancel();
    HttpRequest never = Make("GET", server.Url("/ok"));
    never.Transfer = early;
    EXPECT_EQ(WaitFor(client.Send(never)).Error, HttpClient::AbortedError);
    EXPECT_EQ(server.Requests().size(), 2u) << "a transfer cancelled before Send never connects";
}

TEST(HttpClientTest, CutOffAnswerIsNoAnswer) {
    TestHttpServer server([](const RecordedRequest&) { return Answer(200, std::string(5000, 'z')); });
    // The header still announces 5000 bytes, so the client goes on waiting for 4000 that do not
    // come.
    server.HoldBodiesAfter(1000);
    HttpClient client;
    HttpRequest request = Make("GET", server.Url("/"));
    request.Timeout = std::chrono::milliseconds(300);
    request.Transfer = std::make_shared<HttpTransfer>();
    auto sink = std::make_shared<KeptSink>();
    request.AnswerSink = sink;
    auto response = WaitFor(client.Send(request));
    // The server's 200 did arrive, but a body that stays incomplete takes the status with it.
    EXPECT_EQ(response.Status, 0);
    EXPECT_EQ(response.Error, HttpClient::TimeoutError);
    EXPECT_EQ(request.Transfer->BytesReceived(), 1000u) << "what came before the stall is counted";
}

}  // namespace
}  // namespace quarnel::zeph
