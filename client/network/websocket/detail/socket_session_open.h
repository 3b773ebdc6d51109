#pragma once

// Opening a socket session: resolve, connect, the TLS handshake for wss, the WebSocket handshake.

#include <boost/asio/ssl/host_name_verification.hpp>
#include <boost/asio/connect.hpp>
#include <boost/beast/websocket.hpp>

#include "client/network/websocket/detail/socket_session_stream.h"

namespace quarnel::zeph::detail {

template <class NextLayer>
void SocketSession<NextLayer>::AsyncOpen(const Uri& uri, const std::vector<std::string>& protocols,
                                         std::chrono::milliseconds keepAlive,
                                         std::function<void(const error_code&, std::string)> done) {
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
                                asio::async_connect(
                                    beast::get_lowest_layer(ws_), results, [this, self](const error_code& error, const tcp::endpoint&) {
                                        if (error || aborted_) return Finish(error ? error : asio::error::operation_aborted);
                                        // Requests are small and answered one by one: do not hold them back.
                                        error_code ignored;
                                        beast::get_lowest_layer(ws_).set_option(tcp::no_delay(true), ignored);
                                        Secure();
                                    });
                            });
}

template <class NextLayer>
void SocketSession<NextLayer>::Secure() {
    if constexpr (std::is_same_v<NextLayer, TlsStream>) {
        ws_.next_layer().async_handshake(asio::ssl::stream_base::client, [this, self = shared_from_this()](const error_code& error) {
            if (error) return Finish(error);
            Handshake();
        });
    } else {
        Handshake();
    }
}

template <class NextLayer>
void SocketSession<NextLayer>::Handshake() {
    ws_.async_handshake(response_, authority_, target_, [this, self = shared_from_this()](const error_code& error) {
        if (error) return Finish(error);
        if (!aborted_) StartKeepAlive();
        Finish(error, std::string(response_[beast::http::field::sec_websocket_protocol]));
    });
}

}  // namespace quarnel::zeph::detail
