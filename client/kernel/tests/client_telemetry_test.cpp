/*
 * Drives the static ClientTelemetry senders with a clock moved by hand and checks the events that
 * reach the fixture's client. A test moves now or engineSeconds, calls a sender, fetches the
 * queued events by name with Sent and reads their fields with Value and Keys. Counters, cooldowns
 * and the error guard outlive a single call, so several tests run SetUp again before each case.
 * The later tests add fake notifications, exit records and a loaded profile, and call Init after
 * installing them, because Init is what subscribes to them and reads them.
 */
#include "client/kernel/client_telemetry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/kernel/frame_schedule.h"
#include "client/kernel/tests/support/telemetry_fixture.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/runtime/profile_data_utilities.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/profile/scenes.h"
#include "shared/profile/status.h"
#include "shared/profile/tamrows_shared_logic.h"

namespace tamrows::client {
namespace {

using namespace std::chrono_literals;

using testing::ClientTelemetryTest;

// Each delta is measured from the stage before it, and the first one from the process start. The
// fixture's clock already stands 4 s after that start, so moving it by 2.5 s gives 6.50.
TEST_F(ClientTelemetryTest, FunnelDeltaCountsFromTheProcessStartThenFromThePreviousStage) {
    now += 2500ms;
    ClientTelemetry::SendFunnelEvent(FunnelStage::EngineStartup);
    now += 1250ms;
    ClientTelemetry::SendFunnelEvent(FunnelStage::PluginsInit);
    const auto funnel = Sent("funnel");
    ASSERT_EQ(funnel.size(), 2u);
    // Comparing whole vectors checks the order of the fields as well as their presence.
    EXPECT_EQ(Keys(funnel[0]), (std::vector<std::string>{"stage", "stageName", "delta", "realtime", "focus", "adtime"}));
    EXPECT_EQ(Value(funnel[0], "stage"), "20");
    EXPECT_EQ(Value(funnel[0], "stageName"), "EngineStartup");
    EXPECT_EQ(Value(funnel[0], "delta"), "6.50");
    EXPECT_EQ(Value(funnel[0], "adtime"), "null");
    EXPECT_EQ(Value(funnel[1], "stageName"), "PluginsInit");
    EXPECT_EQ(Value(funnel[1], "delta"), "1.25");
    // The realtime field keeps running from the process start, 6.50 + 1.25 = 7.75, while delta
    // starts over at every stage.
    EXPECT_EQ(Value(funnel[1], "realtime"), "7.75");
}

// The reported number is the run of failures before the attempt, not counting the attempt itself.
// A success still reports the run it ends and then clears it.
TEST_F(ClientTelemetryTest, ConnectionAttemptsReportTheFailuresBeforeThem) {
    struct Case {
        bool success;
        const char* failsBefore;
    };
    // Three failures report 0, 1 and 2, the success after them reports 3, and the next success
    // reports 0 because the run was cleared.
    const Case cases[] = {{false, "0"}, {false, "1"}, {false, "2"}, {true, "3"}, {true, "0"}, {false, "0"}};
    for (const auto& c : cases) ClientTelemetry::SendConnectionAttemptEvent(c.success);
    const auto sent = Sent("connect");
    ASSERT_EQ(sent.size(), std::size(cases));
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(Value(sent[i], "failsBefore"), cases[i].failsBefore) << i;
        EXPECT_EQ(Value(sent[i], "success"), cases[i].success ? "True" : "False") << i;
    }
    // The last case above was a failure, so the disconnect event reports 1 failure before it.
    ClientTelemetry::SendDisconnectEvent(5, 3);
    const auto disconnect = Sent("disconnect");
    ASSERT_EQ(disconnect.size(), 1u);
    EXPECT_EQ(Keys(disconnect[0]).front(), "reinitCount");
    EXPECT_EQ(Value(disconnect[0], "failsBefore"), "1");
    EXPECT_EQ(Value(disconnect[0], "sent"), "5");
}

// A device takes part when its nonce is divisible by ten. The completion counter has to move on
// the other devices too, since it does not depend on what is sent.
TEST_F(ClientTelemetryTest, OnlyOneDeviceInTenSendsBundleEventsButAllCountThem) {
    struct Case {
        std::int32_t nonce;
        std::size_t events;
    };
    // 20 and -30 leave no remainder, so a negative nonce can be chosen too; 21 and 5 leave one and
    // send nothing.
    for (const auto& c : {Case{20, 3}, Case{-30, 3}, Case{21, 0}, Case{5, 0}}) {
        // Clears the events and the completion counter of the previous case; without it the count
        // of 3 below would hold for the first case only.
        SetUp();
        ClientTelemetry::SetNonce(c.nonce);
        ClientTelemetry::SendBundleSuccessEvent("h1", "b1", 1024);
        ClientTelemetry::SendBundleFailEvent("h2", "b2", "NetworkError", "timeout");
        ClientTelemetry::SendBundleNoSourceEvent("h3", "b3");
        // The three calls give one dlOk and two dlFail events, because a bundle without a source
        // is reported as a kind of failure.
        EXPECT_EQ(Sent("dlOk").size() + Sent("dlFail").size(), c.events) << c.nonce;
        // Failed downloads count as completed too, hence 3 and not 1.
        EXPECT_EQ(ClientTelemetry::BundleDlCompletesCount(), 3u) << c.nonce;
        if (c.events == 0) continue;
        const auto fail = Sent("dlFail");
        EXPECT_EQ(Keys(fail[0]), (std::vector<std::string>{"reinitCount", "hash", "name", "type", "details", "realtime", "focus", "adtime"}));
        // The missing source has no error text of its own, so its type names the case and details
        // stays empty.
        EXPECT_EQ(Value(fail[1], "type"), "NoSource");
        EXPECT_EQ(Value(fail[1], "details"), "");
    }
}

// Init derives the nonce from the device id. The exact numbers are pinned because a changed hash
// would move devices into or out of the sending group.
TEST_F(ClientTelemetryTest, TheDeviceIdsHashChoosesTheDevicesThatSendBundleEvents) {
    struct Case {
        const char* deviceId;
        std::int32_t nonce;
        std::size_t sent;
    };
    // SetUpWith leaves the earlier events in place here, so each case is judged by the growth of
    // the total: 1, then 2, then still 2.
    std::size_t before = 0;
    // The first two nonces end in 0 and send; the third ends in 1 and does not.
    for (const Case& c : {Case{"device-0", -930987650, 1}, Case{"device-11", 1477421920, 1}, Case{"device-1", -914210031, 0}}) {
        SetUpWith([&](auto& env) { env.deviceId = c.deviceId; });
        ClientTelemetry::Init();
        EXPECT_EQ(ClientTelemetry::Nonce(), c.nonce) << c.deviceId;
        ClientTelemetry::SendBundleSuccessEvent("h", "b", 1);
        const std::size_t total = Sent("dlOk").size();
        EXPECT_EQ(total - before, c.sent) << c.deviceId;
        before = total;
    }
}

// The message is cut first and the stack gets only what is left of the 500 characters.
TEST_F(ClientTelemetryTest, ErrorMessageAndStackShareFiveHundredCharacters) {
    struct Case {
        std::size_t message, stack;
        std::size_t keptMessage, keptStack;
    };
    // A message of 600 uses up the whole limit and leaves no stack; one of 100 leaves 400 for a
    // stack of 1000; 10 and 20 fit uncut.
    for (const auto& c : {Case{600, 300, 500, 0}, Case{100, 1000, 100, 400}, Case{10, 20, 10, 20}}) {
        SetUp();
        ClientTelemetry::SendErrorEvent(std::string(c.message, 'm'), std::string(c.stack, 's'));
        const auto sent = Sent("error");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(Value(sent[0], "error"), std::string(c.keptMessage, 'm'));
        EXPECT_EQ(Value(sent[0], "stack"), std::string(c.keptStack, 's'));
    }
}

// Forwards to the client and logs an exception while doing so, as a failing sink would.
class ReentrantContext : public TelemetryContext {
public:
    explicit ReentrantContext(std::shared_ptr<TelemetryClient> target) : TelemetryContext("client_telemetry"), client(std::move(target)) {}
    // Raises the inner exception before forwarding, so it arrives while the outer report is still
    // in progress. Without a guard in OnLogCallback the two would call each other without end.
    void SendEvent(const std::string& source, const std::string& name, std::shared_ptr<quarnel::FreeFormObject> detail) override {
        ClientTelemetry::OnLogCallback("inner failure", "", LogType::Exception);
        client->SendEvent(source, name, std::move(detail));
    }
    std::shared_ptr<TelemetryClient> client;
};

// The inner exception of each report is dropped, and a warning gives no event at all, so one outer
// failure leaves exactly one event.
TEST_F(ClientTelemetryTest, AnErrorRaisedWhileOneIsReportedGivesNoSecondEvent) {
    Telemetry::SetContext(std::make_shared<ReentrantContext>(client));
    ClientTelemetry::OnLogCallback("outer failure", "at Main()", LogType::Exception);
    ClientTelemetry::OnLogCallback("a warning", "", LogType::Warning);
    const auto sent = Sent("error");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Value(sent[0], "error"), "outer failure");
    // The guard is released after the report.
    ClientTelemetry::OnLogCallback("later failure", "", LogType::Exception);
    // The second report passes through the same context and raises its own inner failure, yet adds
    // one event only. A guard left set would have kept the count at 1.
    EXPECT_EQ(Sent("error").size(), 2u);
}

// The gap is measured between two reports, and a report exactly 300 s after the last one is sent
// again.
TEST_F(ClientTelemetryTest, AnrReportsCloserThanThreeHundredSecondsGiveOneEvent) {
    // The case of 300 s pins the boundary: with a strict comparison it would give one event
    // instead of two.
    for (const auto& [gap, events] : {std::pair{299s, 1u}, std::pair{301s, 2u}, std::pair{300s, 2u}}) {
        SetUp();
        ClientTelemetry::SendAnrSupervisorEvent(true, std::string(1500, 'x'));
        now += gap;
        ClientTelemetry::SendAnrSupervisorEvent(false, "stack");
        const auto sent = Sent("anrSupervisor");
        ASSERT_EQ(sent.size(), events) << gap.count();
        EXPECT_EQ(Value(sent[0], "gmsBlocked"), "True");
        // The stack of 1500 characters is cut to the limit, so the size equals the constant and
        // not the input.
        EXPECT_EQ(Value(sent[0], "stack").size(), ClientTelemetry::AnrDetailsLengthLimit);
        EXPECT_EQ(Value(sent[0], "device"), "Phone");
    }
}

// The cooldown counts from the last event that was sent; refused attempts do not extend it.
TEST_F(ClientTelemetryTest, SlowResponseIsSentAtMostOnceInTwentySeconds) {
    int sent = 0;
    // Sent at 0, 20 and 40.5. At 19.9 and at 39.9 only 19.9 s have passed since the last sent
    // event, so both are refused, while exactly 20 s is enough.
    for (double at : {0.0, 5.0, 19.9, 20.0, 21.0, 39.9, 40.5}) {
        engineSeconds = at;
        TelemetryEvent builder;
        if (ClientTelemetry::TrySendEventWithCooldown("slowResponse", 20, builder)) {
            // A true result only hands over a started builder; the event reaches the queue through
            // Send.
            builder.P("time", 1.5).P("req", "Status.Get").Send();
            ++sent;
        } else {
            // A refused attempt must leave the builder untouched, so no parameters are prepared
            // for an event that will not go out.
            EXPECT_EQ(builder.parameters, nullptr) << at;
        }
    }
    EXPECT_EQ(sent, 3);
    EXPECT_EQ(client->QueueSize(), 3u);
}

// A slow answer in a process that never set the telemetry up (test worlds, tools) is timed by the
// engine's clock instead of calling an empty one, which reset the connection.
TEST(ClientTelemetryWithoutSetup, TheSlowResponseCooldownStillCounts) {
    TelemetryEvent builder;
    // The result of the first call is not checked, only that it does not throw. The huge cooldown
    // then makes the second call's refusal independent of how much real time passes between them.
    EXPECT_NO_THROW(ClientTelemetry::TrySendEventWithCooldown("slowResponseWithoutSetup", 1e9, builder));
    EXPECT_FALSE(ClientTelemetry::TrySendEventWithCooldown("slowResponseWithoutSetup", 1e9, builder));
}

// Every sender must work without a client: it logs one line instead of queueing, and the counters
// move so that later events still report true totals.
TEST_F(ClientTelemetryTest, WithoutAClientSendersLogTheirLineAndCountersStillMove) {
    ClientTelemetry::Reset();
    ClientTelemetry::SendFunnelEvent(FunnelStage::AuthReq);
    ClientTelemetry::SendConnectionAttemptEvent(false);
    ClientTelemetry::SendReinitEvent("lost");
    ClientTelemetry::OnLowMemory();
    ClientTelemetry::SendErrorEvent("boom", "");
    for (const char* line : {"[Telemetry] Funnel event AuthReq is reported before client initialization",
                             "[Telemetry] Connection attempt (success: False) is reported before client initialization",
                             "[Telemetry] Reinit #1 is reported before client initialization",
                             "[Telemetry] LowMemory reported before client initialization",
                             "[Telemetry] Error 'boom' is reported before client initialization"}) {
        EXPECT_TRUE(logger->Contains(line)) << line;
    }
    EXPECT_EQ(ClientTelemetry::ConnectionAttemptsCount(), 1);
    EXPECT_EQ(ClientTelemetry::MemoryWarningCount(), 1);
    // The test still holds the client that Reset detached, so an empty queue proves that no sender
    // kept using it.
    EXPECT_EQ(client->QueueSize(), 0u);
    EXPECT_FALSE(ClientTelemetry::sessionId().has_value());
}

// A start-up still finishing while the application quits reports its last stage after the
// close took the client away: dropped without the before-initialization error.
TEST_F(ClientTelemetryTest, AStageReportedAfterTheApplicationClosedIsDroppedQuietly) {
    // Init has to run first, because it ties the telemetry to the application's quitting; the quit
    // below then takes the client away.
    ClientTelemetry::Init();
    FrameSchedule::Get().OnApplicationQuit();
    ClientTelemetry::SendFunnelEvent(FunnelStage::LoaderHide);
    EXPECT_FALSE(logger->Contains("[Telemetry] Funnel event LoaderHide is reported before client initialization"));
}

// Only a call with false sets the time of the last ad; after a call with true the field is still
// the text "null".
TEST_F(ClientTelemetryTest, AdTimeStaysNullUntilARealAdResult) {
    ClientTelemetry::OnAdResult(true);
    quarnel::StringDictionary before;
    // AddTimeInfo fills the dictionary it is given and returns it, so the result can be searched
    // directly.
    EXPECT_EQ(*ClientTelemetry::AddTimeInfo(before).Find("adtime"), "null");
    ClientTelemetry::OnAdResult(false);
    now += 3s;
    quarnel::StringDictionary after;
    // A field the caller has already set must survive; AddTimeInfo adds just the ones that are
    // missing.
    after.Add("realtime", "kept");
    ClientTelemetry::AddTimeInfo(after);
    EXPECT_EQ(*after.Find("adtime"), "3.00");
    EXPECT_EQ(*after.Find("realtime"), "kept");
}

// The debug flag wins over the partner edition, and the production endpoint is what remains when
// neither is set.
TEST_F(ClientTelemetryTest, EndpointFollowsTheBuildFlags) {
    struct Case {
        bool debug, partner;
        const char* endpoint;
    };
    // The first case sets both flags to show which one decides: debug with partner still gives
    // "dev".
    for (const auto& c : {Case{true, true, "dev"}, Case{false, true, "cn"}, Case{false, false, "prod"}}) {
        auto env = Env();
        env.debug = c.debug;
        env.partnerEdition = c.partner;
        env.devEndpoint = "dev";
        env.partnerEndpoint = "cn";
        env.prodEndpoint = "prod";
        ClientTelemetry::Setup(env, client);
        EXPECT_EQ(ClientTelemetry::Endpoint(), c.endpoint);
    }
}

// Setup without a client argument builds its own. A missing bundle is accepted, but one that is
// present and holds no certificate leaves the telemetry without a client.
TEST_F(ClientTelemetryTest, TheOwnClientNeedsAReadableCertificateBundle) {
    auto folders = std::make_shared<testing::TempFolders>();
    Engine::SetFolders(folders);
    ClientTelemetry::Setup(Env());
    EXPECT_TRUE(ClientTelemetry::sessionId().has_value()) << "no bundle: the system roots";
    folders->resources["cacert.pem"] = {'b', 'a', 'd'};
    ClientTelemetry::Setup(Env());
    EXPECT_FALSE(ClientTelemetry::sessionId().has_value());
    EXPECT_TRUE(logger->Contains("[Network] The trusted certificate bundle holds no certificate"));
    // After the failed setup the senders behave as if Setup had not been called: they log their
    // line and drop the event.
    ClientTelemetry::SendFunnelEvent(FunnelStage::EngineStartup);
    EXPECT_TRUE(logger->Contains("[Telemetry] Funnel event EngineStartup is reported before client initialization"));
    // The folders are held globally, so they are removed before the next test can read the bad
    // bundle.
    Engine::SetFolders(nullptr);
}

// Exit records of an earlier process, all newer than anything stored.
class NewRecords final : public IExitRecordSource {
public:
    bool IsAndroid() const override { return true; }
    std::int32_t ApiLevel() const override { return 30; }
    // The last number of each record is its time in milliseconds, 2000 and 3000, and the first is
    // the reason, which the test below expects back as Anr for 6 and LowMemory for 3.
    std::vector<PlatformExitRecord> HistoricalProcessExitReasons() const override {
        return {{6, 1, 10, 20, 2000}, {3, 0, 30, 40, 3000}};
    }
    std::int64_t CurrentTimeMillis() const override { return 10'000; }
};

// The exit events must be queued before the session event, which closes the sequence that Init
// sends.
TEST_F(ClientTelemetryTest, InitSendsEachNewExitRecordOnceThenTheSessionEvent) {
    auto folders = std::make_shared<testing::TempFolders>();
    Engine::SetFolders(folders);
    // The preferences start empty, so no record counts as already reported and both are new.
    AppExitInfoProvider::SetPlatform(std::make_shared<NewRecords>(), std::make_shared<MemoryPreferences>());
    AppExitInfoProvider::GetInfo();  // finished before Init ran
    ClientTelemetry::Init();
    const auto exits = Sent("exitInfo");
    ASSERT_EQ(exits.size(), 2u);
    EXPECT_EQ(Keys(exits[0]), (std::vector<std::string>{"device", "reason", "status", "pss", "rss", "exitTimestamp"}));
    EXPECT_EQ(Value(exits[0], "reason"), "Anr");
    EXPECT_EQ(Value(exits[1], "reason"), "LowMemory");
    // Unix milliseconds of each exit: the records lie one second apart.
    EXPECT_EQ(std::stoll(Value(exits[1], "exitTimestamp")) - std::stoll(Value(exits[0], "exitTimestamp")), 1000);
    const auto queued = client->QueueSnapshot();
    ASSERT_FALSE(queued.empty());
    // Looking at the last queued entry checks the order, which a lookup by name could not show.
    EXPECT_EQ(queued.back().EventName, "clientSession");
    EXPECT_EQ(queued.back().DataSource, "meta");
    AppExitInfoProvider::SetPlatform(nullptr, nullptr);
    Engine::SetFolders(nullptr);
}

// The engine's and the screen stack's notifications as events the test raises.
struct FakeNotifications {
    korv::Event<const std::string&, const std::string&, LogType> log;
    korv::Event<> lowMemory;
    korv::Event<> topScreenChanged;
    std::string topScreen;

    // The handlers capture this, so the object has to outlive the subscriptions made through env.
    // Each one returns its Subscription, whose end lowers Count and lets a test see what is still
    // held.
    void Install(ClientTelemetry::Environment& env) {
        env.subscribeLog = [this](auto handler) { return log.Subscribe(std::move(handler)); };
        env.subscribeLowMemory = [this](auto handler) { return lowMemory.Subscribe(std::move(handler)); };
        env.subscribeTopScreenChanged = [this](auto handler) { return topScreenChanged.Subscribe(std::move(handler)); };
        env.topScreenName = [this] { return topScreen; };
    }
};

// Follows the subscriptions through their whole life: made once although Init runs twice,
// delivering while the application runs, and ended by quitting.
TEST_F(ClientTelemetryTest, InitHoldsEachSubscriptionOnceAndQuittingEndsThem) {
    FakeNotifications engine;
    SetUpWith([&](auto& env) { engine.Install(env); });
    ClientTelemetry::Init();
    ClientTelemetry::Init();
    EXPECT_EQ(engine.topScreenChanged.Count(), 0u) << "the screen stack is watched from the next frame";
    Frame();
    EXPECT_EQ(engine.log.Count(), 1u);
    EXPECT_EQ(engine.lowMemory.Count(), 1u);
    EXPECT_EQ(engine.topScreenChanged.Count(), 1u);

    engine.log.Invoke("boom", "at Update()", LogType::Exception);
    engine.log.Invoke("fine", "", LogType::Log);
    engine.lowMemory.Invoke();
    // The name is set before the event is raised, because the notification carries no name and the
    // handler has to ask topScreenName for it.
    engine.topScreen = "ShopScreen";
    engine.topScreenChanged.Invoke();
    schedule().FakePause(true);
    // Time passes during the pause, so a focus time still counted from before it would show as 30
    // s or more in the check below.
    now += std::chrono::seconds(30);
    schedule().FakePause(false);
    EXPECT_EQ(Sent("error").size(), 1u);
    EXPECT_EQ(Sent("lowMemory").size(), 1u);
    EXPECT_EQ(ClientTelemetry::TopScreenName(), "ShopScreen");
    const auto player = std::dynamic_pointer_cast<ClientTelemetryPlayerDetail>(client->GetCurrentPlayerDetail());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->activationNum, 1) << "one resume, counted once";
    ClientTelemetry::SendFunnelEvent(FunnelStage::AuthReq);
    EXPECT_EQ(Value(Sent("funnel")[0], "focus"), "0.00") << "the resume is the new focus time";

    schedule().OnApplicationQuit();
    EXPECT_FALSE(ClientTelemetry::sessionId().has_value());
    EXPECT_EQ(engine.log.Count() + engine.lowMemory.Count() + engine.topScreenChanged.Count(), 0u);
    // The player detail is still held by the test after quitting, so a resume handler left behind
    // would raise its number to 2.
    schedule().FakePause(false);
    EXPECT_EQ(player->activationNum, 1) << "the pause subscription ended too";
}

// Init takes the first sample and the ticks take one per full second of frame time. A sample that
// throws is logged and must not stop the later ones.
TEST_F(ClientTelemetryTest, TickSamplesTheEngineMemoryEverySecondAndSurvivesAFailedSample) {
    bool fail = false;
    SetUpWith([&](auto& env) {
        // Captures fail by reference, so the test can switch the failure on and off after the
        // environment has been installed.
        env.engineReservedMemory = [&]() -> std::int64_t {
            if (fail) throw std::runtime_error("no memory figure");
            return clock->memory;
        };
    });
    clock->memory = 100;
    ClientTelemetry::Init();
    EXPECT_EQ(ClientTelemetry::LastEngineReservedMemory(), 100);
    clock->memory = 200;
    // Half a second is not enough and the old figure of 100 stays; the second half completes the
    // interval and brings 200.
    Frame(0.5f);
    EXPECT_EQ(ClientTelemetry::LastEngineReservedMemory(), 100);
    Frame(0.5f);
    EXPECT_EQ(ClientTelemetry::LastEngineReservedMemory(), 200);
    fail = true;
    Frame(1.0f);
    EXPECT_TRUE(logger->Contains("no memory figure"));
    fail = false;
    clock->memory = 300;
    Frame(1.0f);
    // The failed sample did not end the sampling: one second later the new figure is read as
    // usual.
    EXPECT_EQ(ClientTelemetry::LastEngineReservedMemory(), 300);
}

// A client profile holding the Status and Scenes modules, and two scene configs.
class ClientTelemetryProfileTest : public ClientTelemetryTest {
protected:
    // The modules are registered and the scene configs loaded before the profile, so that the
    // loaded data finds its module types and the scene ids can be turned into names.
    void SetUp() override {
        ClientTelemetryTest::SetUp();
        korv::ModuleBase::Register<Status>();
        korv::ModuleBase::Register<Scenes>();
        TamrowsSharedLogic::Instance().configs.LoadConfigsFromFixedList({Scene(1, "Home"), Scene(2, "Forest")});
        auto data = std::make_shared<korv::ProfileData>();
        data->Id = "player-1";
        data->Hash = "h0";
        Status status;
        status.session = 7;
        data->Set("Status", korv::Serialization::Serialize(status));
        Scenes scenes;
        scenes.sceneId = static_cast<korv::ItemId>(1);
        data->Set("Scenes", korv::Serialization::Serialize(scenes));
        profile = std::make_unique<korv::ClientProfile>();
        profile->SetAsGlobal();
        profile->LoadFromServer(data);
    }
    // The shared logic is a global instance, so the two scenes are taken out again before the base
    // fixture is torn down.
    void TearDown() override {
        TamrowsSharedLogic::Instance().configs.LoadConfigsFromFixedList({});
        korv::SharedLogicBase::Start(nullptr);
        ClientTelemetryTest::TearDown();
    }
    static std::shared_ptr<korv::GameItemBase> Scene(std::int32_t id, std::string name) {
        auto scene = std::make_shared<configs::RegularSceneData>();
        scene->itemId = static_cast<korv::ItemId>(id);
        scene->assetName = std::move(name);
        return scene;
    }
    // Setting the field alone tells no one; NotifyChanges is what makes the telemetry's
    // subscription run.
    static void MoveTo(std::int32_t sceneId) {
        Scenes::Instance().sceneId = static_cast<korv::ItemId>(sceneId);
        Scenes::Instance().NotifyChanges();
    }
};

// Session and scene names are read once when Init subscribes and then again on each change of the
// module.
TEST_F(ClientTelemetryProfileTest, ModuleChangesRefreshTheSessionAndTheScenes) {
    ClientTelemetry::Init();
    const auto player = std::dynamic_pointer_cast<ClientTelemetryPlayerDetail>(client->GetCurrentPlayerDetail());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->session, 7) << "read when subscribing to a loaded profile";
    Status::Instance().session = 8;
    Status::Instance().NotifyChanges();
    EXPECT_EQ(player->session, 8);

    struct Step {
        std::int32_t sceneId;
        const char* current;
        const char* previous;
    };
    EXPECT_EQ(ClientTelemetry::CurrentSceneName(), "Home");
    // Repeating scene 2 must not push Forest into the previous name, and scene 99 has no config,
    // so both names stay. The step to 1 therefore names Forest as previous.
    for (const Step& step : {Step{2, "Forest", "Home"}, Step{2, "Forest", "Home"}, Step{99, "Forest", "Home"},
                             Step{1, "Home", "Forest"}}) {
        MoveTo(step.sceneId);
        EXPECT_EQ(ClientTelemetry::CurrentSceneName(), step.current) << step.sceneId;
        EXPECT_EQ(ClientTelemetry::PreviousSceneName(), step.previous) << step.sceneId;
    }
    // Reset keeps the last scene name, so a subscription still alive would show here as a change
    // from Home to Forest.
    ClientTelemetry::Reset();
    MoveTo(2);
    EXPECT_EQ(ClientTelemetry::CurrentSceneName(), "Home") << "Reset ended the subscription";
}

}  // namespace
}  // namespace tamrows::client
