/*
 * Opening the support chat against an in-process local server must first upload the client's log
 * archive and then hand its download link to the chat. The fixture starts the local server, points
 * its file links at a test HTTP server and logs a client in; the test then shows the chat and runs
 * frames until a conversation is recorded. The upload travels as a real HTTP request, so the
 * server's record, the archive on disk and the conversation's fields can be compared with each
 * other.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <boost/json/array.hpp>

#include "client/engine_bridge/http_web_transport.h"
#include "client/kernel/connection.h"
#include "client/kernel/connection_seams.h"
#include "client/kernel/engine_seams.h"
#include "client/localhost/local_host.h"
#include "client/localhost/tests/support/local_play_pair.h"
#include "client/network/http/http_client.h"
#include "client/network/http/tests/support/test_http_server.h"
#include "client/network/stubs/s3_file_links_stub.h"
#include "client/sdk/plugins/tests/support/sdk_world.h"
#include "client/sdk/plugins/wrappers/helpshift_impl.h"

namespace tamrows::client {
namespace {

using quarnel::zeph::testing::Answer;
using quarnel::zeph::testing::RecordedRequest;
using quarnel::zeph::testing::TestHttpServer;

constexpr const char* kLocalPlayer = "device-support-1";

// The support chat's screens as the SDK would open them; the configuration of each is kept.
class OpenedChatSdk final : public HelpshiftImpl::Sdk {
public:
    std::vector<boost::json::object> conversations;
    void Install(const std::string&, const std::string&, const boost::json::object&) override {}
    void SetEventListener(std::shared_ptr<HelpshiftListener>) override {}
    void RequestUnreadMessagesCount(bool) override {}
    void RegisterPushToken(const std::string&) override {}
    void Login(const boost::json::object&) override {}
    void Logout() override {}
    void SetLanguage(const std::string&) override {}
    void ShowConversation(const boost::json::object& config) override { conversations.push_back(config); }
    void ShowFAQs(const boost::json::object&) override {}
};

// The client logged in to the local server over the in-process pair, its web requests over HTTP,
// and the local server's file links under the test HTTP server, which takes every PUT.
class HelpshiftLocalPlayTest : public ::testing::Test {
protected:
    // The order matters: the world supplies the logger the pair is built with, and the file links
    // and the login identity are in place before the login starts.
    void SetUp() override {
        LocalHost::StartUp(TAMROWS_LOCAL_CONTENT_DIR);
        world = std::make_unique<testing::SdkWorld>(&web);
        quarnel::zeph::UseLocalFileLinks(files.Url("/logs"));
        ConnectionSeams::Current().authData = [] { return AuthData::Device(kLocalPlayer); };
        pair = std::make_unique<testing::LocalPlayPair>("tamrows-support-", world->engine.logger);
        // Nothing advances unless frames run, so the login is given PumpUntil to drive it until
        // its own condition holds.
        connection = testing::LogInOverPair(*pair, [this](const std::function<bool()>& done) { return PumpUntil(done); });
        ASSERT_NE(connection, nullptr);
    }
    // The client is closed while the world can still run frames for it. The pair may be null here,
    // because TearDown also runs when SetUp stops early. The file links and the seams are
    // process-wide, so they go back to their defaults for the next test.
    void TearDown() override {
        if (pair) pair->CloseClient(connection, [this] { world->Frames(1); });
        quarnel::zeph::UseLocalFileLinks(std::nullopt);
        ConnectionSeams::Current() = ConnectionSeams();
        world.reset();
        pair.reset();
    }

    template <class Done>
    bool PumpUntil(Done&& done) {
        return testing::PumpLocalPlayUntil([this] { world->Frames(1); }, std::forward<Done>(done));
    }

    // A PUT gets 200 and every other method 405, both with an empty body.
    TestHttpServer files{[](const RecordedRequest& request) { return Answer(request.method == "PUT" ? 200 : 405, ""); }};
    // Declared before the world, which holds a pointer to it, and so destroyed after it.
    HttpWebTransport web{std::make_shared<quarnel::zeph::HttpClient>()};
    std::unique_ptr<testing::SdkWorld> world;
    std::unique_ptr<testing::LocalPlayPair> pair;
    std::shared_ptr<Connection> connection;
};

TEST_F(HelpshiftLocalPlayTest, TheLogsGoToTheLocalServersLinkAndTheTicketCarriesItsDownloadLink) {
    auto sdk = std::make_shared<OpenedChatSdk>();
    HelpshiftImpl::InstallSdk(sdk);
    OptionalPlugin<Helpshift>::RegisterImplementation<HelpshiftImpl>();
    OptionalPluginBase::InitAllPlugins();

    OptionalPlugin<Helpshift>::Instance().Show(std::nullopt, "tag");
    // Show returns before the chat is open; the upload and the opening happen while frames are
    // pumped.
    ASSERT_TRUE(PumpUntil([&] { return !sdk->conversations.empty(); }));

    EXPECT_TRUE(world->Logged("GenerateUploadFileLink"));
    const std::vector<RecordedRequest> requests = files.Requests();
    // Fatal on failure, because the lines below index the first request.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "PUT");
    EXPECT_EQ(requests[0].target, "/logs/upload/support-logs-1.zip");
    EXPECT_EQ(requests[0].Header("content-type"), "application/zip");
    // The archive is read back from the cache folder in binary mode, so that its bytes can be
    // matched to the uploaded body. A zip starts with the letters PK.
    std::ifstream dump(std::filesystem::path(Engine::Folders().cacheFolder()) / "tmw_logs.log", std::ios::binary);
    const std::string zip((std::istreambuf_iterator<char>(dump)), std::istreambuf_iterator<char>());
    EXPECT_EQ(zip.substr(0, 2), "PK");
    // Compared inside EXPECT_TRUE, so a mismatch does not print two binary archives.
    EXPECT_TRUE(requests[0].body == zip);
    const boost::json::object& fields = sdk->conversations.back().at("cifs").as_object();
    // The upload went to /logs/upload/support-logs-1.zip, while the ticket carries
    // /logs/files/support-logs-1.zip: same name, different path.
    EXPECT_EQ(fields.at("curgamelogs").at("value").as_string(), files.Url("/logs/files/support-logs-1.zip"));
    EXPECT_EQ(fields.at("player_id").at("value").as_string(), connection->profile->id());
}

}  // namespace
}  // namespace tamrows::client
