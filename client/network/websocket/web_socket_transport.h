#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/network/websocket/network_context.h"
#include "client/network/websocket/transport.h"
#include "client/network/websocket/transport_options.h"

namespace quarnel::zeph {

// The default message transport: one binary WebSocket message per compressed wire message, the
// compressor negotiated through the subprotocol "compressor-serializer". One object serves one
// connection. The connection runs on the network context's thread; operations may be
// called from any thread, one Send and one Receive pending at a time (sends queue up in order).
class WebSocketTransport final : public IClientTransport {
public:
    static constexpr std::int32_t MAX_POOL_BUFFER_SIZE = 4096;
    static constexpr std::chrono::milliseconds CheckConnectionPeriod{500};
    static constexpr std::chrono::milliseconds ConnectTimeOut{10000};
    static constexpr std::chrono::milliseconds KeepAlive{10000};

    // Offers one subprotocol per compressor and serializer of the options (defaults: all, giving
    // deflate-flatbuffer, br-flatbuffer, none-flatbuffer). Throws korv::FormatException for an
    // address that is not a ws or wss URI. A null context means NetworkContext::Default().
    explicit WebSocketTransport(const std::string& serverUri, const std::optional<TransportOptions>& options = {},
                                std::shared_ptr<NetworkContext> context = nullptr);
    // Shuts the connection down.
    ~WebSocketTransport() override;

    ETransportState State() override;
    // Opens the connection within ConnectTimeOut (the context's clock); a failure or time-out
    // fails with WebSocketException (Faulted) and leaves the state None. A server subprotocol not
    // of the form "compressor-serializer" fails with "SubProtocol format is unexpected. Expected
    // 'compressor-serializer'."; an unknown name fails with the registry's KeyNotFoundException.
    korv::Task<void> Connect(CancellationToken token) override;
    // Fails with WebSocketException (ConnectionClosedPrematurely) when not Open or when the
    // connection breaks; ObjectDisposedException after Shutdown.
    korv::Task<void> Send(ByteSpan data, CancellationToken token) override;
    // The next whole message, decompressed. A close from the server, a dropped connection or a
    // broken frame fail with WebSocketException; corrupt compressed data with the codec's error.
    korv::Task<network::ReceiveResult> Receive(CancellationToken token) override;
    korv::Task<void> Receive(std::shared_ptr<std::ostream> destination, CancellationToken token) override;
    // The closing handshake (status 1000) when Open, bounded by ConnectTimeOut; aborts when it
    // fails. Never fails; does nothing after Shutdown.
    korv::Task<void> Disconnect(CancellationToken token) override;
    // Aborts the connection (once) and marks the transport disposed.
    void Shutdown() override;

    // Keep-alive of the connections opened afterwards, on the context's clock: after this long
    // without traffic from the server (a receive started counts) a ping goes out, and after as
    // long again without traffic the connection times out (pending and later operations fail
    // with WebSocketException, ConnectionClosedPrematurely). Zero or less: no keep-alive.
    std::chrono::milliseconds KeepAliveTimeout() const override;
    void SetKeepAliveTimeout(std::chrono::milliseconds timeout) override;

    // The subprotocols offered in the handshake, in order.
    const std::vector<std::string>& Protocols() const;
    // The name of the compressor in use ("none" until a subprotocol is accepted).
    std::string CompressorName() const;

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

// Creates the message transport of a protocol.
struct ClientTransportFactory {
    // WebSocket: a new WebSocketTransport; any other value throws korv::ArgumentException naming
    // "protocol".
    static std::shared_ptr<IClientTransport> CreateTransport(ETransportProtocol protocol, const std::string& serverUri,
                                                             const std::optional<TransportOptions>& options = {},
                                                             std::shared_ptr<NetworkContext> context = nullptr);
};

}  // namespace quarnel::zeph
