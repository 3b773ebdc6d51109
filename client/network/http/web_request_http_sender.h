#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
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

    // True once the server has given a session token.
    bool IsAuthenticated() const;

    // Posts the parts concatenated with "X-Message-Parts" listing their lengths and returns the
    // answer's parts. Connection failures, time-outs, 408, 429 and 5xx are retried (at most
    // maxRetries times) after the back-off wait on the context's clock; other statuses and the
    // last failure raise HttpRequestException with the status; other errors (a malformed answer)
    // are retried and end in HttpRequestException "POST request failed after N attempts...".
    korv::Task<std::vector<Bytes>> PostRequest(std::string address, std::vector<Bytes> parts,
                                               CancellationToken token);

    // Cuts the body by a parts header ("120,35,2048"; empty pieces dropped; none yields nothing
    // but an absent header fails). Throws korv::FormatException "Invalid message parts header: ..."
    // for a piece that is not a decimal integer, ArgumentOutOfRangeException for a length beyond
    // the body, std::invalid_argument when the header is absent.
    static std::vector<Bytes> SplitParts(const std::optional<std::string>& header, std::string_view body);

    // The length list of the parts as sent in "X-Message-Parts".
    static std::string PartsHeader(const std::vector<Bytes>& parts);

private:
    struct Outcome;
    HttpRequest MakeRequest(const std::string& address, const std::string& body, const std::string& partsHeader) const;
    // Judges one finished attempt: the answer's parts, or the error to retry after (a permanent
    // failure is thrown).
    Outcome Evaluate(const HttpResponse& response, std::int32_t attempt, const CancellationToken& token);
    std::chrono::milliseconds BackoffDelay(std::int32_t attempt);
    std::optional<std::string> SessionData() const;

    HttpClient client_;
    std::int32_t maxRetries_;
    float baseDelay_;
    float maxDelay_;
    float backoffMultiplier_;
    std::int32_t timeoutSeconds_;
    mutable std::mutex mutex_;
    std::optional<std::string> sessionData_;
    std::mt19937 random_;
};

}  // namespace quarnel::zeph
