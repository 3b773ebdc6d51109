/*
 * Gives the telemetry client its way of posting over HTTP. CreateTelemetryClient builds a separate
 * network context, puts an HttpClient on it and passes on the callable from PostWith, which
 * forwards each post to Send. A set-up failure ends as a logged exception and a null client, while
 * a failed post is reported through the task that Send returns.
 */
#include "client/kernel/web_util.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <stdexcept>

#include "client/kernel/engine_seams.h"
#include "client/network/websocket/network_context.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

// The parameters are taken by value because they are used after the wait, when the references
// PostWith's callable received may no longer be valid.
korv::Task<bool> WebUtil::Send(std::shared_ptr<const quarnel::zeph::HttpClient> client, std::string url, std::string payload,
                               std::pair<std::string, std::string> header, bool debug) {
    quarnel::zeph::HttpRequest request;
    request.Method = "POST";
    request.Url = url;
    request.Headers = {{"Content-Type", "application/json; charset=utf-8"}};
    // An empty header name means that no extra header is sent.
    if (!header.first.empty()) request.Headers.push_back(header);
    // Copied, not moved, since the debug log needs the payload after the request is gone.
    request.Body = payload;
    request.Timeout = std::chrono::seconds(10);
    const quarnel::zeph::HttpResponse response = co_await client->Send(std::move(request));
    // Tested before the status range, so that no answer raises an exception while a refusal gives
    // false: 204 is a success, 302 and 500 are not.
    if (response.Status == 0) throw std::runtime_error(response.Error.empty() ? "no answer from " + url : response.Error);
    const bool success = response.Status >= 200 && response.Status <= 299;
    if (debug) {
        const auto now = std::chrono::system_clock::now();
        if (success) {
            korv::Logger::Current().Log(fmt::format("[Telemetry] [DEBUG] [{0:%FT%T}] Posting '{1}' to '{2}': OK", now, payload, url));
        } else {
            korv::Logger::Current().LogWarning(fmt::format("[Telemetry] [DEBUG] [{0:%FT%T}] Posting '{1}' to '{2}': FAIL ({3}): {4}", now,
                                                           payload, url, response.Status, response.Body));
        }
    }
    co_return success;
}

TelemetryPost WebUtil::PostWith(std::shared_ptr<const quarnel::zeph::HttpClient> client) {
    // The captured pointer keeps the HTTP client alive for as long as the callable exists.
    return [client](const std::string& url, const std::string& payload, const std::pair<std::string, std::string>& header, bool debug) {
        return Send(client, url, payload, header, debug);
    };
}

std::shared_ptr<quarnel::zeph::NetworkContext> WebUtil::TelemetryNetworkContext() {
    auto bundle = Engine::Folders().LoadResource("cacert.pem");
    if (!bundle) {
        // Said once per process; the system's authorities serve instead.
        static std::atomic<bool> reported{false};
        // The exchange returns the previous value, so just one caller logs even when several
        // threads arrive together.
        if (!reported.exchange(true)) korv::Logger::Current().LogError("Failed to load cacert.pem file.");
        return std::make_shared<quarnel::zeph::NetworkContext>();
    }
    try {
        return std::make_shared<quarnel::zeph::NetworkContext>(quarnel::zeph::NetworkContext::Options{},
                                                               std::string(bundle->begin(), bundle->end()));
    } catch (const std::invalid_argument& error) {
        // Keeps the exception type and adds the file's name; CreateTelemetryClient catches it and
        // returns null.
        throw std::invalid_argument(std::string("[Telemetry] The built-in cacert.pem cannot be used: ") + error.what());
    }
}

std::shared_ptr<TelemetryClient> WebUtil::CreateTelemetryClient(std::string appName) {
    try {
        auto http = std::make_shared<quarnel::zeph::HttpClient>(TelemetryNetworkContext());
        return std::make_shared<TelemetryClient>(std::move(appName), PostWith(http));
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
        return nullptr;
    }
}

}  // namespace tamrows::client
