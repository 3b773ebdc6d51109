#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/network/contract/compressor.h"
#include "client/network/http/http_client.h"
#include "shared/contracts/cancellation.h"
#include "shared/framework/core/task.h"

namespace quarnel::zeph {

// Posts one batch of message parts with retries, exponential back-off with jitter and the session
// token. One request at a time per sender; the token is shared by its requests.
class WebRequestHttpSender {
public:
    static constexpr std::string_view SessionHeader = "X-Session-Data";
    static constexpr std::string_view BatchHeader = "X-Message-Parts";

    // Three retries, back-off from 1 s doubling up to 30 s.
    explicit WebRequestHttpSender(std::int32_t timeoutSeconds, std::shared_ptr<NetworkContext> context = nullptr);
    WebRequestHttpSender(std::int32_t timeoutSeconds, std::int32_t maxRetries, float baseDelay, float maxDelay,
                         float backoffMultiplier, std::shared_ptr<NetworkContext> context = nullptr);
    // Shuts the sender down (see Shutdown).
    ~WebRequestHttpSender();
    WebRequestHttpSender(const WebRequestHttpSender&) = delete;
    WebRequestHttpSender& operator=(const WebRequestHttpSender&) = delete;

    // True once the server has given a session token.
    bool IsAuthenticated() const;

    // Posts the parts concatenated with "X-Message-Parts" listing their lengths and returns the
    // answer's parts. Connection failures, time-outs, 408, 429 and 5xx are retried (at most
    // maxRetries times) after the back-off wait on the context's clock; other statuses and the
    // last failure raise HttpRequestException with the status; other errors (a malformed answer)
    // are retried and end in HttpRequestException "POST request failed after N attempts...".
    // A post still running when the sender shuts down fails with korv::OperationCanceledException.
    korv::Task<std::vector<Bytes>> PostRequest(std::string address, std::vector<Bytes> parts,
                                               CancellationToken token);

    // Aborts the request in flight and ends the back-off wait, so every running post fails soon
    // (on the network thread) and frees what it holds; later posts fail at once. Idempotent.
    void Shutdown();

    // Cuts the body by a parts header ("120,35,2048"; empty pieces dropped; none yields nothing
    // but an absent header fails). Throws korv::FormatException "Invalid message parts header: ..."
    // for a piece that is not a decimal integer, ArgumentOutOfRangeException for a length beyond
    // the body, std::invalid_argument when the header is absent.
    static std::vector<Bytes> SplitParts(const std::optional<std::string>& header, std::string_view body);

    // The length list of the parts as sent in "X-Message-Parts".
    static std::string PartsHeader(const std::vector<Bytes>& parts);

    struct State;

private:
    // Shared with the running posts, which may outlive the sender until they have wound down.
    std::shared_ptr<State> state_;
};

}  // namespace quarnel::zeph
