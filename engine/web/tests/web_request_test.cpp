/*
 * Runs whole requests through the module, mostly over the scripted transport and with real files
 * in a temporary folder, and checks the result, the counters and what is left on disk. Time moves
 * only when a test steps the loop, so frame counts and time-outs are repeatable. A second
 * transport, which holds its callbacks until the test fires them, covers answers that come from
 * another thread after a request was aborted or destroyed.
 */
#include "engine/web/web_request.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/object_table.h"
#include "engine/loop/frame_loop.h"
#include "engine/platform/tests/support/temp_folder.h"
#include "engine/web/scripted_web_transport.h"

namespace engine::web {
namespace {

using platform::test_support::ReadText;
using platform::test_support::TempFolder;
using platform::test_support::WriteText;

constexpr const char* kUrl = "https://cdn.example/b/file.bundle";

// The bytes run 5, 18, 31 and so on, wrapping at 256. As 13 is odd, the first 256 bytes take every
// value once, zero and newline included, so a piece that is lost, repeated or altered as text
// shows up in a comparison.
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 13 + 5);
    return bytes;
}

// A loop at 60 frames a second with the scripted transport and a folder for files.
struct WebRun {
    // The order matters: the loop needs the table, the transport needs the loop, and the module
    // needs both. Destruction runs in reverse, so the loop outlives the transport as that
    // requires.
    core::ObjectTable table;
    loop::FrameLoop loop{table};
    ScriptedWebTransport transport{loop};
    WebModule web{loop, transport};
    TempFolder dir;

    void Frame() { loop.Step({1.0 / 60, 1.0 / 60, {}}); }
    // Steps frames until the request is done (at most `limit`); returns how many it took.
    int FramesUntilDone(const WebRequest& request, int limit = 1000) {
        int frames = 0;
        // The limit keeps a request that never ends from hanging the test; the caller's checks on
        // the result then fail instead.
        while (!request.done() && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(dir / name); }
};

TEST(WebRequestTest, FileAnswerRisesFrameByFrameAndReplacesTheFileOnlyOnSuccess) {
    WebRun run;
    const std::string served = Pattern(1000);
    run.transport.Script(kUrl, {.body = served, .bytesPerFrame = 300});
    WriteText(run.dir / "file.bundle", "old");
    WebRequest request(run.web, "GET", kUrl);
    request.SetAnswerFile(run.dir / "file.bundle");
    auto op = request.Send();
    std::vector<std::uint64_t> seen;
    // Ten frames are more than the four this script needs; a request that never ends fails the
    // comparison below rather than looping on.
    while (!request.done() && seen.size() < 10) {
        run.Frame();
        seen.push_back(request.bytesReceived());
        if (!request.done()) {
            EXPECT_EQ(ReadText(run.dir / "file.bundle"), "old") << "untouched until the answer is complete";
            EXPECT_TRUE(run.Exists("file.bundle.part"));
        }
    }
    // 1000 bytes at 300 a frame leave 100 for the fourth frame, which also completes the request.
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{300, 600, 900, 1000}));
    EXPECT_TRUE(op->done());
    EXPECT_EQ(request.result(), WebResult::Succeeded);
    EXPECT_EQ(request.status(), 200);
    EXPECT_EQ(request.error(), "");
    EXPECT_EQ(ReadText(run.dir / "file.bundle"), served);
    EXPECT_FALSE(run.Exists("file.bundle.part"));
    EXPECT_TRUE(request.body().empty()) << "a file answer is not kept in memory";
}

// Whatever ends a file request other than a success leaves neither a part file nor a changed file.
TEST(WebRequestTest, FailedTimedOutOrAbortedFileRequestsLeaveNoPartialFile) {
    struct Case {
        const char* name;
        ScriptedAnswer script;
        double timeout;
        int abortAtFrame;  // 0: never
        bool existing;
        WebResult result;
        int status;
        const char* error;
    };
    // The trickles would need 500 frames for 5000 bytes at 10 a frame, so the one-second limit or
    // the abort at frame 5 always comes first. The "404 over a file" row has no reason text, so
    // its error is the bare "HTTP 404".
    const Case cases[] = {
        {"404", {.status = 404, .reason = "Not Found", .body = "no such file"}, 0, 0, false, WebResult::StatusFailed, 404,
         "HTTP 404 Not Found"},
        {"404 over a file", {.status = 404, .body = "no such file"}, 0, 0, true, WebResult::StatusFailed, 404, "HTTP 404"},
        {"redirect", {.status = 302, .reason = "Found"}, 0, 0, true, WebResult::StatusFailed, 302, "HTTP 302 Found"},
        {"no connection", {.failure = "Cannot connect to destination host: refused"}, 0, 0, true,
         WebResult::TransportFailed, 0, "Cannot connect to destination host: refused"},
        {"time-out on a stall", {.stall = true}, 1, 0, true, WebResult::TransportFailed, 0, "Request timeout"},
        {"time-out mid-trickle", {.body = Pattern(5000), .bytesPerFrame = 10}, 1, 0, false, WebResult::TransportFailed, 0,
         "Request timeout"},
        {"abort mid-trickle", {.body = Pattern(5000), .bytesPerFrame = 10}, 0, 5, true, WebResult::TransportFailed, 0,
         "Request aborted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new loop, transport and folder for each case, so no file or running request carries
        // over.
        WebRun run;
        run.transport.Script(kUrl, c.script);
        if (c.existing) WriteText(run.dir / "file.bundle", "old");
        WebRequest request(run.web, "GET", kUrl);
        request.timeout = c.timeout;
        request.SetAnswerFile(run.dir / "file.bundle");
        // No frame runs between this reading and Send, so it equals the time the request stores as
        // its start.
        const double sentAt = run.loop.clock.realTimeSinceStart;
        auto op = request.Send();
        double before = sentAt;
        for (int frame = 1; frame < 200 && !request.done(); ++frame) {
            // Keeps the clock as it stood before the latest frame. After the loop it shows that
            // the frame before the last had not yet reached the limit.
            before = run.loop.clock.realTimeSinceStart;
            run.Frame();
            // Frames count from 1, so an `abortAtFrame` of 0 never matches. At frame 5 the trickle
            // has written 50 bytes, and the abort hits an answer that is partly on disk.
            if (frame == c.abortAtFrame) {
                EXPECT_GT(request.bytesReceived(), 0u);
                request.Abort();
                EXPECT_TRUE(request.done()) << "at once";
                EXPECT_TRUE(op->done());
            }
        }
        EXPECT_EQ(request.result(), c.result);
        EXPECT_EQ(request.status(), c.status);
        EXPECT_EQ(request.error(), c.error);
        EXPECT_EQ(op->error(), c.error);
        if (c.timeout > 0) {
            EXPECT_GE(run.loop.clock.realTimeSinceStart - sentAt, c.timeout) << "not before its time";
            EXPECT_LT(before - sentAt, c.timeout) << "in the first frame past it";
        }
        EXPECT_FALSE(run.Exists("file.bundle.part"));
        // A failure must neither remove a file that was there nor create one that was not.
        EXPECT_EQ(run.Exists("file.bundle"), c.existing);
        if (c.existing) {
            EXPECT_EQ(ReadText(run.dir / "file.bundle"), "old");
        }
        EXPECT_EQ(run.web.Active(), 0u);
    }
}

TEST(WebRequestTest, TrickleThatStopsKeepsItsCountWhileStillPending) {
    WebRun run;
    run.transport.Script(kUrl, {.body = Pattern(1000), .bytesPerFrame = 100, .stopAfter = 300});
    WebRequest request(run.web, "GET", kUrl);
    request.Send();
    // Three frames of 100 bytes reach `stopAfter`. The 30 frames after that must neither add to
    // the count nor end the request.
    for (int i = 0; i < 3; ++i) run.Frame();
    EXPECT_EQ(request.bytesReceived(), 300u);
    for (int i = 0; i < 30; ++i) run.Frame();
    EXPECT_EQ(request.bytesReceived(), 300u) << "what a stall watchdog compares between its ticks";
    EXPECT_FALSE(request.done());
    request.Abort();
    EXPECT_EQ(request.result(), WebResult::TransportFailed);
    // Shows that the abort went through to the transport instead of only ending the request on its
    // own side.
    EXPECT_TRUE(run.transport.Requests()[0].cancelled);
    EXPECT_EQ(run.transport.Active(), 0u);
}

TEST(WebRequestTest, MemoryAnswersKeepBodyAndHeadersUpToTheLimit) {
    struct Case {
        const char* name;
        ScriptedAnswer script;
        WebResult result;
        std::size_t bodySize;
        const char* error;
    };
    // The limit is 16777216 bytes, or 16 times 1 << 20. The last case fills it exactly in 16
    // frames, and the single byte of the 17th is refused; the body then reads as empty because a
    // body failure keeps nothing.
    const Case cases[] = {
        {"ok", {.headers = {{"Content-Type", "text/plain"}}, .body = "hello"}, WebResult::Succeeded, 5, ""},
        {"error page is kept", {.status = 500, .reason = "Oops", .body = "trace"}, WebResult::StatusFailed, 5,
         "HTTP 500 Oops"},
        {"exactly the limit", {.body = std::string(WebRequest::MaxMemoryBody, 'x')}, WebResult::Succeeded,
         WebRequest::MaxMemoryBody, ""},
        {"over the limit", {.body = std::string(WebRequest::MaxMemoryBody + 1, 'x'), .bytesPerFrame = 1 << 20},
         WebResult::BodyFailed, 0, "The answer's body is over 16777216 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WebRun run;
        run.transport.Script(kUrl, c.script);
        WebRequest request(run.web, "GET", kUrl);
        request.Send();
        run.FramesUntilDone(request);
        EXPECT_EQ(request.result(), c.result);
        EXPECT_EQ(request.body().size(), c.bodySize);
        EXPECT_EQ(request.error(), c.error);
    }
    WebRun run;
    run.transport.Script(kUrl, cases[0].script);
    WebRequest request(run.web, "GET", kUrl);
    request.Send();
    // The transport steps early in the frame and posts its answer, which the main thread's queue
    // delivers later in the same frame.
    EXPECT_EQ(run.FramesUntilDone(request), 1) << "answered in the frame after it was sent";
    EXPECT_EQ(request.body(), "hello");
    // Header names match whatever their case, and a missing header gives no value rather than an
    // empty text.
    EXPECT_EQ(request.GetResponseHeader("content-type"), "text/plain");
    EXPECT_EQ(request.GetResponseHeader("X-Missing"), std::nullopt);
}

TEST(WebRequestTest, BodiesAndAddressesThatCannotBeSentEndAtOnce) {
    WebRun run;
    run.transport.Script("https://up.example/logs.zip", {.status = 201});
    // Larger than the transport's 4096-byte piece: 48 full reads and one of 3392 bytes, so the
    // count and the recorded body cover many reads.
    const std::string zip = Pattern(200000);
    WriteText(run.dir / "logs.zip", zip);
    WebRequest upload(run.web, "PUT", "https://up.example/logs.zip");
    upload.SetRequestHeader("Content-Type", "application/zip");
    upload.SetBodyFile(run.dir / "logs.zip");
    upload.Send();
    run.FramesUntilDone(upload);
    EXPECT_EQ(upload.result(), WebResult::Succeeded);
    EXPECT_EQ(upload.bytesSent(), zip.size());
    ASSERT_EQ(run.transport.Requests().size(), 1u);
    const auto& recorded = run.transport.Requests()[0];
    EXPECT_EQ(recorded.method, "PUT");
    EXPECT_EQ(recorded.url, "https://up.example/logs.zip");
    EXPECT_EQ(recorded.headers, (WebHeaders{{"Content-Type", "application/zip"}}));
    // Compared inside EXPECT_TRUE so that a mismatch doesn't print 200000 bytes.
    EXPECT_TRUE(recorded.body == zip);

    struct Case {
        const char* name;
        const char* url;
        const char* bodyFile;
        const char* answerFile;
        WebResult result;
        std::string error;
    };
    // A null body or answer file means that none is set. In the last row the folder "none" doesn't
    // exist, so opening the part file fails before anything is sent.
    const Case cases[] = {
        {"ftp address", "ftp://files.example/a", nullptr, nullptr, WebResult::TransportFailed, "Invalid URI: ftp://files.example/a"},
        {"no scheme", "files.example/a", nullptr, nullptr, WebResult::TransportFailed, "Invalid URI: files.example/a"},
        {"missing body file", kUrl, "missing.zip", nullptr, WebResult::BodyFailed,
         "Cannot read the body file " + (run.dir / "missing.zip") + ": No such file or directory"},
        {"body file is a folder", kUrl, ".", nullptr, WebResult::BodyFailed,
         "Cannot read the body file " + (run.dir / ".") + ": it is a folder"},
        {"answer folder missing", kUrl, nullptr, "none/file", WebResult::BodyFailed,
         "Cannot write " + (run.dir / "none/file.part") + ": No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WebRequest request(run.web, "PUT", c.url);
        if (c.bodyFile) request.SetBodyFile(run.dir / c.bodyFile);
        if (c.answerFile) request.SetAnswerFile(run.dir / c.answerFile);
        std::vector<std::string> called;
        auto op = request.Send();
        // The operation is already complete when the callback is added, and the callback must
        // still run once, with the error, without a frame being stepped.
        auto subscription = op->OnDone([&](const loop::AsyncOp& o) { called.push_back(o.error()); });
        EXPECT_TRUE(request.done());
        EXPECT_EQ(called, std::vector<std::string>{c.error});
        EXPECT_EQ(request.result(), c.result);
        EXPECT_EQ(request.error(), c.error);
    }
    // The one recorded request is the upload above.
    EXPECT_EQ(run.transport.Requests().size(), 1u) << "none of them reached the transport";
}

// A transport that answers only when the test says so, from any thread, and ignores Cancel.
struct LateTransport final : WebTransport {
    // Callbacks and sinks are stored in the order of the starts, so index 0 in both belongs to the
    // first request.
    std::vector<Done> pending;
    std::vector<std::shared_ptr<WebAnswerSink>> sinks;
    int cancelled = 0;
    Id Start(WebTransportRequest, std::shared_ptr<WebBodySource>, std::shared_ptr<WebAnswerSink> answer, Done done) override {
        sinks.push_back(std::move(answer));
        pending.push_back(std::move(done));
        return pending.size();
    }
    // Only counts. The stored callback stays usable, which lets a test deliver an answer after the
    // cancel.
    void Cancel(Id) override { ++cancelled; }
};

TEST(WebRequestTest, AnswersAfterAbortOrDestructionAreIgnored) {
    core::ObjectTable table;
    loop::FrameLoop loop{table};
    LateTransport transport;
    WebModule web{loop, transport};
    TempFolder dir;
    WriteText(dir / "kept", "old");

    WebRequest aborted(web, "GET", kUrl);
    aborted.SetAnswerFile(dir / "kept");
    aborted.Send();
    std::string error;
    // Puts bytes into the part file first, so the abort has something to remove.
    EXPECT_TRUE(transport.sinks[0]->Write("new", error));
    aborted.Abort();
    EXPECT_EQ(transport.cancelled, 1);
    EXPECT_FALSE(transport.sinks[0]->Write("more", error)) << "an ended request takes no more bytes";
    // Joining before the step makes sure the late answer is already queued when the loop runs. Its
    // status of 200 must not turn the aborted request into a success.
    std::thread([&] { transport.pending[0]({.status = 200}); }).join();
    loop.Step({1.0 / 60, 1.0 / 60, {}});
    EXPECT_EQ(aborted.result(), WebResult::TransportFailed);
    EXPECT_EQ(aborted.error(), WebRequest::AbortedError);
    EXPECT_EQ(ReadText(dir / "kept"), "old");
    EXPECT_FALSE(std::filesystem::exists(dir / "kept.part"));

    int calls = 0;
    auto gone = std::make_unique<WebRequest>(web, "GET", kUrl);
    gone->SetAnswerFile(dir / "gone");
    auto op = gone->Send();
    auto subscription = op->OnDone([&](const loop::AsyncOp&) { ++calls; });
    gone.reset();
    EXPECT_EQ(transport.cancelled, 2);
    // The transport still holds the sink, so the part file is gone because the request dropped its
    // answer, not because the store was destroyed.
    EXPECT_FALSE(std::filesystem::exists(dir / "gone.part"));
    std::thread([&] { transport.pending[1]({.status = 200}); }).join();
    loop.Step({1.0 / 60, 1.0 / 60, {}});
    EXPECT_EQ(calls, 0);
    // The test's own reference keeps the operation alive. A request destroyed on its way leaves it
    // incomplete and calls nobody back.
    EXPECT_FALSE(op->done());
    EXPECT_EQ(web.Active(), 0u);

    WebRequest answered(web, "GET", kUrl);
    answered.Send();
    // The same late delivery to a request that is still waiting does succeed, so the silence above
    // comes from the abort and the destruction and not from a lost post.
    std::thread([&] { transport.pending[2]({.status = 204}); }).join();
    EXPECT_FALSE(answered.done()) << "handed to the main thread";
    loop.Step({1.0 / 60, 1.0 / 60, {}});
    EXPECT_EQ(answered.result(), WebResult::Succeeded);
}

TEST(WebRequestTest, ResultNames) {
    const std::pair<WebResult, const char*> names[] = {
        {WebResult::Pending, "Pending"},
        {WebResult::Succeeded, "Succeeded"},
        {WebResult::TransportFailed, "TransportFailed"},
        {WebResult::StatusFailed, "StatusFailed"},
        {WebResult::BodyFailed, "BodyFailed"},
    };
    // Pins the printed name of each listed result, so renaming one in the code alone fails here.
    for (const auto& [result, name] : names) EXPECT_EQ(ResultName(result), name);
}

}  // namespace
}  // namespace engine::web
