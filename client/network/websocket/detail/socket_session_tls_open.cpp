/*
 * Instantiates AsyncOpen over TLS, and with it Secure and its TLS handshake, and makes the
 * sessions.
 */
#include "client/network/websocket/detail/socket_session_open.h"

namespace quarnel::zeph::detail {

// The WebSocket handshake is made in socket_session_tls_handshake.cpp.
extern template void SocketSession<TlsStream>::Handshake();

template void SocketSession<TlsStream>::AsyncOpen(const Uri&, const std::vector<std::string>&, std::chrono::milliseconds,
                                          std::function<void(const error_code&, std::string)>);

std::shared_ptr<ISocketSession> MakeTlsSocketSession(NetworkContext& context, const LoopExecutor& executor) {
    // The stream takes its TLS settings from the context's shared object here; AsyncOpen then adds
    // the host name and peer verification for this one connection.
    return std::make_shared<SocketSession<TlsStream>>(context.Internals().timers, executor, executor, context.Internals().tls);
}

}  // namespace quarnel::zeph::detail
