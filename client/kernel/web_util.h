#pragma once

#include <memory>
#include <string>
#include <utility>

#include "client/kernel/telemetry_client.h"
#include "client/network/http/http_client.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// The telemetry client's HTTP post over the connection layer's HttpClient.
class WebUtil {
public:
    // POSTs payload as "application/json" UTF-8 with the header (10-second time-out); true for a
    // success status, false for another; throws std::runtime_error when no answer came (Status 0).
    // With debug, logs each outcome ("[Telemetry] [DEBUG] ...").
    static korv::Task<bool> Send(std::shared_ptr<const quarnel::zeph::HttpClient> client, std::string url, std::string payload,
                                 std::pair<std::string, std::string> header, bool debug);
    // A TelemetryPost sending through the client.
    static TelemetryPost PostWith(std::shared_ptr<const quarnel::zeph::HttpClient> client);
    // The telemetry's own network context, trusting only the certificates of the built-in resource
    // "cacert.pem" (the system roots when the package has none); peers are always verified.
    // Throws std::invalid_argument naming the file for a bundle without a certificate.
    static std::shared_ptr<quarnel::zeph::NetworkContext> TelemetryNetworkContext();
    // A telemetry client posting through its own context; null, with the exception logged, when
    // that context cannot be made.
    static std::shared_ptr<TelemetryClient> CreateTelemetryClient(std::string appName);
};

}  // namespace tamrows::client
