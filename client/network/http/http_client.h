#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/network/websocket/network_context.h"
#include "shared/framework/core/task.h"

namespace quarnel::zeph {

// Where a request's body comes from when it is not held in memory (a file): read in pieces of at
// most HttpClient::BodyChunk bytes on the network thread, one call at a time, never all at once.
class HttpBodySource {
public:
    virtual ~HttpBodySource() = default;
    // The body's length in bytes, sent as Content-Length.
    virtual std::uint64_t Size() const = 0;
    // Reads up to `size` bytes into `into` and returns how many (0: the body has ended). On a
    // failure returns 0 with `error` set, which fails the request (HttpResponse::BodyFailed).
    virtual std::size_t Read(char* into, std::size_t size, std::string& error) = 0;
};

// Where an answer's body goes when it is not kept in HttpResponse::Body (a file): the pieces in
// order, on the network thread, one call at a time.
class HttpAnswerSink {
public:
    virtual ~HttpAnswerSink() = default;
    // Takes the next piece; false with `error` set refuses it, which fails the request
    // (HttpResponse::BodyFailed).
    virtual bool Write(std::string_view bytes, std::string& error) = 0;
};

// The live side of one request: how many body bytes went out and came in, and cancelling it.
// Counters and Cancel: any thread.
class HttpTransfer {
public:
    // Body bytes written to the connection so far.
    std::uint64_t BytesSent() const noexcept { return sent_.load(std::memory_order_relaxed); }
    // Answer body bytes taken so far (after the transfer coding is removed).
    std::uint64_t BytesReceived() const noexcept { return received_.load(std::memory_order_relaxed); }
    // Ends the request: its connection is closed and it completes with Status 0 and
    // HttpClient::AbortedError (on the network thread, soon after). Before Send it makes the
    // request complete that way when sent; after completion it does nothing.
    void Cancel();

    // The client's side, used while the request runs: counting, and binding the request's own
    // cancel. Bind returns false when Cancel came first.
    void AddSent(std::uint64_t bytes) noexcept { sent_.fetch_add(bytes, std::memory_order_relaxed); }
    void AddReceived(std::uint64_t bytes) noexcept { received_.fetch_add(bytes, std::memory_order_relaxed); }
    bool Bind(std::function<void()> cancel);
    void Unbind();

private:
    std::atomic<std::uint64_t> sent_{0};
    std::atomic<std::uint64_t> received_{0};
    std::mutex mutex_;
    std::function<void()> cancel_;
    bool cancelled_ = false;
};

// One HTTP request: method, absolute http or https address, headers, body and time-out.
struct HttpRequest {
    std::string Method = "GET";
    std::string Url;
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;
    // Sent in place of Body when set.
    std::shared_ptr<HttpBodySource> BodySource;
    // Takes the answer's body, without a size limit, when set; HttpResponse::Body stays empty.
    std::shared_ptr<HttpAnswerSink> AnswerSink;
    // Counts and cancels this request when set.
    std::shared_ptr<HttpTransfer> Transfer;
    // For the whole request; zero or less: none (the caller times the request itself).
    std::chrono::milliseconds Timeout{10000};
};

// An answer of the server, whatever its status; Status 0 when no answer came (the address does not
// resolve, the connection is refused or dropped, the TLS handshake or certificate check failed, or
// the time-out passed), with the reason in Error.
struct HttpResponse {
    int Status = 0;
    std::string Error;
    std::string Reason;
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;
    // The body could not be carried: the answer's headers or its body in memory were over their
    // limits, the sink refused a piece, or the body source failed; Error says which. Status is the
    // answer's when its header had been read, else 0.
    bool BodyFailed = false;

    // The first header of that name (compared without regard to case), or none.
    std::optional<std::string> Header(std::string_view name) const;
};

// A minimal HTTP/1.1 client over the network context: one connection per request, TLS for https
// with peer and host-name verification against the context's trusted authorities (never off), the
// time-out on the context's clock. Thread-safe.
class HttpClient {
public:
    // The Error of a request ended by Abort, by its transfer's Cancel or by destroying the client.
    static constexpr std::string_view AbortedError = "Request aborted";
    // The Error of a request whose time-out passed.
    static constexpr std::string_view TimeoutError = "Request timeout";
    // The largest answer body kept in memory (HttpResponse::Body); a larger one fails the request.
    static constexpr std::size_t MaxMemoryBody = 16u * 1024u * 1024u;
    // The largest status line and headers of an answer; larger ones fail the request.
    static constexpr std::size_t MaxHeaderBytes = 8192;
    // The largest piece a body source is asked for.
    static constexpr std::size_t BodyChunk = 64u * 1024u;

    // A null context means NetworkContext::Default().
    explicit HttpClient(std::shared_ptr<NetworkContext> context = nullptr);
    // Aborts the requests still in flight (see Abort).
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Completes with the server's answer (any status), or with Status 0 when none came; with
    // BodyFailed when the body could not be carried. An address that is not http or https fails
    // with korv::FormatException.
    korv::Task<HttpResponse> Send(HttpRequest request) const;

    // Ends every request in flight: its connection is closed and it completes with Status 0 and
    // AbortedError (on the network thread, soon after). Later requests are not affected.
    void Abort() const;

    const std::shared_ptr<NetworkContext>& Context() const noexcept { return context_; }

    struct InFlight;

private:
    std::shared_ptr<NetworkContext> context_;
    std::shared_ptr<InFlight> inFlight_;
};

}  // namespace quarnel::zeph
