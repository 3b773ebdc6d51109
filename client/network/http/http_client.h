#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/network/websocket/network_context.h"
#include "shared/framework/core/task.h"

namespace quarnel::zeph {

// One HTTP request: method, absolute http or https address, headers, body and time-out.
struct HttpRequest {
    std::string Method = "GET";
    std::string Url;
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;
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

    // The first header of that name (compared without regard to case), or none.
    std::optional<std::string> Header(std::string_view name) const;
};

// A minimal HTTP/1.1 client over the network context: one connection per request, TLS for https
// with peer and host-name verification, the time-out on the context's clock. Thread-safe.
class HttpClient {
public:
    // The Error of a request ended by Abort or by destroying the client.
    static constexpr std::string_view AbortedError = "Request aborted";

    // A null context means NetworkContext::Default().
    explicit HttpClient(std::shared_ptr<NetworkContext> context = nullptr);
    // Aborts the requests still in flight (see Abort).
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Completes with the server's answer (any status), or with Status 0 when none came; an address
    // that is not http or https fails with korv::FormatException.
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
