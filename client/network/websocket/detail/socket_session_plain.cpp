/*
 * Makes a plain session over Beast's tcp_stream, sharing the context's timers and running on the
 * given loop executor.
 */
#include "client/network/websocket/detail/socket_session_stream.h"

namespace quarnel::zeph::detail {

std::shared_ptr<ISocketSession> MakePlainSocketSession(NetworkContext& context, const LoopExecutor& executor) {
    return std::make_shared<SocketSession<beast::tcp_stream>>(context.Internals().timers, executor, executor);
}

}  // namespace quarnel::zeph::detail
