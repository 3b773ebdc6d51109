#pragma once

#include <sys/socket.h>

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

// A WebSocket server on 127.0.0.1 for the transport tests and benchmarks: blocking Beast, one
// thread per connection. Each connection runs the given session after the handshake.
namespace quarnel::zeph::testing {

namespace beast = boost::beast;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using WireBytes = std::vector<std::uint8_t>;

// One accepted connection as the session sees it.
class ServerConnection {
public:
    explicit ServerConnection(tcp::socket socket) : ws(std::move(socket)) {}

    // The next whole message; none once the client closed or the connection broke.
    std::optional<WireBytes> Read() {
        beast::flat_buffer buffer;
        beast::error_code error;
        ws.read(buffer, error);
        if (error) {
            if (error == beast::websocket::error::closed) closeCode = ws.reason().code;
            return std::nullopt;
        }
        auto data = buffer.cdata();
        auto* begin = static_cast<const std::uint8_t*>(data.data());
        return WireBytes(begin, begin + data.size());
    }
    // One binary message in frames of the given sizes (the whole message as one frame by default).
    void Write(const WireBytes& message, std::size_t frameSize = 0) {
        ws.binary(true);
        if (frameSize == 0 || frameSize >= message.size()) {
            ws.write(asio::buffer(message));
            return;
        }
        for (std::size_t offset = 0; offset < message.size(); offset += frameSize) {
            std::size_t size = std::min(frameSize, message.size() - offset);
            ws.write_some(offset + size == message.size(), asio::buffer(message.data() + offset, size));
        }
    }
    // Bytes straight onto the socket, bypassing the WebSocket framing.
    void WriteRaw(const std::string& bytes) { asio::write(ws.next_layer(), asio::buffer(bytes)); }
    // Sends a close frame and waits for the client's answer; returns the answered close code, or
    // -1 when the client did not answer.
    int CloseAndWait(beast::websocket::close_code code) {
        beast::error_code error;
        ws.close(code, error);
        return error ? -1 : ws.reason().code;
    }
    // Drops the TCP connection without a close frame.
    void Drop() {
        beast::error_code ignored;
        ws.next_layer().shutdown(tcp::socket::shutdown_both, ignored);
        ws.next_layer().close(ignored);
    }

    beast::websocket::stream<tcp::socket> ws;
    // The Sec-WebSocket-Protocol header the client sent.
    std::string offered;
    // The close code the client sent, once Read saw its close frame.
    int closeCode = -1;
};

class TestWebSocketServer {
public:
    using Session = std::function<void(ServerConnection&)>;
    // Picks the subprotocol to accept from the offered header; none accepts none.
    using Chooser = std::function<std::optional<std::string>(const std::string& offered)>;

    // Echoes every message until the client closes.
    static void Echo(ServerConnection& connection) {
        while (auto message = connection.Read()) connection.Write(*message);
    }
    static std::optional<std::string> AcceptNone(const std::string&) { return std::nullopt; }
    static Chooser Accept(std::string protocol) {
        return [protocol](const std::string&) { return std::optional<std::string>(protocol); };
    }

    // handshake false: connections are accepted and held, but nothing is ever answered.
    explicit TestWebSocketServer(Session session = Echo, Chooser chooser = AcceptNone, bool handshake = true)
        : session_(std::move(session)), chooser_(std::move(chooser)), handshake_(handshake),
          acceptor_(io_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
        acceptor_.listen();
        port_ = acceptor_.local_endpoint().port();
        acceptThread_ = std::thread([this] { AcceptLoop(); });
    }

    ~TestWebSocketServer() {
        stopping_ = true;
        // Wake the blocking accept with one last connection.
        {
            beast::error_code ignored;
            tcp::socket wake(io_);
            wake.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port_), ignored);
            acceptThread_.join();
        }
        {
            std::lock_guard lock(mutex_);
            for (auto* connection : live_) ::shutdown(connection->ws.next_layer().native_handle(), SHUT_RDWR);
        }
        for (auto& thread : threads_) thread.join();
    }

    std::uint16_t Port() const { return port_; }
    std::string Url(const std::string& target = "/game") const {
        return "ws://127.0.0.1:" + std::to_string(port_) + target;
    }
    // The subprotocol header of the latest handshake.
    std::string LastOffered() const {
        std::lock_guard lock(mutex_);
        return lastOffered_;
    }
    int Connections() const { return connections_.load(); }

private:
    void AcceptLoop() {
        while (!stopping_) {
            tcp::socket socket(io_);
            beast::error_code error;
            acceptor_.accept(socket, error);
            if (error || stopping_) continue;
            // As the transport does: messages are answered one by one, so a reply held back until
            // the peer's delayed acknowledgement would measure the stall rather than the transfer.
            socket.set_option(tcp::no_delay(true), error);
            ++connections_;
            auto connection = std::make_shared<ServerConnection>(std::move(socket));
            std::lock_guard lock(mutex_);
            live_.push_back(connection.get());
            threads_.emplace_back([this, connection] { Serve(connection); });
        }
    }

    void Serve(std::shared_ptr<ServerConnection> connection) {
        try {
            if (!handshake_) {
                char byte;
                beast::error_code error;
                connection->ws.next_layer().read_some(asio::buffer(&byte, 1), error);
                while (!error && !stopping_) connection->ws.next_layer().read_some(asio::buffer(&byte, 1), error);
            } else {
                beast::flat_buffer buffer;
                beast::http::request<beast::http::string_body> request;
                beast::http::read(connection->ws.next_layer(), buffer, request);
                connection->offered = std::string(request[beast::http::field::sec_websocket_protocol]);
                {
                    std::lock_guard lock(mutex_);
                    lastOffered_ = connection->offered;
                }
                auto accepted = chooser_(connection->offered);
                connection->ws.set_option(beast::websocket::stream_base::decorator(
                    [accepted](beast::websocket::response_type& response) {
                        if (accepted) response.set(beast::http::field::sec_websocket_protocol, *accepted);
                    }));
                connection->ws.accept(request);
                session_(*connection);
            }
        } catch (const std::exception&) {
            // The client went away; the session ends.
        }
        std::lock_guard lock(mutex_);
        live_.remove(connection.get());
    }

    Session session_;
    Chooser chooser_;
    bool handshake_;
    asio::io_context io_;
    tcp::acceptor acceptor_;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::thread acceptThread_;
    mutable std::mutex mutex_;
    std::list<ServerConnection*> live_;
    std::vector<std::thread> threads_;
    std::string lastOffered_;
};

}  // namespace quarnel::zeph::testing
