#pragma once

// A socket session's traffic: writes, reads, the keep-alive pings and the closing handshake.

#include <boost/beast/websocket.hpp>

#include "client/network/websocket/detail/socket_session_stream.h"

namespace quarnel::zeph::detail {

template <class NextLayer>
void SocketSession<NextLayer>::AsyncWrite(std::shared_ptr<const Bytes> message, Done done) {
    ws_.async_write(asio::buffer(*message), [this, self = shared_from_this(), message, done = std::move(done)](const error_code& error, std::size_t) {
        done(Reported(error));
    });
}

template <class NextLayer>
void SocketSession<NextLayer>::AsyncReadSome(beast::flat_buffer& buffer, std::size_t limit,
                                             std::function<void(const error_code&, bool)> done) {
    MarkActivity();
    // At least limit bytes; the rest of a long frame at once (up to READ_STEP_MAX), so a large
    // message sent as one frame is not read in limit-sized pieces (one completion each). The cap
    // keeps a frame's announced length from reserving its memory before its bytes arrive.
    const std::size_t size = std::max(limit, std::min(ws_.read_size_hint(limit), READ_STEP_MAX));
    ws_.async_read_some(buffer, size, [this, self = shared_from_this(), done = std::move(done)](const error_code& error, std::size_t) {
        if (!error) MarkActivity();
        done(Reported(error), !error && ws_.is_message_done());
    });
}

template <class NextLayer>
void SocketSession<NextLayer>::AsyncClose(Done done) {
    closing_ = true;
    ws_.async_close(websocket::close_code::normal,
                    [this, self = shared_from_this(), done = std::move(done)](const error_code& error) { done(Reported(error)); });
}

template <class NextLayer>
void SocketSession<NextLayer>::IdleTimerElapsed() {
    if (aborted_ || timedOut_) return;
    // A closing handshake still unanswered when the idle time runs out is cut off.
    if (closing_) return TimeOut();
    const std::chrono::milliseconds idle = timers_->Now() - lastActivity_;
    if (idle < keepAlive_) return ArmIdleTimer(keepAlive_ - idle);
    if (pinged_) return TimeOut();
    pinged_ = true;
    if (!pinging_) {
        pinging_ = true;
        ws_.async_ping({}, [this, self = shared_from_this()](const error_code&) { pinging_ = false; });
    }
    ArmIdleTimer(keepAlive_);
}

}  // namespace quarnel::zeph::detail
