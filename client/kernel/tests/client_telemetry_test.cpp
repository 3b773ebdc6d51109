#include "client/kernel/client_telemetry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/kernel/tests/support/kernel_fixture.h"
#include "shared/framework/core/memory_logger.h"

namespace tamrows::client {
namespace {

using namespace std::chrono_literals;
using Time = ClientTelemetry::TimePoint;

// Sets the telemetry up with a client that is never started (its queue is inspected) and a clock
// that the test moves.
class ClientTelemetryTest : public ::testing::Test {
protected:
    void SetUp() override {
        korv::Logger::SetCurrent(logger);
        client = std::make_shared<TelemetryClient>(
            ClientTelemetry::AppName,
            [](const std::string&, const std::string&, const std::pair<std::string, std::string>&, bool) -> korv::Task<bool> {
                co_return false;
            });
        ClientTelemetry::Setup(Env(), client);
    }
    void TearDown() override {
        ClientTelemetry::Setup(Env(), nullptr);
        korv::Logger::SetCurrent(nullptr);
    }
    ClientTelemetry::Environment Env() {
        ClientTelemetry::Environment env;
        env.utcNow = [this] { return now; };
        env.engineRealtime = [this] { return engineSeconds; };
        env.deviceName = "Phone";
        return env;
    }
    // The queued events named name, their details as (key, value) pairs.
    std::vector<std::vector<quarnel::StringDictionary::Entry>> Sent(const std::string& name) {
        std::vector<std::vector<quarnel::StringDictionary::Entry>> out;
        for (const auto& record : client->QueueSnapshot()) {
            if (record.EventName != name) continue;
            auto* detail = dynamic_cast<const quarnel::StringDictionary*>(record.EventDetail.get());
            out.push_back(detail ? detail->Entries() : std::vector<quarnel::StringDictionary::Entry>{});
        }
        return out;
    }
    static std::string Value(const std::vector<quarnel::StringDictionary::Entry>& detail, const std::string& key) {
        for (const auto& [k, v] : detail) {
            if (k == key) return v.value_or("<null>");
        }
        return "<absent>";
    }
    static std::vector<std::string> Keys(const std::vector<quarnel::StringDictionary::Entry>& detail) {
        std::vector<std::string> keys;
        for (const auto& entry : detail) keys.push_back(entry.first);
        return keys;
    }

    std::shared_ptr<korv::MemoryLogger> logger = std::make_shared<korv::MemoryLogger>();
    std::shared_ptr<TelemetryClient> client;
    // The process started 4 seconds before the setup.
    Time now = Time(std::chrono::seconds(1'700'000'000));
    double engineSeconds = 4.0;
};

TEST_F(ClientTelemetryTest, FunnelDeltaCountsFromTheProcessStartThenFromThePreviousStage) {
    now += 2500ms;
    ClientTelemetry::SendFunnelEvent(FunnelStage::EngineStartup);
    now += 1250ms;
    ClientTelemetry::SendFunnelEvent(FunnelStage::PluginsInit);
    const auto funnel = Sent("funnel");
    ASSERT_EQ(funnel.size(), 2u);
    EXPECT_EQ(Keys(funnel[0]), (std::vector<std::string>{"stage", "stageName", "delta", "realtime", "focus", "adtime"}));
    EXPECT_EQ(Value(funnel[0], "stage"), "20");
    EXPECT_EQ(Value(funnel[0], "stageName"), "EngineStartup");
    EXPECT_EQ(Value(funnel[0], "delta"), "6.50");
    EXPECT_EQ(Value(funnel[0], "adtime"), "null");
    EXPECT_EQ(Value(funnel[1], "stageName"), "PluginsInit");
    EXPECT_EQ(Value(funnel[1], "delta"), "1.25");
    EXPECT_EQ(Value(funnel[1], "realtime"), "7.75");
}

TEST_F(ClientTelemetryTest, ConnectionAttemptsReportTheFailuresBeforeThem) {
    struct Case {
        bool success;
        const char* failsBefore;
    };
    const Case cases[] = {{false, "0"}, {false, "1"}, {false, "2"}, {true, "3"}, {true, "0"}, {false, "0"}};
    for (const auto& c : cases) ClientTelemetry::SendConnectionAttemptEvent(c.success);
    const auto sent = Sent("connect");
    ASSERT_EQ(sent.size(), std::size(cases));
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(Value(sent[i], "failsBefore"), cases[i].failsBefore) << i;
        EXPECT_EQ(Value(sent[i], "success"), cases[i].success ? "True" : "False") << i;
    }
    ClientTelemetry::SendDisconnectEvent(5, 3);
    const auto disconnect = Sent("disconnect");
    ASSERT_EQ(disconnect.size(), 1u);
    EXPECT_EQ(Keys(disconnect[0]).front(), "reinitCount");
    EXPECT_EQ(Value(disconnect[0], "failsBefore"), "1");
    EXPECT_EQ(Value(disconnect[0], "sent"), "5");
}

TEST_F(ClientTelemetryTest, OnlyOneDeviceInTenSendsBundleEventsButAllCountThem) {
    struct Case {
        std::int32_t nonce;
        std::size_t events;
    };
    for (const auto& c : {Case{20, 3}, Case{-30, 3}, Case{21, 0}, Case{5, 0}}) {
        SetUp();
        ClientTelemetry::SetNonce(c.nonce);
        ClientTelemetry::SendBundleSuccessEvent("h1", "b1", 1024);
        ClientTelemetry::SendBundleFailEvent("h2", "b2", "NetworkError", "timeout");
        ClientTelemetry::SendBundleNoSourceEvent("h3", "b3");
        EXPECT_EQ(Sent("dlOk").size() + Sent("dlFail").size(), c.events) << c.nonce;
        EXPECT_EQ(ClientTelemetry::BundleDlCompletesCount(), 3u) << c.nonce;
        if (c.events == 0) continue;
        const auto fail = Sent("dlFail");
        EXPECT_EQ(Keys(fail[0]), (std::vector<std::string>{"reinitCount", "hash", "name", "type", "details", "realtime", "focus", "adtime"}));
        EXPECT_EQ(Value(fail[1], "type"), "NoSource");
        EXPECT_EQ(Value(fail[1], "details"), "");
    }
}

TEST_F(ClientTelemetryTest, ErrorMessageAndStackShareFiveHundredCharacters) {
    struct Case {
        std::size_t message, stack;
        std::size_t keptMessage, keptStack;
    };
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
    void SendEvent(const std::string& source, const std::string& name, std::shared_ptr<quarnel::FreeFormObject> detail) override {
        ClientTelemetry::OnLogCallback("inner failure", "", true);
        client->SendEvent(source, name, std::move(detail));
    }
    std::shared_ptr<TelemetryClient> client;
};

TEST_F(ClientTelemetryTest, AnErrorRaisedWhileOneIsReportedGivesNoSecondEvent) {
    Telemetry::SetContext(std::make_shared<ReentrantContext>(client));
    ClientTelemetry::OnLogCallback("outer failure", "at Main()", true);
    ClientTelemetry::OnLogCallback("a warning", "", false);
    const auto sent = Sent("error");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Value(sent[0], "error"), "outer failure");
    // The guard is released after the report.
    ClientTelemetry::OnLogCallback("later failure", "", true);
    EXPECT_EQ(Sent("error").size(), 2u);
}

TEST_F(ClientTelemetryTest, AnrReportsCloserThanThreeHundredSecondsGiveOneEvent) {
    for (const auto& [gap, events] : {std::pair{299s, 1u}, std::pair{301s, 2u}, std::pair{300s, 2u}}) {
        SetUp();
        ClientTelemetry::SendAnrSupervisorEvent(true, std::string(1500, 'x'));
        now += gap;
        ClientTelemetry::SendAnrSupervisorEvent(false, "stack");
        const auto sent = Sent("anrSupervisor");
        ASSERT_EQ(sent.size(), events) << gap.count();
        EXPECT_EQ(Value(sent[0], "gmsBlocked"), "True");
        EXPECT_EQ(Value(sent[0], "stack").size(), ClientTelemetry::AnrDetailsLengthLimit);
        EXPECT_EQ(Value(sent[0], "device"), "Phone");
    }
}

TEST_F(ClientTelemetryTest, SlowResponseIsSentAtMostOnceInTwentySeconds) {
    int sent = 0;
    for (double at : {0.0, 5.0, 19.9, 20.0, 21.0, 39.9, 40.5}) {
        engineSeconds = at;
        TelemetryEvent builder;
        if (ClientTelemetry::TrySendEventWithCooldown("slowResponse", 20, builder)) {
            builder.P("time", 1.5).P("req", "Status.Get").Send();
            ++sent;
        } else {
            EXPECT_EQ(builder.parameters, nullptr) << at;
        }
    }
    EXPECT_EQ(sent, 3);
    EXPECT_EQ(client->QueueSize(), 3u);
}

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
    EXPECT_EQ(client->QueueSize(), 0u);
    EXPECT_FALSE(ClientTelemetry::sessionId().has_value());
}

TEST_F(ClientTelemetryTest, AdTimeStaysNullUntilARealAdResult) {
    ClientTelemetry::OnAdResult(true);
    quarnel::StringDictionary before;
    EXPECT_EQ(*ClientTelemetry::AddTimeInfo(before).Find("adtime"), "null");
    ClientTelemetry::OnAdResult(false);
    now += 3s;
    quarnel::StringDictionary after;
    after.Add("realtime", "kept");
    ClientTelemetry::AddTimeInfo(after);
    EXPECT_EQ(*after.Find("adtime"), "3.00");
    EXPECT_EQ(*after.Find("realtime"), "kept");
}

TEST_F(ClientTelemetryTest, EndpointFollowsTheBuildFlags) {
    struct Case {
        bool debug, partner;
        const char* endpoint;
    };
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

TEST_F(ClientTelemetryTest, TheOwnClientNeedsAReadableCertificateBundle) {
    auto folders = std::make_shared<testing::TempFolders>();
    Engine::SetFolders(folders);
    ClientTelemetry::Setup(Env());
    EXPECT_TRUE(ClientTelemetry::sessionId().has_value()) << "no bundle: the system roots";
    folders->resources["cacert.pem"] = {'b', 'a', 'd'};
    ClientTelemetry::Setup(Env());
    EXPECT_FALSE(ClientTelemetry::sessionId().has_value());
    EXPECT_TRUE(logger->Contains("[Network] The trusted certificate bundle holds no certificate"));
    ClientTelemetry::SendFunnelEvent(FunnelStage::EngineStartup);
    EXPECT_TRUE(logger->Contains("[Telemetry] Funnel event EngineStartup is reported before client initialization"));
    Engine::SetFolders(nullptr);
}

// Exit records of an earlier process, all newer than anything stored.
class NewRecords final : public IExitRecordSource {
public:
    bool IsAndroid() const override { return true; }
    std::int32_t ApiLevel() const override { return 30; }
    std::vector<PlatformExitRecord> HistoricalProcessExitReasons() const override {
        return {{6, 1, 10, 20, 2000}, {3, 0, 30, 40, 3000}};
    }
    std::int64_t CurrentTimeMillis() const override { return 10'000; }
};

TEST_F(ClientTelemetryTest, InitSendsEachNewExitRecordOnceThenTheSessionEvent) {
    auto folders = std::make_shared<testing::TempFolders>();
    Engine::SetFolders(folders);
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
    EXPECT_EQ(queued.back().EventName, "clientSession");
    EXPECT_EQ(queued.back().DataSource, "meta");
    AppExitInfoProvider::SetPlatform(nullptr, nullptr);
    Engine::SetFolders(nullptr);
}

}  // namespace
}  // namespace tamrows::client
