/*
 * Tests the posting of message batches over HTTP at two levels: the sender, which posts the parts
 * it is given, retries and throws, and the transport, which queues and compresses messages and
 * posts them for a Receive. Sockets are real while the fixture's timers are manual, so time-outs
 * and back-off waits end when a test advances them. A test therefore starts a post or a Receive,
 * steps the timers and then waits for the task. Server handlers run on other threads, which is why
 * their counters are atomic. The last two tests need no fixture: one frees a network context from
 * its own thread, the other splits bodies.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "client/network/contract/brotli_compressor.h"
#include "client/network/http/http_request_exception.h"
#include "client/network/http/tests/support/test_http_server.h"
#include "client/network/http/web_request_http_sender.h"
#include "client/network/http/web_request_http_transport.h"
#include "client/network/websocket/manual_timer_service.h"
#include "client/network/websocket/tests/support/wait_task.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/framework/core/system_errors.h"

namespace quarnel::zeph {
namespace {

using namespace std::chrono_literals;
using testing::RecordedRequest;
using testing::Reply;
using testing::TestHttpServer;
using testing::WaitFor;

// The parentheses matter: Bytes takes the count first, so Message(1, 3) is the three bytes 1, 1,
// 1, while braces would make a list of two values.
Bytes Message(std::uint8_t tag, std::size_t size) { return Bytes(size, tag); }

std::string Join(const std::vector<Bytes>& frames) {
    std::string body;
    for (const auto& frame : frames) body.append(frame.begin(), frame.end());
    return body;
}

// Answers every batch with one Brotli frame per request part, each the part's message with 1 added
// to every byte.
Reply AnswerEachPart(const RecordedRequest& request) {
    BrotliCompressor brotli;
    // The header gives the lengths of the compressed frames, so the body is cut first and each
    // piece is decompressed by itself.
    auto parts = WebRequestHttpSender::SplitParts(request.Header("x-message-parts"), request.body);
    std::vector<Bytes> answers;
    for (const auto& part : parts) {
        Bytes message = brotli.Decompress(part);
        // Tells a real answer from an echo and ties it to its request: Message(7, 3) comes back as
        // three bytes of 8.
        for (auto& byte : message) ++byte;
        answers.push_back(brotli.Compress(message));
    }
    return Reply{200, {{"X-Message-Parts", WebRequestHttpSender::PartsHeader(answers)}}, Join(answers)};
}

class HttpTransportTest : public ::testing::Test {
protected:
    void SetUp() override { korv::Logger::SetCurrent(logger); }
    // The current logger is global, so it is cleared here to keep later tests from logging into
    // this fixture's logger.
    void TearDown() override { korv::Logger::SetCurrent(nullptr); }

    std::vector<std::string> Logged(korv::MemoryLogger::Level level) const {
        std::vector<std::string> texts;
        for (const auto& entry : logger->Entries()) {
            if (entry.level == level) texts.push_back(entry.text);
        }
        return texts;
    }

    std::shared_ptr<korv::MemoryLogger> logger = std::make_shared<korv::MemoryLogger>();
    std::shared_ptr<ManualTimerService> timers = std::make_shared<ManualTimerService>();
    // The context gets the manual timers, so the time-outs and retry waits of senders and
    // transports built on it are under the test's control.
    std::shared_ptr<NetworkContext> context = std::make_shared<NetworkContext>(NetworkContext::Options{timers, {}});
};

TEST_F(HttpTransportTest, PostCarriesThePartLengthsAndTheConcatenatedBody) {
    // An empty parts header is a valid answer that holds no messages, hence the empty result
    // below.
    TestHttpServer server([](const RecordedRequest&) { return Reply{200, {{"X-Message-Parts", ""}}, ""}; });
    WebRequestHttpSender sender(30, context);
    std::vector<Bytes> parts{Message(1, 120), Message(2, 35), Message(3, 2048)};
    auto answer = WaitFor(sender.PostRequest(server.Url("/api/v1/game"), parts, {}));
    EXPECT_TRUE(answer.empty());
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/api/v1/game");
    // Lengths in the order of the parts; they add up to the 2203 bytes of the body.
    EXPECT_EQ(requests[0].Header("x-message-parts"), "120,35,2048");
    EXPECT_EQ(requests[0].Header("content-type"), "application/octet-stream");
    EXPECT_EQ(requests[0].Header("x-session-data"), "<absent>");
    // The sender posts the parts unchanged; compression happens in the transport.
    EXPECT_EQ(requests[0].body, Join(parts));
}

TEST_F(HttpTransportTest, QueuedMessagesGoOutInBatchesOfTenAndAnswersComeBackInOrder) {
    TestHttpServer server(AnswerEachPart);
    WebRequestHttpTransport transport(server.Url(), context);
    WaitFor(transport.Connect({}));
    EXPECT_EQ(transport.State(), ETransportState::Open);
    EXPECT_EQ(transport.GameUrl(), server.Url("/api/v1/game"));
    BrotliCompressor brotli;
    std::vector<Bytes> frames;
    // Tag and length both grow with i, so a message that is lost or out of order cannot pass for
    // another.
    for (std::uint8_t i = 0; i < 12; ++i) {
        // Send only queues the message: its task completes before a request is made, and the
        // twelve messages end up in two posts.
        WaitFor(transport.Send(Message(i, 10 + i), {}));
        // Compressing the same message again gives the frame expected on the wire, so lengths and
        // bodies can be compared exactly.
        frames.push_back(brotli.Compress(Message(i, 10 + i)));
    }
    for (std::uint8_t i = 0; i < 12; ++i) {
        // The answer to message i carries the tag i + 1, so this checks the order across both
        // batches.
        EXPECT_EQ(*WaitFor(transport.Receive({})).Data(), Message(i + 1, 10 + i));
    }
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The first post takes frames 0 to 9 and the second the two that are left.
    EXPECT_EQ(requests[0].Header("x-message-parts"),
              WebRequestHttpSender::PartsHeader(std::vector<Bytes>(frames.begin(), frames.begin() + 10)));
    EXPECT_EQ(requests[0].body, Join(std::vector<Bytes>(frames.begin(), frames.begin() + 10)));
    EXPECT_EQ(requests[1].Header("x-message-parts"),
              WebRequestHttpSender::PartsHeader(std::vector<Bytes>(frames.begin() + 10, frames.end())));
}

TEST_F(HttpTransportTest, AWaitingReceivePostsWhatIsSentLater) {
    TestHttpServer server(AnswerEachPart);
    WebRequestHttpTransport transport(server.Url(), context);
    WaitFor(transport.Connect({}));
    // With an empty queue a Receive waits instead of failing, and the Send below gives it
    // something to post.
    auto pending = transport.Receive({});
    EXPECT_FALSE(pending.IsCompleted());
    WaitFor(transport.Send(Message(4, 5), {}));
    EXPECT_EQ(*WaitFor(pending).Data(), Message(5, 5));
}

TEST_F(HttpTransportTest, ServerErrorsAreRetriedWithGrowingJitteredWaits) {
    std::atomic<int> calls{0};
    TestHttpServer server([&](const RecordedRequest& request) {
        // Calls 1 to 3 are refused and call 4 is answered, so one Receive lives through three
        // waits.
        if (++calls <= 3) return Reply{503, {}, "busy"};
        return AnswerEachPart(request);
    });
    WebRequestHttpTransport transport(server.Url(), context);
    WaitFor(transport.Connect({}));
    WaitFor(transport.Send(Message(7, 3), {}));
    auto receiving = transport.Receive({});
    // The wait doubles from one second, with a quarter of jitter either way: 0.75 to 1.25 seconds
    // first, 1.5 to 2.5 next and 3 to 5 last.
    for (double expected : {1.0, 2.0, 4.0}) {
        auto waited = timers->AdvanceToNext(10s);
        // The timer reports milliseconds, so 1250 becomes 1.25 seconds.
        double seconds = static_cast<double>(waited.count()) / 1000.0;
        EXPECT_GE(seconds, expected * 0.75);
        EXPECT_LE(seconds, expected * 1.25);
    }
    EXPECT_EQ(*WaitFor(receiving).Data(), Message(8, 3));
    EXPECT_EQ(calls.load(), 4);
    auto warnings = Logged(korv::MemoryLogger::Level::Warning);
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0],
              "[WebRequestHttpSender] POST request failed: HTTP/1.1 503 Service Unavailable (HTTP 503)");
    auto infos = Logged(korv::MemoryLogger::Level::Info);
    ASSERT_EQ(infos.size(), 3u);
    // With position 0, rfind acts as a check of the beginning. The jittered number of seconds in
    // the middle varies, so only the text on either side of it is compared.
    EXPECT_EQ(infos[0].rfind("[WebRequestHttpSender] POST request failed, retrying in ", 0), 0u) << infos[0];
    EXPECT_NE(infos[0].find(" seconds... Error: POST request failed: HTTP/1.1 503"), std::string::npos) << infos[0];
}

TEST_F(HttpTransportTest, FailuresThatAreNotRetriedOrNeverEnd) {
    struct Case {
        const char* name;
        int status;
        int expectedCalls;
        std::string message;
    };
    // A 404 ends the post at the first attempt. A 500 is tried four times and then reported in the
    // same words, with the last status.
    const Case cases[] = {
        {"404", 404, 1, "POST request failed permanently: HTTP/1.1 404 Not Found (HTTP 404)"},
        {"four 500s", 500, 4, "POST request failed permanently: HTTP/1.1 500 Internal Server Error (HTTP 500)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the server, whose handler refers to it; the server goes first and joins
        // its threads while the counter still exists.
        std::atomic<int> calls{0};
        TestHttpServer server([&](const RecordedRequest&) {
            ++calls;
            return Reply{c.status, {}, ""};
        });
        WebRequestHttpSender sender(30, context);
        auto posting = sender.PostRequest(server.Url("/api/v1/game"), {Message(1, 4)}, {});
        // One wait lies between two attempts, so four calls need three steps and the single call
        // of the 404 needs none.
        for (int i = 1; i < c.expectedCalls; ++i) ASSERT_GE(timers->AdvanceToNext(10s).count(), 0);
        try {
            WaitFor(posting);
            FAIL() << "PostRequest succeeded";
        } catch (const HttpRequestException& error) {
            EXPECT_EQ(error.what(), c.message);
            EXPECT_EQ(error.ResponseCode(), c.status);
        }
        EXPECT_EQ(calls.load(), c.expectedCalls);
    }
}

TEST_F(HttpTransportTest, MalformedPartsHeaderIsRetriedThenReportedAfterFourAttempts) {
    // "12" is a number but "x" is not, so the header cannot be read even though the status is 200.
    // Such an answer is retried like a failed one.
    TestHttpServer server([](const RecordedRequest&) { return Reply{200, {{"X-Message-Parts", "12,x"}}, "abc"}; });
    WebRequestHttpSender sender(30, context);
    auto posting = sender.PostRequest(server.Url("/api/v1/game"), {Message(1, 4)}, {});
    for (int i = 0; i < 3; ++i) ASSERT_GE(timers->AdvanceToNext(10s).count(), 0);
    try {
        WaitFor(posting);
        FAIL() << "PostRequest succeeded";
    } catch (const HttpRequestException& error) {
        // Unlike the status failures above, this message counts the attempts and quotes the last
        // error.
        EXPECT_STREQ(error.what(), "POST request failed after 4 attempts. Last error: Invalid message parts header: 12,x");
        // The code is 0 although the server answered 200, because the failure lies in the answer's
        // content and not in its status.
        EXPECT_EQ(error.ResponseCode(), 0);
        // The exception from parsing the header is carried along, so a caller can still tell its
        // type.
        EXPECT_THROW(std::rethrow_exception(error.InnerException()), korv::FormatException);
    }
    EXPECT_EQ(server.Requests().size(), 4u);
    auto warnings = Logged(korv::MemoryLogger::Level::Warning);
    ASSERT_FALSE(warnings.empty());
    EXPECT_EQ(warnings[0], "[WebRequestHttpSender] Unexpected error during POST request: Invalid message parts header: 12,x");
    EXPECT_TRUE(logger->Contains("[WebRequestHttpSender] All retry attempts exhausted for " + server.Url("/api/v1/game")));
}

TEST_F(HttpTransportTest, DroppedAndSilentConnectionsAreRetried) {
    std::atomic<int> calls{0};
    TestHttpServer server([&](const RecordedRequest& request) {
        int call = ++calls;
        // The fourth field of Reply drops the connection and the fifth holds it open. Call 1 thus
        // fails at once, call 2 only by time-out, and call 3 gets its answer.
        if (call == 1) return Reply{0, {}, "", true};
        if (call == 2) return Reply{0, {}, "", false, true};
        return AnswerEachPart(request);
    });
    WebRequestHttpTransport transport(server.Url(), context);
    WaitFor(transport.Connect({}));
    WaitFor(transport.Send(Message(1, 2), {}));
    auto receiving = transport.Receive({});
    ASSERT_GE(timers->AdvanceToNext(10s).count(), 0);  // after the dropped connection
    // The silent request reached the server; only its time-out is pending.
    for (int i = 0; i < 1000 && calls.load() < 2; ++i) std::this_thread::sleep_for(10ms);
    // An exact 30 seconds shows that this timer is the request's time-out, since back-off waits
    // are jittered and far shorter. The step after it is the back-off before the third call.
    ASSERT_EQ(timers->AdvanceToNext(30s), 30s);
    ASSERT_GE(timers->AdvanceToNext(10s).count(), 0);
    EXPECT_EQ(*WaitFor(receiving).Data(), Message(2, 2));
    EXPECT_TRUE(logger->Contains("POST request failed: Request timeout (HTTP 0)"));
}

TEST_F(HttpTransportTest, EmptyAnswerFailsTheReceive) {
    TestHttpServer server([](const RecordedRequest&) { return Reply{200, {{"X-Message-Parts", ""}}, ""}; });
    WebRequestHttpTransport transport(server.Url(), context);
    WaitFor(transport.Connect({}));
    WaitFor(transport.Send(Message(1, 2), {}));
    // The server took the message but returned none, and the queue is empty, so the Receive fails
    // rather than wait for an answer.
    try {
        WaitFor(transport.Receive({}));
        FAIL() << "Receive succeeded";
    } catch (const korv::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "Request should be sent before receiving a response.");
    }
}

TEST_F(HttpTransportTest, SessionTokenFollowsTheConnectionAndIsReplaced) {
    std::atomic<int> calls{0};
    TestHttpServer server([&](const RecordedRequest& request) {
        Reply reply = AnswerEachPart(request);
        int call = ++calls;
        // Tokens come with answers 1 and 3 only. Requests 2 and 3 carry "first", request 4 carries
        // "second", and answer 2, which has no token, leaves the stored one in place.
        if (call == 1) reply.headers.emplace_back("X-Session-Data", "first");
        if (call == 3) reply.headers.emplace_back("X-Session-Data", "second");
        return reply;
    });
    WebRequestHttpTransport transport(server.Url(), context);
    // Waits for the answer in each round, so a new token is stored before the next request goes
    // out.
    auto roundTrip = [&] {
        WaitFor(transport.Send(Message(1, 2), {}));
        WaitFor(transport.Receive({}));
    };
    WaitFor(transport.Connect({}));
    for (int i = 0; i < 4; ++i) roundTrip();
    // Disconnecting forgets the token: the fifth request, sent by the same transport after a new
    // Connect, has none.
    WaitFor(transport.Disconnect({}));
    EXPECT_EQ(transport.State(), ETransportState::Closed);
    WaitFor(transport.Connect({}));
    roundTrip();
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 5u);
    const char* expected[] = {"<absent>", "first", "first", "second", "<absent>"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(requests[i].Header("x-session-data"), expected[i]) << i;
}

TEST_F(HttpTransportTest, ShutdownAbortsTheRequestInFlight) {
    std::atomic<int> calls{0};
    TestHttpServer server([&](const RecordedRequest&) {
        ++calls;
        return Reply{0, {}, "", false, true};
    });
    WebRequestHttpTransport transport(server.Url(), context);
    WaitFor(transport.Connect({}));
    WaitFor(transport.Send(Message(1, 2), {}));
    auto receiving = transport.Receive({});
    // Waits up to about 10 seconds for the server to hold the request, so that Shutdown meets one
    // in flight and not one still being sent.
    for (int i = 0; i < 1000 && calls.load() < 1; ++i) std::this_thread::sleep_for(10ms);
    ASSERT_EQ(calls.load(), 1);
    transport.Shutdown();
    // An abort surfaces as a cancellation and not as HttpRequestException, and it is not retried.
    EXPECT_THROW(WaitFor(receiving), korv::OperationCanceledException);
    EXPECT_EQ(transport.State(), ETransportState::Closed);
    // The request's time-out went with it.
    EXPECT_EQ(timers->AdvanceToNext(60s, 100ms), -1ms);
}

// Destroying a sender mid-post ends the post wherever it waits, so nothing it holds outlives it.
TEST_F(HttpTransportTest, DestroyedSenderEndsItsPost) {
    struct Case {
        const char* name;
        Reply reply;
        std::size_t timersStarted;  // the request's time-out, then the back-off wait
    };
    // The hanging request has started only its time-out. The 503 has ended its request and started
    // the back-off wait as well, which makes two timers.
    const Case cases[] = {
        {"request in flight", Reply{0, {}, "", false, true}, 1},
        {"back-off wait", Reply{503, {}, "busy"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer server([&](const RecordedRequest&) { return c.reply; });
        // The cases share the fixture's timers, so only those started from here on are counted.
        const std::size_t before = timers->StartedDelays().size();
        auto sender = std::make_unique<WebRequestHttpSender>(30, context);
        auto posting = sender->PostRequest(server.Url("/api/v1/game"), {Message(1, 4)}, {});
        // Waits for both signs, the request at the server and the expected timers, so the sender
        // is destroyed at the point the case names.
        for (int i = 0; i < 1000 && (server.Requests().empty() || timers->StartedDelays().size() < before + c.timersStarted);
             ++i) {
            std::this_thread::sleep_for(10ms);
        }
        ASSERT_EQ(timers->StartedDelays().size(), before + c.timersStarted);
        // The task outlives the sender, so it can still report how the post ended.
        sender.reset();
        EXPECT_THROW(WaitFor(posting), korv::OperationCanceledException);
        // Here -1 ms means that no timer came due, so neither a time-out nor a back-off wait is
        // left behind.
        EXPECT_EQ(timers->AdvanceToNext(60s, 100ms), -1ms);
        // Still one request: the destroyed sender did not try again.
        EXPECT_EQ(server.Requests().size(), 1u);
    }
}

TEST(NetworkContextTest, ReleasedFromItsOwnLoopItFreesItself) {
    // Made without manual timers, so the waits below pass in real time on the context's own
    // thread.
    auto context = std::make_shared<NetworkContext>();
    std::weak_ptr<NetworkContext> watch = context;
    std::atomic<bool> ran{false};
    // A wait that never ends: its handler, and the token it holds, go only when the loop's
    // internals are destroyed, the last step of the network thread. The context's own count drops
    // before its destructor runs, so it alone does not show that the thread is done; a test that
    // returned earlier would let the process exit under the thread's teardown.
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> internals = token;
    context->Timers().Start(std::chrono::hours(1), [token] {});
    // Leaves the waiting handler as the token's only owner, so `internals` expires exactly when
    // that handler is destroyed.
    token.reset();
    // The callback owns the context alone once the test lets go, so the loop destroys it.
    context->Timers().Start(10ms, [context, &ran]() mutable {
        ran = true;
        // If the test has already let go, this drops the last reference and the destructor runs on
        // the network thread itself. The lambda is mutable because it resets its own captured
        // copy.
        context.reset();
    });
    context.reset();
    // Checks for the thread's last step for about 10 seconds at most, so a teardown that hangs
    // fails the test instead of blocking it.
    for (int i = 0; i < 1000 && !internals.expired(); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(ran.load());
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(internals.expired()) << "the network thread freed the loop's internals";
}

TEST(WebRequestHttpSenderTest, SplitParts) {
    // The empty entry is skipped and the rest cut the body in turn: 2 takes "ab", 1 takes "c", and
    // the left-over "X" is ignored.
    EXPECT_EQ(WebRequestHttpSender::SplitParts(std::string("2,,1"), "abcX"),
              (std::vector<Bytes>{{'a', 'b'}, {'c'}}));
    EXPECT_TRUE(WebRequestHttpSender::SplitParts(std::string(""), "abc").empty());
    // Asks for 4 bytes where the body has 3, which is an error and not a shortened part.
    EXPECT_THROW(WebRequestHttpSender::SplitParts(std::string("4"), "abc"), korv::ArgumentOutOfRangeException);
    // Numbers are read strictly: even a leading space is refused.
    EXPECT_THROW(WebRequestHttpSender::SplitParts(std::string(" 1"), "abc"), korv::FormatException);
    // A missing header is an error, while the empty one above simply means no parts.
    EXPECT_THROW(WebRequestHttpSender::SplitParts(std::nullopt, "abc"), std::invalid_argument);
}

}  // namespace
}  // namespace quarnel::zeph
