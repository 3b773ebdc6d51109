/*
 * Follows an account conflict from its offer to the player's choice by logging a Connection in to
 * LocalServer over an in-process pair. Open starts a server loop and a connection, then logs in
 * with whatever the authData seam returns at that moment, so the test steers each login through
 * that callback. PumpUntil does the waiting by draining the main-thread queue and running frames.
 * The steps depend on their order, because the profile folder outlives every Open and keeps what
 * earlier logins stored.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "client/kernel/connection.h"
#include "client/kernel/connection_seams.h"
#include "client/kernel/main_thread_queue.h"
#include "client/kernel/tests/support/kernel_fixture.h"
#include "client/localhost/local_host.h"
#include "client/network/contract/profile_files.h"
#include "client/network/local/local_server.h"
#include "client/network/local/local_transport.h"
#include "client/network/stubs/service_locator_stub.h"
#include "shared/runtime/zeph_entry_point.h"
#include "shared/profile/status.h"
#include "shared/profile/status_requests.h"

namespace tamrows::client {
namespace {

using quarnel::zeph::LocalServer;
using quarnel::zeph::LocalTransport;

constexpr const char* kDevicePlayer = "device-7";
// Serves first as a device id, which stores the second profile, and later as the authId of the
// Facebook login that meets it.
constexpr const char* kSocialPlayer = "social-7";

// Connections to local play's server over the in-process pair, the game's real content and one
// profile folder, whose account-id mapping and stored profiles the server reads.
class ProfileConflictLocalPlayTest : public testing::KernelTest {
protected:
    void SetUp() override {
        LocalHost::StartUp(TAMROWS_LOCAL_CONTENT_DIR);
        KernelTest::SetUp();
        folder = std::filesystem::temp_directory_path() / ("tamrows-conflict-" + std::to_string(std::random_device()()));
        services = std::make_shared<quarnel::zeph::ServiceLocatorStub>();
        game = std::make_shared<korv::ZEPHEntryPoint>(services, true, services);
        quarnel::zeph::ServiceLocatorStub::UseProfileFolder(folder, game);
        // Creating the entry point installs the services' own logger, so the fixture's logger goes
        // back in only after it.
        korv::Logger::SetCurrent(logger);
    }
    void TearDown() override {
        Close();
        // The test's callbacks hold references to locals of its body, which are gone by now, so
        // fresh seams replace them before another test can call one.
        ConnectionSeams::Current() = ConnectionSeams();
        quarnel::zeph::ServiceLocatorStub::UseProfileFolder(folder, {});
        KernelTest::TearDown();
        std::filesystem::remove_all(folder);
    }

    // A new connection, logged in with the seams' login data.
    void Open() {
        Close();
        ended = std::make_shared<std::promise<void>>();
        auto transport = LocalTransport::CreatePair(
            [game = game, services = services, profiles = folder, done = ended](std::shared_ptr<LocalTransport> server) -> korv::Task<void> {
                co_await LocalServer::LocalServerLoop(game, server, profiles, nullptr, services);
                done->set_value();
            });
        auto started = Connection::Start(transport);
        ASSERT_TRUE(PumpUntil([&] { return started.IsCompleted(); }));
        connection = started.GetResult();
        auto login = connection->SendAuthRequest();
        ASSERT_TRUE(PumpUntil([&] { return login.IsCompleted(); }));
        // A refused login throws here, while a conflict answer returns normally and leaves
        // authProfile empty.
        login.GetResult();
    }
    void Close() {
        if (!connection) return;
        auto closed = connection->Close();
        PumpUntil([&] { return closed.IsCompleted(); });
        // The promise is fulfilled once the server loop returns; waiting for it, for at most ten
        // seconds, lets the old session finish before the next login or the folder's removal.
        ended->get_future().wait_for(std::chrono::seconds(10));
        Connection::ResetInstance();
        connection.reset();
    }
    template <class Done>
    bool PumpUntil(Done&& done) {
        // With a one-millisecond sleep per round, 10,000 rounds give up after ten seconds or more.
        // Even a condition that already holds costs one round, since it is tested after the frame.
        for (int i = 0; i < 10'000; ++i) {
            MainThreadQueue::Shared()->Drain();
            Frame();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    std::optional<std::string> LoggedInAs() const {
        return connection && connection->authProfile ? connection->authProfile->Id : std::nullopt;
    }
    bool Conflict() const {
        // A missing answer, a missing list and an empty list all mean no conflict; the connection
        // itself must exist, so call Open first.
        return connection->lastAuthResponse && connection->lastAuthResponse->profileConflict &&
               !connection->lastAuthResponse->profileConflict->empty();
    }

    std::filesystem::path folder;
    std::shared_ptr<quarnel::zeph::ServiceLocatorStub> services;
    std::shared_ptr<korv::IGameContext> game;
    std::shared_ptr<std::promise<void>> ended;
    std::shared_ptr<Connection> connection;
};

TEST_F(ProfileConflictLocalPlayTest, TwoStoredProfilesGiveTheConflictAndTheChoiceLogsInAsIt) {
    // Two stored players: this device's and the social account's (played on another device).
    for (const char* player : {kDevicePlayer, kSocialPlayer}) {
        ConnectionSeams::Current().authData = [player] { return AuthData::Device(player); };
        Open();
        EXPECT_EQ(LoggedInAs(), player);
    }
    // A social account nobody stored is linked to the device's profile, no conflict.
    std::optional<std::string> chosen;
    std::string socialId = "new-social";
    // Captured by reference, so changing socialId or chosen changes the next login without a new
    // callback; the device id stays device-7 throughout.
    ConnectionSeams::Current().authData = [&] {
        AuthData data;
        data.deviceId = kDevicePlayer;
        data.authType = static_cast<std::int32_t>(AuthPlatform::Facebook);
        data.authId = socialId;
        data.profileId = chosen;
        return data;
    };
    Open();
    EXPECT_FALSE(Conflict());
    EXPECT_EQ(LoggedInAs(), kDevicePlayer);

    // Signed in to the stored social account on this device: both profiles are offered.
    socialId = kSocialPlayer;
    std::shared_ptr<const AuthResponseData> offered;
    ConnectionSeams::Current().setSelectedProfileId = [&chosen](const std::string& id) { chosen = id; };
    ConnectionSeams::Current().showProfileConflict = [&offered](std::shared_ptr<const AuthResponseData> answer) {
        offered = answer;
        return korv::Task<std::optional<std::string>>::FromResult(std::optional<std::string>(kSocialPlayer));
    };
    Open();
    ASSERT_TRUE(Conflict());
    EXPECT_EQ(LoggedInAs(), std::nullopt) << "the conflict answer carries no profile";
    // Refers into lastAuthResponse, whose conflict is gone after the choice below, so it is read
    // only before that.
    const std::vector<ProfileConflict>& list = *connection->lastAuthResponse->profileConflict;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, kSocialPlayer);
    EXPECT_EQ(list[0].platform, AuthPlatform::Facebook);
    EXPECT_EQ(list[1].id, kDevicePlayer);
    EXPECT_EQ(list[1].platform, AuthPlatform::Device);
    for (const ProfileConflict& record : list) {
        ProfileConflict copy = record;
        const BasicProfileInfo* info = copy.info.TryGetPtr<BasicProfileInfo>();
        ASSERT_NE(info, nullptr) << "each record carries its stored profile's facts";
        EXPECT_EQ(info->level, record.level);
        EXPECT_GE(record.level, 1);
    }

    // No Open here: the login is repeated on the same connection. The seam's answer, social-7,
    // reaches chosen through setSelectedProfileId, and authData then sends it as profileId.
    auto choice = connection->ShowProfileConflict();
    ASSERT_TRUE(PumpUntil([&] { return choice.IsCompleted(); }));
    choice.GetResult();
    EXPECT_NE(offered, nullptr);
    EXPECT_EQ(chosen, kSocialPlayer);
    EXPECT_FALSE(Conflict());
    EXPECT_EQ(LoggedInAs(), kSocialPlayer) << "the repeated login with the chosen profile logs in as it";

    // The choice linked both identities to it: later logins reach it at once.
    chosen.reset();
    // With chosen cleared, the login sends no profile id, so reaching social-7 proves the stored
    // link and not a repeated choice.
    Open();
    EXPECT_FALSE(Conflict());
    EXPECT_EQ(LoggedInAs(), kSocialPlayer);
}

}  // namespace
}  // namespace tamrows::client
