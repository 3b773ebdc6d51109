/*
 * Instantiates the WebSocket handshake step over TLS, which runs once Secure's TLS handshake has
 * succeeded.
 */
#include "client/network/websocket/detail/socket_session_open.h"

namespace quarnel::zeph::detail {

template void SocketSession<TlsStream>::Handshake();

}  // namespace quarnel::zeph::detail
