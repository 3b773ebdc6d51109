#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/json/object.hpp>

#include "client/network/websocket/network_context.h"
#include "client/network/websocket/transport.h"
#include "shared/contracts/cancellation.h"
#include "shared/framework/core/shared_message.h"
#include "shared/framework/core/task.h"

namespace quarnel::zeph {

// The part of the client transport base that does not depend on the game's records: querying the
// announcement addresses, opening the message transport of a stand, and turning shared messages into
// wire messages and back. Driven by one flow at a time (one Connect, at most one pending Receive).
class ClientNetworkTransportCore {
public:
    // The four zero bytes sent in place of a missing message (the answer to a server ping).
    static constexpr std::array<std::uint8_t, 4> zeroRequestArraySegment{0, 0, 0, 0};
    // Time-out of each announcement request.
    static constexpr std::chrono::milliseconds AnnouncementTimeout{10000};

    // announces: the announcement addresses, queried in this order. A null context means
    // NetworkContext::Default().
    explicit ClientNetworkTransportCore(std::vector<std::string> announces,
                                        std::shared_ptr<NetworkContext> context = nullptr);
    virtual ~ClientNetworkTransportCore();

    // A message transport exists and is Open.
    bool connected() const;
    std::optional<std::string> statisticsUrl() const { return std::nullopt; }
    std::optional<std::string> statisticsUrlAuthToken() const { return statUrlAuthToken; }
    const std::optional<std::string>& geoCountry() const noexcept { return geoCountry_; }
    // The endpoint address of the current connection.
    const std::string& ServerUrl() const noexcept { return serverUrl; }

    // Encodes the message as a TransportMessage (none: four zero bytes) and sends it. Fails with
    // korv::InvalidOperationException before a successful Connect; a WebSocket failure becomes
    // korv::UnexpectedDisconnectException; other errors pass through.
    korv::Task<void> Send(std::shared_ptr<korv::SharedMessage> message);
    // The next message from the server, or null for a transport message without one (a ping).
    // A WebSocket failure is logged and becomes korv::UnexpectedDisconnectException; other errors
    // (HTTP request errors, corrupt data) pass through.
    korv::Task<std::shared_ptr<korv::SharedMessage>> Receive(CancellationToken token = {});
    // Disconnects the message transport, if any.
    korv::Task<void> Close();

    // When set, announced maintenance does not stop the connection.
    bool ignoreMaintenance = false;

protected:
    // Queries the addresses in order and returns the first document. Throws SharedLogicException
    // NoConnection "No response from any announcements", Maintenance "Announcement returned with
    // code >= 500" or Assert "Failed to deserialize sl announce data" when none yields one, and
    // the JSON reader's error at once for a body that is not valid JSON.
    korv::Task<boost::json::object> QueryAnnouncements();
    // Shuts down the message transport of an earlier connection.
    void ShutdownTransport();
    // Creates the message transport for the endpoint (the batched HTTP one when useHttpTransport)
    // and connects it.
    korv::Task<void> OpenTransport(bool useHttpTransport, const std::string& endpoint);
    void LogInfo(const std::string& text) const;

    std::shared_ptr<NetworkContext> context;
    std::shared_ptr<IClientTransport> transport;
    std::vector<std::string> announces;
    std::string serverUrl;
    std::optional<std::string> statUrlAuthToken;
    std::optional<std::string> geoCountry_;
};

}  // namespace quarnel::zeph
