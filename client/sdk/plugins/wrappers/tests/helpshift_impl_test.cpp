/*
 * Tests HelpshiftImpl from start-up to the opened chat screen, using a fake chat SDK, a fake
 * request sender and a scripted web transport. The fixture supplies configs, locale and identity;
 * a test then adds a profile, a connection or log files as it needs them. Show is asynchronous, so
 * tests run engine frames until the fake has recorded an opened screen and then inspect its
 * configuration. The log tests follow the same route through GetLogsOrUrl, with link answers and
 * upload results decided by the test.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/json/serialize.hpp>

#include "client/gui/core/screen_controller.h"
#include "client/kernel/connection.h"
#include "client/kernel/connection_seams.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/log_collector.h"
#include "client/kernel/tests/support/recording_transport.h"
#include "client/sdk/plugins/tests/support/sdk_world.h"
#include "client/sdk/plugins/wrappers/helpshift_impl.h"
#include "engine/web/scripted_web_transport.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/offers/payments_data.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/localization/locale.h"
#include "shared/modules/commerce/payments.h"
#include "shared/profile/status.h"
#include "shared/runtime/client_profile.h"
#include "shared/runtime/module.h"
#include "shared/runtime/tests/support/fake_request_sender.h"

namespace tamrows::client {
namespace {

using configs::testing::MakeItem;

// The support-chat SDK as a recording fake: every call is a line; the configurations of the
// screens it was asked to open are kept.
class RecordingSupportChatSdk final : public HelpshiftImpl::Sdk {
public:
    // `calls` keeps the order of the SDK calls, while `opened` keeps the full configurations,
    // which would be unwieldy as text lines.
    std::vector<std::string> calls;
    std::vector<boost::json::object> opened;
    std::shared_ptr<HelpshiftListener> listener;

    void Install(const std::string& platformId, const std::string& domain, const boost::json::object& config) override {
        calls.push_back("Install " + platformId + " " + domain + " " + boost::json::serialize(config));
    }
    void SetEventListener(std::shared_ptr<HelpshiftListener> value) override {
        calls.push_back("SetEventListener");
        // Holding the listener lets a test send SDK events to the wrapper by hand.
        listener = std::move(value);
    }
    void RequestUnreadMessagesCount(bool fromServer) override {
        calls.push_back(std::string("RequestUnreadMessagesCount ") + (fromServer ? "true" : "false"));
    }
    void RegisterPushToken(const std::string& token) override { calls.push_back("RegisterPushToken " + token); }
    void Login(const boost::json::object& userData) override { calls.push_back("Login " + boost::json::serialize(userData)); }
    void Logout() override { calls.push_back("Logout"); }
    void SetLanguage(const std::string& language) override { calls.push_back("SetLanguage " + language); }
    void ShowConversation(const boost::json::object& config) override {
        calls.push_back("ShowConversation");
        opened.push_back(config);
    }
    void ShowFAQs(const boost::json::object& config) override {
        calls.push_back("ShowFAQs");
        opened.push_back(config);
    }

    // The custom issue field's value of the last opened screen; none without the field.
    std::optional<std::string> Field(const std::string& name) const {
        // A screen must have been opened before this is called, because back() on an empty vector
        // is undefined. A field is an object with its type and value, and the value is what comes
        // back.
        const boost::json::object& fields = opened.back().at("cifs").as_object();
        const boost::json::value* field = fields.if_contains(name);
        return field ? std::optional<std::string>(std::string(field->at("value").as_string())) : std::nullopt;
    }
    // Like Field, this needs at least one opened screen; the tags come back in the order in which
    // they were sent.
    std::vector<std::string> Tags() const {
        std::vector<std::string> tags;
        for (const boost::json::value& tag : opened.back().at("tags").as_array()) tags.emplace_back(tag.as_string());
        return tags;
    }
};

// A push-token source for the wrapper's token query.
class PushTokenProbe : public FireBase {
public:
    static std::string ClassName() { return "PushTokenProbe"; }
    korv::Task<std::optional<std::string>> GetFcmTokenAsync() override {
        // The task is already finished, so the wrapper can register the token without waiting for
        // further frames.
        return korv::Task<std::optional<std::string>>::FromResult(std::optional<std::string>("push-7"));
    }
};

// A file that cannot be opened gives an empty string and no error, so callers have to check the
// content.
std::string ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

class HelpshiftImplTest : public ::testing::Test {
protected:
    HelpshiftImplTest() {
        HelpshiftImpl::InstallSdk(sdk);
        // The lambda reads `auth` at the time of the call, so a test can change the identity
        // between two Show calls.
        ConnectionSeams::Current().authData = [this] { return auth; };
        // The two parts of the locale end up in different places: the name "English" becomes a
        // ticket tag, the code "en" goes to SetLanguage and the in_game_language field.
        auto locale = std::make_shared<korv::localization::Locale>("English");
        locale->isoCode = "en";
        korv::localization::Locale::SetLocale(locale);
        // The payments module has to be known to both the module registry and the serializer,
        // because LoadProfile passes it on in serialized form.
        korv::ModuleBase::Register<modules::Payments>();
        korv::Serialization::RegisterType<modules::Payments>();
        global->uploadHsLogs = true;
        // The keys are sums in cents, matching the prices LoadProfile writes; the highest key not
        // above the player's sum gives the tag.
        payments->helpshiftPaymentTags = {{0, "free"}, {100, "minnow"}, {1000, "whale"}};
        // The fixture keeps its own pointers to these config items, so a test can change a setting
        // in place after they are loaded.
        configs = std::make_unique<configs::testing::LoadedConfigs>(std::vector<std::shared_ptr<korv::GameItemBase>>{global, payments});
    }
    // These globals outlive the fixture. The body runs before the members are destroyed, so
    // clearing the current profile here keeps the global pointer from outliving the object.
    ~HelpshiftImplTest() override {
        Connection::ResetInstance();
        korv::IRequestSender::SetCurrent(nullptr);
        if (profile) korv::Profile::SetCurrent(nullptr);
        ConnectionSeams::Current() = ConnectionSeams();
    }

    // InitAllPlugins runs here as well, so the SDK and any settings must be in place before a test
    // calls this.
    HelpshiftImpl& Register() {
        HelpshiftImpl& chat = OptionalPlugin<Helpshift>::RegisterImplementation<HelpshiftImpl>();
        OptionalPluginBase::InitAllPlugins();
        return chat;
    }
    // A client profile of `id` whose payments are (days ago, cents) pairs.
    void LoadProfile(const std::string& id, const std::vector<std::pair<std::int32_t, std::int32_t>>& paid = {}) {
        // A second call replaces the previous profile, which is how a test switches to another
        // player.
        profile = std::make_unique<korv::ClientProfile>();
        // The profile clock is pinned to kNow, so "days ago" means the same on any machine and
        // date.
        profile->SyncWithServerTime(korv::Timestamp(kNow), false);
        profile->SetAsGlobal();
        modules::Payments module;
        for (const auto& [daysAgo, cents] : paid) {
            configs::PaymentHistoryEntry entry;
            // One day is 86,400 seconds: a payment 120 days ago is stamped 10,368,000 seconds
            // before kNow.
            entry.time = korv::Timestamp(kNow - daysAgo * 86'400);
            entry.price = cents;
            module.history.push_back(entry);
        }
        auto data = std::make_shared<korv::ProfileData>();
        data->Id = id;
        data->Hash = "h0";
        // The module goes in serialized and is read back by LoadFromServer, so the wrapper sees a
        // profile that was loaded and not one assembled in memory.
        data->Set("Payments", korv::Serialization::Serialize(module));
        profile->LoadFromServer(data);
    }
    // A connection that is up; requests go to the fake sender instead.
    void GoOnline() {
        // The order matters: the connection starts on the recording transport and gets a frame to
        // finish, and only then does the fake sender take over the requests.
        transport = std::make_shared<testing::RecordingTransport>();
        auto started = Connection::Start(transport);
        world.Frames(1);
        ASSERT_TRUE(started.IsCompleted());
        // The connection's own profile is not the test's.
        korv::Profile::SetCurrent(profile.get());
        sender = korv::testing::FakeRequestSender::Install();
    }
    // Answers the oldest pending request with the links.
    void AnswerLinks(const std::string& uploadUrl, const std::string& linkUrl) {
        UploadFileLinkResponse response;
        response.uploadUrl = uploadUrl;
        response.linkUrl = linkUrl;
        korv::SharedMessage answer;
        answer.Data = korv::Serialization::Serialize(response);
        // The sender answers its oldest request first, so a test with several chats must answer
        // them in the order they were opened.
        sender->Answer(answer);
    }
    // Opens the chat and runs frames until a screen opened.
    void ShowAndWait(HelpshiftImpl& chat, std::optional<std::string> prefill, std::optional<std::string> tag) {
        // Screens pile up in `opened` over a test, so the wait looks for growth past the count
        // before Show and not merely for a non-empty list.
        const std::size_t before = sdk->opened.size();
        chat.Show(prefill, tag);
        world.engine.FramesUntil([&] { return sdk->opened.size() > before; }, "chat opened");
    }
    engine::web::ScriptedWebTransport& web() { return *world.host().Scripted(); }
    // Both dump forms are written to this one path, which lets a test read back an archive or
    // block the text dump.
    static std::filesystem::path DumpFile() { return std::filesystem::path(Engine::Folders().cacheFolder()) / "tmw_logs.log"; }

    // A fixed time in whole seconds that still fits a signed 32-bit number.
    static constexpr std::int32_t kNow = 1'800'000'000;
    // Built before the other members and destroyed after them, so the engine side is there for as
    // long as they are.
    testing::SdkWorld world;
    std::shared_ptr<RecordingSupportChatSdk> sdk = std::make_shared<RecordingSupportChatSdk>();
    AuthData auth = AuthData::Device("device-3");
    std::shared_ptr<configs::GlobalConfigs> global = MakeItem<configs::GlobalConfigs>(90001, "GlobalConfigs");
    std::shared_ptr<configs::PaymentsData> payments = MakeItem<configs::PaymentsData>(90002, "PaymentsData");
    std::unique_ptr<configs::testing::LoadedConfigs> configs;
    std::unique_ptr<korv::ClientProfile> profile;
    std::shared_ptr<testing::RecordingTransport> transport;
    std::shared_ptr<korv::testing::FakeRequestSender> sender;
};

TEST_F(HelpshiftImplTest, InitInstallsOnceWithTheSettingsAndRegistersThePushToken) {
    OptionalPlugin<FireBase>::RegisterImplementation<PushTokenProbe>();
    // The settings must be set before Register, since start-up reads them there. Both platform ids
    // are filled in to show that the Android one is picked.
    SdkHost::Current().settings = [] {
        SdkSettings settings;
        settings.supportChatDomain = "support.invalid";
        settings.supportChatPlatformId = "android-id";
        settings.supportChatIosPlatformId = "ios-id";
        return settings;
    };
    HelpshiftImpl& chat = Register();
    // Register has already initialised the plug-in; this second call must not add to the recorded
    // list.
    chat.Init();
    EXPECT_EQ(sdk->calls, (std::vector<std::string>{R"(Install android-id support.invalid {"screenOrientation":4,"isForChina":false})",
                                                    "SetEventListener", "RequestUnreadMessagesCount true",
                                                    "RegisterPushToken push-7"}));
    // The SDK receives the shared global listener, which passes events on to its `target`, so that
    // has to point at this wrapper.
    ASSERT_EQ(sdk->listener, HelpshiftListener::Global());
    EXPECT_EQ(sdk->listener->target, &chat);
}

// A count above zero sets the unread mark and zero clears it. A missing count or one of another
// JSON type leaves the mark as it was, and so does an event of another name.
TEST_F(HelpshiftImplTest, UnreadCountEventsAreReadByType) {
    HelpshiftImpl& chat = Register();
    struct Case {
        const char* name;
        std::string event;
        boost::json::object data;
        bool before;
        bool after;
    };
    // The large count is 1 shifted left by 40, whose low 32 bits are all zero; cut to 32 bits it
    // would read as 0 and the mark would stay off.
    const std::vector<Case> cases = {
        {"a positive count", "receivedUnreadMessageCount", {{"count", std::int64_t(3)}}, false, true},
        {"a count beyond 32 bits", "receivedUnreadMessageCount", {{"count", std::int64_t(1) << 40}}, false, true},
        {"a zero count", "receivedUnreadMessageCount", {{"count", std::int64_t(0)}}, true, false},
        {"a count as text", "receivedUnreadMessageCount", {{"count", "3"}}, false, false},
        {"a count as a fraction", "receivedUnreadMessageCount", {{"count", 3.0}}, true, true},
        {"no count", "receivedUnreadMessageCount", {}, true, true},
        {"another event", "conversationEnded", {{"count", std::int64_t(3)}}, false, false},
    };
    for (const Case& c : cases) {
        // The starting state is forced for each case, so that an unchanged mark can be told from
        // one that was set again.
        chat.hasUnreadMessages = c.before;
        sdk->listener->HandleHelpshiftEvent(c.event, c.data);
        EXPECT_EQ(chat.HasNewConversations(), c.after) << c.name;
    }
    // Six of the seven cases carry this event name. Three of those have a text, a fraction or no
    // count at all, which gives the three complaints on the next line.
    EXPECT_EQ(world.LoggedCount("Helpshift event receivedUnreadMessageCount"), 6u);
    EXPECT_EQ(world.LoggedCount("The unread message count is not a 64-bit integer"), 3u);
    sdk->listener->AuthenticationFailedForUser(HelpshiftAuthenticationFailureReason::INVALID_AUTH_TOKEN);
    EXPECT_TRUE(world.Logged("Helpshift authentication failed for user with reason INVALID_AUTH_TOKEN"));
}

// Either a prefilled message or a tag is enough to open the conversation; with neither, the FAQ
// opens.
TEST_F(HelpshiftImplTest, PrefillOrTagOpenTheConversationAndNeitherTheFaq) {
    HelpshiftImpl& chat = Register();
    struct Case {
        const char* name;
        std::optional<std::string> prefill, tag;
        const char* screen;
    };
    for (const Case& c : {Case{"neither", std::nullopt, std::nullopt, "ShowFAQs"}, Case{"a tag", std::nullopt, "tmwt: req: ban (auto)", "ShowConversation"},
                          Case{"a prefill", "Please delete", std::nullopt, "ShowConversation"}}) {
        // Set again for each case, because showing the chat is expected to clear the mark.
        chat.hasUnreadMessages = true;
        ShowAndWait(chat, c.prefill, c.tag);
        EXPECT_EQ(sdk->calls.back(), c.screen) << c.name;
        EXPECT_FALSE(chat.HasNewConversations()) << c.name;
        const boost::json::object& config = sdk->opened.back();
        // A boost::json object iterates in insertion order, so this comparison checks the order of
        // the keys along with their presence.
        std::vector<std::string> keys;
        for (const auto& entry : config) keys.emplace_back(entry.key());
        std::vector<std::string> expected{"font", "enableContactUs", "customMetadata"};
        // The prefill key appears only when there is a message and sits between the metadata and
        // the tags.
        if (c.prefill) expected.push_back("initialUserMessage");
        expected.insert(expected.end(), {"tags", "cifs"});
        EXPECT_EQ(keys, expected) << c.name;
        if (c.prefill) {
            EXPECT_EQ(config.at("initialUserMessage").as_string(), *c.prefill);
        }
        std::vector<std::string> tags{"android", "English", "tamrows"};
        // The caller's tag comes last, after the platform, language and product tags.
        if (c.tag) tags.push_back(*c.tag);
        EXPECT_EQ(sdk->Tags(), tags) << c.name;
    }
}

// Without a profile the ticket has no player id, no state and no payment tag, yet it still names
// the device and carries the logs.
TEST_F(HelpshiftImplTest, WithoutAProfileTheFieldsHoldNoPlayer) {
    HelpshiftImpl& chat = Register();
    ShowAndWait(chat, std::nullopt, "tag");
    const boost::json::object& fields = sdk->opened.back().at("cifs").as_object();
    std::vector<std::string> names;
    for (const auto& entry : fields) names.emplace_back(entry.key());
    EXPECT_EQ(names, (std::vector<std::string>{"in_game_language", "time_zone", "device_id", "curgamelogs"}));
    EXPECT_EQ(sdk->Field("in_game_language"), "en");
    EXPECT_EQ(sdk->Field("device_id"), "device-3");
    EXPECT_EQ(fields.at("curgamelogs").at("type").as_string(), "multiline");
    EXPECT_EQ(sdk->Tags(), (std::vector<std::string>{"android", "English", "tamrows", "tag"}));
    EXPECT_EQ(sdk->opened.back().at("customMetadata").at("RAM").as_string(),
              std::to_string(world.host().Device().systemMemorySize) + " mb");

    // A social identity names its platform even without a profile; a direct login its number.
    auth.authType = static_cast<std::int32_t>(AuthPlatform::Facebook);
    auth.authId = "fb-1";
    ShowAndWait(chat, std::nullopt, "tag");
    EXPECT_EQ(sdk->Field("platform_id"), "Facebook fb-1");
    auth = AuthData::Direct("player-9");
    ShowAndWait(chat, std::nullopt, "tag");
    EXPECT_EQ(sdk->Field("platform_id"), "0 player-9");
}

// The plus in the field is fixed text and the offset brings its own sign, so a zone behind UTC
// shows both signs.
TEST_F(HelpshiftImplTest, TheTimeZoneKeepsTheOffsetsSign) {
    HelpshiftImpl& chat = Register();
    const char* saved = getenv("TZ");
    // The value is copied before setenv runs, because the pointer from getenv may no longer be
    // valid after the environment changes.
    const std::string previous = saved ? saved : "";
    struct Case {
        const char* zone;
        const char* field;
    };
    // POSIX zone strings count westwards: EST5 lies five hours behind UTC and gives -05:00:00,
    // while IST-5:30 lies ahead and gives 05:30:00.
    for (const Case& c : {Case{"UTC0", "UTC +00:00:00"}, Case{"EST5", "UTC +-05:00:00"}, Case{"IST-5:30", "UTC +05:30:00"}}) {
        setenv("TZ", c.zone, 1);
        tzset();
        EXPECT_EQ(chat.GetConversationConfig("", std::nullopt, std::nullopt).at("cifs").at("time_zone").at("value").as_string(), c.field)
            << c.zone;
    }
    // The variable belongs to the whole process, so it is put back, or removed if it was not set,
    // and the last tzset makes the C library read it again.
    if (saved) {
        setenv("TZ", previous.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST_F(HelpshiftImplTest, TheProfileGivesThePlayerTheStateAndThePaymentTag) {
    HelpshiftImpl& chat = Register();
    struct Case {
        const char* name;
        std::vector<std::pair<std::int32_t, std::int32_t>> paid;
        std::optional<std::string> tag;
    };
    // The tag depends on the sum paid within a period that reaches back more than 10 but less than
    // 120 days. For the third case the old 5000 is left out and 150 remains, which lies between
    // the keys 100 and 1000 and gives "minnow". A sum equal to a key already earns its tag, as
    // 1000 does. Earlier payments with none in the period give "ex-payer" in place of the table's
    // entry for zero.
    const std::vector<Case> cases = {
        {"never paid", {}, "free"},
        {"paid only before the period", {{120, 500}}, "ex-payer"},
        {"paid a little in the period", {{120, 5000}, {10, 150}}, "minnow"},
        {"paid exactly the top key", {{1, 1000}}, "whale"},
    };
    for (const Case& c : cases) {
        LoadProfile("player-1", c.paid);
        // The configuration is built directly, with no frames, upload or opened screen involved.
        const boost::json::object config = chat.GetConversationConfig("logs", std::nullopt, "tag");
        std::vector<std::string> tags;
        for (const boost::json::value& tag : config.at("tags").as_array()) tags.emplace_back(tag.as_string());
        std::vector<std::string> expected{"android", "English", "tamrows"};
        // The payment tag goes between the fixed tags and the caller's own.
        if (c.tag) expected.push_back(*c.tag);
        expected.push_back("tag");
        EXPECT_EQ(tags, expected) << c.name;
        const boost::json::object& fields = config.at("cifs").as_object();
        EXPECT_EQ(fields.at("player_id").at("value").as_string(), "player-1") << c.name;
        EXPECT_EQ(fields.at("platform_id").at("value").as_string(), "Device ") << c.name;
        // The expected state is produced from the same profile object: its dump, serialized and
        // then encoded as Base64.
        const std::vector<std::uint8_t> state = korv::Serialization::Serialize(*profile->DumpClientProfile());
        EXPECT_EQ(fields.at("state").at("value").as_string(), korv::Base64Encode(state)) << c.name;
        EXPECT_EQ(fields.at("state").at("type").as_string(), "multiline") << c.name;
    }
    // A table whose first key lies above the sum adds no payment tag.
    payments->helpshiftPaymentTags = {{100, "minnow"}};
    LoadProfile("player-1", {{1, 50}});
    EXPECT_EQ(HelpshiftImpl::PaymentTag(), std::nullopt);
}

// A repeated Show for the same player must not log in again, while a change of player logs the old
// one out first.
TEST_F(HelpshiftImplTest, TheSupportUserFollowsTheProfile) {
    HelpshiftImpl& chat = Register();
    // Drops the calls made during start-up, so the comparison begins with the first Show.
    sdk->calls.clear();
    LoadProfile("player-1");
    ShowAndWait(chat, std::nullopt, std::nullopt);
    ShowAndWait(chat, std::nullopt, std::nullopt);
    LoadProfile("player-2");
    ShowAndWait(chat, std::nullopt, std::nullopt);
    EXPECT_EQ(sdk->calls, (std::vector<std::string>{R"(Login {"userId":"player-1"})", "SetLanguage en", "ShowFAQs", "SetLanguage en",
                                                    "ShowFAQs", "Logout", R"(Login {"userId":"player-2"})", "SetLanguage en",
                                                    "ShowFAQs"}));
    EXPECT_EQ(chat.loggedUserId, "player-2");
}

TEST_F(HelpshiftImplTest, WithoutAnSdkShowOnlyClearsTheMark) {
    // Takes away the fixture's fake before the plug-in is registered, so start-up already runs
    // without an SDK.
    HelpshiftImpl::InstallSdk(nullptr);
    HelpshiftImpl& chat = OptionalPlugin<Helpshift>::RegisterImplementation<HelpshiftImpl>();
    OptionalPluginBase::InitAllPlugins();
    chat.hasUnreadMessages = true;
    chat.Show(std::nullopt, "tag");
    world.Frames(3);
    EXPECT_FALSE(chat.HasNewConversations());
    // The fake is no longer installed, so an empty list confirms that nothing still holds on to
    // it.
    EXPECT_TRUE(sdk->calls.empty());
}

// ---- The logs ----

TEST_F(HelpshiftImplTest, OfflineOrWithUploadsOffTheLogsGoAsText) {
    HelpshiftImpl& chat = Register();
    LogCollector::AddLog('I', "ignored before Init");
    // Writes the file of the previous session, which the dump includes. The temporary stream
    // closes at the end of this statement, so the text is on disk before the chat reads it.
    std::ofstream(LogCollector::GetFileName(true)) << "previous line\n";
    ShowAndWait(chat, std::nullopt, "tag");
    EXPECT_NE(sdk->Field("curgamelogs")->find("previous line"), std::string::npos);

    // The first half had uploads on but no connection; this half has a connection but uploads off,
    // so each condition is tested alone.
    GoOnline();
    global->uploadHsLogs = false;
    ShowAndWait(chat, std::nullopt, "tag");
    EXPECT_NE(sdk->Field("curgamelogs")->find("previous line"), std::string::npos);
    // With uploads off not even the link may be asked for, so both the request list and the web
    // transport stay empty.
    EXPECT_TRUE(sender->sent.empty());
    EXPECT_TRUE(web().Requests().empty());
}

TEST_F(HelpshiftImplTest, TheZipGoesToTheUploadLinkAndTheTicketCarriesTheDownloadLink) {
    HelpshiftImpl& chat = Register();
    GoOnline();
    // The profile is loaded after going online, because GoOnline sets the current profile from the
    // fixture's, which is still null at that point.
    LoadProfile("player-1");
    const ScreenController& screens = world.host().Table().Create("Screen controller").Add<ScreenController>();
    // The web answer has to be scripted before the link arrives, since the upload starts as soon
    // as the link is known.
    web().Script("http://files.invalid/upload/1", engine::web::ScriptedAnswer{});
    // Calls Show directly and not ShowAndWait, because the link must be answered by hand before a
    // screen can open.
    chat.Show(std::nullopt, "tag");
    ASSERT_EQ(sender->pending.size(), 1u);
    EXPECT_NE(dynamic_cast<Status::GenerateUploadFileLink*>(sender->pending.front().get()), nullptr);
    // Ten frames are about a sixth of a second at 60 frames per second, well inside the one-second
    // wait for the link.
    world.Frames(10);
    // The player cannot act while the logs are on their way.
    EXPECT_TRUE(screens.locked());
    AnswerLinks("http://files.invalid/upload/1", "http://files.invalid/get/1");
    world.engine.FramesUntil([&] { return !sdk->opened.empty(); }, "chat opened");
    EXPECT_FALSE(screens.locked());
    ASSERT_EQ(web().Requests().size(), 1u);
    const auto& put = web().Requests().front();
    EXPECT_EQ(put.method, "PUT");
    std::string contentType;
    for (const auto& [name, value] : put.headers) {
        if (name == "Content-Type") contentType = value;
    }
    EXPECT_EQ(contentType, "application/zip");
    const std::string zip = ReadWholeFile(DumpFile());
    // Zip archives begin with the letters PK, which shows that the compressed form was written and
    // not the text one.
    EXPECT_EQ(zip.substr(0, 2), "PK");
    // The dump is still on disk after the upload, so the body that was sent can be compared with
    // it byte for byte.
    EXPECT_EQ(put.body, zip);
    // The ticket gets the address for downloading, which differs from the one the file was sent
    // to.
    EXPECT_EQ(sdk->Field("curgamelogs"), "http://files.invalid/get/1");
}

// Covers a link that comes too late, a server error and an answer without an upload address. The
// ticket must carry the text logs in all three.
TEST_F(HelpshiftImplTest, AnUploadThatFailsInAnyWayFallsBackToTheText) {
    HelpshiftImpl& chat = Register();
    GoOnline();
    std::ofstream(LogCollector::GetFileName(true)) << "previous line\n";
    struct Case {
        const char* name;
        float answerAfter;  // seconds of frames before the link answer
        std::string uploadUrl;
        int status;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"a link later than a second", 1.1f, "http://files.invalid/late", 200, "The upload link did not come within a second"},
        {"a failing upload", 0.1f, "http://files.invalid/500", 500, "Log uploading result is StatusFailed (code 500)"},
        {"no upload address", 0.1f, "", 200, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case without an address has nothing to script, and no web request is expected for it.
        if (!c.uploadUrl.empty()) web().Script(c.uploadUrl, engine::web::ScriptedAnswer{c.status});
        // Requests and screens add up over the loop, so both counts are taken anew and compared as
        // differences.
        const std::size_t requests = web().Requests().size();
        const std::size_t before = sdk->opened.size();
        chat.Show(std::nullopt, "tag");
        // The delay is turned into frames at 60 a second with one extra: 1.1 gives 67 frames, past
        // the deadline, and 0.1 gives 7, well before it.
        world.Frames(static_cast<int>(c.answerAfter * 60) + 1);
        // The late case is answered too, although the chat no longer waits for it; otherwise its
        // request would stay the oldest and take the next case's answer.
        AnswerLinks(c.uploadUrl, "http://files.invalid/get");
        world.engine.FramesUntil([&] { return sdk->opened.size() > before; }, "chat opened");
        EXPECT_NE(sdk->Field("curgamelogs")->find("previous line"), std::string::npos);
        // The server error is the one case that gets as far as the PUT; the other two give up
        // before sending anything.
        EXPECT_EQ(web().Requests().size(), requests + (c.status == 500 ? 1 : 0));
        if (c.logged != nullptr) {
            EXPECT_TRUE(world.Logged(c.logged));
        }
    }
}

// Checks the cut at the limit of 100,000 bytes, including the files on either side of it.
TEST_F(HelpshiftImplTest, TheTextKeepsTheLastBytesFromALineStart) {
    const std::filesystem::path file = std::filesystem::path(Engine::Folders().cacheFolder()) / "tail.log";
    std::string text;
    // The lines differ in length, from no x up to 96, and carry their number, so a cut in the
    // wrong place changes the result.
    for (int line = 0; text.size() < 250'000; ++line) text += "line " + std::to_string(line) + " " + std::string(line % 97, 'x') + "\n";
    // The loop may overshoot, so the text is trimmed to a round size that makes the offsets below
    // easy to follow.
    text.resize(250'000);
    struct Case {
        const char* name;
        std::string content;
        std::string expected;
    };
    // For 250,000 bytes the cut falls at 150,000 and the text begins after the next line break.
    // With one byte over the limit, the cut falls just behind the added line break, yet the whole
    // first line is still dropped: it takes 8 bytes, so 99,992 remain. A tail without a line break
    // leaves nothing.
    const std::vector<Case> cases = {
        {"250,000 bytes", text, text.substr(text.find('\n', 150'000) + 1)},
        {"exactly the limit", text.substr(0, 100'000), text.substr(0, 100'000)},
        {"one byte more: the tail's first line is skipped", "\n" + text.substr(0, 100'000), text.substr(text.find('\n') + 1, 100'000 - text.find('\n') - 1)},
        {"no line break in the tail", std::string(100'001, 'x'), ""},
    };
    for (const Case& c : cases) {
        // Binary mode keeps line breaks at one byte on any platform, and truncation removes the
        // previous case's content.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.content;
        const std::string tail = HelpshiftImpl::ReadLogTail(file);
        // The sizes are compared first for a readable message; the contents go through a plain
        // comparison, so a failure does not print 100,000 bytes.
        EXPECT_EQ(tail.size(), c.expected.size()) << c.name;
        EXPECT_TRUE(tail == c.expected) << c.name;
    }
}

TEST_F(HelpshiftImplTest, ADumpThatCannotBeWrittenGivesEmptyLogsAndTheChatStillOpens) {
    HelpshiftImpl& chat = Register();
    // A directory at the dump's path keeps it from being opened as a file for writing. The
    // resulting exception ends in TextLogs, which returns an empty string, and the conversation
    // opens as usual.
    std::filesystem::create_directories(DumpFile());
    ShowAndWait(chat, std::nullopt, "tag");
    EXPECT_EQ(sdk->Field("curgamelogs"), "");
    EXPECT_EQ(sdk->calls.back(), "ShowConversation");
}

}  // namespace
}  // namespace tamrows::client
