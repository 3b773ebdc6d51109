#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <random>
#include <thread>

#include "client/kernel/connection.h"
#include "client/kernel/connection_seams.h"
#include "client/kernel/main_thread_queue.h"
#include "client/kernel/speculative_requests.h"
#include "client/kernel/tests/support/kernel_fixture.h"
#include "client/localhost/local_host.h"
#include "client/network/contract/profile_files.h"
#include "client/network/local/local_server.h"
#include "client/network/local/local_transport.h"
#include "client/network/stubs/service_locator_stub.h"
#include "shared/runtime/request_client_extensions.h"
#include "shared/runtime/zeph_entry_point.h"
#include "shared/profile/status.h"

namespace tamrows::client {
namespace {

using quarnel::zeph::LocalServer;
using quarnel::zeph::LocalTransport;

constexpr const char* kPlayer = "device-7";

// The connection and its receive loop against the local server over the in-process pair, with the
// game's real content; the media source request runs locally first.
class ConnectionLocalPlayTest : public testing::KernelTest {
protected:
    void SetUp() override {
        LocalHost::StartUp(TAMROWS_LOCAL_CONTENT_DIR);
        KernelTest::SetUp();
        folder = std::filesystem::temp_directory_path() / ("tamrows-loop-" + std::to_string(std::random_device()()));
        ConnectionSeams::Current().authData = [] { return AuthData::Device(kPlayer); };
        SpeculativeRequests::SetPolicy([](const korv::RequestBase<void>& request) {
            return dynamic_cast<const Status::SetMediaSource*>(&request) != nullptr;
        });
        auto services = std::make_shared<quarnel::zeph::ServiceLocatorStub>();
        auto game = std::make_shared<korv::ZEPHEntryPoint>(services, true, services);
        // The entry point installs the services' logger; the test reads its own.
        korv::Logger::SetCurrent(logger);
        transport = LocalTransport::CreatePair(
            [game, services, profiles = folder, done = sessionEnded](std::shared_ptr<LocalTransport> server) -> korv::Task<void> {
                co_await LocalServer::LocalServerLoop(game, server, profiles, nullptr, services);
                done->set_value();
            });
        auto started = Connection::Start(transport);
        ASSERT_TRUE(PumpUntil([&] { return started.IsCompleted(); }));
        connection = started.GetResult();
    }
    void TearDown() override {
        if (connection) {
            auto closed = connection->Close();
            PumpUntil([&] { return closed.IsCompleted(); });
            sessionEnded->get_future().wait_for(std::chrono::seconds(10));
        }
        Connection::ResetInstance();
        connection.reset();
        SpeculativeRequests::SetPolicy(nullptr);
        ConnectionSeams::Current() = ConnectionSeams();
        KernelTest::TearDown();
        std::filesystem::remove_all(folder);
    }

    // Runs frames (and the main-thread queue the pair's worker posts to) until done, for at most
    // about ten seconds of waiting.
    template <class Done>
    bool PumpUntil(Done&& done) {
        for (int i = 0; i < 10'000; ++i) {
            MainThreadQueue::Shared()->Drain();
            Frame();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    std::filesystem::path folder;
    std::shared_ptr<std::promise<void>> sessionEnded = std::make_shared<std::promise<void>>();
    std::shared_ptr<LocalTransport> transport;
    std::shared_ptr<Connection> connection;
};

TEST_F(ConnectionLocalPlayTest, ConfirmedAndBlockingRequestsLeaveTheClientEqualToTheServer) {
    auto login = connection->SendAuthRequest();
    ASSERT_TRUE(PumpUntil([&] { return login.IsCompleted(); }));
    login.GetResult();
    connection->StartRequestLoop();
    ASSERT_TRUE(PumpUntil([&] { return connection->connectedNormal; }));

    auto source = std::make_shared<Status::SetMediaSource>();
    source->source = "loop-test";
    korv::RequestClientExtensions::Run(*source);
    // Completed by its local run at once.
    EXPECT_TRUE(source->IsCompleted());
    auto settings = std::make_shared<Status::UpdateSettings>();
    settings->lang = "English";
    korv::RequestClientExtensions::Run(*settings);
    ASSERT_TRUE(PumpUntil([&] { return settings->IsCompleted() && connection->requestsPendingResponse.empty(); }));
    settings->ThrowOnError();

    EXPECT_TRUE(logger->Contains("Confirmation response " + std::to_string(source->clientInfo->clientRequestId)));
    EXPECT_FALSE(logger->Contains("DESYNC"));
    EXPECT_FALSE(logger->Contains("UNEXPECTED MESSAGE"));

    const auto stored = quarnel::zeph::ProfileFiles(folder).Load(kPlayer);
    ASSERT_NE(stored, nullptr);
    const auto client = connection->profile->DumpClientProfile();
    const auto& status = connection->profile->GetModule<Status>(true);
    EXPECT_EQ(status.mediaSource, "loop-test");
    ASSERT_FALSE(stored->Data.empty());
    for (const auto& [name, bytes] : stored->Data) {
        SCOPED_TRACE(name);
        // The debug lines are the client's own (those of the answers it received, such as the
        // login's award line), as the local host's comparison also leaves them out.
        if (name == "SDebug") continue;
        const auto* mine = (*client)[name];
        ASSERT_NE(mine, nullptr);
        EXPECT_EQ(*mine, bytes);
    }
}

}  // namespace
}  // namespace tamrows::client
