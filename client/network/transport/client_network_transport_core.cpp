/*
 * Finds an announcement document, opens one message transport and moves shared messages over it.
 * QueryAnnouncements walks the addresses until one yields a document; the derived Connect picks an
 * endpoint from it and passes that to OpenTransport, which fills the transport pointer the other
 * methods share. Send and Receive refuse to run while that pointer is null and turn a
 * WebSocketException into UnexpectedDisconnectException. Shutting down or closing leaves the
 * pointer set, so later calls reach the old transport object.
 */
#include "client/network/transport/client_network_transport_core.h"

#include <boost/json/parse.hpp>

#include "client/network/contract/helpers.h"
#include "client/network/http/http_client.h"
#include "client/network/http/web_request_http_transport.h"
#include "client/network/websocket/web_socket_exception.h"
#include "client/network/websocket/web_socket_transport.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/framework/core/system_errors.h"

namespace quarnel::zeph {
namespace {

constexpr std::string_view LOG_PREFIX = "[ClientNetworkTransport] ";

void LogWarning(const std::string& text) { korv::Logger::Current().LogWarning(std::string(LOG_PREFIX) + text); }

// The document of an answer body; none for an empty or null body.
std::optional<boost::json::object> ReadDocument(const std::string& body) {
    // A blank body would make the parser throw and end the whole query; returning none lets the
    // loop go on to the next address.
    if (body.find_first_not_of(" \t\r\n") == std::string::npos) return std::nullopt;
    boost::json::value value = boost::json::parse(body);
    if (value.is_null()) return std::nullopt;
    if (!value.is_object()) throw korv::FormatException("The announcement document is not a JSON object.");
    return std::move(value.get_object());
}

}  // namespace

// A null context is replaced here, so the HTTP client and the transports created later receive
// context without a check.
ClientNetworkTransportCore::ClientNetworkTransportCore(std::vector<std::string> announceAddresses,
                                                       std::shared_ptr<NetworkContext> networkContext)
    : context(networkContext ? std::move(networkContext) : NetworkContext::Default()),
      announces(std::move(announceAddresses)) {}

// A destructor cannot co_await, so it uses Shutdown and not the awaited Disconnect of Close.
ClientNetworkTransportCore::~ClientNetworkTransportCore() { ShutdownTransport(); }

void ClientNetworkTransportCore::LogInfo(const std::string& text) const {
    korv::Logger::Current().Log(std::string(LOG_PREFIX) + text);
}

// The pointer is set before a connect finishes and stays set after a close, so only the state
// tells whether messages can flow.
bool ClientNetworkTransportCore::connected() const {
    return transport && transport->State() == ETransportState::Open;
}

void ClientNetworkTransportCore::ShutdownTransport() {
    if (transport) transport->Shutdown();
}

korv::Task<boost::json::object> ClientNetworkTransportCore::QueryAnnouncements() {
    HttpClient client(context);
    // These flags outlive the loop to choose the final error: statuses 404 and 503 give
    // Maintenance, 404 alone gives Assert, and only zeros or no addresses give NoConnection.
    bool answered = false;
    bool serverError = false;
    for (const std::string& address : announces) {
        LogInfo("Query for server address: " + address);
        HttpRequest request;
        request.Method = "GET";
        request.Url = address;
        request.Timeout = AnnouncementTimeout;
        HttpResponse response = co_await client.Send(std::move(request));
        if (response.Status == 0) {
            LogWarning("Announcement: Connection error");
            continue;
        }
        // Set before the status check, so an error status also rules out NoConnection.
        answered = true;
        if (response.Status < 200 || response.Status >= 300) {
            LogWarning("Announcement: Response code " + std::to_string(response.Status) + " - response: " + response.Body);
            if (response.Status >= 500) serverError = true;
            continue;
        }
        LogInfo("Query success: " + response.Body);
        auto document = ReadDocument(response.Body);
        // A success status with a blank or null body falls through to the next address, yet still
        // counts as answered.
        if (document) co_return std::move(*document);
    }
    if (answered && serverError) {
        throw korv::SharedLogicException(korv::ErrorType::Maintenance, "Announcement returned with code >= 500");
    }
    if (answered) throw korv::SharedLogicException(korv::ErrorType::Assert, "Failed to deserialize sl announce data");
    throw korv::SharedLogicException(korv::ErrorType::NoConnection, "No response from any announcements");
}

korv::Task<void> ClientNetworkTransportCore::OpenTransport(bool useHttpTransport, const std::string& endpoint) {
    serverUrl = endpoint;
    LogInfo("URL " + endpoint);
    if (useHttpTransport) {
        transport = std::make_shared<WebRequestHttpTransport>(endpoint, context);
    } else {
        transport = ClientTransportFactory::CreateTransport(ETransportProtocol::WebSocket, endpoint, std::nullopt, context);
    }
    co_await transport->Connect({});
}

korv::Task<void> ClientNetworkTransportCore::Send(std::shared_ptr<korv::SharedMessage> message) {
    // The local copy keeps this transport alive across the suspension, even if a new connection
    // replaces the member meanwhile.
    auto current = transport;
    if (!current) throw korv::InvalidOperationException("The transport is not connected; call Connect first.");
    std::vector<std::uint8_t> data = message ? Helpers::SerializeSharedMessage(*message)
                                             : std::vector<std::uint8_t>(zeroRequestArraySegment.begin(),
                                                                         zeroRequestArraySegment.end());
    bool disconnected = false;
    try {
        co_await current->Send(data, {});
    } catch (const WebSocketException& error) {
        LogWarning(std::string("Send failed: ") + error.what());
        disconnected = true;
    }
    if (disconnected) throw korv::UnexpectedDisconnectException();
}

korv::Task<std::shared_ptr<korv::SharedMessage>> ClientNetworkTransportCore::Receive(CancellationToken) {
    auto current = transport;
    if (!current) throw korv::InvalidOperationException("The transport is not connected; call Connect first.");
    // Filled only when the awaited receive succeeds, so an empty value after the handler means the
    // WebSocket failed.
    std::optional<network::ReceiveResult> received;
    try {
        received.emplace(co_await current->Receive({}));
    } catch (const WebSocketException& error) {
        LogWarning(std::string("Receive failed: ") + error.what());
    }
    if (!received) throw korv::UnexpectedDisconnectException();
    co_return Helpers::DeserializeSharedMessage(*received->Data());
}

korv::Task<void> ClientNetworkTransportCore::Close() {
    if (auto current = transport) co_await current->Disconnect({});
}

}  // namespace quarnel::zeph
