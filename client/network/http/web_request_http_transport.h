#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "client/network/websocket/network_context.h"
#include "client/network/websocket/transport.h"

namespace quarnel::zeph {

class WebRequestHttpSender;

// The message transport over batched HTTP requests: Send queues Brotli frames; a Receive that
// finds no answer waiting posts up to BatchSize queued messages in one request to
// "<endpoint>/api/v1/game" and queues the answer's messages. The server speaks only in answers.
// Send may be called from any thread while a Receive waits; one Receive at a time.
class WebRequestHttpTransport final : public IClientTransport {
public:
    static constexpr std::int32_t BatchSize = 10;

    // endpoint: the stand's "game-http" base address. A null context means NetworkContext::Default().
    explicit WebRequestHttpTransport(const std::string& endpoint, std::shared_ptr<NetworkContext> context = nullptr);
    // Shuts down like Shutdown, so no request or wait outlives the transport.
    ~WebRequestHttpTransport() override;

    ETransportState State() override;
    // Clears both queues and starts a new sender (no session token); makes no request.
    korv::Task<void> Connect(CancellationToken token) override;
    // Compresses the message into a Brotli frame and queues it; completes at once.
    korv::Task<void> Send(ByteSpan data, CancellationToken token) override;
    // The next answer message. When none waits: waits for queued messages (ending without a
    // request when the token is cancelled or the transport disconnects), posts them and queues the
    // answer. Fails with the sender's HttpRequestException, or with korv::InvalidOperationException
    // "Request should be sent before receiving a response." when no answer message came.
    korv::Task<network::ReceiveResult> Receive(CancellationToken token) override;
    // Does nothing (the client never calls it).
    korv::Task<void> Receive(std::shared_ptr<std::ostream> destination, CancellationToken token) override;
    // Drops the sender with its session token and clears both queues.
    korv::Task<void> Disconnect(CancellationToken token) override;
    // Closes the transport: the request in flight is aborted and its Receive fails with
    // korv::OperationCanceledException, a Receive waiting for messages ends, the sender is dropped.
    void Shutdown() override;

    // 30 s by default; the time-out of every request, in whole seconds.
    std::chrono::milliseconds KeepAliveTimeout() const override;
    void SetKeepAliveTimeout(std::chrono::milliseconds timeout) override;

    // The address every batch is posted to.
    const std::string& GameUrl() const;

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace quarnel::zeph
