/*
 * Instantiates the WebSocket handshake step over a plain socket, which AsyncOpen reaches through
 * Secure.
 */
#include "client/network/websocket/detail/socket_session_open.h"

namespace quarnel::zeph::detail {

template void SocketSession<tcp::socket>::Handshake();

}  // namespace quarnel::zeph::detail
