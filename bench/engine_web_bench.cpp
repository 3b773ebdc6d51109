#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>

#include "client/engine_bridge/http_web_transport.h"
#include "engine/core/object_table.h"
#include "engine/loop/frame_loop.h"
#include "engine/web/web_module.h"
#include "engine/web/web_request.h"

// A 64 MB download over loopback into a file through WebRequest (frames stepped as fast as they
// go, over HttpWebTransport and HttpClient), beside a plain socket loop reading the same answer
// from the same server and writing it to a file.
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

constexpr std::size_t kSize = 64u * 1024u * 1024u;

// Answers every connection with the same 64 MB body and closes it.
class BulkServer {
public:
    BulkServer() : acceptor_(io_, {asio::ip::make_address("127.0.0.1"), 0}), body_(kSize, 'b') {
        for (std::size_t i = 0; i < kSize; i += 4096) body_[i] = static_cast<char>(i >> 12);
        header_ = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kSize) + "\r\nConnection: close\r\n\r\n";
        thread_ = std::thread([this] { Serve(); });
    }
    ~BulkServer() {
        stopping_ = true;
        boost::system::error_code ignored;
        tcp::socket wake(io_);
        wake.connect(acceptor_.local_endpoint(), ignored);
        thread_.join();
    }
    std::uint16_t Port() const { return acceptor_.local_endpoint().port(); }

private:
    void Serve() {
        while (!stopping_) {
            tcp::socket socket(io_);
            boost::system::error_code error;
            acceptor_.accept(socket, error);
            if (error || stopping_) continue;
            asio::streambuf request;
            asio::read_until(socket, request, "\r\n\r\n", error);
            if (error) continue;
            asio::write(socket, asio::buffer(header_), error);
            asio::write(socket, asio::buffer(body_), error);
            socket.shutdown(tcp::socket::shutdown_both, error);
        }
    }

    asio::io_context io_;
    tcp::acceptor acceptor_;
    std::string body_;
    std::string header_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

BulkServer& Server() {
    static BulkServer server;
    return server;
}

std::filesystem::path Target(const char* name) { return std::filesystem::temp_directory_path() / name; }

void BM_PlainSocketIntoFile(benchmark::State& state) {
    auto& server = Server();
    const auto target = Target("engine_web_bench_plain.bin");
    std::string buffer(256 * 1024, '\0');
    for (auto _ : state) {
        asio::io_context io;
        tcp::socket socket(io);
        socket.connect({asio::ip::make_address("127.0.0.1"), server.Port()});
        const std::string request = "GET /file.bin HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
        asio::write(socket, asio::buffer(request));
        std::filesystem::remove(target);
        std::FILE* out = std::fopen(target.c_str(), "wb");
        boost::system::error_code error;
        std::size_t total = 0;
        for (;;) {
            std::size_t count = socket.read_some(asio::buffer(buffer), error);
            if (count > 0) std::fwrite(buffer.data(), 1, count, out);
            total += count;
            if (error) break;
        }
        std::fclose(out);
        if (total < kSize) state.SkipWithError("short answer");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
    std::filesystem::remove(target);
}
BENCHMARK(BM_PlainSocketIntoFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WebRequestIntoFile(benchmark::State& state) {
    auto& server = Server();
    const auto target = Target("engine_web_bench_request.bin");
    engine::core::ObjectTable table;
    engine::loop::FrameLoop loop(table);
    auto http = std::make_shared<quarnel::zeph::HttpClient>();
    tamrows::client::HttpWebTransport transport(http);
    engine::web::WebModule web(loop, transport);
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/file.bin";
    for (auto _ : state) {
        std::filesystem::remove(target);
        engine::web::WebRequest request(web, "GET", url);
        request.SetAnswerFile(target);
        request.Send();
        // Frames are paced as a host paces them (here a fraction of a millisecond apart), so the
        // loop does not take the processor from the network thread.
        while (!request.done()) {
            loop.Step({1.0 / 60, 1.0 / 60, {}});
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (request.result() != engine::web::WebResult::Succeeded) state.SkipWithError(request.error().c_str());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
    std::filesystem::remove(target);
}
BENCHMARK(BM_WebRequestIntoFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: web_request_into_file BM_WebRequestIntoFile/real_time BM_PlainSocketIntoFile/real_time 1.25 time
