/*
 * Sends a batch of byte parts as one POST body and keeps trying until an answer splits back into
 * parts or the failure is final. Post drives the loop: it builds a request, sends it, lets
 * Evaluate judge the response, and then returns, throws or sleeps for a jittered delay. What a
 * post needs sits in a shared State, so it can finish without the sender. Shutdown sets the closed
 * flag before it aborts anything, while Send and WaitFor read that flag after starting their work,
 * so a shutdown is noticed whichever comes first.
 */
#include "client/network/http/web_request_http_sender.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <mutex>
#include <random>

#include <fmt/format.h>

#include "client/network/http/http_request_exception.h"
#include "client/network/websocket/timer_service.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/system_errors.h"

namespace quarnel::zeph {
namespace {

constexpr std::string_view LOG_PREFIX = "[WebRequestHttpSender] ";

void LogInfo(const std::string& text) { korv::Logger::Current().Log(std::string(LOG_PREFIX) + text); }
void LogWarning(const std::string& text) { korv::Logger::Current().LogWarning(std::string(LOG_PREFIX) + text); }
void LogError(const std::string& text) { korv::Logger::Current().LogError(std::string(LOG_PREFIX) + text); }

// Status 0, used for a request that got no answer, is not covered here; Evaluate tests for it
// separately.
bool IsRetriedStatus(int status) { return status == 408 || status == 429 || status >= 500; }

}  // namespace

struct WebRequestHttpSender::State {
    // Holds either parts or the error and message of a failure worth another try. The optional
    // tells a successful answer without any parts from a failed attempt.
    struct Outcome {
        std::optional<std::vector<Bytes>> parts;
        std::exception_ptr error;
        std::string message;
    };
    // The back-off wait in progress, ended early by Shutdown.
    struct Wait {
        std::shared_ptr<ITimer> timer;
        korv::TaskCompletionSource<void> done;
    };

    State(std::shared_ptr<NetworkContext> context, std::int32_t timeoutSeconds, std::int32_t maxRetries,
          float baseDelay, float maxDelay, float backoffMultiplier)
        : client(std::move(context)), maxRetries(maxRetries), baseDelay(baseDelay), maxDelay(maxDelay),
          backoffMultiplier(backoffMultiplier), timeoutSeconds(timeoutSeconds), random(std::random_device{}()) {}

    HttpRequest MakeRequest(const std::string& address, const std::string& body, const std::string& partsHeader) const;
    // Judges one finished attempt: the answer's parts, or the error to retry after (a permanent
    // failure is thrown).
    Outcome Evaluate(const HttpResponse& response, std::int32_t attempt, const CancellationToken& token);
    std::chrono::milliseconds BackoffDelay(std::int32_t attempt);
    std::optional<std::string> SessionData() const;
    // Sends on the client; a shutdown that raced with the start still reaches the new request.
    korv::Task<HttpResponse> Send(HttpRequest request);
    // The back-off wait; completes early (at once when already shut down) on Shutdown.
    korv::Task<void> WaitFor(std::chrono::milliseconds delay);
    void EndWait();
    void ThrowIfClosed() const;
    void Shutdown();

    HttpClient client;
    // Counts retries, not attempts: with 3, the attempts are numbered 0 to 3 and up to four
    // requests go out.
    const std::int32_t maxRetries;
    const float baseDelay;
    const float maxDelay;
    const float backoffMultiplier;
    const std::int32_t timeoutSeconds;
    // Guards sessionData, random, closed and wait. It is not recursive, so tasks are completed
    // after it is released: code resumed by the completion may lock it again, as EndWait does.
    mutable std::mutex mutex;
    std::optional<std::string> sessionData;
    std::mt19937 random;
    // Never goes back to false, so a sender that was shut down cannot be used again.
    bool closed = false;
    std::optional<Wait> wait;
};

WebRequestHttpSender::WebRequestHttpSender(std::int32_t timeoutSeconds, std::shared_ptr<NetworkContext> context)
    : WebRequestHttpSender(timeoutSeconds, 3, 1.0f, 30.0f, 2.0f, std::move(context)) {}

WebRequestHttpSender::WebRequestHttpSender(std::int32_t timeoutSeconds, std::int32_t maxRetries, float baseDelay,
                                           float maxDelay, float backoffMultiplier,
                                           std::shared_ptr<NetworkContext> context)
    : state_(std::make_shared<State>(std::move(context), timeoutSeconds, maxRetries, baseDelay, maxDelay,
                                     backoffMultiplier)) {}

WebRequestHttpSender::~WebRequestHttpSender() { Shutdown(); }

void WebRequestHttpSender::Shutdown() { state_->Shutdown(); }

bool WebRequestHttpSender::IsAuthenticated() const {
    std::lock_guard lock(state_->mutex);
    return state_->sessionData && !state_->sessionData->empty();
}

std::optional<std::string> WebRequestHttpSender::State::SessionData() const {
    // The token is copied under the lock, so the caller can use it while another answer replaces
    // the stored one.
    std::lock_guard lock(mutex);
    return sessionData;
}

void WebRequestHttpSender::State::ThrowIfClosed() const {
    std::lock_guard lock(mutex);
    if (closed) throw korv::OperationCanceledException();
}

void WebRequestHttpSender::State::Shutdown() {
    std::optional<Wait> ended;
    {
        std::lock_guard lock(mutex);
        closed = true;
        // Taking the wait out under the lock hands it to a single caller; a second Shutdown finds
        // nothing left to end.
        ended = std::exchange(wait, std::nullopt);
    }
    client.Abort();
    if (ended) {
        ended->timer->Cancel();
        ended->done.SetResult();
    }
}

korv::Task<HttpResponse> WebRequestHttpSender::State::Send(HttpRequest request) {
    auto response = client.Send(std::move(request));
    bool ended;
    {
        std::lock_guard lock(mutex);
        ended = closed;
    }
    // If closed was still false above, Shutdown's own Abort comes after the request has started
    // and reaches it. If closed was already true, that Abort may have run too early, so it is
    // repeated here.
    if (ended) client.Abort();
    return response;
}

korv::Task<void> WebRequestHttpSender::State::WaitFor(std::chrono::milliseconds delay) {
    korv::TaskCompletionSource<void> done;
    // Started outside the lock: a service may run the callback at once.
    auto timer = client.Context()->Timers().Start(delay, [done] { done.SetResult(); });
    bool ended;
    {
        std::lock_guard lock(mutex);
        ended = closed;
        // The wait is published only while the sender is open. A later Shutdown finds it here and
        // ends it; an earlier one is seen through closed, and the wait is ended below.
        if (!ended) wait = Wait{timer, done};
    }
    if (ended) {
        timer->Cancel();
        done.SetResult();
    }
    return done.GetTask();
}

// Called once the wait is over, so that a Shutdown from here on does not find the finished wait
// and complete it again.
void WebRequestHttpSender::State::EndWait() {
    std::lock_guard lock(mutex);
    wait.reset();
}

// Parts of 120 and 35 bytes give "120,35". An empty part still contributes a "0", which SplitParts
// turns back into an empty part, so the number of parts survives.
std::string WebRequestHttpSender::PartsHeader(const std::vector<Bytes>& parts) {
    std::string header;
    for (const auto& part : parts) {
        if (!header.empty()) header += ',';
        header += std::to_string(part.size());
    }
    return header;
}

std::vector<Bytes> WebRequestHttpSender::SplitParts(const std::optional<std::string>& header, std::string_view body) {
    if (!header) throw std::invalid_argument("The answer has no " + std::string(BatchHeader) + " header.");
    // All lengths are parsed before the first part is cut, so a bad piece late in the header fails
    // without copying anything from the body.
    std::vector<std::size_t> lengths;
    std::string_view rest = *header;
    while (!rest.empty()) {
        auto comma = rest.find(',');
        std::string_view piece = rest.substr(0, comma);
        // Without a further comma the piece is the whole rest, and emptying rest ends the loop.
        // "5,,3" takes three passes and yields 5 and 3.
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (piece.empty()) continue;
        std::size_t length = 0;
        auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), length);
        // Parsing stops at the first character that is no digit, so end must reach the end of the
        // piece: "12a" stops early and fails, as do "-1", " 12" and a number too large for size_t.
        if (error != std::errc() || end != piece.data() + piece.size()) {
            throw korv::FormatException("Invalid message parts header: " + *header);
        }
        lengths.push_back(length);
    }
    std::vector<Bytes> parts;
    std::size_t offset = 0;
    for (std::size_t length : lengths) {
        // The length is compared with what remains, because offset + length could overflow for a
        // huge length. offset never passes body.size(), so the subtraction cannot wrap. With a
        // 10-byte body, "4,7" fails at the second part, as 7 > 6. Bytes left after the last part
        // are ignored.
        if (length > body.size() - offset) {
            throw korv::ArgumentOutOfRangeException("count", "The message part is longer than the rest of the body.");
        }
        const auto* begin = reinterpret_cast<const std::uint8_t*>(body.data() + offset);
        parts.emplace_back(begin, begin + length);
        offset += length;
    }
    return parts;
}

// The wait before the next attempt, counted from attempt 0, with up to a quarter of it added or
// taken away. With base 1 s and factor 2, attempt 0 gives 750 to 1250 ms and attempt 2 gives 3 to
// 5 s.
std::chrono::milliseconds WebRequestHttpSender::State::BackoffDelay(std::int32_t attempt) {
    double base = baseDelay * std::pow(static_cast<double>(backoffMultiplier), attempt);
    std::uniform_real_distribution<double> jitter(-base / 4, base / 4);
    double seconds;
    {
        std::lock_guard lock(mutex);
        // The cap comes after the jitter, so maxDelay is a hard limit: a base of 32 s spreads over
        // 24 to 40 s and is cut to 30. Drawing a number changes the engine, hence the lock.
        seconds = std::min(base + jitter(random), static_cast<double>(maxDelay));
    }
    return std::chrono::milliseconds(static_cast<std::int64_t>(std::llround(std::max(seconds, 0.0) * 1000)));
}

HttpRequest WebRequestHttpSender::State::MakeRequest(const std::string& address, const std::string& body,
                                              const std::string& partsHeader) const {
    HttpRequest request;
    request.Method = "POST";
    request.Url = address;
    request.Timeout = std::chrono::seconds(timeoutSeconds);
    request.Body = body;
    request.Headers = {{"Content-Type", "application/octet-stream"}, {std::string(BatchHeader), partsHeader}};
    // The token is read anew for each attempt, so a retry carries one that an earlier answer has
    // just delivered.
    if (auto session = SessionData(); session && !session->empty()) {
        request.Headers.emplace_back(std::string(SessionHeader), *session);
    }
    return request;
}

WebRequestHttpSender::State::Outcome WebRequestHttpSender::State::Evaluate(const HttpResponse& response, std::int32_t attempt,
                                                             const CancellationToken& token) {
    Outcome outcome;
    try {
        if (response.Status >= 200 && response.Status < 300) {
            if (auto session = response.Header(SessionHeader); session && !session->empty()) {
                std::lock_guard lock(mutex);
                // Stored before the body is split: even if the parts turn out malformed, the retry
                // already uses the new token.
                sessionData = *session;
            }
            outcome.parts = SplitParts(response.Header(BatchHeader), response.Body);
            return outcome;
        }
    } catch (const std::exception& error) {
        // A cancelled post must not be retried, so cancellation replaces the parsing error here.
        token.ThrowIfCancellationRequested();
        outcome.error = std::current_exception();
        outcome.message = error.what();
        LogWarning(std::string("Unexpected error during POST request: ") + error.what());
        return outcome;
    }
    bool answered = response.Status != 0;
    std::string errorText = answered ? fmt::format("HTTP/1.1 {0} {1}", response.Status, response.Reason) : response.Error;
    // On the last attempt even a retryable status falls through to the throw below, which keeps
    // the status in the exception. With maxRetries 3, a 503 is returned for retry on attempts 0 to
    // 2 and thrown on attempt 3.
    if (attempt < maxRetries && (!answered || IsRetriedStatus(response.Status))) {
        outcome.message = fmt::format("POST request failed: {0} (HTTP {1})", errorText, response.Status);
        LogWarning(outcome.message);
        outcome.error = std::make_exception_ptr(HttpRequestException(outcome.message, response.Status));
        return outcome;
    }
    std::string message = fmt::format("POST request failed permanently: {0} (HTTP {1})", errorText, response.Status);
    LogError(message);
    throw HttpRequestException(message, response.Status);
}

namespace {

// The retry loop; it holds the sender's state, not the sender, so a sender destroyed mid-post only
// has to shut the state down for the loop to end.
korv::Task<std::vector<Bytes>> Post(std::shared_ptr<WebRequestHttpSender::State> state, std::string address,
                                    std::vector<Bytes> parts, CancellationToken token) {
    // Body and header are built once and reused, so every attempt sends the same bytes.
    std::string body;
    for (const auto& part : parts) body.append(part.begin(), part.end());
    const std::string partsHeader = WebRequestHttpSender::PartsHeader(parts);
    for (std::int32_t attempt = 0;; ++attempt) {
        token.ThrowIfCancellationRequested();
        state->ThrowIfClosed();
        HttpResponse response = co_await state->Send(state->MakeRequest(address, body, partsHeader));
        // Checked before the response is judged, so that a request ended by Shutdown surfaces as a
        // cancellation and not as a failed attempt to retry.
        state->ThrowIfClosed();
        token.ThrowIfCancellationRequested();
        auto outcome = state->Evaluate(response, attempt, token);
        if (outcome.parts) co_return std::move(*outcome.parts);

        // Only an error caught while reading a successful answer gets here on the last attempt;
        // Evaluate has already thrown for failed statuses. The exception therefore carries status
        // 0 and the caught error.
        if (attempt + 1 > state->maxRetries) {
            LogError("All retry attempts exhausted for " + address);
            std::string message = outcome.error ? fmt::format("POST request failed after {0} attempts. Last error: {1}",
                                                              state->maxRetries + 1, outcome.message)
                                                : fmt::format("POST request failed after {0} attempts", state->maxRetries + 1);
            throw HttpRequestException(message, 0, outcome.error);
        }
        std::chrono::milliseconds delay = state->BackoffDelay(attempt);
        LogInfo(fmt::format("POST request failed, retrying in {0} seconds... Error: {1}",
                            static_cast<float>(delay.count()) / 1000.0f, outcome.message));
        // The wait does not watch the token; cancellation and shutdown are both checked when the
        // loop starts over.
        co_await state->WaitFor(delay);
        state->EndWait();
    }
}

}  // namespace

korv::Task<std::vector<Bytes>> WebRequestHttpSender::PostRequest(std::string address, std::vector<Bytes> parts,
                                                                 CancellationToken token) {
    return Post(state_, std::move(address), std::move(parts), std::move(token));
}

}  // namespace quarnel::zeph
