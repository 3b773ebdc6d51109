/*
 * Chooses the stream type by the address's scheme: a secure Uri gets a TLS session, any other a
 * plain one.
 */
#include "client/network/websocket/detail/socket_session.h"

namespace quarnel::zeph::detail {

std::shared_ptr<ISocketSession> MakeSocketSession(NetworkContext& context, const LoopExecutor& executor, const Uri& uri) {
    if (uri.IsSecure()) return MakeTlsSocketSession(context, executor);
    return MakePlainSocketSession(context, executor);
}

}  // namespace quarnel::zeph::detail
