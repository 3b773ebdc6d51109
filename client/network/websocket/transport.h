#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <ostream>

#include "client/network/contract/compressor.h"
#include "client/network/contract/network_records.h"
#include "shared/contracts/cancellation.h"
#include "shared/framework/core/task.h"

// The message-transport interface that the WebSocket and the batched HTTP transport implement: they
// move compressed byte messages; encoding the shared messages is the client transport base's work.
namespace quarnel::zeph {

enum class ETransportState : std::int32_t { None = 0, Connecting = 1, Open = 2, Closing = 3, Closed = 4 };

enum class ETransportProtocol : std::int32_t { WebSocket = 0 };

// A raw message transport. One Send and one Receive may be pending at once; the tasks complete on
// the network thread (or through the network context's dispatcher, see NetworkContext).
class ITransport {
public:
    virtual ~ITransport() = default;
    // The current state of the connection. Any thread.
    virtual ETransportState State() = 0;
    // Compresses the bytes of one message (before returning) and sends them.
    virtual korv::Task<void> Send(ByteSpan data, CancellationToken token) = 0;
    // Closes the connection gracefully; never fails.
    virtual korv::Task<void> Disconnect(CancellationToken token) = 0;
    // The next message, decompressed.
    virtual korv::Task<network::ReceiveResult> Receive(CancellationToken token) = 0;
    // The next message, decompressed, written into the stream.
    virtual korv::Task<void> Receive(std::shared_ptr<std::ostream> destination, CancellationToken token) = 0;
    // Aborts the connection and frees its resources at once.
    virtual void Shutdown() = 0;
};

// A transport that opens its own connection.
class IClientTransport : public ITransport {
public:
    // Opens the connection; fails with the connection's error.
    virtual korv::Task<void> Connect(CancellationToken token) = 0;
    virtual std::chrono::milliseconds KeepAliveTimeout() const = 0;
    // Takes effect for connections opened afterwards.
    virtual void SetKeepAliveTimeout(std::chrono::milliseconds timeout) = 0;
};

}  // namespace quarnel::zeph
