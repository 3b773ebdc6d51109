#include "client/network/http/web_request_http_sender.h"

#include <charconv>
#include <cmath>
#include <exception>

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

bool IsRetriedStatus(int status) { return status == 408 || status == 429 || status >= 500; }

}  // namespace

WebRequestHttpSender::WebRequestHttpSender(std::int32_t timeoutSeconds, std::shared_ptr<NetworkContext> context)
    : WebRequestHttpSender(timeoutSeconds, 3, 1.0f, 30.0f, 2.0f, std::move(context)) {}

WebRequestHttpSender::WebRequestHttpSender(std::int32_t timeoutSeconds, std::int32_t maxRetries, float baseDelay,
                                           float maxDelay, float backoffMultiplier,
                                           std::shared_ptr<NetworkContext> context)
    : client_(std::move(context)), maxRetries_(maxRetries), baseDelay_(baseDelay), maxDelay_(maxDelay),
      backoffMultiplier_(backoffMultiplier), timeoutSeconds_(timeoutSeconds), random_(std::random_device{}()) {}

bool WebRequestHttpSender::IsAuthenticated() const {
    std::lock_guard lock(mutex_);
    return sessionData_ && !sessionData_->empty();
}

std::optional<std::string> WebRequestHttpSender::SessionData() const {
    std::lock_guard lock(mutex_);
    return sessionData_;
}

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
    std::vector<std::size_t> lengths;
    std::string_view rest = *header;
    while (!rest.empty()) {
        auto comma = rest.find(',');
        std::string_view piece = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (piece.empty()) continue;
        std::size_t length = 0;
        auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), length);
        if (error != std::errc() || end != piece.data() + piece.size()) {
            throw korv::FormatException("Invalid message parts header: " + *header);
        }
        lengths.push_back(length);
    }
    std::vector<Bytes> parts;
    std::size_t offset = 0;
    for (std::size_t length : lengths) {
        if (length > body.size() - offset) {
            throw korv::ArgumentOutOfRangeException("count", "The message part is longer than the rest of the body.");
        }
        const auto* begin = reinterpret_cast<const std::uint8_t*>(body.data() + offset);
        parts.emplace_back(begin, begin + length);
        offset += length;
    }
    return parts;
}

std::chrono::milliseconds WebRequestHttpSender::BackoffDelay(std::int32_t attempt) {
    double base = baseDelay_ * std::pow(static_cast<double>(backoffMultiplier_), attempt);
    std::uniform_real_distribution<double> jitter(-base / 4, base / 4);
    double seconds;
    {
        std::lock_guard lock(mutex_);
        seconds = std::min(base + jitter(random_), static_cast<double>(maxDelay_));
    }
    return std::chrono::milliseconds(static_cast<std::int64_t>(std::llround(std::max(seconds, 0.0) * 1000)));
}

korv::Task<std::vector<Bytes>> WebRequestHttpSender::PostRequest(std::string address, std::vector<Bytes> parts,
                                                                 CancellationToken token) {
    std::string body;
    for (const auto& part : parts) body.append(part.begin(), part.end());
    const std::string partsHeader = PartsHeader(parts);
    std::int32_t attempt = 0;
    std::exception_ptr lastError;
    std::string lastMessage;

    for (;;) {
        std::optional<HttpRequestException> permanent;
        std::optional<std::vector<Bytes>> answer;
        try {
            token.ThrowIfCancellationRequested();
            HttpRequest request;
            request.Method = "POST";
            request.Url = address;
            request.Timeout = std::chrono::seconds(timeoutSeconds_);
            request.Body = body;
            request.Headers = {{"Content-Type", "application/octet-stream"}, {std::string(BatchHeader), partsHeader}};
            if (auto session = SessionData(); session && !session->empty()) {
                request.Headers.emplace_back(std::string(SessionHeader), *session);
            }

            std::optional<HttpResponse> response;
            std::string connectionError;
            try {
                response = co_await client_.Send(std::move(request));
            } catch (const HttpConnectionException& error) {
                connectionError = error.what();
            }
            token.ThrowIfCancellationRequested();

            if (response && response->Status >= 200 && response->Status < 300) {
                if (auto session = response->Header(SessionHeader); session && !session->empty()) {
                    std::lock_guard lock(mutex_);
                    sessionData_ = *session;
                }
                answer = SplitParts(response->Header(BatchHeader), response->Body);
            } else {
                int status = response ? response->Status : 0;
                std::string errorText =
                    response ? fmt::format("HTTP/1.1 {0} {1}", response->Status, response->Reason) : connectionError;
                bool retry = attempt < maxRetries_ && (!response || IsRetriedStatus(status));
                if (retry) {
                    std::string message = fmt::format("POST request failed: {0} (HTTP {1})", errorText, status);
                    LogWarning(message);
                    lastError = std::make_exception_ptr(HttpRequestException(message, status));
                    lastMessage = message;
                } else {
                    std::string message =
                        fmt::format("POST request failed permanently: {0} (HTTP {1})", errorText, status);
                    LogError(message);
                    permanent.emplace(message, status);
                }
            }
        } catch (const std::exception& error) {
            if (token.IsCancellationRequested()) throw;
            lastError = std::current_exception();
            lastMessage = error.what();
            LogWarning(std::string("Unexpected error during POST request: ") + error.what());
        }
        if (answer) co_return std::move(*answer);
        if (permanent) throw *permanent;

        ++attempt;
        if (attempt > maxRetries_) {
            LogError("All retry attempts exhausted for " + address);
            std::string message =
                lastError ? fmt::format("POST request failed after {0} attempts. Last error: {1}", maxRetries_ + 1, lastMessage)
                          : fmt::format("POST request failed after {0} attempts", maxRetries_ + 1);
            throw HttpRequestException(message, 0, lastError);
        }
        auto delay = BackoffDelay(attempt - 1);
        LogInfo(fmt::format("POST request failed, retrying in {0} seconds... Error: {1}",
                            static_cast<float>(delay.count()) / 1000.0f, lastMessage));
        co_await Delay(client_.Context()->Timers(), delay);
    }
}

}  // namespace quarnel::zeph
