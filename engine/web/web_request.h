#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/loop/async_op.h"
#include "engine/web/web_module.h"
#include "engine/web/web_transport.h"

namespace engine::web {

// How a request ended.
enum class WebResult {
    Pending,          // not sent, or on its way
    Succeeded,        // a 2xx answer, its body kept
    TransportFailed,  // no answer: no connection, TLS refused, dropped, timed out or aborted
    StatusFailed,     // an answer whose status is not 2xx (redirects are not followed)
    BodyFailed,       // a body that could not be carried: a file, a limit, a refused write
};

// The result's name, as logged ("Succeeded", "StatusFailed", ...).
std::string_view ResultName(WebResult result);

// One HTTP request: method, address, headers, a body from memory or streamed from a file, and the
// answer into memory (at most MaxMemoryBody bytes) or streamed into a file. A file answer goes to
// "<file>.part" and replaces the file only on a 2xx status, so a failed, timed-out or aborted
// request leaves no partial file and an existing file untouched. Main thread, except the counters.
class WebRequest {
public:
    // The error of a request ended by Abort.
    static constexpr std::string_view AbortedError = "Request aborted";
    // The error of a request whose time-out passed.
    static constexpr std::string_view TimeoutError = "Request timeout";
    // The largest answer body kept in memory.
    static constexpr std::size_t MaxMemoryBody = 16u * 1024u * 1024u;

    // A request of `method` to `url` over `web`, which must outlive it.
    WebRequest(WebModule& web, std::string method, std::string url);
    // A request still in flight is cancelled; it completes nothing and calls nothing back.
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Seconds of real time for the whole request, from Send; 0: none. Set before Send.
    double timeout = 0;

    // Adds a header. Before Send.
    void SetRequestHeader(std::string name, std::string value);
    // The body to send, from memory. Before Send.
    void SetBody(std::string bytes);
    // The body to send, read from `file` in pieces when sent; a file that cannot be opened fails
    // the request with BodyFailed. Before Send.
    void SetBodyFile(std::filesystem::path file);
    // Streams the answer's body into `file` (created or replaced, only by a success) instead of
    // memory. Before Send.
    void SetAnswerFile(std::filesystem::path file);

    // Sends the request; the operation completes once it is done (in the main-thread phase; at
    // once for an address that is not http or https, or a body file that cannot be opened). Once.
    std::shared_ptr<loop::AsyncOp> Send();
    // Ends a request on its way at once: done, TransportFailed, AbortedError; what the transport
    // reports afterwards is ignored. Does nothing before Send or once done.
    void Abort();

    const std::string& method() const;
    const std::string& url() const;
    bool done() const;
    // The answer's status; 0 without an answer.
    int status() const;
    WebResult result() const;
    std::string_view resultName() const { return ResultName(result()); }
    // Why it failed; empty on success or before it is done. A status failure reads "HTTP <code>
    // <reason>".
    const std::string& error() const;
    // The answer's body kept in memory (empty for a file answer or a transport failure).
    const std::string& body() const;
    const WebHeaders& responseHeaders() const;
    // The first answer header of that name, compared without regard to case.
    std::optional<std::string> GetResponseHeader(std::string_view name) const;

    // Body bytes handed to the transport so far, and answer body bytes taken so far. Any thread.
    std::uint64_t bytesSent() const;
    std::uint64_t bytesReceived() const;

private:
    std::shared_ptr<detail::WebCall> call_;
};

}  // namespace engine::web
