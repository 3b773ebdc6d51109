/*
 * Instantiates the traffic operations over TLS, so that the session's virtual calls and its idle
 * timer have bodies to link to.
 */
#include "client/network/websocket/detail/socket_session_traffic.h"

namespace quarnel::zeph::detail {

template void SocketSession<TlsStream>::AsyncWrite(std::shared_ptr<const Bytes>, Done);
template void SocketSession<TlsStream>::AsyncReadSome(beast::flat_buffer&, std::size_t, std::function<void(const error_code&, bool)>);
template void SocketSession<TlsStream>::AsyncClose(Done);
template void SocketSession<TlsStream>::IdleTimerElapsed();

}  // namespace quarnel::zeph::detail
