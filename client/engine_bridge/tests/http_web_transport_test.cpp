/*
 * Runs engine web requests through HttpWebTransport against small HTTP and TLS servers started by
 * the tests. A WebRequest is sent through the WebModule, the HttpClient answers from its network
 * thread, and the request's state moves on as BridgeRun steps frames, so a test has to keep
 * stepping until its condition holds. The checks then look at the request (result, status, error,
 * byte counts), at the files in the run's temporary folder and at what the server recorded.
 */
#include "client/engine_bridge/http_web_transport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/network/http/tests/support/test_http_server.h"
#include "client/network/http/tests/support/test_tls_server.h"
#include "engine/core/object_table.h"
#include "engine/loop/frame_loop.h"
#include "engine/platform/tests/support/temp_folder.h"
#include "engine/web/web_module.h"
#include "engine/web/web_request.h"

namespace tamrows::client {
namespace {

using engine::platform::test_support::ReadText;
using engine::platform::test_support::TempFolder;
using engine::platform::test_support::WriteText;
using engine::web::WebRequest;
using engine::web::WebResult;
using quarnel::zeph::HttpClient;
using quarnel::zeph::NetworkContext;
using quarnel::zeph::testing::Answer;
using quarnel::zeph::testing::RecordedRequest;
using quarnel::zeph::testing::Reply;
using quarnel::zeph::testing::TestHttpServer;
using quarnel::zeph::testing::TestIdentity;
using quarnel::zeph::testing::TestTlsServer;

// The i / 4093 term keeps the bytes from simply repeating every 256, so a lost or misplaced block
// shows up in a comparison. At i = 4093 the sum is 126883 + 1, whose low byte is 164, where i * 31
// alone would give 163.
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + i / 4093) & 0xff);
    return bytes;
}

// A frame loop whose web requests go over HttpClient; frames step in real time (about a
// millisecond apart) so the network thread's answers arrive.
struct BridgeRun {
    explicit BridgeRun(std::shared_ptr<NetworkContext> context = nullptr)
        : http(std::make_shared<HttpClient>(std::move(context))) {}

    // Declaration order matters here: the loop takes the table, the transport takes http, and the
    // web module takes the loop and the transport. Members are destroyed in reverse, so the module
    // goes before what it refers to. Requests declared after a BridgeRun are destroyed before it.
    engine::core::ObjectTable table;
    engine::loop::FrameLoop loop{table};
    std::shared_ptr<HttpClient> http;
    HttpWebTransport transport{http};
    engine::web::WebModule web{loop, transport};
    TempFolder dir;

    void Frame() {
        loop.Step({1.0 / 60, 1.0 / 60, {}});
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Steps frames until `condition` holds (for at most about 20 seconds).
    bool FramesUntil(const std::function<bool()>& condition) {
        // The condition is tested before each frame, so one that already holds steps no frame at
        // all. It is evaluated once more for the return value and must therefore be repeatable.
        for (int i = 0; i < 20000 && !condition(); ++i) Frame();
        return condition();
    }
    // False means the request was still running when the frames ran out, which is why callers
    // assert on it before reading a result.
    bool Done(const WebRequest& request) {
        return FramesUntil([&] { return request.done(); });
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(dir / name); }
};

TEST(HttpWebTransportTest, GetIntoAFileGetsTheServedBytesAndFailuresLeaveNoFile) {
    // 3145733 bytes: large enough to arrive in many pieces, and the odd 5 at the end makes the
    // last piece an uneven one.
    const std::string served = Pattern(3 * 1024 * 1024 + 5);
    // The handler keeps a reference to served, so that string has to be declared before the server
    // and outlive it. Targets not listed here, such as /b/other.bundle, get the 404.
    TestHttpServer server([&](const RecordedRequest& request) {
        if (request.target == "/b/file.bundle") return Answer(200, served);
        // One header value of 9000 bytes is enough to pass the 8192 byte limit that the expected
        // error names.
        if (request.target == "/b/big-headers") return Reply{200, {{"X-Big", std::string(9000, 'h')}}, "x", false, false};
        if (request.target == "/b/dropped") return Reply{0, {}, "", true, false};
        return Answer(404, "missing");
    });
    BridgeRun run;
    // An older file is already in place, so success has to replace its content and not merely
    // create a file.
    WriteText(run.dir / "file.bundle", "old");
    WebRequest get(run.web, "GET", server.Url("/b/file.bundle"));
    get.SetAnswerFile(run.dir / "file.bundle");
    get.Send();
    ASSERT_TRUE(run.Done(get));
    EXPECT_EQ(get.result(), WebResult::Succeeded) << get.error();
    EXPECT_EQ(get.status(), 200);
    EXPECT_EQ(get.bytesReceived(), served.size());
    EXPECT_TRUE(ReadText(run.dir / "file.bundle") == served);
    EXPECT_FALSE(run.Exists("file.bundle.part"));

    struct Case {
        const char* target;
        WebResult result;
        int status;
        std::string error;
    };
    // The status is 0 for big-headers although the server replied with 200: a status is reported
    // here only when the answer's headers were accepted.
    const Case cases[] = {
        {"/b/other.bundle", WebResult::StatusFailed, 404, "HTTP 404 Not Found"},
        {"/b/big-headers", WebResult::BodyFailed, 0, "The answer's headers are over 8192 bytes"},
        {"/b/dropped", WebResult::TransportFailed, 0, "Cannot connect to destination host: end of stream"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        WebRequest request(run.web, "GET", server.Url(c.target));
        // All the cases share one destination that no case may create, so a file left by one would
        // also fail the cases after it.
        request.SetAnswerFile(run.dir / "other.bundle");
        request.Send();
        ASSERT_TRUE(run.Done(request));
        EXPECT_EQ(request.result(), c.result);
        EXPECT_EQ(request.status(), c.status);
        EXPECT_EQ(request.error(), c.error);
        EXPECT_FALSE(run.Exists("other.bundle"));
        EXPECT_FALSE(run.Exists("other.bundle.part"));
    }
}

TEST(HttpWebTransportTest, StalledDownloadKeepsItsCountAndAbortEndsItWithinTheFrame) {
    TestHttpServer server([](const RecordedRequest&) { return Answer(200, Pattern(100000)); });
    // The server stops 4096 bytes into a body of 100000, which leaves the request unfinished for
    // as long as the test needs.
    server.HoldBodiesAfter(4096);
    BridgeRun run;
    WriteText(run.dir / "file.bundle", "old");
    WebRequest request(run.web, "GET", server.Url("/b/file.bundle"));
    request.SetAnswerFile(run.dir / "file.bundle");
    request.Send();
    // Waiting for an exact count works because no further bytes follow: the count can rise to 4096
    // but not run past it between two frames.
    ASSERT_TRUE(run.FramesUntil([&] { return request.bytesReceived() == 4096; }));
    for (int i = 0; i < 20; ++i) run.Frame();
    EXPECT_EQ(request.bytesReceived(), 4096u) << "constant while the server sends nothing";
    EXPECT_FALSE(request.done());
    EXPECT_TRUE(run.Exists("file.bundle.part"));
    // No frame is stepped between Abort and the checks on the request and its partial file, so
    // Abort itself has to finish the request and remove the file.
    request.Abort();
    EXPECT_TRUE(request.done());
    EXPECT_EQ(request.result(), WebResult::TransportFailed);
    EXPECT_EQ(request.error(), HttpClient::AbortedError);
    EXPECT_FALSE(run.Exists("file.bundle.part"));
    // The download was written to the .part file, so the earlier file still has its content after
    // the abort.
    EXPECT_EQ(ReadText(run.dir / "file.bundle"), "old");
    // The server notices the closed connection in its own time, so this is polled rather than
    // checked at once.
    EXPECT_TRUE(run.FramesUntil([&] { return server.OpenConnections() == 0; })) << "the connection is closed";
}

TEST(HttpWebTransportTest, FifteenHeldRequestsAreAllOpenAtTheServerAtOnce) {
    // The last flag makes the server hold the request without answering it, so no connection can
    // be freed for reuse by a later request.
    TestHttpServer server([](const RecordedRequest&) { return Reply{0, {}, "", false, true}; });
    BridgeRun run;
    std::vector<std::unique_ptr<WebRequest>> requests;
    for (int i = 0; i < 15; ++i) {
        requests.push_back(std::make_unique<WebRequest>(run.web, "GET", server.Url("/b/" + std::to_string(i))));
        requests.back()->Send();
    }
    // A client that queued requests behind a smaller limit would stop here: with room for 6, the
    // server would record 6 and the wait would run out.
    EXPECT_TRUE(run.FramesUntil([&] { return server.Requests().size() == 15; }));
    EXPECT_EQ(server.OpenConnections(), 15u);
    for (auto& request : requests) EXPECT_FALSE(request->done());
    // Destroying the requests is the only cancellation here; Abort is not called on them.
    requests.clear();
    EXPECT_TRUE(run.FramesUntil([&] { return server.OpenConnections() == 0; })) << "destroyed requests are cancelled";
    EXPECT_EQ(run.web.Active(), 0u);
}

TEST(HttpWebTransportTest, ZipUploadIsStreamedFromTheFileAndAnErrorNamesResultAndCode) {
    TestHttpServer server([](const RecordedRequest& request) {
        return request.target == "/upload/denied" ? Answer(403, "denied") : Answer(200, "");
    });
    BridgeRun run;
    const std::string zip = Pattern(5 * 1024 * 1024);
    WriteText(run.dir / "logs.zip", zip);
    WebRequest upload(run.web, "PUT", server.Url("/upload/logs.zip"));
    upload.SetRequestHeader("Content-Type", "application/zip");
    upload.SetBodyFile(run.dir / "logs.zip");
    upload.Send();
    ASSERT_TRUE(run.Done(upload));
    EXPECT_EQ(upload.result(), WebResult::Succeeded) << upload.error();
    // The count covers the body alone: it equals the 5242880 bytes of the file, with no request
    // headers added.
    EXPECT_EQ(upload.bytesSent(), zip.size());
    auto arrived = server.Requests();
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0].method, "PUT");
    EXPECT_EQ(arrived[0].Header("content-type"), "application/zip");
    EXPECT_TRUE(arrived[0].body == zip) << "byte-identical";

    // A refusal by status is still a complete exchange, so the status and the body stay readable,
    // unlike a transport failure, which leaves the status at 0.
    WebRequest denied(run.web, "PUT", server.Url("/upload/denied"));
    denied.SetBodyFile(run.dir / "logs.zip");
    denied.Send();
    ASSERT_TRUE(run.Done(denied));
    EXPECT_EQ("Log uploading result is " + std::string(denied.resultName()) + " (code " + std::to_string(denied.status()) + ")",
              "Log uploading result is StatusFailed (code 403)");
    EXPECT_EQ(denied.body(), "denied");
}

TEST(HttpWebTransportTest, OnlyServersChainingToTheContextsBundleAreTrusted) {
    const TestIdentity trusted("Test Root", nullptr);
    const TestIdentity other("Other Root", nullptr);
    // Both server identities carry the same name and differ only in the root that issued them, so
    // the issuer alone decides between the first two cases.
    const TestIdentity good("127.0.0.1", &trusted);
    const TestIdentity foreign("127.0.0.1", &other);
    TestTlsServer goodServer(good, "secure bytes");
    TestTlsServer foreignServer(foreign, "never");
    struct Case {
        const char* name;
        bool bundle;
        const TestTlsServer& server;
        WebResult result;
    };
    const Case cases[] = {
        {"chains to the bundle", true, goodServer, WebResult::Succeeded},
        {"foreign authority", true, foreignServer, WebResult::TransportFailed},
        {"system store alone", false, goodServer, WebResult::TransportFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The context is handed to the client when it is constructed, so each case needs a run of
        // its own.
        BridgeRun run(c.bundle ? std::make_shared<NetworkContext>(NetworkContext::Options{}, trusted.CertPem())
                               : std::make_shared<NetworkContext>());
        WebRequest request(run.web, "GET", c.server.Url("/b/file.bundle"));
        request.Send();
        ASSERT_TRUE(run.Done(request));
        EXPECT_EQ(request.result(), c.result);
        if (c.result == WebResult::Succeeded) {
            EXPECT_EQ(request.body(), "secure bytes");
        } else {
            EXPECT_EQ(request.status(), 0);
            // The text is checked as well because a refused connection would also give
            // TransportFailed with status 0.
            EXPECT_NE(request.error().find("certificate verify failed"), std::string::npos) << request.error();
        }
    }
    // Two cases connect to goodServer but only one is answered: a client that rejects the
    // certificate gets no HTTP answer, and foreignServer gives none at all.
    EXPECT_EQ(goodServer.Answered(), 1);
    EXPECT_EQ(foreignServer.Answered(), 0);
}

}  // namespace
}  // namespace tamrows::client
