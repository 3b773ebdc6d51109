/*
 * Instantiates AsyncOpen over a plain socket, and with it Secure, which for this stream type goes
 * straight on to the WebSocket handshake; also makes the sessions.
 */
#include "client/network/websocket/detail/socket_session_open.h"

namespace quarnel::zeph::detail {

// The WebSocket handshake is made in socket_session_plain_handshake.cpp.
extern template void SocketSession<tcp::socket>::Handshake();

template void SocketSession<tcp::socket>::AsyncOpen(const Uri&, const std::vector<std::string>&, std::chrono::milliseconds,
                                          std::function<void(const error_code&, std::string)>);

std::shared_ptr<ISocketSession> MakePlainSocketSession(NetworkContext& context, const LoopExecutor& executor) {
    // The first executor serves the resolver and the posted idle-timer work; the second constructs
    // the socket.
    return std::make_shared<SocketSession<tcp::socket>>(context.Internals().timers, executor, executor);
}

}  // namespace quarnel::zeph::detail
