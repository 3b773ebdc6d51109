/*
 * Answers the requests of HTTP tests from a handler and records them for later checks. One thread
 * accepts connections and gives each its own thread, which reads a request, records it, asks the
 * handler and writes the reply until the connection ends. The mutex guards the lists of live
 * sockets, threads and requests, while the stop flag and the hold limit are atomic. Destruction
 * depends on its order: set the flag, wake and join the accept thread, shut the live sockets down,
 * then join their threads.
 */
#pragma once

#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

// An HTTP server on 127.0.0.1 for the transport tests: blocking Beast, one thread per connection,
// every request answered by the handler (or the connection dropped).
namespace quarnel::zeph::testing {

struct RecordedRequest {
    std::string method;
    std::string target;
    // Names in lower case; the values of a repeated field joined by ", ".
    std::map<std::string, std::string> headers;
    std::string body;

    // Finds a name only in lower case. "<absent>" tells a field that was not sent from one sent
    // empty.
    std::string Header(const std::string& lowerName) const {
        auto it = headers.find(lowerName);
        return it == headers.end() ? std::string("<absent>") : it->second;
    }
};

struct Reply {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Close the connection without answering.
    bool drop = false;
    // Hold the connection open without answering (until the server stops).
    bool hang = false;
};

// A reply of that status and body.
inline Reply Answer(int status, std::string body) {
    Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

class TestHttpServer {
public:
    using Handler = std::function<Reply(const RecordedRequest&)>;

    explicit TestHttpServer(Handler handler)
        : handler_(std::move(handler)),
          acceptor_(io_, boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0)) {
        acceptor_.listen();
        // The acceptor was bound to port 0, which lets the system pick a free port; the number is
        // read back here for Url().
        port_ = acceptor_.local_endpoint().port();
        // Started in the body, when the members that the loop uses have been constructed.
        acceptThread_ = std::thread([this] { AcceptLoop(); });
    }

    ~TestHttpServer() {
        // Set before the wake-up connection, so the accept loop sees it as soon as accept returns.
        stopping_ = true;
        {
            boost::beast::error_code ignored;
            boost::asio::ip::tcp::socket wake(io_);
            // The accept loop blocks in accept, and this throwaway connection makes it return.
            wake.connect(acceptor_.local_endpoint(), ignored);
            // After this join no thread can be added, so `threads_` can be walked below without
            // the lock.
            acceptThread_.join();
        }
        {
            std::lock_guard lock(mutex_);
            // A shutdown ends the blocking read in Serve but leaves the closing to Serve, which
            // owns the socket. The lock is released before the joins, because Serve takes it on
            // its way out.
            for (int handle : live_) ::shutdown(handle, SHUT_RDWR);
        }
        for (auto& thread : threads_) thread.join();
    }

    std::string Url(const std::string& target = "") const {
        return "http://127.0.0.1:" + std::to_string(port_) + target;
    }
    std::vector<RecordedRequest> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // From now on each answer sends its whole header but only `bytes` of its body, then holds the
    // connection open (a stalled download).
    void HoldBodiesAfter(std::size_t bytes) { holdAfter_ = bytes; }
    // Connections accepted and not yet closed.
    std::size_t OpenConnections() const {
        std::lock_guard lock(mutex_);
        return live_.size();
    }

private:
    void AcceptLoop() {
        while (!stopping_) {
            // Shared with the connection's thread, so the socket lives as long as Serve uses it.
            auto socket = std::make_shared<boost::asio::ip::tcp::socket>(io_);
            boost::beast::error_code error;
            acceptor_.accept(*socket, error);
            if (error || stopping_) continue;
            std::lock_guard lock(mutex_);
            // Listed before the thread starts; otherwise Serve could remove the handle first and
            // leave a stale one behind.
            live_.push_back(socket->native_handle());
            threads_.emplace_back([this, socket] { Serve(*socket); });
        }
    }

    void Serve(boost::asio::ip::tcp::socket& socket) {
        namespace http = boost::beast::http;
        int handle = socket.native_handle();
        try {
            // Kept across requests, since one read may already bring the start of the next
            // request.
            boost::beast::flat_buffer buffer;
            for (;;) {
                http::request_parser<http::string_body> parser;
                // Beast's default limit for a request body is 1 MiB, too small for the upload
                // tests.
                parser.body_limit(64 * 1024 * 1024);
                http::read(socket, buffer, parser);
                auto& message = parser.get();
                RecordedRequest request{std::string(message.method_string()), std::string(message.target()), {},
                                        message.body()};
                for (const auto& field : message) {
                    std::string name(field.name_string());
                    for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                    // A repeated field keeps every value, joined as HTTP combines them.
                    auto& value = request.headers[name];
                    // Two fields "a" and "b" become "a, b"; while the value is still empty no
                    // separator is put in front.
                    value += value.empty() ? std::string(field.value()) : ", " + std::string(field.value());
                }
                {
                    std::lock_guard lock(mutex_);
                    // Recorded before the handler runs, so requests that are then dropped or left
                    // hanging show up in Requests() too.
                    requests_.push_back(request);
                }
                Reply reply = handler_(request);
                if (reply.drop) break;
                // Reads and discards until the client closes or the destructor shuts the socket
                // down; either ends the read with an error.
                if (reply.hang) {
                    char byte;
                    boost::beast::error_code error;
                    while (!error) socket.read_some(boost::asio::buffer(&byte, 1), error);
                    break;
                }
                http::response<http::string_body> response(static_cast<http::status>(reply.status), 11);
                for (const auto& [name, value] : reply.headers) response.set(name, value);
                response.body() = reply.body;
                response.keep_alive(message.keep_alive());
                // Sets Content-Length from the body, so it must come after the body is assigned.
                response.prepare_payload();
                if (auto holdAfter = holdAfter_.load(); holdAfter != NoHold) {
                    http::response_serializer<http::string_body> serializer(response);
                    // The header carries the full Content-Length, and only then is the shortened
                    // body written by hand: a 5000-byte body held after 1000 leaves the client
                    // waiting for 4000.
                    http::write_header(socket, serializer);
                    boost::asio::write(socket, boost::asio::buffer(reply.body.data(), std::min(holdAfter, reply.body.size())));
                    char byte;
                    boost::beast::error_code error;
                    while (!error) socket.read_some(boost::asio::buffer(&byte, 1), error);
                    break;
                }
                http::write(socket, response);
                if (!message.keep_alive()) break;
            }
        } catch (const std::exception&) {
            // The client went away.
        }
        boost::beast::error_code ignored;
        // The handle leaves `live_` before the close and under the same lock, so the destructor
        // cannot shut down a number that the system has since given to another socket.
        std::lock_guard lock(mutex_);
        live_.remove(handle);
        socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
    }

    // Stands for no limit. Zero is a real limit that sends the header alone.
    static constexpr std::size_t NoHold = SIZE_MAX;
    // Called from the connection threads without the mutex, possibly from several at once, so a
    // handler must guard what it shares.
    Handler handler_;
    std::atomic<std::size_t> holdAfter_{NoHold};
    // Declared before the acceptor, which is built on it and must be destroyed first.
    boost::asio::io_context io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;
    mutable std::mutex mutex_;
    std::list<int> live_;
    std::vector<std::thread> threads_;
    std::vector<RecordedRequest> requests_;
};

}  // namespace quarnel::zeph::testing
