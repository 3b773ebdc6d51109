/*
 * Runs the WebSocket transport against a real server on the loopback address and checks the
 * handshake, framing, failures, time-outs and closing. A test typically hands the server a session
 * lambda, which runs on that connection's own thread, while the test thread drives the transport
 * and blocks on its tasks with WaitFor. Results cross from the session through promises, or
 * through variables read after an answer has arrived. What a session captures by reference is
 * declared before the server, because the server's destructor joins the session threads. Time-out
 * tests inject a manual clock and must see a timer started before they move it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include <boost/asio/read.hpp>

#include "client/network/contract/compressor_manager.h"
#include "client/network/contract/wire_errors.h"
#include "client/network/websocket/manual_timer_service.h"
#include "client/network/websocket/tests/support/test_web_socket_server.h"
#include "client/network/websocket/tests/support/wait_task.h"
#include "client/network/websocket/web_socket_exception.h"
#include "client/network/websocket/web_socket_transport.h"

namespace quarnel::zeph {
namespace {

using testing::ServerConnection;
using testing::TestWebSocketServer;
using testing::WaitFor;
using testing::WireBytes;

// The cast keeps the low eight bits: index 36 gives 255 and index 37 gives 262, stored as 6. Since
// 7 is odd, the values repeat after 256 bytes and no sooner, so a 1000-byte frame out of place
// shows up in a comparison.
WireBytes Pattern(std::size_t size) {
    WireBytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return bytes;
}

// WaitFor rethrows the task's failure here. Other exception types, including the runtime_error
// WaitFor throws when the task hangs, are not caught and fail the calling test. FAIL() returns
// from the function, which is why it must return void.
void ExpectWebSocketError(const korv::Task<network::ReceiveResult>& task, WebSocketError kind) {
    try {
        WaitFor(task);
        FAIL() << "Receive succeeded";
    } catch (const WebSocketException& error) {
        EXPECT_EQ(error.ErrorCode(), kind) << error.what();
    }
}

// The default server accepts no subprotocol, and the connection must still open. The server stores
// the offered header before it answers the handshake, so it can be read as soon as Connect has
// completed.
TEST(WebSocketTransportTest, OffersTheThreeSubprotocolsInOrder) {
    TestWebSocketServer server;
    WebSocketTransport transport(server.Url());
    EXPECT_EQ(transport.Protocols(), (std::vector<std::string>{"deflate-flatbuffer", "br-flatbuffer", "none-flatbuffer"}));
    WaitFor(transport.Connect({}));
    EXPECT_EQ(server.LastOffered(), "deflate-flatbuffer, br-flatbuffer, none-flatbuffer");
    EXPECT_EQ(transport.State(), ETransportState::Open);
}

// The server decodes with the accepted compressor and answers with the same one.
TEST(WebSocketTransportTest, AcceptedSubprotocolChoosesTheCompressorBothWays) {
    // An empty accepted value means that the server's answer names no subprotocol; the transport
    // must then fall back to the "none" compressor.
    struct Case {
        std::optional<std::string> accepted;
        std::string compressor;
    };
    for (const Case& c : {Case{std::nullopt, "none"}, Case{"br-flatbuffer", "br"}, Case{"deflate-flatbuffer", "deflate"},
                          Case{"none-flatbuffer", "none"}}) {
        SCOPED_TRACE(c.compressor);
        CompressorManager compressors;
        auto codec = compressors.GetCompressor(c.compressor);
        WireBytes seenByServer;
        TestWebSocketServer server(
            [&](ServerConnection& connection) {
                // Read gives nothing once the client has closed; here the client is still waiting
                // for its answer, so a message is expected.
                auto message = connection.Read();
                seenByServer = codec->Decompress(*message);
                WireBytes answer = seenByServer;
                // The extra byte makes the answer differ from the request (301 bytes instead of
                // 300), so the final comparison cannot pass on an echo of what was sent.
                answer.push_back(0xEE);
                connection.Write(codec->Compress(answer));
                // Holds the session open until the client closes. If it returned right after the
                // write, the connection object would be destroyed and its socket closed while the
                // client may still be reading.
                connection.Read();
            },
            [&](const std::string&) { return c.accepted; });
        WebSocketTransport transport(server.Url());
        WaitFor(transport.Connect({}));
        EXPECT_EQ(transport.CompressorName(), c.compressor);
        WireBytes payload = Pattern(300);
        WaitFor(transport.Send(payload, {}));
        auto received = WaitFor(transport.Receive({}));
        // The session thread filled seenByServer before it wrote the answer, so it is complete
        // once Receive has returned.
        EXPECT_EQ(seenByServer, payload);
        payload.push_back(0xEE);
        EXPECT_EQ(*received.Data(), payload);
    }
}

// "br" has no dash and so no serializer part. The server completes its side of the handshake, and
// the failure comes from the transport's own check of the accepted name.
TEST(WebSocketTransportTest, OnePieceSubprotocolFailsTheConnect) {
    TestWebSocketServer server(TestWebSocketServer::Echo, TestWebSocketServer::Accept("br"));
    WebSocketTransport transport(server.Url());
    try {
        WaitFor(transport.Connect({}));
        FAIL() << "Connect succeeded";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "SubProtocol format is unexpected. Expected 'compressor-serializer'.");
    }
    // A failed connect leaves the state at None, not Closed; the time-out and refused-connection
    // tests expect the same.
    EXPECT_EQ(transport.State(), ETransportState::None);
}

// The name has the expected two parts, so it passes the format check and fails later, when the
// compressor is looked up.
TEST(WebSocketTransportTest, UnknownCompressorNameFailsTheConnect) {
    TestWebSocketServer server(TestWebSocketServer::Echo, TestWebSocketServer::Accept("gzip-flatbuffer"));
    WebSocketTransport transport(server.Url());
    EXPECT_THROW(WaitFor(transport.Connect({})), KeyNotFoundException);
}

TEST(WebSocketTransportTest, MessagesSplitOverFramesAndLargerThanAChunkArriveWhole) {
    // The additional 123 bytes keep the size from being a whole number of chunks, so the last
    // chunk is only partly filled.
    WireBytes big = Pattern(3 * WebSocketTransport::MAX_POOL_BUFFER_SIZE + 123);
    TestWebSocketServer server([&](ServerConnection& connection) {
        connection.Write(big, 1000);
        // A short second message shows that the first receive stopped at the message boundary and
        // left nothing behind.
        connection.Write(WireBytes{1, 2, 3});
        connection.Read();
    });
    WebSocketTransport transport(server.Url());
    WaitFor(transport.Connect({}));
    EXPECT_EQ(*WaitFor(transport.Receive({})).Data(), big);
    EXPECT_EQ(*WaitFor(transport.Receive({})).Data(), (WireBytes{1, 2, 3}));
}

TEST(WebSocketTransportTest, AMessageSentAsOneLargeFrameArrivesWhole) {
    WireBytes big = Pattern(150 * 1000);
    TestWebSocketServer server([&](ServerConnection& connection) {
        // Beast otherwise splits an outgoing message into several frames by itself. With 150000
        // bytes in a single frame, the length no longer fits 16 bits and the header carries it in
        // its 64-bit form.
        connection.ws.auto_fragment(false);
        connection.Write(big);
        connection.Write(WireBytes{4, 5});
        connection.Read();
    });
    WebSocketTransport transport(server.Url());
    WaitFor(transport.Connect({}));
    EXPECT_EQ(*WaitFor(transport.Receive({})).Data(), big);
    EXPECT_EQ(*WaitFor(transport.Receive({})).Data(), (WireBytes{4, 5}));
}

// One raw frame read straight off the server's socket: its FIN bit, opcode and unmasked payload.
struct RawFrame {
    bool fin = false;
    int opcode = -1;
    WireBytes payload;
};

// Reads the socket beneath the Beast stream, which would otherwise join frames and hide their
// headers. Call it only when no frame bytes have been taken off the socket yet; here the client
// sends after Connect has completed. Each inner read blocks until it has the full size and throws
// when the connection ends.
RawFrame ReadRawFrame(ServerConnection& connection) {
    auto& socket = connection.ws.next_layer();
    auto read = [&](std::size_t size) {
        WireBytes bytes(size);
        boost::asio::read(socket, boost::asio::buffer(bytes));
        return bytes;
    };
    auto head = read(2);
    RawFrame frame{(head[0] & 0x80) != 0, head[0] & 0x0F, {}};
    // The low seven bits hold a length up to 125 directly; 126 announces two further length bytes
    // and 127 announces eight, highest byte first. For 16384 bytes the two are 0x40 and 0x00, and
    // (0x40 << 8) | 0x00 gives 16384 again.
    std::uint64_t length = head[1] & 0x7F;
    if (length >= 126) {
        auto extended = read(length == 126 ? 2 : 8);
        length = 0;
        for (auto byte : extended) length = (length << 8) | byte;
    }
    // The mask key stands between the length and the payload, so it has to be read at this point
    // to keep the stream in step. Frames from a client are masked.
    auto key = (head[1] & 0x80) != 0 ? read(4) : WireBytes{0, 0, 0, 0};
    frame.payload = read(static_cast<std::size_t>(length));
    // The four key bytes are applied in turn: payload byte 5 is combined with key byte 1.
    for (std::size_t i = 0; i < frame.payload.size(); ++i) frame.payload[i] ^= key[i % 4];
    return frame;
}

TEST(WebSocketTransportTest, EachSentMessageIsOneFinalBinaryFrame) {
    // Small, a few receive chunks, and larger than the buffer the transport masks into.
    const std::vector<WireBytes> messages{Pattern(10), Pattern(16 * 1024), Pattern(150 * 1000)};
    std::promise<std::vector<RawFrame>> seen;
    TestWebSocketServer server([&](ServerConnection& connection) {
        std::vector<RawFrame> frames;
        // One frame is read per message. Were a message split, its first frame would lack the FIN
        // bit and carry a shorter payload, and the checks below would fail.
        for (std::size_t i = 0; i < messages.size(); ++i) frames.push_back(ReadRawFrame(connection));
        seen.set_value(std::move(frames));
    });
    WebSocketTransport transport(server.Url());
    WaitFor(transport.Connect({}));
    for (const auto& message : messages) WaitFor(transport.Send(message, {}));
    auto frames = seen.get_future().get();
    ASSERT_EQ(frames.size(), messages.size());
    for (std::size_t i = 0; i < messages.size(); ++i) {
        SCOPED_TRACE(messages[i].size());
        EXPECT_TRUE(frames[i].fin);
        // Opcode 2 marks a binary message.
        EXPECT_EQ(frames[i].opcode, 2);
        EXPECT_EQ(frames[i].payload, messages[i]);
    }
    transport.Shutdown();
}

TEST(WebSocketTransportTest, ServerCloseDuringReceiveIsAnsweredAndFailsTheReceive) {
    std::promise<int> answered;
    TestWebSocketServer server([&](ServerConnection& connection) {
        answered.set_value(connection.CloseAndWait(boost::beast::websocket::close_code::normal));
    });
    WebSocketTransport transport(server.Url());
    WaitFor(transport.Connect({}));
    ExpectWebSocketError(transport.Receive({}), WebSocketError::ConnectionClosedPrematurely);
    // The value is the code in the client's close frame, with 1000 for a normal closure; it would
    // be -1 had the client not answered. The get() waits for the session thread to finish the
    // closing handshake.
    EXPECT_EQ(answered.get_future().get(), 1000);
    EXPECT_EQ(transport.State(), ETransportState::Closed);
}

// A broken server: the receive fails with a WebSocket error, the transport is closed, and a new
// connection to the same address works.
TEST(WebSocketTransportTest, ServerFaultsFailTheReceiveAndAFreshConnectionWorks) {
    struct Case {
        const char* name;
        std::function<void(ServerConnection&)> fault;
    };
    // The first case builds its header as a separate string because a, b and c are hexadecimal
    // digits: written directly after \x64 they would become part of that escape.
    const Case cases[] = {
        {"dropped mid-message",
         [](ServerConnection& connection) {
             // A binary frame header announcing 100 bytes, followed by only 3.
             connection.WriteRaw(std::string("\x82\x64", 2) + "abc");
             connection.Drop();
         }},
        // A final frame with a reserved opcode.
        {"garbage", [](ServerConnection& connection) { connection.WriteRaw("\x83\x05hello"); }},
        {"dropped", [](ServerConnection& connection) { connection.Drop(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counts connections across their threads, hence atomic. The first connection gets the
        // fault and later ones are echoed, so the same server also serves the fresh transport.
        std::atomic<int> sessions{0};
        TestWebSocketServer server([&](ServerConnection& connection) {
            if (sessions++ == 0) {
                // Gives the client time to finish connecting and start its receive, so that the
                // fault meets a pending operation.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                c.fault(connection);
                // After the garbage frame this keeps the socket open until the client closes it;
                // after a drop it returns at once, as Read reports errors as an empty result.
                connection.Read();
            } else {
                TestWebSocketServer::Echo(connection);
            }
        });
        WebSocketTransport broken(server.Url());
        WaitFor(broken.Connect({}));
        auto pending = broken.Receive({});
        try {
            // A receive that hangs ends in WaitFor's runtime_error after five seconds and reaches
            // the second handler, which reports it as a failure just like a wrong exception type.
            WaitFor(pending, std::chrono::seconds(5));
            FAIL() << "Receive succeeded";
        } catch (const WebSocketException&) {
        } catch (const std::exception& error) {
            FAIL() << c.name << ": " << error.what();
        }
        EXPECT_EQ(broken.State(), ETransportState::Closed);
        EXPECT_THROW(WaitFor(broken.Send(WireBytes{1}, {})), WebSocketException);

        WebSocketTransport fresh(server.Url());
        WaitFor(fresh.Connect({}));
        WaitFor(fresh.Send(WireBytes{9, 8, 7}, {}));
        EXPECT_EQ(*WaitFor(fresh.Receive({})).Data(), (WireBytes{9, 8, 7}));
    }
}

// The WebSocket message itself is well formed, so the receive gets as far as the br codec. The
// codec's own exception must reach the caller without being turned into a WebSocketException.
TEST(WebSocketTransportTest, CorruptCompressedDataFailsWithTheCodecError) {
    TestWebSocketServer server(
        [](ServerConnection& connection) {
            connection.Write(WireBytes{10, 0, 0, 0, 0xFF, 0xFF, 0xFF});
            connection.Read();
        },
        TestWebSocketServer::Accept("br-flatbuffer"));
    WebSocketTransport transport(server.Url());
    WaitFor(transport.Connect({}));
    EXPECT_THROW(WaitFor(transport.Receive({})), CompressionException);
}

TEST(WebSocketTransportTest, HandshakeThatNeverAnswersTimesOutOnTheInjectedClock) {
    // With the handshake switched off the server accepts the TCP connection and stays silent, so
    // the empty session is not called.
    TestWebSocketServer silent({}, TestWebSocketServer::AcceptNone, false);
    auto timers = std::make_shared<ManualTimerService>();
    auto context = std::make_shared<NetworkContext>(NetworkContext::Options{timers, {}});
    WebSocketTransport transport(silent.Url(), {}, context);
    auto connecting = transport.Connect({});
    // The clock may move only once the connect timer is pending; a timer started after the move
    // would count its delay from the later time and not elapse below.
    ASSERT_TRUE(timers->WaitForPending(WebSocketTransport::ConnectTimeOut));
    // Stops one millisecond short of the deadline, then takes the last one, which pins the
    // time-out to its exact value.
    timers->Advance(WebSocketTransport::ConnectTimeOut - std::chrono::milliseconds(1));
    EXPECT_FALSE(connecting.IsCompleted());
    timers->Advance(std::chrono::milliseconds(1));
    try {
        WaitFor(connecting);
        FAIL() << "Connect succeeded";
    } catch (const WebSocketException& error) {
        EXPECT_EQ(error.ErrorCode(), WebSocketError::Faulted);
    }
    EXPECT_EQ(transport.State(), ETransportState::None);
}

// Waits (in real time, bounded) until the service has started `count` timers.
bool WaitForStarted(const ManualTimerService& timers, std::size_t count) {
    // Bounded at 1000 rounds of 10 ms, about ten seconds. The count covers elapsed timers too, so
    // it does not shrink and a timer that has already fired is not overlooked.
    for (int i = 0; i < 1000 && timers.StartedDelays().size() < count; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return timers.StartedDelays().size() >= count;
}

// Members are initialised in the order of their declaration, so timers and context must stay above
// transport, whose constructor uses the context. The keep-alive time is set before Connect so that
// it applies to the connection from its start.
struct KeepAliveFixture {
    explicit KeepAliveFixture(const TestWebSocketServer& server) : transport(server.Url(), {}, context) {
        transport.SetKeepAliveTimeout(KeepAlive);
        WaitFor(transport.Connect({}));
    }
    static constexpr std::chrono::milliseconds KeepAlive{3000};
    std::shared_ptr<ManualTimerService> timers = std::make_shared<ManualTimerService>();
    std::shared_ptr<NetworkContext> context = std::make_shared<NetworkContext>(NetworkContext::Options{timers, {}});
    WebSocketTransport transport;
};

TEST(WebSocketTransportTest, UnansweredKeepAlivePingTimesTheConnectionOut) {
    // The peer reads the raw bytes and never answers a ping.
    std::promise<std::uint8_t> firstByte;
    std::promise<void> closed;
    TestWebSocketServer server([&](ServerConnection& connection) {
        // The session reads the socket directly because Beast would answer a ping by itself during
        // a WebSocket read.
        std::uint8_t bytes[256];
        boost::system::error_code error;
        connection.ws.next_layer().read_some(boost::asio::buffer(bytes), error);
        if (!error) firstByte.set_value(bytes[0]);
        while (!error) connection.ws.next_layer().read_some(boost::asio::buffer(bytes), error);
        // Reached when a read fails, which is how the session learns that the client ended the
        // connection.
        closed.set_value();
    });
    KeepAliveFixture fixture(server);
    fixture.timers->Advance(KeepAliveFixture::KeepAlive);
    auto sent = firstByte.get_future();
    ASSERT_EQ(sent.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // 0x89 is the FIN bit 0x80 plus opcode 9, a ping.
    EXPECT_EQ(sent.get(), 0x89) << "a final ping frame";
    // Timer one was the connect time-out, two the first keep-alive period, and three is started
    // with the ping. It must exist before the clock moves to 6000, or that step would not make it
    // elapse.
    ASSERT_TRUE(WaitForStarted(*fixture.timers, 3));
    fixture.timers->Advance(KeepAliveFixture::KeepAlive);
    ASSERT_EQ(closed.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    ExpectWebSocketError(fixture.transport.Receive({}), WebSocketError::ConnectionClosedPrematurely);
}

TEST(WebSocketTransportTest, TrafficMovesTheKeepAliveDeadlineAndAnsweredPingsKeepTheConnection) {
    using std::chrono::milliseconds;
    TestWebSocketServer server;
    KeepAliveFixture fixture(server);
    auto& timers = *fixture.timers;
    auto& transport = fixture.transport;
    // Sends and receives while the clock stands still, so both count as traffic at the current
    // reading.
    auto roundTrip = [&] {
        WaitFor(transport.Send(Pattern(8), {}));
        EXPECT_EQ(*WaitFor(transport.Receive({})).Data(), Pattern(8));
    };
    // The connect time-out, then the keep-alive timer.
    ASSERT_TRUE(WaitForStarted(timers, 2));
    timers.Advance(milliseconds(1000));
    roundTrip();
    // At 3000 the last traffic is 2000 old: the timer starts again for the rest, no ping.
    timers.Advance(milliseconds(2000));
    ASSERT_TRUE(WaitForStarted(timers, 3));
    // At 4000 the last traffic is 3000 old: a ping, which the peer answers.
    timers.Advance(milliseconds(1000));
    ASSERT_TRUE(WaitForStarted(timers, 4));
    // A receive started at 4000 is traffic too: at 7000 the next ping.
    auto pending = transport.Receive({});
    timers.Advance(milliseconds(3000));
    ASSERT_TRUE(WaitForStarted(timers, 5));
    // The answers and this echo after the ping count as traffic: at 10000 another ping, not a
    // time-out.
    WaitFor(transport.Send(Pattern(5), {}));
    EXPECT_EQ(*WaitFor(pending).Data(), Pattern(5));
    timers.Advance(milliseconds(3000));
    ASSERT_TRUE(WaitForStarted(timers, 6));
    // The third delay is the remainder after the round trip at 1000: 3000 minus an age of 2000.
    // The second to fifth timers add up to 3000 + 1000 + 3000 + 3000 = 10000, the final clock
    // reading, and the sixth is still pending.
    EXPECT_EQ(timers.StartedDelays(), (std::vector<milliseconds>{WebSocketTransport::ConnectTimeOut, milliseconds(3000),
                                                                  milliseconds(1000), milliseconds(3000),
                                                                  milliseconds(3000), milliseconds(3000)}));
    EXPECT_EQ(transport.State(), ETransportState::Open);
    roundTrip();
}

TEST(WebSocketTransportTest, RefusedConnectionFailsTheConnect) {
    std::string url;
    {
        TestWebSocketServer closed;
        // Keeps the address while the block's end destroys the server and its listening socket, so
        // the connect meets a port where that server no longer listens.
        url = closed.Url();
    }
    WebSocketTransport transport(url);
    EXPECT_THROW(WaitFor(transport.Connect({})), WebSocketException);
    EXPECT_EQ(transport.State(), ETransportState::None);
}

TEST(WebSocketTransportTest, DisconnectRunsTheClosingHandshake) {
    std::promise<int> closeCode;
    TestWebSocketServer server([&](ServerConnection& connection) {
        connection.Read();
        // Read returned nothing because it met the client's close frame, and it stored the code on
        // the way. A connection dropped without that frame would leave -1.
        closeCode.set_value(connection.closeCode);
    });
    WebSocketTransport transport(server.Url());
    WaitFor(transport.Connect({}));
    WaitFor(transport.Disconnect({}));
    EXPECT_EQ(closeCode.get_future().get(), 1000);
    EXPECT_EQ(transport.State(), ETransportState::Closed);
}

TEST(WebSocketTransportTest, LifecycleEdges) {
    WebSocketTransport neverOpened("ws://127.0.0.1:9/game");
    // Disconnect has to succeed with no connection, both here and again after Shutdown. Send
    // changes its error with the state: a WebSocketException before Shutdown, an
    // ObjectDisposedException after it.
    WaitFor(neverOpened.Disconnect({}));
    EXPECT_THROW(WaitFor(neverOpened.Send(WireBytes{1}, {})), WebSocketException);
    neverOpened.Shutdown();
    EXPECT_THROW(WaitFor(neverOpened.Send(WireBytes{1}, {})), ObjectDisposedException);
    EXPECT_THROW(WaitFor(neverOpened.Connect({})), ObjectDisposedException);
    WaitFor(neverOpened.Disconnect({}));
    // Bad addresses are refused by the constructor itself, so there is no task to wait for.
    EXPECT_THROW(WebSocketTransport("http://127.0.0.1/game"), korv::FormatException);
    EXPECT_THROW(WebSocketTransport("not an address"), korv::FormatException);
    EXPECT_THROW(ClientTransportFactory::CreateTransport(static_cast<ETransportProtocol>(5), "ws://127.0.0.1/"),
                 korv::ArgumentException);
}

TEST(WebSocketTransportTest, ShutdownEndsAPendingReceive) {
    // The server sends nothing and holds the connection, so only the local Shutdown can end the
    // receive. The pending task must fail as a closed connection, not as a disposed object.
    TestWebSocketServer server([](ServerConnection& connection) { connection.Read(); });
    WebSocketTransport transport(server.Url());
    WaitFor(transport.Connect({}));
    auto pending = transport.Receive({});
    transport.Shutdown();
    ExpectWebSocketError(pending, WebSocketError::ConnectionClosedPrematurely);
}

}  // namespace
}  // namespace quarnel::zeph
