#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::web {

using WebHeaders = std::vector<std::pair<std::string, std::string>>;

// Where a request's body comes from: read in pieces, one call at a time, on the transport's thread.
class WebBodySource {
public:
    virtual ~WebBodySource() = default;
    // The body's length in bytes.
    virtual std::uint64_t Size() const = 0;
    // Reads up to `size` bytes into `into` and returns how many (0: the body has ended). On a
    // failure returns 0 with `error` set; the transport then fails the request as a body failure.
    virtual std::size_t Read(char* into, std::size_t size, std::string& error) = 0;
};

// Where an answer's body goes: the pieces in order, one call at a time, on the transport's thread.
class WebAnswerSink {
public:
    virtual ~WebAnswerSink() = default;
    // Takes the next piece; false with `error` set refuses it, and the transport fails the request
    // as a body failure with that error.
    virtual bool Write(std::string_view bytes, std::string& error) = 0;
};

// What a transport is asked to send.
struct WebTransportRequest {
    std::string method;
    std::string url;
    WebHeaders headers;
};

// How a request ended at the transport.
struct WebTransportAnswer {
    enum class Failure {
        None,       // an answer came: status, reason and headers are set, the body went to the sink
        Transport,  // no answer (no connection, TLS refused, dropped, cancelled); status is 0
        Body,       // the body could not be carried (source, sink or a limit); status when known
    };
    Failure failure = Failure::None;
    int status = 0;
    std::string reason = {};
    WebHeaders headers = {};
    // Why it failed, for the two failures.
    std::string error = {};
};

// Carries requests for WebRequest. Start and Cancel are called on the main thread; the done
// callback may be called from any thread (WebRequest hands it to the main thread).
class WebTransport {
public:
    using Id = std::uint64_t;
    using Done = std::function<void(WebTransportAnswer)>;

    virtual ~WebTransport() = default;
    // Starts the request: `body` (null: none) is read in pieces, the answer's body is written to
    // `answer` in order, and `done` is called once at the end. Returns the request's id.
    virtual Id Start(WebTransportRequest request, std::shared_ptr<WebBodySource> body,
                     std::shared_ptr<WebAnswerSink> answer, Done done) = 0;
    // Ends the request; a `done` already on its way may still arrive and is ignored by the caller.
    // An unknown or finished id is ignored.
    virtual void Cancel(Id id) = 0;
};

}  // namespace engine::web
