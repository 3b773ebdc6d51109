#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/system/error_code.hpp>

#include "client/network/contract/compressor.h"
#include "client/network/websocket/detail/network_io.h"
#include "client/network/websocket/uri.h"

namespace quarnel::zeph::detail {

// One WebSocket connection over plain TCP or TLS. Every call is made on the network thread
// and at most one read and one write are pending at a time. Pending operations keep the session
// alive.
class ISocketSession : public std::enable_shared_from_this<ISocketSession> {
public:
    using Done = std::function<void(const boost::system::error_code&)>;

    virtual ~ISocketSession() = default;
    // Resolves, connects, runs the TLS handshake for wss, then the WebSocket handshake offering the
    // subprotocols; hands back the subprotocol the server accepted (empty for none).
    virtual void AsyncOpen(const Uri& uri, const std::vector<std::string>& protocols,
                           std::chrono::milliseconds keepAlive,
                           std::function<void(const boost::system::error_code&, std::string)> done) = 0;
    // Sends one binary message.
    virtual void AsyncWrite(std::shared_ptr<const Bytes> message, Done done) = 0;
    // Receives bytes of the current message into the buffer, at most limit or the rest of the
    // current frame (up to 1 MiB), whichever is more; messageDone tells whether they end the message.
    virtual void AsyncReadSome(boost::beast::flat_buffer& buffer, std::size_t limit,
                               std::function<void(const boost::system::error_code&, bool messageDone)> done) = 0;
    // The closing handshake with status 1000 and an empty reason.
    virtual void AsyncClose(Done done) = 0;
    // Closes the socket at once; pending operations end with operation_aborted.
    virtual void Abort() = 0;
};

// The sessions over each stream type (made in socket_session_{plain,tls}_open.cpp).
std::shared_ptr<ISocketSession> MakePlainSocketSession(NetworkContext& context, const LoopExecutor& executor);
std::shared_ptr<ISocketSession> MakeTlsSocketSession(NetworkContext& context, const LoopExecutor& executor);

// A session for the address's scheme (wss: TLS with peer and host-name verification).
std::shared_ptr<ISocketSession> MakeSocketSession(NetworkContext& context, const LoopExecutor& executor, const Uri& uri);

}  // namespace quarnel::zeph::detail
