/*
 * Makes a session over TLS on the given loop executor, with the context's timers and its shared
 * TLS settings.
 */
#include "client/network/websocket/detail/socket_session_stream.h"

namespace quarnel::zeph::detail {

std::shared_ptr<ISocketSession> MakeTlsSocketSession(NetworkContext& context, const LoopExecutor& executor) {
    return std::make_shared<SocketSession<TlsStream>>(context.Internals().timers, executor, executor, context.Internals().tls);
}

}  // namespace quarnel::zeph::detail
