#pragma once

// The socket session over one kind of stream, made by the source of that stream
// (socket_session_plain.cpp, socket_session_tls.cpp): each Beast stream type compiles on its own.

#include <openssl/ssl.h>

#include <algorithm>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "client/network/websocket/detail/socket_session.h"

namespace quarnel::zeph::detail {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using boost::system::error_code;

using TlsStream = beast::ssl_stream<beast::tcp_stream>;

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

    void AsyncOpen(const Uri& uri, const std::vector<std::string>& protocols, std::chrono::milliseconds keepAlive,
                   std::function<void(const error_code&, std::string)> done) override {
        std::string offer;
        for (const auto& protocol : protocols) offer += (offer.empty() ? "" : ", ") + protocol;
        ws_.set_option(websocket::stream_base::decorator([offer](websocket::request_type& request) {
            if (!offer.empty()) request.set(beast::http::field::sec_websocket_protocol, offer);
        }));
        // The stream's own idle timer would be re-armed by every read; the session keeps the idle
        // deadline itself (KeepAlive) and the stream runs without time-outs.
        websocket::stream_base::timeout timeouts{};
        timeouts.handshake_timeout = websocket::stream_base::none();
        timeouts.idle_timeout = websocket::stream_base::none();
        timeouts.keep_alive_pings = false;
        ws_.set_option(timeouts);
        keepAlive_ = keepAlive;
        // Control frames (the answers to pings among them) are traffic too.
        ws_.control_callback([this](websocket::frame_type, beast::string_view) { MarkActivity(); });
        ws_.binary(true);
        // One frame per message, as one send with end-of-message: split into frames of the write
        // buffer's size, a 16 KiB message took four writes and four completions. Messages up to the
        // buffer's size go out in one write.
        ws_.auto_fragment(false);
        ws_.write_buffer_bytes(WRITE_BUFFER_BYTES);
        ws_.read_message_max(2 * DEFAULT_MAX_DECOMPRESSED_LENGTH);
        host_ = uri.Host;
        authority_ = uri.Authority();
        target_ = uri.Target;
        done_ = std::move(done);
        if constexpr (std::is_same_v<NextLayer, TlsStream>) {
            auto* native = ws_.next_layer().native_handle();
            if (!SSL_set_tlsext_host_name(native, host_.c_str())) {
                return Finish(error_code(static_cast<int>(::ERR_get_error()), asio::error::get_ssl_category()));
            }
            ws_.next_layer().set_verify_mode(asio::ssl::verify_peer);
            ws_.next_layer().set_verify_callback(asio::ssl::host_name_verification(host_));
        }
        resolver_.async_resolve(host_, std::to_string(uri.Port),
                                [this, self = shared_from_this()](const error_code& error, tcp::resolver::results_type results) {
                                    // After Abort, connecting would open a new socket.
                                    if (error || aborted_) return Finish(error ? error : asio::error::operation_aborted);
                                    beast::get_lowest_layer(ws_).async_connect(
                                        results, [this, self](const error_code& error, const tcp::endpoint&) {
                                            if (error || aborted_) return Finish(error ? error : asio::error::operation_aborted);
                                            // Requests are small and answered one by one: do not hold them back.
                                            error_code ignored;
                                            beast::get_lowest_layer(ws_).socket().set_option(tcp::no_delay(true), ignored);
                                            Secure();
                                        });
                                });
    }

    void AsyncWrite(std::shared_ptr<const Bytes> message, Done done) override {
        ws_.async_write(asio::buffer(*message), [this, self = shared_from_this(), message, done = std::move(done)](const error_code& error, std::size_t) {
            done(Reported(error));
        });
    }

    void AsyncReadSome(beast::flat_buffer& buffer, std::size_t limit,
                       std::function<void(const error_code&, bool)> done) override {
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

    void AsyncClose(Done done) override {
        closing_ = true;
        ws_.async_close(websocket::close_code::normal,
                        [this, self = shared_from_this(), done = std::move(done)](const error_code& error) { done(Reported(error)); });
    }

    void Abort() override {
        aborted_ = true;
        if (idleTimer_) idleTimer_->Cancel();
        CloseSocket();
    }

private:
    void Secure() {
        if constexpr (std::is_same_v<NextLayer, TlsStream>) {
            ws_.next_layer().async_handshake(asio::ssl::stream_base::client, [this, self = shared_from_this()](const error_code& error) {
                if (error) return Finish(error);
                Handshake();
            });
        } else {
            Handshake();
        }
    }

    void Handshake() {
        ws_.async_handshake(response_, authority_, target_, [this, self = shared_from_this()](const error_code& error) {
            if (error) return Finish(error);
            if (!aborted_) StartKeepAlive();
            Finish(error, std::string(response_[beast::http::field::sec_websocket_protocol]));
        });
    }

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

    void IdleTimerElapsed() {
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
        beast::get_lowest_layer(ws_).socket().close(ignored);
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

// The sessions over each stream type.
std::shared_ptr<ISocketSession> MakePlainSocketSession(NetworkContext& context, const LoopExecutor& executor);
std::shared_ptr<ISocketSession> MakeTlsSocketSession(NetworkContext& context, const LoopExecutor& executor);

}  // namespace quarnel::zeph::detail
