/*
 * Tests FirebaseImpl against a fake SDK that writes down what it is asked to do. The fixture
 * installs the fake and a fixed device identity; a test registers the wrapper, drives it through
 * plug-in start-up, engine log messages, broadcast events or screen touches, and compares the
 * recorded lines. Most comparisons cover the whole list, so an extra, missing or reordered call
 * fails them. The fake hands out tasks that are already finished, so a frame or two is enough for
 * start-up to run through.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "client/kernel/connection_seams.h"
#include "client/sdk/plugins/tests/support/sdk_world.h"
#include "client/sdk/plugins/wrappers/firebase_impl.h"
#include "engine/core/log.h"

namespace tamrows::client {
namespace {

// Writes a parameter with a mark for its type, so a number sent as the wrong kind shows up in the
// comparison: a double 0.25 named value gives value=0.250000d, an integer 12 named level gives
// level=12i, and strings are quoted.
std::string ParameterText(const FirebaseImpl::Parameter& parameter) {
    return std::visit(
        [&](const auto& value) {
            using V = std::decay_t<decltype(value)>;
            // The branches must be chosen at compile time, since std::to_string has no overload
            // for a string.
            if constexpr (std::is_same_v<V, std::string>) return parameter.name + "=\"" + value + "\"";
            else if constexpr (std::is_same_v<V, double>) return parameter.name + "=" + std::to_string(value) + "d";
            else return parameter.name + "=" + std::to_string(value) + "i";
        },
        parameter.value);
}

// The three SDKs as one recording fake: every call is a line; the dependency status, the token
// and the instance id are the test's.
class RecordingAnalyticsSdk final : public FirebaseImpl::Sdk {
public:
    // These three fields steer the fake and must be set before InitAllPlugins, which is when the
    // wrapper asks for them.
    std::string status = "Available";
    std::string token = "push-1";
    bool instanceIdFails = false;
    std::vector<std::string> calls;
    // Forwarded log lines are kept apart from `calls`, so log traffic during start-up does not
    // disturb the comparison of call order.
    std::vector<std::string> logLines;

    korv::Task<std::string> CheckAndFixDependencies() override {
        calls.push_back("CheckAndFixDependencies");
        return korv::Task<std::string>::FromResult(status);
    }
    void LogEvent(const std::string& name, const std::vector<FirebaseImpl::Parameter>& parameters) override {
        std::string line = "LogEvent " + name;
        for (const auto& parameter : parameters) line += " " + ParameterText(parameter);
        calls.push_back(line);
    }
    void SetUserProperty(const std::string& name, const std::string& value) override {
        calls.push_back("SetUserProperty " + name + "=" + value);
    }
    void SetUserId(const std::string& id) override { calls.push_back("SetUserId " + id); }
    void SetConsent(const FirebaseImpl::Consent& consent) override {
        // The digits stand in the order adPersonalization, adStorage, analyticsStorage,
        // adUserData, so 1111 means all four are granted and 0000 none.
        calls.push_back(std::string("SetConsent ") + (consent.adPersonalization ? "1" : "0") + (consent.adStorage ? "1" : "0") +
                        (consent.analyticsStorage ? "1" : "0") + (consent.adUserData ? "1" : "0"));
    }
    void SetAnalyticsCollectionEnabled(bool enabled) override {
        calls.push_back(std::string("SetAnalyticsCollectionEnabled ") + (enabled ? "true" : "false"));
    }
    korv::Task<std::string> GetAnalyticsInstanceId() override {
        calls.push_back("GetAnalyticsInstanceId");
        // The failure travels inside the returned task instead of being thrown from the call, so
        // the wrapper meets it when it takes the result.
        if (instanceIdFails) return korv::Task<std::string>::FromException(std::make_exception_ptr(std::runtime_error("no id")));
        return korv::Task<std::string>::FromResult(std::string("fid-9"));
    }
    void LogException(const std::exception& exception) override { calls.push_back(std::string("LogException ") + exception.what()); }
    void AddLog(const std::string& line) override { logLines.push_back(line); }
    void SetCustomKey(const std::string& key, const std::string& value) override {
        calls.push_back("SetCustomKey " + key + "=" + value);
    }
    void SetCrashlyticsUserId(const std::string& id) override { calls.push_back("SetCrashlyticsUserId " + id); }
    korv::Task<void> RequestPermission() override {
        calls.push_back("RequestPermission");
        return korv::Task<void>::Completed();
    }
    korv::Task<std::string> GetToken() override {
        calls.push_back("GetToken");
        return korv::Task<std::string>::FromResult(token);
    }
    void OnMessageReceived(std::function<void(const std::optional<std::string>&)> handler) override {
        calls.push_back("OnMessageReceived");
        // The handler is kept so that a test can deliver a push message by calling `messages`
        // itself.
        messages = std::move(handler);
    }
    korv::Task<void> SubscribeTopic(const std::string& topic) override {
        calls.push_back("SubscribeTopic " + topic);
        return korv::Task<void>::Completed();
    }

    std::function<void(const std::optional<std::string>&)> messages;
};

// The consent plug-in's InitConsent, as the analytics wrapper calls it.
class ConsentProbe : public UserCentrics {
public:
    static std::string ClassName() { return "ConsentProbe"; }
    // Counts the starts, so a test can tell a single start from none and from a repeated one.
    void InitConsent() override { ++started; }
    int started = 0;
};

class FirebaseImplTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so `sdk` already exists here although it is
    // declared further down.
    FirebaseImplTest() {
        FirebaseImpl::InstallSdk(sdk);
        ConnectionSeams::Current().authData = [] { return AuthData::Device("device-3"); };
    }
    // The seams are shared by the whole process; putting defaults back keeps this device identity
    // out of later tests.
    ~FirebaseImplTest() override { ConnectionSeams::Current() = ConnectionSeams(); }
    FirebaseImpl& Register() { return OptionalPlugin<FireBase>::RegisterImplementation<FirebaseImpl>(); }

    // Declared first, so the world is built before the fake and destroyed after it.
    testing::SdkWorld world;
    std::shared_ptr<RecordingAnalyticsSdk> sdk = std::make_shared<RecordingAnalyticsSdk>();
};

// With any status but Available the wrapper has to stop after the dependency check: no consent
// start, no log forwarding and no token.
TEST_F(FirebaseImplTest, ADependencyStatusOtherThanAvailableSetsNothingUp) {
    sdk->status = "UnavailableMissing";
    ConsentProbe& consent = OptionalPlugin<UserCentrics>::RegisterImplementation<ConsentProbe>();
    FirebaseImpl& analytics = Register();
    OptionalPluginBase::InitAllPlugins();
    world.Frames(2);
    EXPECT_EQ(sdk->calls, (std::vector<std::string>{"CheckAndFixDependencies"}));
    EXPECT_TRUE(world.Logged("Firebase dependency status: UnavailableMissing"));
    EXPECT_FALSE(analytics.activated());
    EXPECT_EQ(consent.started, 0);
    // An error written to the engine log shows whether a log handler was attached; the fake's log
    // must stay empty.
    engine::core::Log::Error("not forwarded");
    EXPECT_TRUE(sdk->logLines.empty());
    // The token task is left pending here and is not completed with an empty value.
    EXPECT_FALSE(analytics.GetFcmTokenAsync().IsCompleted());
}

TEST_F(FirebaseImplTest, AnAvailableSdkIsSetUpInOrder) {
    ConsentProbe& consent = OptionalPlugin<UserCentrics>::RegisterImplementation<ConsentProbe>();
    FirebaseImpl& analytics = Register();
    OptionalPluginBase::InitAllPlugins();
    world.Frames(2);
    // The list fixes the start-up order, with the crash reporter's user id taken from the device
    // identity that the fixture supplies.
    EXPECT_EQ(sdk->calls, (std::vector<std::string>{"CheckAndFixDependencies", "GetAnalyticsInstanceId",
                                                    "SetCrashlyticsUserId device-3", "RequestPermission", "GetToken",
                                                    "OnMessageReceived"}));
    EXPECT_TRUE(world.Logged("Firebase activation OK"));
    EXPECT_TRUE(world.Logged("Firebase ID received: fid-9"));
    EXPECT_TRUE(world.Logged("Firebase push token received push-1"));
    EXPECT_EQ(analytics.firebaseId(), "fid-9");
    auto token = analytics.GetFcmTokenAsync();
    ASSERT_TRUE(token.IsCompleted());
    EXPECT_EQ(token.GetResult(), "push-1");
    EXPECT_EQ(consent.started, 1);
    // Calling the stored handler plays the part of an incoming push, and the wrapper should log
    // its text.
    sdk->messages(std::optional<std::string>("Hello"));
    EXPECT_TRUE(world.Logged("Message received: Hello"));
}

// Start-up must survive a failed instance id: the failure is logged, the id stays unset, and the
// token task remains pending.
TEST_F(FirebaseImplTest, AFailedInstanceIdAndAnEmptyTokenLeaveBothUnset) {
    sdk->instanceIdFails = true;
    sdk->token = "";
    FirebaseImpl& analytics = Register();
    OptionalPluginBase::InitAllPlugins();
    world.Frames(2);
    EXPECT_TRUE(world.Logged("FireBase :: Can`t get analytics instance id"));
    EXPECT_EQ(analytics.firebaseId(), std::nullopt);
    EXPECT_FALSE(analytics.GetFcmTokenAsync().IsCompleted());
}

TEST_F(FirebaseImplTest, EngineLogMessagesReachTheCrashLogByType) {
    Register();
    OptionalPluginBase::InitAllPlugins();
    world.Frames(1);
    // Start-up writes to the engine log as well, so whatever was forwarded until now is dropped
    // first.
    sdk->logLines.clear();
    // Both messages in this part have the type Error, so it is the text that keeps this one out of
    // the crash log while "boom" passes with its stack.
    engine::core::Log::Write(engine::core::LogType::Error, "Loading bundle from b/home", "at Load");
    EXPECT_TRUE(sdk->logLines.empty());
    engine::core::Log::Write(engine::core::LogType::Error, "boom", "at Frame");
    EXPECT_EQ(sdk->logLines, (std::vector<std::string>{"boom", "at Frame"}));

    struct Case {
        LogType type;
        std::vector<std::string> lines;
    };
    // Exceptions carry text and stack, warnings and plain messages the text alone, and asserts add
    // nothing.
    for (const Case& c : {Case{LogType::Exception, {"text", "stack"}}, Case{LogType::Warning, {"text"}},
                          Case{LogType::Log, {"text"}}, Case{LogType::Assert, {}}}) {
        sdk->logLines.clear();
        // The cast to a reference throws std::bad_cast if the registered plug-in were of another
        // class, so a wrong set-up cannot pass unnoticed.
        dynamic_cast<FirebaseImpl&>(OptionalPlugin<FireBase>::Instance()).AddCrashlyticsLog("text", "stack", c.type);
        EXPECT_EQ(sdk->logLines, c.lines) << static_cast<int>(c.type);
    }
}

TEST_F(FirebaseImplTest, FourCornerTouchesThrowTheTestException) {
    using engine::math::Vector2;
    struct Case {
        const char* name;
        std::vector<Vector2> touches;
        bool fires;
    };
    // On the 1000 by 800 screen used below, the limits lie at 300 and 700 across and at 240 and
    // 560 down. A touch at x 500 or y 400 falls between them and belongs to no corner, while
    // touches exactly on the lines still count. Four touches are not enough if two share a corner.
    const std::vector<Case> cases = {
        {"four corners", {{10, 10}, {990, 20}, {15, 790}, {980, 795}}, true},
        {"three corners", {{10, 10}, {990, 20}, {15, 790}}, false},
        {"one between 0.3 and 0.7 of the width", {{10, 10}, {500, 20}, {15, 790}, {980, 795}}, false},
        {"one between 0.3 and 0.7 of the height", {{10, 10}, {990, 400}, {15, 790}, {980, 795}}, false},
        {"two in one corner", {{10, 10}, {20, 20}, {15, 790}, {980, 795}}, false},
        {"on the 0.3 and 0.7 lines", {{300, 240}, {700, 240}, {300, 560}, {700, 560}}, true},
    };
    FirebaseImpl& analytics = Register();
    for (const Case& c : cases) {
        // The lambda refers to the loop's current case, which is alive while
        // SendCrashlyticsLogEvent runs below.
        FirebaseImpl::TouchSource() = [&c] { return FirebaseImpl::ScreenTouches{1000, 800, c.touches}; };
        sdk->calls.clear();
        bool thrown = false;
        try {
            analytics.SendCrashlyticsLogEvent();
        } catch (const std::runtime_error& error) {
            // An exception with another text leaves `thrown` false and so fails a case that should
            // fire.
            thrown = std::string(error.what()) == "TEST exception";
        }
        EXPECT_EQ(thrown, c.fires) << c.name;
        EXPECT_EQ(sdk->calls, c.fires ? std::vector<std::string>{"LogException TEST exception"} : std::vector<std::string>{})
            << c.name;
    }
    // Two of the cases fire, the plain corners and the touches on the lines, and each leaves one
    // log entry.
    EXPECT_EQ(world.LoggedCount("TEST exception"), 2u);
}

TEST_F(FirebaseImplTest, AnalyticsRecordsBecomeKeysAndEvents) {
    // The plug-in is registered but not initialised, so the recorded list holds just what the
    // events and consent calls cause.
    Register();
    AdsWatchedEvent watched;
    watched.network = "rv_roulette";
    OptionalPluginBase::BroadcastEvent(watched);
    // The second broadcast reuses the record with another network; the key is overwritten while
    // the watch count goes from 1 to 2.
    watched.network = "rv_catbed";
    OptionalPluginBase::BroadcastEvent(watched);
    AdsRevenueAnalyticsEvent revenue;
    revenue.platform = "mediation";
    revenue.placement = "rv_roulette";
    revenue.revenue = 0.25;
    revenue.currency = "USD";
    revenue.network = "network-a";
    OptionalPluginBase::BroadcastEvent(revenue);
    LevelUpEvent level;
    level.level = 12;
    OptionalPluginBase::BroadcastEvent(level);
    // Refusing and then granting shows that consent is sent both ways, followed in each case by
    // the matching collection switch.
    OptionalPlugin<FireBase>::Instance().SetConsent(false);
    OptionalPlugin<FireBase>::Instance().SetConsent(true);
    EXPECT_EQ(sdk->calls,
              (std::vector<std::string>{
                  "SetCustomKey ad_network=rv_roulette", "SetCustomKey ad_watch_count=1", "SetCustomKey ad_network=rv_catbed",
                  "SetCustomKey ad_watch_count=2",
                  R"(LogEvent ad_impression ad_platform="mediation" ad_unit_name="rv_roulette" value=0.250000d currency="USD" ad_source="network-a")",
                  "SetUserProperty level=12", "LogEvent level_up level=12i", "SetConsent 0000",
                  "SetAnalyticsCollectionEnabled false", "SetConsent 1111", "SetAnalyticsCollectionEnabled true"}));
}

}  // namespace
}  // namespace tamrows::client
