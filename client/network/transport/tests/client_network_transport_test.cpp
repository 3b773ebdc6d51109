/*
 * Drives the transport against local HTTP and WebSocket servers, from the announcement query
 * through message exchange to reconnecting. Document builds the announcement that Answering
 * serves, TestTransport picks a package from it, and Connect then opens a route that usually
 * belongs to a second local server. The fixture shares one memory logger, one manual timer service
 * and one context with each test, so log lines can be checked and time-outs happen when a test
 * advances the clock. Server handlers run while the test waits, so their reads and writes must
 * follow the order of the client's calls.
 */
#include <gtest/gtest.h>

#include <boost/describe/class.hpp>
#include <flatbuffers/flatbuffers.h>

#include <future>

#include "client/network/contract/brotli_compressor.h"
#include "client/network/contract/helpers.h"
#include "client/network/contract/transport_message_generated.h"
#include "client/network/http/tests/support/test_http_server.h"
#include "client/network/http/web_request_http_sender.h"
#include "client/network/transport/client_network_transport.h"
#include "client/network/websocket/manual_timer_service.h"
#include "client/network/websocket/tests/support/test_web_socket_server.h"
#include "client/network/websocket/tests/support/wait_task.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/framework/core/system_errors.h"

namespace quarnel::zeph {

// It has no Fields() tuple, so ReadObject takes its Boost.Describe branch and the member name
// itself is the JSON key.
struct TestProperties {
    std::string dataAndroid;
};
BOOST_DESCRIBE_STRUCT(TestProperties, (), (dataAndroid))

struct TestMetadata {
    std::string enableHttp;
};
BOOST_DESCRIBE_STRUCT(TestMetadata, (), (enableHttp))

namespace {

using namespace std::chrono_literals;
using testing::RecordedRequest;
using testing::Reply;
using testing::ServerConnection;
using testing::TestHttpServer;
using testing::TestWebSocketServer;
using testing::WaitFor;

// Takes the first package of the first stand; "all" in enableHttp picks the HTTP transport.
class TestTransport final : public ClientNetworkTransport<TestProperties, TestMetadata> {
public:
    using ClientNetworkTransport::ClientNetworkTransport;

protected:
    korv::Task<Selection> SelectBestVersion(const AnnounceRoot& root) override {
        // The empty Selection holds two null pointers, which Connect turns into UpdateRequired.
        if (root.stands.empty() || root.stands[0].versions.empty()) co_return Selection{};
        // The stand and package are copied out of the root because the transport keeps them after
        // Connect has dropped the parsed document.
        auto stand = std::make_shared<StandInfo>(root.stands[0]);
        auto package = std::make_shared<PackageInfo>(stand->versions[0]);
        co_return Selection{package, stand, ConnectionInfo{stand->metadata.enableHttp == "all"}};
    }
    std::optional<std::string> GetDataHash(const TestProperties& properties) const override {
        return properties.dataAndroid;
    }
};

// The tests fill this by position, so the member order matters: {url, "", "until noon", ""} sets
// the game route and the stand's maintenance. Swapping two members would still compile, as all are
// strings.
struct DocumentOptions {
    std::string game = "ws://127.0.0.1:9/game";
    std::string gameHttp = "http://127.0.0.1:9";
    std::string standMaintenance;
    std::string enableHttp;
};

// The document also exercises the reader: unknownKey and forceUpdateClients match no member and
// are ignored, a null currentMaintenance stays empty, and alias is absent. The second "game"
// endpoint shows whether the first one wins. Options are inserted without escaping, so a quote or
// backslash in them would break the JSON.
std::string Document(const DocumentOptions& options) {
    return R"({"country":"RU","serverUnixTime":1700000000,"unknownKey":[1,2],"stands":[{"name":"main",)"
           R"("standStatus":"Healthy","currentMaintenance":")" + options.standMaintenance + R"(",)"
           R"("metadata":{"enableHttp":")" + options.enableHttp + R"(","forceUpdateClients":""},)"
           R"("endpoints":[{"name":"game","route":")" + options.game + R"("},{"name":"game","route":"ws://127.0.0.1:1/x"},)"
           R"({"name":"game-http","route":")" + options.gameHttp + R"("}],)"
           R"("versions":[{"id":"pkg-7","name":"shared","isHidden":false,"currentMaintenance":null,)"
           R"("version":{"prefix":"v","value":"1.2.3","pipeline":42},"properties":{"dataAndroid":"hash-a"}}]}]})";
}

// The server lives only inside this function, so the returned URL points to a port where the
// request is expected to fail with status 0.
std::string RefusedUrl() {
    TestHttpServer closed([](const RecordedRequest&) { return Reply{}; });
    return closed.Url("/Stands");
}

// The handler captures the status and body by value because it runs long after this call has
// returned.
TestHttpServer Answering(int status, std::string body) {
    return TestHttpServer([status, body](const RecordedRequest&) { return Reply{status, {}, body}; });
}

std::shared_ptr<korv::SharedMessage> SampleMessage(std::int32_t id) {
    auto message = std::make_shared<korv::SharedMessage>();
    message->Id = id;
    message->Route = std::make_shared<korv::MessageRoute>("1.0", "Game", "Inventory", "Buy");
    message->Data = korv::Bytes{1, 2, 3};
    return message;
}

// A transport message with no field set, which Receive must report as null, as it does for a ping.
testing::WireBytes EmptyTransportMessage() {
    flatbuffers::FlatBufferBuilder builder;
    builder.Finish(Quarnel::Zeph::Contract::CreateTransportMessage(builder));
    return testing::WireBytes(builder.GetBufferPointer(), builder.GetBufferPointer() + builder.GetSize());
}

// Polls in real time for at most 1000 steps of 10 ms, about ten seconds, independent of the manual
// timers. The condition is evaluated once more at the end, so a late success still counts.
bool WaitFor(const std::function<bool()>& condition) {
    for (int i = 0; i < 1000 && !condition(); ++i) std::this_thread::sleep_for(10ms);
    return condition();
}

// FAIL returns from the enclosing function, which therefore has to return void. An exception of
// another type is not caught here and fails the calling test.
void ExpectSharedLogicError(const korv::Task<void>& task, korv::ErrorType type, const std::string& message) {
    try {
        WaitFor(task);
        FAIL() << "Connect succeeded";
    } catch (const korv::SharedLogicException& error) {
        EXPECT_EQ(error.errorType(), type);
        EXPECT_EQ(error.what(), message);
    }
}

class ClientNetworkTransportTest : public ::testing::Test {
protected:
    void SetUp() override { korv::Logger::SetCurrent(logger); }
    void TearDown() override { korv::Logger::SetCurrent(nullptr); }

    std::shared_ptr<korv::MemoryLogger> logger = std::make_shared<korv::MemoryLogger>();
    // Declared before context, whose initializer copies this pointer; members are initialized in
    // declaration order.
    std::shared_ptr<ManualTimerService> timers = std::make_shared<ManualTimerService>();
    std::shared_ptr<NetworkContext> context = std::make_shared<NetworkContext>(NetworkContext::Options{timers, {}});
};

TEST_F(ClientNetworkTransportTest, FirstAddressWithADocumentIsUsedAndMessagesRoundTrip) {
    // Carries the ping answer from the server's handler to the test body, where get() blocks until
    // the handler has read it.
    std::promise<testing::WireBytes> pingAnswer;
    // The script mirrors the client's calls below: one message echoed, one ping answer read, one
    // empty message sent. The last Read keeps the session open until the client closes it.
    TestWebSocketServer game([&](ServerConnection& connection) {
        auto request = connection.Read();
        connection.Write(*request);  // the same message back
        pingAnswer.set_value(*connection.Read());
        connection.Write(EmptyTransportMessage());
        connection.Read();
    });
    auto busy = Answering(503, "later");
    auto good = Answering(200, Document({game.Url(), "", "", ""}));
    // The refused address and the 503 must both be passed over; the 503 sets the server error
    // flag, which no longer matters once the third address yields a document.
    TestTransport transport({RefusedUrl(), busy.Url("/Stands"), good.Url("/Stands")}, context);
    WaitFor(transport.Connect());
    EXPECT_TRUE(transport.connected());
    EXPECT_EQ(transport.slPackageId(), "pkg-7");
    EXPECT_EQ(transport.dataHash(), "hash-a");
    EXPECT_EQ(transport.geoCountry(), "RU");
    EXPECT_EQ(transport.ServerUrl(), game.Url());
    EXPECT_EQ(transport.statisticsUrl(), std::nullopt);
    EXPECT_TRUE(logger->Contains("[ClientNetworkTransport] Announcement: Connection error"));
    EXPECT_TRUE(logger->Contains("[ClientNetworkTransport] Announcement: Response code 503 - response: later"));
    EXPECT_TRUE(logger->Contains("[ClientNetworkTransport] Selected SL stand main package v-1.2.3-42"));

    WaitFor(transport.Send(SampleMessage(17)));
    auto echoed = WaitFor(transport.Receive());
    ASSERT_NE(echoed, nullptr);
    EXPECT_EQ(echoed->Id, 17);
    EXPECT_EQ(*echoed->Route->Method, "Buy");

    WaitFor(transport.Send(nullptr));
    EXPECT_EQ(pingAnswer.get_future().get(), (testing::WireBytes{0, 0, 0, 0}));
    EXPECT_EQ(WaitFor(transport.Receive()), nullptr);
    WaitFor(transport.Close());
    EXPECT_FALSE(transport.connected());
}

// Each block leaves the query's flags in another state: answered without a server error, never
// answered, and answered with one. The empty address list skips the loop and so ends like a list
// of refused addresses.
TEST_F(ClientNetworkTransportTest, DiscoveryFailures) {
    auto notFound1 = Answering(404, "");
    auto notFound2 = Answering(404, "missing");
    auto emptyBody = Answering(200, "");
    {
        TestTransport transport({notFound1.Url(), notFound2.Url(), emptyBody.Url()}, context);
        ExpectSharedLogicError(transport.Connect(), korv::ErrorType::Assert, "Failed to deserialize sl announce data");
    }
    {
        TestTransport transport({}, context);
        ExpectSharedLogicError(transport.Connect(), korv::ErrorType::NoConnection, "No response from any announcements");
    }
    {
        TestTransport transport({RefusedUrl(), RefusedUrl()}, context);
        ExpectSharedLogicError(transport.Connect(), korv::ErrorType::NoConnection, "No response from any announcements");
    }
    {
        // This server leaves requests unanswered, so the first and third addresses end only by
        // time-out. The 503 between them must still decide the error, although the last address
        // gave no answer.
        TestHttpServer silent([](const RecordedRequest&) { return Reply{0, {}, "", false, true}; });
        auto busy = Answering(503, "");
        TestTransport transport({silent.Url("/a"), busy.Url(), silent.Url("/b")}, context);
        // The task is kept and not waited for at once, because the test has to move the clock
        // while the query is in flight.
        auto connecting = transport.Connect();
        // The request count shows which silent address is being asked: 1 for /a, then 2 for /b
        // once the time-out and the 503 have been handled.
        for (std::size_t i = 1; i <= 2; ++i) {
            // Only the silent request's time-out may pass, not that of a request in flight.
            ASSERT_TRUE(WaitFor([&] { return silent.Requests().size() == i; }));
            ASSERT_EQ(timers->AdvanceToNext(ClientNetworkTransportCore::AnnouncementTimeout), 10s);
        }
        ExpectSharedLogicError(connecting, korv::ErrorType::Maintenance, "Announcement returned with code >= 500");
    }
}

TEST_F(ClientNetworkTransportTest, MalformedDocumentFailsAtOnce) {
    auto broken = Answering(200, "{\"stands\": [");
    auto good = Answering(200, Document({"ws://127.0.0.1:9/game", "", "", ""}));
    TestTransport transport({broken.Url(), good.Url()}, context);
    EXPECT_THROW(WaitFor(transport.Connect()), std::exception);
    // No request reached the second server, so the parse error ended the query and was not treated
    // as an address without a document.
    EXPECT_TRUE(good.Requests().empty());
}

TEST_F(ClientNetworkTransportTest, MaintenanceStopsTheConnectionUnlessIgnored) {
    TestWebSocketServer game;
    auto announce = Answering(200, Document({game.Url(), "", "until noon", ""}));
    TestTransport transport({announce.Url()}, context);
    ExpectSharedLogicError(transport.Connect(), korv::ErrorType::Maintenance, "Maintenance");
    // The maintenance check throws before Connect stores its selection, so there is no package id
    // yet.
    EXPECT_EQ(transport.slPackageId(), std::nullopt);
    transport.ignoreMaintenance = true;
    WaitFor(transport.Connect());
    EXPECT_TRUE(transport.connected());
}

TEST_F(ClientNetworkTransportTest, NoSuitablePackageRequiresAnUpdate) {
    // With no stands, SelectBestVersion returns null pointers, although the document itself is
    // valid.
    auto announce = Answering(200, R"({"country":"DE","stands":[]})");
    TestTransport transport({announce.Url()}, context);
    ExpectSharedLogicError(transport.Connect(), korv::ErrorType::UpdateRequired, "UpdateRequired");
}

TEST_F(ClientNetworkTransportTest, HttpTransportUsesTheGameHttpEndpoint) {
    // Echoes the first part of the batch. The reply header lists a single part as long as the
    // whole body, so the client reads back exactly one message.
    TestHttpServer game([](const RecordedRequest& request) {
        BrotliCompressor brotli;
        auto parts = WebRequestHttpSender::SplitParts(request.Header("x-message-parts"), request.body);
        std::string body(parts[0].begin(), parts[0].end());
        return Reply{200, {{"X-Message-Parts", std::to_string(body.size())}}, body};
    });
    // The value "all" makes the selection use HTTP, so Connect takes the "game-http" route and
    // leaves the WebSocket one alone.
    auto announce = Answering(200, Document({"ws://127.0.0.1:9/game", game.Url(), "", "all"}));
    TestTransport transport({announce.Url()}, context);
    WaitFor(transport.Connect());
    EXPECT_EQ(transport.ServerUrl(), game.Url());
    WaitFor(transport.Send(SampleMessage(5)));
    EXPECT_EQ(WaitFor(transport.Receive())->Id, 5);
    // ServerUrl keeps the bare route, while the HTTP transport adds this path to its requests.
    EXPECT_EQ(game.Requests().at(0).target, "/api/v1/game");
}

TEST_F(ClientNetworkTransportTest, DroppedConnectionIsADisconnectAndReconnectWorks) {
    // Atomic because the server's handlers count sessions outside the test's own thread. The first
    // session sees 0 and is dropped; later ones echo.
    std::atomic<int> sessions{0};
    TestWebSocketServer game([&](ServerConnection& connection) {
        if (sessions++ == 0) return connection.Drop();
        TestWebSocketServer::Echo(connection);
    });
    auto announce = Answering(200, Document({game.Url(), "", "", ""}));
    TestTransport transport({announce.Url()}, context);
    WaitFor(transport.Connect());
    try {
        WaitFor(transport.Receive());
        FAIL() << "Receive succeeded";
    } catch (const korv::SharedLogicException& error) {
        EXPECT_EQ(error.errorType(), korv::ErrorType::Disconnected);
    }
    EXPECT_FALSE(transport.connected());
    // The dropped transport is still held, so Send reports a disconnect and not the missing
    // Connect.
    EXPECT_THROW(WaitFor(transport.Send(SampleMessage(1))), korv::UnexpectedDisconnectException);
    // The same object connects again: the old transport is shut down, the announcement is queried
    // anew and a fresh transport replaces it.
    WaitFor(transport.Connect());
    WaitFor(transport.Send(SampleMessage(2)));
    EXPECT_EQ(WaitFor(transport.Receive())->Id, 2);
}

TEST_F(ClientNetworkTransportTest, SendBeforeConnectFailsAndGetEndpointTakesTheFirst) {
    TestTransport transport({}, context);
    // No Connect has run, so the null pointer check fires before the missing message would be
    // replaced by zero bytes.
    EXPECT_THROW(WaitFor(transport.Send(nullptr)), korv::InvalidOperationException);
    TestTransport::StandInfo stand;
    stand.endpoints = {{"game", "ws://a"}, {"game", "ws://b"}};
    EXPECT_EQ(stand.GetEndpoint("game"), "ws://a");
    EXPECT_EQ(stand.GetEndpoint("game-http"), std::nullopt);
}

}  // namespace
}  // namespace quarnel::zeph
