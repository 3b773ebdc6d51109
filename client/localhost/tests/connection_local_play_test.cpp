/*
 * Runs a real client connection against the in-process local server and checks that both end with
 * the same profile. The fixture starts the local host, connects over the pair's transport and
 * drives everything by pumping frames, as nothing here completes by blocking. The test then logs
 * in, sends one request that runs locally first and one that waits for the server, and compares
 * the client's profile with the stored file module by module.
 */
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
#include "client/localhost/tests/support/local_play_pair.h"
#include "client/network/contract/profile_files.h"
#include "client/network/local/local_server.h"
#include "client/network/local/local_transport.h"
#include "client/network/stubs/service_locator_stub.h"
#include "shared/runtime/request_client_extensions.h"
#include "shared/runtime/zeph_entry_point.h"
#include "shared/profile/status.h"

namespace tamrows::client {
namespace {

constexpr const char* kPlayer = "device-7";

// The connection and its receive loop against the local server over the in-process pair, with the
// game's real content; the media source request runs locally first.
class ConnectionLocalPlayTest : public testing::KernelTest {
protected:
    void SetUp() override {
        LocalHost::StartUp(TAMROWS_LOCAL_CONTENT_DIR);
        KernelTest::SetUp();
        // The login uses the same id under which the test later loads the stored profile.
        ConnectionSeams::Current().authData = [] { return AuthData::Device(kPlayer); };
        // Only SetMediaSource may run ahead of the server; UpdateSettings is left to wait for its
        // answer, so the test covers both ways.
        SpeculativeRequests::SetPolicy([](const korv::RequestBase<void>& request) {
            return dynamic_cast<const Status::SetMediaSource*>(&request) != nullptr;
        });
        pair = std::make_unique<testing::LocalPlayPair>("tamrows-loop-", logger);
        auto started = Connection::Start(pair->transport);
        ASSERT_TRUE(PumpUntil([&] { return started.IsCompleted(); }));
        connection = started.GetResult();
    }
    void TearDown() override {
        // TearDown also runs after a failed assertion in SetUp, when the pair may not exist yet.
        // The client is closed first, while the fixture can still run frames, and the pair is
        // released last.
        if (pair) pair->CloseClient(connection, [this] { Frame(); });
        SpeculativeRequests::SetPolicy(nullptr);
        ConnectionSeams::Current() = ConnectionSeams();
        KernelTest::TearDown();
        pair.reset();
    }

    // Runs frames until `done` holds; the result is false when it never did, so callers assert it.
    template <class Done>
    bool PumpUntil(Done&& done) {
        return testing::PumpLocalPlayUntil([this] { Frame(); }, std::forward<Done>(done));
    }

    std::unique_ptr<testing::LocalPlayPair> pair;
    std::shared_ptr<Connection> connection;
};

TEST_F(ConnectionLocalPlayTest, ConfirmedAndBlockingRequestsLeaveTheClientEqualToTheServer) {
    auto login = connection->SendAuthRequest();
    ASSERT_TRUE(PumpUntil([&] { return login.IsCompleted(); }));
    login.GetResult();
    // Started only after the login has completed; the requests below wait until the connection
    // reports its normal state.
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
    // The settings' completion alone is not enough: the empty pending list shows that the media
    // source request, complete since its local run, has been answered as well.
    ASSERT_TRUE(PumpUntil([&] { return settings->IsCompleted() && connection->requestsPendingResponse.empty(); }));
    settings->ThrowOnError();

    EXPECT_TRUE(logger->Contains("Confirmation response " + std::to_string(source->clientInfo->clientRequestId)));
    EXPECT_FALSE(logger->Contains("DESYNC"));
    EXPECT_FALSE(logger->Contains("UNEXPECTED MESSAGE"));

    const auto stored = quarnel::zeph::ProfileFiles(pair->folder).Load(kPlayer);
    ASSERT_NE(stored, nullptr);
    const auto client = connection->profile->DumpClientProfile();
    const auto& status = connection->profile->GetModule<Status>(true);
    EXPECT_EQ(status.mediaSource, "loop-test");
    // An empty stored profile would let the loop below pass without comparing anything.
    ASSERT_FALSE(stored->Data.empty());
    for (const auto& [name, bytes] : stored->Data) {
        SCOPED_TRACE(name);
        // The debug lines are the client's own (those of the answers it received, such as the
        // login's award line), as the local host's comparison also leaves them out.
        if (name == "SDebug") continue;
        const auto* mine = (*client)[name];
        ASSERT_NE(mine, nullptr);
        // Compares serialized bytes, so a difference in any field of the module shows.
        EXPECT_EQ(*mine, bytes);
    }
}

}  // namespace
}  // namespace tamrows::client
