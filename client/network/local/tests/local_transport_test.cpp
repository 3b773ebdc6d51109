#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <semaphore>

#include <gtest/gtest.h>

#include "client/network/local/local_transport.h"
#include "client/network/local/tests/support/wait.h"
#include "shared/framework/core/shared_logic_exception.h"

namespace quarnel::zeph {
namespace {

using testing::WaitFor;

std::shared_ptr<korv::SharedMessage> Message(std::int32_t id) {
    auto message = std::make_shared<korv::SharedMessage>();
    message->Id = id;
    message->Route = std::make_shared<korv::MessageRoute>("1", "SharedLogic", "Wallet", "Earn");
    message->PreHash = "h" + std::to_string(id);
    return message;
}

korv::ErrorType ErrorOf(const korv::Task<std::shared_ptr<korv::SharedMessage>>& task) {
    try {
        (void)task.GetResult();
    } catch (const korv::SharedLogicException& error) {
        return error.errorType();
    }
    return korv::ErrorType::NoError;
}

// A runner that hands out the server end and finishes when the test releases it.
struct CapturingRunner {
    std::shared_ptr<std::promise<std::shared_ptr<LocalTransport>>> started =
        std::make_shared<std::promise<std::shared_ptr<LocalTransport>>>();
    std::shared_ptr<std::atomic<int>> runs = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::counting_semaphore<>> ran = std::make_shared<std::counting_semaphore<>>(0);

    LocalTransport::ServerRunner Runner() {
        return [started = started, runs = runs, ran = ran](std::shared_ptr<LocalTransport> server) -> korv::Task<void> {
            if (runs->fetch_add(1) == 0) started->set_value(server);
            ran->release();
            co_return;
        };
    }
    // Waits for one more start of the runner.
    bool RanAgain() { return ran->try_acquire_for(std::chrono::seconds(10)); }
    std::shared_ptr<LocalTransport> Server() { return started->get_future().get(); }
};

TEST(LocalTransport, MessagesArriveInSendingOrderEncodedOnTheWay) {
    CapturingRunner runner;
    auto client = LocalTransport::CreatePair(runner.Runner());
    ASSERT_TRUE(client->Connect().IsCompleted());
    auto server = runner.Server();
    EXPECT_TRUE(server->connected());
    EXPECT_TRUE(server->Connect().IsCompleted());

    for (int id = 1; id <= 3; ++id) EXPECT_TRUE(client->Send(Message(id)).IsCompleted());
    for (int id = 1; id <= 3; ++id) {
        auto received = server->Receive();
        ASSERT_TRUE(WaitFor(received));
        const auto& message = received.GetResult();
        EXPECT_EQ(message->Id, id);
        EXPECT_EQ(message->PreHash, "h" + std::to_string(id));
        EXPECT_EQ(*message->Route->Method, "Earn");
    }

    // A receive that waits completes with the next message sent.
    auto waiting = client->Receive();
    EXPECT_FALSE(waiting.IsCompleted());
    server->Send(Message(9)).GetResult();
    ASSERT_TRUE(WaitFor(waiting));
    EXPECT_EQ(waiting.GetResult()->Id, 9);
}

TEST(LocalTransport, CloseFailsWaitingAndLaterReceivesWithDisconnected) {
    CapturingRunner runner;
    auto client = LocalTransport::CreatePair(runner.Runner());
    client->Connect().GetResult();
    auto server = runner.Server();

    auto clientWait = client->Receive();
    auto serverWait = server->Receive();
    server->Close().GetResult();
    ASSERT_TRUE(WaitFor(clientWait));
    ASSERT_TRUE(WaitFor(serverWait));
    EXPECT_EQ(ErrorOf(clientWait), korv::ErrorType::Disconnected);
    EXPECT_EQ(ErrorOf(serverWait), korv::ErrorType::Disconnected);
    EXPECT_EQ(static_cast<int>(korv::ErrorType::Disconnected), 1);

    auto clientLater = client->Receive();
    auto serverLater = server->Receive();
    ASSERT_TRUE(clientLater.IsCompleted());
    ASSERT_TRUE(serverLater.IsCompleted());
    EXPECT_EQ(ErrorOf(clientLater), korv::ErrorType::Disconnected);
    EXPECT_EQ(ErrorOf(serverLater), korv::ErrorType::Disconnected);

    // Connecting again starts the runner again and carries messages both ways.
    ASSERT_TRUE(runner.RanAgain());
    ASSERT_TRUE(WaitFor(client->Connect()));
    ASSERT_TRUE(runner.RanAgain());
    EXPECT_EQ(runner.runs->load(), 2);
    client->Send(Message(4)).GetResult();
    auto atServer = server->Receive();
    ASSERT_TRUE(WaitFor(atServer));
    EXPECT_EQ(atServer.GetResult()->Id, 4);
    server->Send(Message(5)).GetResult();
    auto atClient = client->Receive();
    ASSERT_TRUE(WaitFor(atClient));
    EXPECT_EQ(atClient.GetResult()->Id, 5);
}

TEST(LocalTransport, ServerConnectWaitsForTheClient) {
    CapturingRunner runner;
    auto client = LocalTransport::CreatePair(runner.Runner());
    client->Connect().GetResult();
    auto server = runner.Server();
    client->Close().GetResult();

    auto connect = server->Connect();
    EXPECT_FALSE(connect.IsCompleted());
    ASSERT_TRUE(WaitFor(client->Connect()));
    ASSERT_TRUE(WaitFor(connect));
    EXPECT_TRUE(server->connected());
}

// A session still running after the drop (saving the profile, say) must end before the next
// starts: a reconnect waits for the runner, and the next runner starts only after it.
TEST(LocalTransport, ReconnectWaitsForThePreviousRunnerToEnd) {
    korv::TaskCompletionSource<void> release;
    auto runs = std::make_shared<std::atomic<int>>(0);
    auto client = LocalTransport::CreatePair([release, runs](std::shared_ptr<LocalTransport>) -> korv::Task<void> {
        if (runs->fetch_add(1) == 0) co_await release.GetTask();
    });
    client->Connect().GetResult();
    client->Close().GetResult();

    auto reconnect = client->Connect();
    EXPECT_FALSE(reconnect.IsCompleted());
    EXPECT_FALSE(client->connected());
    release.SetResult();
    ASSERT_TRUE(WaitFor(reconnect));
    reconnect.GetResult();
    EXPECT_TRUE(client->connected());
}

// Closing the client end resumes its pending receive on the closing thread. A connection that
// reconnects from there, once the previous session has ended, starts the next session at once:
// the close must have finished with both ends before, so the new session stays connected.
TEST(LocalTransport, ReconnectFromTheClosingReceiveKeepsTheNewSessionConnected) {
    auto token = std::make_shared<int>(0);
    // Held weakly: the pair owns its runner, so a strong hold would keep the pair alive for ever.
    auto server = std::make_shared<std::weak_ptr<LocalTransport>>();
    auto runs = std::make_shared<std::atomic<int>>(0);
    auto client = LocalTransport::CreatePair([token, server, runs](std::shared_ptr<LocalTransport> end) -> korv::Task<void> {
        if (runs->fetch_add(1) == 0) *server = end;
        co_return;
    });
    client->Connect().GetResult();
    // The runner's thread holds a copy of the runner until it has ended; then only the pair's and
    // this test's are left.
    for (int i = 0; i < 10'000 && token.use_count() > 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(token.use_count(), 2);

    std::optional<korv::Task<void>> reconnect;
    auto receive = client->Receive();
    receive.OnCompleted([&] { reconnect = client->Connect(); });
    client->Close().GetResult();
    ASSERT_TRUE(reconnect.has_value());
    ASSERT_TRUE(WaitFor(*reconnect));
    EXPECT_EQ(ErrorOf(receive), korv::ErrorType::Disconnected);
    EXPECT_TRUE(client->connected());
    const auto serverEnd = server->lock();
    ASSERT_NE(serverEnd, nullptr);
    EXPECT_TRUE(serverEnd->connected());
}

TEST(LocalTransport, EndsOfOnePairShareTheirPackageId) {
    CapturingRunner runner;
    auto client = LocalTransport::CreatePair(runner.Runner());
    client->Connect().GetResult();
    auto server = runner.Server();
    ASSERT_TRUE(client->slPackageId().has_value());
    EXPECT_EQ(client->slPackageId()->size(), 36u);
    EXPECT_EQ(client->slPackageId(), server->slPackageId());
    EXPECT_NE(client->slPackageId(), LocalTransport::CreatePair(nullptr)->slPackageId());
    EXPECT_FALSE(client->dataHash().has_value());
    EXPECT_FALSE(server->geoCountry().has_value());
}

TEST(LocalTransport, DroppingTheClientEndEndsAWaitingServer) {
    CapturingRunner runner;
    auto client = LocalTransport::CreatePair(runner.Runner());
    client->Connect().GetResult();
    auto server = runner.Server();
    auto waiting = server->Receive();
    client.reset();
    ASSERT_TRUE(WaitFor(waiting));
    EXPECT_EQ(ErrorOf(waiting), korv::ErrorType::Disconnected);
}

}  // namespace
}  // namespace quarnel::zeph
