#pragma once

// The socket session over one kind of stream (a plain socket, or TLS over one). Its composed
// operations are what make it heavy to compile, so they are defined in headers of their own and
// instantiated apart, once per stream type: opening (socket_session_open.h: resolve, connect and
// the TLS handshake in socket_session_*_open.cpp, the WebSocket handshake in
// socket_session_*_handshake.cpp) and the traffic (socket_session_traffic.h: writes, reads, pings
// and the close, in socket_session_*_traffic.cpp).

#include <openssl/ssl.h>

#include <algorithm>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <boost/beast/websocket/stream.hpp>

#include "client/network/websocket/detail/socket_session.h"

namespace quarnel::zeph::detail {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using boost::system::error_code;

// The streams run on a plain socket: the session keeps its own idle deadline (KeepAlive), so
// Beast's timed stream and its extra layer of operations are not needed.
using TlsStream = beast::ssl_stream<tcp::socket>;

// The buffer a message is masked into before it is written (allocated once per connection).
constexpr std::size_t WRITE_BUFFER_BYTES = 64 * 1024;
// The most one receive step asks for.
constexpr std::size_t READ_STEP_MAX = 1024 * 1024;

template <class NextLayer>
class SocketSession final : public ISocketSession {
public:
    template <class... Args>
    SocketSession(std::shared_ptr<ITimerService> timers, const LoopExecutor& executor, Args&&... args)
        : timers_(std::move(timers)), executor_(executor), resolver_(executor), ws_(std::forward<Args>(args)...) {}

    // socket_session_open.h
    void AsyncOpen(const Uri& uri, const std::vector<std::string>& protocols, std::chrono::milliseconds keepAlive,
                   std::function<void(const error_code&, std::string)> done) override;
    // socket_session_traffic.h
    void AsyncWrite(std::shared_ptr<const Bytes> message, Done done) override;
    void AsyncReadSome(beast::flat_buffer& buffer, std::size_t limit, std::function<void(const error_code&, bool)> done) override;
    void AsyncClose(Done done) override;

    void Abort() override {
        aborted_ = true;
        if (idleTimer_) idleTimer_->Cancel();
        CloseSocket();
    }

private:
    // socket_session_open.h
    void Secure();
    void Handshake();
    // socket_session_traffic.h
    void IdleTimerElapsed();

    // Keep-alive: after KeepAlive without traffic a ping goes out; when another KeepAlive passes
    // without traffic the connection has timed out. Traffic only moves the deadline (a time
    // stamp); the timer is started again only when it elapses, at the deadline then current.
    void StartKeepAlive() {
        if (keepAlive_ <= std::chrono::milliseconds::zero()) return;
        lastActivity_ = timers_->Now();
        ArmIdleTimer(keepAlive_);
    }

    void MarkActivity() {
        if (keepAlive_ <= std::chrono::milliseconds::zero()) return;
        lastActivity_ = timers_->Now();
        pinged_ = false;
    }

    void ArmIdleTimer(std::chrono::milliseconds delay) {
        // The timer holds the session weakly: a session nobody uses any more is not kept for it.
        std::weak_ptr<SocketSession> weak = std::static_pointer_cast<SocketSession>(shared_from_this());
        idleTimer_ = timers_->Start(delay, [weak] {
            if (auto self = weak.lock()) asio::post(self->executor_, [self] { self->IdleTimerElapsed(); });
        });
    }

    // Pending and later operations end with beast::error::timeout.
    void TimeOut() {
        timedOut_ = true;
        CloseSocket();
    }

    error_code Reported(const error_code& error) const {
        return error && timedOut_ ? error_code(beast::error::timeout) : error;
    }

    void CloseSocket() {
        error_code ignored;
        resolver_.cancel();
        beast::get_lowest_layer(ws_).close(ignored);
    }

    void Finish(error_code error, std::string accepted = {}) {
        if (!done_) return;
        if (aborted_ && !error) error = asio::error::operation_aborted;
        auto done = std::move(done_);
        done(error, std::move(accepted));
    }

    std::shared_ptr<ITimerService> timers_;
    LoopExecutor executor_;
    tcp::resolver resolver_;
    websocket::stream<NextLayer> ws_;
    websocket::response_type response_;
    std::string host_;
    std::string authority_;
    std::string target_;
    std::function<void(const error_code&, std::string)> done_;
    bool aborted_ = false;
    // Keep-alive state (see StartKeepAlive); times on the timer service's clock.
    std::chrono::milliseconds keepAlive_{0};
    std::chrono::milliseconds lastActivity_{0};
    std::shared_ptr<ITimer> idleTimer_;
    // A keep-alive ping went out and nothing arrived since.
    bool pinged_ = false;
    // A ping is being written.
    bool pinging_ = false;
    bool closing_ = false;
    bool timedOut_ = false;
};

}  // namespace quarnel::zeph::detail
