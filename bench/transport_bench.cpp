#include <benchmark/benchmark.h>

#include "client/network/websocket/tests/support/test_web_socket_server.h"
#include "client/network/websocket/tests/support/wait_task.h"
#include "client/network/websocket/web_socket_transport.h"

// Request round trips over the WebSocket transport against the loopback echo server, beside a
// plain blocking Beast client doing the same round trips to the same kind of server.
namespace {

using quarnel::zeph::testing::TestWebSocketServer;
using quarnel::zeph::testing::WireBytes;

// The caller polls for completion the way a frame loop does, without sleeping on a condition.
template <class T>
decltype(auto) Poll(const korv::Task<T>& task) {
    while (!task.IsCompleted()) {
    }
    return task.GetResult();
}

void BM_WebSocketTransportRoundTrip(benchmark::State& state) {
    TestWebSocketServer server;
    quarnel::zeph::WebSocketTransport transport(server.Url());
    quarnel::zeph::testing::WaitFor(transport.Connect({}));
    WireBytes message(static_cast<std::size_t>(state.range(0)), 0x5A);
    for (auto _ : state) {
        auto sent = transport.Send(message, {});
        auto received = transport.Receive({});
        Poll(sent);
        benchmark::DoNotOptimize(Poll(received).Data()->size());
    }
    state.SetItemsProcessed(state.iterations());
    quarnel::zeph::testing::WaitFor(transport.Disconnect({}));
}
BENCHMARK(BM_WebSocketTransportRoundTrip)->Arg(256)->Arg(16384)->UseRealTime();

void BM_PlainBeastEchoRoundTrip(benchmark::State& state) {
    namespace beast = boost::beast;
    namespace asio = boost::asio;
    TestWebSocketServer server;
    asio::io_context io;
    beast::websocket::stream<asio::ip::tcp::socket> ws(io);
    ws.next_layer().connect({asio::ip::make_address("127.0.0.1"), server.Port()});
    // The transport disables Nagle's algorithm on its socket; the baseline does the same.
    ws.next_layer().set_option(asio::ip::tcp::no_delay(true));
    ws.handshake("127.0.0.1", "/game");
    ws.binary(true);
    WireBytes message(static_cast<std::size_t>(state.range(0)), 0x5A);
    beast::flat_buffer buffer;
    for (auto _ : state) {
        ws.write(asio::buffer(message));
        ws.read(buffer);
        benchmark::DoNotOptimize(buffer.size());
        buffer.clear();
    }
    state.SetItemsProcessed(state.iterations());
    ws.close(beast::websocket::close_code::normal);
}
BENCHMARK(BM_PlainBeastEchoRoundTrip)->Arg(256)->Arg(16384)->UseRealTime();

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: websocket_round_trip_256 BM_WebSocketTransportRoundTrip/256/real_time BM_PlainBeastEchoRoundTrip/256/real_time 1.25 time
// pair: websocket_round_trip_16k BM_WebSocketTransportRoundTrip/16384/real_time BM_PlainBeastEchoRoundTrip/16384/real_time 1.25 time
