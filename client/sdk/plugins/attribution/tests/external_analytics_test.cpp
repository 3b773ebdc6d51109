/*
 * Tests the attribution layer with recorders in place of the SDK, the FireBase plug-in and the
 * request sender. The fixture loads a profile, installs the recorders and creates the game
 * callbacks; each test then drives the code through its public calls, faked pauses, level changes
 * or SDK callbacks, and compares the recorded lines. Much of the state involved belongs to the
 * process, not to the fixture, so SetUp and TearDown reset it, and tests clear a recorder just
 * before the step they measure.
 */
#include "client/sdk/plugins/attribution/external_analytics.h"

#include <gtest/gtest.h>

#include <bson/bson.h>

#include <fstream>
#include <iterator>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <boost/json/parse.hpp>

#include "client/kernel/game_callbacks.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/local_storage.h"
#include "client/kernel/tests/support/expedition_progress_stand_in.h"
#include "client/kernel/tests/support/inventory_fixture.h"
#include "client/sdk/plugins/attribution/attribution_services.h"
#include "client/sdk/plugins/attribution/external_analytics_funnel_events.h"
#include "client/sdk/plugins/attribution/external_analytics_handler.h"
#include "client/sdk/plugins/optional_plugin.h"
#include "client/sdk/plugins/plugin_types.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status_reporting.h"
#include "shared/profile/status_requests.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/module.h"
#include "shared/runtime/shared_initialization.h"
#include "shared/runtime/tests/support/fake_request_sender.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows::client::testing {
namespace {

// The attribution SDK as a recording fake: every event is a line "name k=v k=v".
class RecordingAttributionSdk final : public ExternalAnalytics::Sdk {
public:
    std::vector<std::string> events;
    std::vector<ExternalAnalytics::AdRevenueData> adRevenues;
    // Only some overrides write here. The setters with empty bodies leave no trace, so exact
    // comparisons of this list say nothing about them.
    std::vector<std::string> calls;

    void initSDK(const std::string& devKey, const std::string& appId, ExternalAnalyticsHandler*) override {
        calls.push_back("initSDK " + devKey + " " + appId);
    }
    void startSDK() override { calls.push_back("startSDK"); }
    void sendEvent(const std::string& eventName, const std::map<std::string, std::string>& eventValues) override {
        std::string line = eventName;
        // std::map iterates in key order, so the line does not depend on the order in which the
        // code added its values: af_currency comes before af_revenue.
        for (const auto& [key, value] : eventValues) line += " " + key + "=" + value;
        events.push_back(line);
    }
    // The additional values are dropped, so tests compare only the revenue data itself.
    void logAdRevenue(const ExternalAnalytics::AdRevenueData& data, const std::map<std::string, std::string>&) override {
        adRevenues.push_back(data);
    }
    void setCustomerUserId(const std::string& id) override { calls.push_back("setCustomerUserId " + id); }
    std::string getAppsFlyerId() override { return "af-7"; }
    void setIsDebug(bool) override {}
    void setHost(const std::string&, const std::string&) override {}
    void setDisableAdvertisingIdentifiers(bool) override {}
    void setDisableCollectAppleAdSupport(bool) override {}
    void setCollectIMEI(bool) override {}
    void setCollectAndroidID(bool) override {}
    void disableIDFVCollection(bool) override {}
    void enableTCFDataCollection(bool) override {}
    void setAppInviteOneLinkID(const std::string&) override {}
    void setOutOfStore(const std::string& source) override { calls.push_back("setOutOfStore " + source); }
    void setCollectOaid(bool) override {}
    void waitForATTUserAuthorizationWithTimeoutInterval(int seconds) override {
        calls.push_back("waitForATT " + std::to_string(seconds));
    }
    void setUseUninstallSandbox(bool) override {}
    // Malformed text and valid JSON that is not an object both give no map, which lets tests drive
    // the handler's empty path with plain text.
    std::optional<boost::json::object> CallbackStringToDictionary(const std::string& text) override {
        boost::json::error_code error;
        boost::json::value value = boost::json::parse(text, error);
        if (error || !value.is_object()) return std::nullopt;
        return value.as_object();
    }
    // The handler is kept so that a test can call it as the SDK would. A later registration
    // replaces the earlier one.
    void OnDeepLinkReceived(std::function<void(const ExternalAnalytics::DeepLinkEventsArgs*)> handler) override {
        deepLinks = std::move(handler);
    }
    std::function<void(const ExternalAnalytics::DeepLinkEventsArgs*)> deepLinks;
};

// The analytics plug-in as a recording fake: its events and the level records it receives.
class RecordingFireBase final : public FireBase, public IAnalyticsEventReceiver<LevelUpEvent> {
public:
    static std::string ClassName() { return "RecordingFireBase"; }
    // Static because the plug-in is registered by type and tests hold no instance of it. The list
    // therefore outlives a test and is cleared in SetUp.
    static inline std::vector<std::string> events;
    void LogEventAnalytics(const std::string& eventName) override { events.push_back(eventName); }
    // The prefix keeps level records apart from events logged by name, which share the same list.
    void EventReceived(const LevelUpEvent& data) override { events.push_back("LevelUpEvent " + std::to_string(data.level)); }
};

// A loaded profile (level 3, player "player-1") with an Inventory, a ProfileExtra and an expedition
// stand-in, the game callbacks, a recording SDK and analytics plug-in and a request sender that
// keeps what is sent.
class ExternalAnalyticsTest : public InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        Engine::SetFolders(folders);
        LocalStorage::Unload();
        // Both modules are registered before LoadLevel, which serialises them into the profile.
        korv::ModuleBase::Register<ProfileExtra>();
        korv::Serialization::RegisterType<ProfileExtra>();
        korv::ModuleBase::Register<ExpeditionProgressStandIn>();
        korv::Serialization::RegisterType<ExpeditionProgressStandIn>();
        LoadLevel(3, false);
        ExternalAnalytics::ResetProcessState();
        // The fake goes in after the process state is reset, the same order that the session test
        // repeats for each of its cases.
        ExternalAnalytics::InstallSdk(sdk);
        OptionalPluginBase::ResetRegistry();
        OptionalPlugin<FireBase>::RegisterImplementation<RecordingFireBase>();
        RecordingFireBase::events.clear();
        AttributionServices::Current() = AttributionServices();
        // The callback captures this fixture, so TearDown must put default services back before
        // the fixture goes away.
        AttributionServices::Current().deferredDeepLinkReceived = [this](const boost::json::object& map) {
            deepLinks.push_back(ExternalAnalytics::DumpArgs(map));
        };
        GameCallbacks::CreateSystem();
        GameCallbacks::Instance()->Init();
    }
    // Replaces whatever could still refer to this fixture or affect the next test: the systems,
    // the process state, the plug-in registry, the services, the event subscriptions and the
    // folders. The base fixture is torn down last because the steps above it may still use what it
    // set up.
    void TearDown() override {
        ExternalAnalytics::CreateSystem();
        GameCallbacks::CreateSystem();
        ExternalAnalytics::ResetProcessState();
        OptionalPluginBase::ResetRegistry();
        AttributionServices::Current() = AttributionServices();
        LocalStorage::Unload();
        ExpeditionProgressStandIn::ClearEvents();
        ProfileExtra::ClearEvents();
        Engine::SetFolders(nullptr);
        InventoryTest::TearDown();
    }

    // Writes the flag into the serialised profile rather than sending a request, so that
    // requests->sent holds only what the tested code sends.
    void LoadLevel(std::int32_t level, bool nonOrganic) {
        LoadProfile(level, [nonOrganic](korv::ProfileData& data) {
            ProfileExtra extra;
            extra.SetFlag(ProfileFlag::IsNonOrganicUser, nonOrganic);
            data.Set("ProfileExtra", korv::Serialization::Serialize(extra));
            data.Set("Expedition", korv::Serialization::Serialize(ExpeditionProgressStandIn()));
        });
    }
    // A new instance as an initialisation event makes it, initialised.
    ExternalAnalytics& Initialise() {
        // Use the reference from the latest call, since each call creates the system anew.
        ExternalAnalytics::CreateSystem();
        ExternalAnalytics::Instance()->Init();
        return *ExternalAnalytics::Instance();
    }
    // Completion is recorded by address, so the test must pass the same node object that the
    // funnel holds. The insertion comes before the notification so that listeners already see the
    // node as completed.
    static void Complete(const configs::ExpeditionNode& node) {
        ExpeditionProgressStandIn::InstanceReadonly().completed.insert(&node);
        ExpeditionProgressStandIn::InstanceReadonly().NotifyChanges();
    }
    // Turns the sent requests into short texts in sending order. The flag appears as its enum
    // number, as in "SetFlag 13 true", and a request of an unexpected type becomes "other", so it
    // fails the comparison instead of going unnoticed.
    std::vector<std::string> SentRequests() const {
        std::vector<std::string> names;
        for (const auto& request : requests->sent) {
            if (auto flag = std::dynamic_pointer_cast<ProfileExtra::SetFlagRequest>(request)) {
                names.push_back("SetFlag " + std::to_string(static_cast<int>(flag->flag)) + (flag->value ? " true" : " false"));
            } else if (std::dynamic_pointer_cast<Status::SendInstall>(request)) {
                names.push_back("SendInstall");
            } else if (auto source = std::dynamic_pointer_cast<Status::SetMediaSource>(request)) {
                names.push_back("SetMediaSource " + source->source.value_or("(none)"));
            } else {
                names.push_back("other");
            }
        }
        return names;
    }

    std::shared_ptr<TempFolders> folders = std::make_shared<TempFolders>();
    std::shared_ptr<RecordingAttributionSdk> sdk = std::make_shared<RecordingAttributionSdk>();
    // Installed while the fixture is constructed, so the sender is in place before SetUp runs.
    std::shared_ptr<korv::testing::FakeRequestSender> requests = korv::testing::FakeRequestSender::Install();
    std::vector<std::string> deepLinks;
};

std::size_t SessionEvents(const RecordingAttributionSdk& sdk) {
    std::size_t count = 0;
    // Counts exact matches only. The recorder appends values to the line, so a session event that
    // carried values would not be counted.
    for (const std::string& event : sdk.events) count += event == "af_custom_session" ? 1 : 0;
    return count;
}

TEST_F(ExternalAnalyticsTest, FirstInitialisationStartsTheSdkAndSendsASessionOnlyWhenTheLastIsOldEnough) {
    const std::int32_t now = GameTime();
    struct Case {
        std::int32_t lastSessionAgoMinutes;  // -1: never
        std::size_t sessions;
    };
    // The limit is inclusive: 9 minutes (540 seconds) since the last session sends nothing, 10
    // minutes (600 seconds) sends one. The case of -1 uses a default timestamp, for a player who
    // never had a session.
    for (const Case c : {Case{-1, 1}, Case{9, 0}, Case{10, 1}}) {
        SCOPED_TRACE(c.lastSessionAgoMinutes);
        // Every case must count as the first initialisation of the process, otherwise the SDK
        // start calls would be missing after the first case.
        ExternalAnalytics::ResetProcessState();
        ExternalAnalytics::InstallSdk(sdk);
        sdk->events.clear();
        sdk->calls.clear();
        // Set before Initialise, because the decision to send a session is taken there.
        ExternalAnalytics::AdsRevenueEvent::Get().lastSessionStart =
            c.lastSessionAgoMinutes < 0 ? korv::Timestamp() : korv::Timestamp(now - c.lastSessionAgoMinutes * 60);
        Initialise();
        EXPECT_EQ(SessionEvents(*sdk), c.sessions);
        // The whole list is compared, so the order matters as well: the user id and the wait for
        // authorisation must come before startSDK.
        EXPECT_EQ(sdk->calls, (std::vector<std::string>{"setCustomerUserId player-1", "waitForATT 60", "startSDK"}));
        EXPECT_TRUE(ExternalAnalytics::initialized());
    }
}

TEST_F(ExternalAnalyticsTest, ResumeSendsOneSessionPerTenMinutesAndPauseNever) {
    Initialise();
    struct Case {
        bool pause;
        std::int32_t lastSessionAgoMinutes;
        std::size_t sessions;
    };
    // The last case has an age that would allow a session but pauses instead of resuming, which
    // shows that only a resume sends one.
    for (const Case c : {Case{false, 9, 0}, Case{false, 10, 1}, Case{false, 60, 1}, Case{true, 60, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.pause << " " << c.lastSessionAgoMinutes);
        sdk->events.clear();
        const korv::Timestamp last(GameTime() - c.lastSessionAgoMinutes * 60);
        ExternalAnalytics::AdsRevenueEvent::Get().lastSessionStart = last;
        schedule().FakePause(c.pause);
        EXPECT_EQ(SessionEvents(*sdk), c.sessions);
        // The time stamp moves only when a session is sent. A resume after 9 minutes leaves it
        // alone, so the interval runs from the last session and frequent short resumes cannot
        // postpone the next one for ever.
        EXPECT_EQ(ExternalAnalytics::AdsRevenueEvent::Get().lastSessionStart,
                  c.sessions > 0 ? korv::Timestamp(GameTime()) : last);
    }
}

TEST_F(ExternalAnalyticsTest, TheRecordIsStoredUnderItsKeyWithItsTwoFields) {
    Initialise();
    ExternalAnalytics::AdsRevenueEvent::Get().revenueTotal = 0.75;
    // The pause is the step expected to write the record to storage, and the file is read right
    // after it.
    schedule().FakePause(true);
    std::ifstream file(LocalStorage::Path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    bson_t document;
    // bson_init_static does not copy the data, so bytes must stay alive and unchanged while the
    // document and its iterators are in use.
    ASSERT_TRUE(bson_init_static(&document, bytes.data(), bytes.size()));
    bson_iter_t record;
    bson_iter_t field;
    ASSERT_TRUE(bson_iter_init_find(&record, &document, "ExternalAnalytics.AdsRevenueEvent"));
    ASSERT_TRUE(BSON_ITER_HOLDS_DOCUMENT(&record));
    // After the recursion the iterator stands before the first field, so the loop has to call
    // bson_iter_next before it reads anything.
    ASSERT_TRUE(bson_iter_recurse(&record, &field));
    std::vector<std::string> fields;
    while (bson_iter_next(&field)) {
        fields.emplace_back(bson_iter_key(&field));
        if (fields.back() == "revenueTotal") {
            // Exact comparison works because 0.75 has an exact binary form.
            EXPECT_EQ(bson_iter_double(&field), 0.75);
        } else if (fields.back() == "lastSessionStart") {
            // The initialisation sent a session and stamped the record with the current game time,
            // stored as a 32-bit integer.
            EXPECT_EQ(bson_iter_int32(&field), GameTime());
        }
    }
    // Comparing the full list fixes the names and their order, and fails on a missing or extra
    // field. It also ensures that both value checks in the loop have run.
    EXPECT_EQ(fields, (std::vector<std::string>{"revenueTotal", "lastSessionStart"}));
}

TEST_F(ExternalAnalyticsTest, SessionsGoOnAfterAReinitialisationWithOneHandler) {
    Initialise();
    // The second initialisation creates a new instance. If the pause handler of the first one were
    // still active, the resume below would give two sessions instead of one.
    Initialise();
    sdk->events.clear();
    sdk->calls.clear();
    // 3600 seconds is 60 minutes, well past the ten-minute limit, so the resume has to send.
    ExternalAnalytics::AdsRevenueEvent::Get().lastSessionStart = korv::Timestamp(GameTime() - 3600);
    schedule().FakePause(false);
    EXPECT_EQ(SessionEvents(*sdk), 1u);
    EXPECT_TRUE(sdk->calls.empty()) << "the SDK starts only once per process";
}

TEST_F(ExternalAnalyticsTest, LevelAndTutorialEventsWaitForTheFirstInitialisation) {
    // The system is created but Init is not called, so both calls must be dropped without reaching
    // either recorder.
    ExternalAnalytics::CreateSystem();
    ExternalAnalytics::Instance()->LevelUp();
    ExternalAnalytics::Instance()->TutorialCompleted();
    EXPECT_TRUE(sdk->events.empty());
    EXPECT_TRUE(RecordingFireBase::events.empty());

    ExternalAnalytics& analytics = Initialise();
    // Removes the session event sent by the initialisation. The SDK list is cleared before
    // SetLevel and the FireBase list after it, so an SDK event raised by SetLevel itself would
    // also fail the check.
    sdk->events.clear();
    SetLevel(7);
    RecordingFireBase::events.clear();
    analytics.LevelUp();
    EXPECT_EQ(sdk->events, (std::vector<std::string>{"af_level_achieved af_level=7"}));
    EXPECT_EQ(RecordingFireBase::events, (std::vector<std::string>{"LevelUpEvent 7"}));
}

TEST_F(ExternalAnalyticsTest, NamedEventsReachTheirTargets) {
    ExternalAnalytics& analytics = Initialise();
    sdk->events.clear();
    engine::purchase::Product product;
    product.metadata.isoCurrencyCode = "EUR";
    product.transactionID = "tx-1";
    product.definition.storeSpecificId = "com.pack.gems";
    // 4.99f is not exactly 4.99 and widens to a double of about 4.9899998. The expected text
    // "4.99" therefore requires the amount to be formatted as a float.
    analytics.Purchase(product, 4.99f);
    analytics.SendInviteFriendAfEvent();
    analytics.SendAfAndFirebaseEvent("af_try_purchase");
    analytics.SendFunnelEventAf("funnel_a");
    analytics.SendFunnelEventFirebase("funnel_f");
    // One purchase gives two SDK events, the gross one with the product details and the combined
    // one with currency and amount only. The funnel_a event reaches just the SDK, funnel_f just
    // the plug-in, and af_try_purchase both.
    EXPECT_EQ(sdk->events,
              (std::vector<std::string>{
                  "af_purchase_gross af_content_id=com.pack.gems af_currency=EUR af_quantity=1 af_receipt_id=tx-1 af_revenue=4.99",
                  "af_purchase_plus_ad_revenue af_currency=EUR af_revenue=4.99", "af_share", "af_try_purchase", "funnel_a"}));
    EXPECT_EQ(RecordingFireBase::events, (std::vector<std::string>{"af_try_purchase", "funnel_f"}));
}

TEST_F(ExternalAnalyticsTest, AdRevenueIsAccumulatedOnTheApplePhonePlatformOnly) {
    struct Case {
        bool applePhone;
        bool partner;
        std::vector<std::string> events;
        double totalAfter;
    };
    // In the first case three ads of 0.4 add up in double arithmetic to 0.8 and then
    // 1.2000000000000002. The third addition triggers the event with the whole sum, and the total
    // goes back to 0. The other two cases must neither send nor accumulate.
    const Case cases[] = {
        {true, false, {"af_purchase_plus_ad_revenue af_currency=USD af_revenue=1.2000000000000002"}, 0},
        {false, false, {}, 0},
        {false, true, {}, 0},
    };
    // The switch is global to the process, so its value is saved here and put back after the loop.
    const bool partnerBefore = korv::BuildVersion::Chinese;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.applePhone << " " << c.partner);
        ExternalAnalytics::applePhonePlatform() = c.applePhone;
        korv::BuildVersion::Chinese = c.partner;
        ExternalAnalytics& analytics = Initialise();
        // Starts each case from zero, so that the sum depends only on its own three ads.
        analytics.adsRevenue()->revenueTotal = 0;
        sdk->events.clear();
        sdk->adRevenues.clear();
        for (int ad = 0; ad < 3; ++ad) {
            analytics.SendRevenueEvent("max", "roulette", 0.4, "USD", "applovin");
            // After the first and second ad the total is 0.4 and 0.8, which must not be enough to
            // send.
            if (ad < 2) {
                EXPECT_TRUE(sdk->events.empty()) << "ad " << ad;
            }
        }
        EXPECT_EQ(sdk->events, c.events);
        EXPECT_EQ(analytics.adsRevenue()->revenueTotal, c.totalAfter);
        // Each ad is still reported on its own in every case, whether or not the platform
        // accumulates a total. The check also guards the index access below.
        ASSERT_EQ(sdk->adRevenues.size(), 3u);
        // The expected mediation network changes with the partner switch alone, while the other
        // fields repeat the arguments of the call.
        EXPECT_EQ(sdk->adRevenues[0], (ExternalAnalytics::AdRevenueData{
                                          "applovin",
                                          c.partner ? ExternalAnalytics::MediationNetwork::Topon
                                                    : ExternalAnalytics::MediationNetwork::IronSource,
                                          "USD", 0.4}));
    }
    korv::BuildVersion::Chinese = partnerBefore;
}

TEST_F(ExternalAnalyticsTest, FunnelWaitsForTheOpenLevelsAndNodes) {
    ExternalAnalytics& analytics = Initialise();
    (void)analytics;
    auto done = std::make_shared<configs::ExpeditionNode>();
    auto open = std::make_shared<configs::ExpeditionNode>();
    // Completed before Init, so the funnel has to leave this node out instead of reporting it
    // late.
    Complete(*done);
    ExternalAnalyticsFunnelEvents funnel;
    // The nodes are given directly and the ids are empty, so Init skips the lookup by id.
    funnel.entries = {{done, "", "af_done_node"}, {open, "", "af_open_node"}};
    sdk->events.clear();
    funnel.Init();
    EXPECT_TRUE(sdk->events.empty()) << "a completed node sends nothing";
    EXPECT_TRUE(RecordingFireBase::events.empty());

    Complete(*open);
    EXPECT_EQ(sdk->events, (std::vector<std::string>{"af_open_node"}));
    // Starting from level 3, this reaches level 4 and sends level_4. The jump to 11 then has to
    // send level_5 to level_10, one event for each level passed, and nothing for 11 because
    // maxLevel is 10.
    SetLevel(4);
    SetLevel(11);
    EXPECT_EQ(RecordingFireBase::events, (std::vector<std::string>{"level_4", "level_5", "level_6", "level_7", "level_8",
                                                                   "level_9", "level_10"}));
}

TEST_F(ExternalAnalyticsTest, FunnelAssetReadsItsFileAndRejectsMalformedOnes) {
    // The "type" key is not read by FromJson and must do no harm. The prefix is left out to show
    // that its default stays.
    const auto funnel = ExternalAnalyticsFunnelEvents::FromJson(
        R"({"type": "ExternalAnalyticsFunnelEvents", "entries": [{"node": "main.12", "name": "af_tutorial_1"}], "maxLevel": 15})");
    ASSERT_EQ(funnel->entries.size(), 1u);
    EXPECT_EQ(funnel->entries[0].nodeId, "main.12");
    EXPECT_EQ(funnel->entries[0].name, "af_tutorial_1");
    EXPECT_EQ(funnel->maxLevel, 15);
    EXPECT_EQ(funnel->levelPrefixFirebase, "level_");
    // Each text fails a different check: a root that is not an object, entries that are not a
    // list, an entry without a name, and a maxLevel given as text.
    for (const char* text : {"[]", R"({"entries": {}})", R"({"entries": [{"node": "main.12"}]})", R"({"maxLevel": "10"})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ExternalAnalyticsFunnelEvents::FromJson(text), std::invalid_argument);
    }
}

TEST_F(ExternalAnalyticsTest, ConversionDataBecomesTheRequestsItAsksFor) {
    // Makes sure that the first initialisation is over, so that the handler sends its requests
    // within the callback and not at a later event.
    if (!korv::SharedInitialization::firstInitCompleted()) korv::SharedInitialization::DispatchInitializationEvent();
    struct Case {
        const char* data;
        bool flagSet;
        std::vector<std::string> requests;
    };
    // The cases cover the accepted value of each key, wrong types, a flag already set and a null
    // source. The combined case also fixes the order of the requests: flag, install, media source,
    // with the number 7 sent as text.
    const Case cases[] = {
        {R"({"af_status": "Organic"})", false, {}},
        {R"({"af_status": "Non-organic"})", false, {"SetFlag 13 true"}},
        {R"({"af_status": "Non-organic"})", true, {}},
        {R"({"af_status": 1})", false, {}},
        {R"({"is_first_launch": "true"})", false, {}},
        {R"({"is_first_launch": true})", false, {"SendInstall"}},
        {R"({"is_first_launch": false})", false, {}},
        {R"({"media_source": "facebook"})", false, {"SetMediaSource facebook"}},
        {R"({"media_source": null})", false, {}},
        {R"({"media_source": {"a": 1}})", false, {}},
        {R"({"af_status": "Non-organic", "is_first_launch": true, "media_source": 7})", false,
         {"SetFlag 13 true", "SendInstall", "SetMediaSource 7"}},
        {R"(not a map)", false, {}},
    };
    // One handler serves all the cases, so the last one, which is no map, also shows that the map
    // of the case before it is cleared.
    ExternalAnalyticsHandler handler;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        // Reloads the profile so that the flag has the value the case needs, whatever the previous
        // case left.
        LoadLevel(3, c.flagSet);
        requests->sent.clear();
        deepLinks.clear();
        handler.onConversionDataSuccess(c.data);
        EXPECT_EQ(SentRequests(), c.requests);
        EXPECT_EQ(deepLinks.size(), handler.conversionData ? 1u : 0u) << "the map goes to the deferred deep links";
    }
}

TEST_F(ExternalAnalyticsTest, ConversionDataBeforeTheFirstInitialisationWaitsForIt) {
    // The completed state belongs to the process. Once any test has dispatched an initialisation,
    // the waiting can no longer be observed, so the test is skipped.
    if (korv::SharedInitialization::firstInitCompleted()) GTEST_SKIP() << "an initialisation ran in this process";
    ExternalAnalyticsHandler handler;
    handler.onConversionDataSuccess(R"({"is_first_launch": true, "deep_link_value": "gift"})");
    // The two checks show the split: the install request waits for the initialisation, while the
    // deep link receives the full map at once.
    EXPECT_TRUE(requests->sent.empty());
    EXPECT_EQ(deepLinks, (std::vector<std::string>{"(is_first_launch=True; deep_link_value=gift; )"}));
    korv::SharedInitialization::DispatchInitializationEvent();
    EXPECT_EQ(SentRequests(), (std::vector<std::string>{"SendInstall"}));
}

TEST_F(ExternalAnalyticsTest, DeferredDeepLinksPassOnlyFoundMapsAndTheirClickEvent) {
    using Args = ExternalAnalytics::DeepLinkEventsArgs;
    using Status = ExternalAnalytics::DeepLinkStatus;
    ExternalAnalytics::EarlyInitialization();
    // Calling an empty std::function throws, so the test stops here if the early initialisation
    // did not register a handler.
    ASSERT_TRUE(sdk->deepLinks);
    const auto map = [](const char* text) { return boost::json::parse(text).as_object(); };
    struct Case {
        std::optional<Args> args;
        std::vector<std::string> passed;
    };
    // A map is passed on only with the status FOUND. When click_event is itself a map, it replaces
    // the outer map, so "a" is gone from the expected text. When it is a plain text, the outer map
    // is passed unchanged.
    const Case cases[] = {
        {std::nullopt, {}},
        {Args{Status::FOUND, "v", std::nullopt}, {}},
        {Args{Status::NOT_FOUND, "v", map(R"({"a": "1"})")}, {}},
        {Args{Status::ERROR, "v", map(R"({"a": "1"})")}, {}},
        {Args{Status::FOUND, "v", map(R"({"a": "1", "n": null})")}, {"(a=1; n=null; )"}},
        {Args{Status::FOUND, "v", map(R"({"a": "1", "click_event": {"deep_link_value": "cart", "x": 2.5}})")},
         {"(deep_link_value=cart; x=2.5; )"}},
        {Args{Status::FOUND, "v", map(R"({"click_event": "cart"})")}, {"(click_event=cart; )"}},
    };
    for (const Case& c : cases) {
        deepLinks.clear();
        // A case without arguments calls the handler with a null pointer, which must be ignored.
        sdk->deepLinks(c.args ? &*c.args : nullptr);
        EXPECT_EQ(deepLinks, c.passed);
    }
    // Nested maps are written in the same bracketed form, while a list is written as JSON. That is
    // why true stays lower case inside the list but a direct boolean reads False. Boost.JSON
    // objects keep insertion order, so k comes before b.
    EXPECT_EQ(ExternalAnalytics::DumpArgs(map(R"({"k": {"i": {"j": [1, true]}}, "b": false})")),
              "(k=(i=(j=[1,true]; ); ); b=False; )");
}

}  // namespace
}  // namespace tamrows::client::testing
