/*
 * Tests the registry with plug-in types of its own, then the choice of SDK wrappers and the
 * defaults of the real plug-in types. The test wrappers write the hooks they receive to one shared
 * journal, and the tests compare it whole, so a missing, extra or misplaced call shows. The
 * registry is process-wide, so tests that loop over cases reset it before each one.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "client/kernel/frame_schedule.h"
#include "client/sdk/plugins/analytics_events.h"
#include "client/sdk/plugins/plugin_types.h"
#include "client/sdk/plugins/sdk_registration.h"
#include "client/sdk/plugins/tests/support/sdk_world.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/shared_initialization.h"

namespace tamrows::client {
namespace {

// Static because RegisterImplementation creates the wrappers itself, without arguments, so they
// could not be handed a journal of the fixture.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// A plug-in type of the test's own, with two wrappers that write their hooks to the journal.
class Probe : public OptionalPlugin<Probe> {
public:
    static std::string ClassName() { return "Probe"; }
    // The two answers tell a caller's view of the default and of the wrapper apart.
    virtual std::string Answer() { return "default"; }
};

// The receiver is a second base beside the plug-in type. BroadcastEvent holds only an
// OptionalPlugin<> pointer and finds this base by dynamic_cast, so no separate subscription is
// needed.
class ProbeImpl : public Probe, public IAnalyticsEventReceiver<LevelUpEvent> {
public:
    static std::string ClassName() { return "ProbeImpl"; }
    std::string Answer() override { return "wrapper"; }
    void Init() override { Journal().push_back("Probe.Init"); }
    void OnPlayerProfileLoaded() override { Journal().push_back("Probe.Loaded"); }
    void OnPause(bool paused) override { Journal().push_back(std::string("Probe.Pause ") + (paused ? "true" : "false")); }
    void EventReceived(const LevelUpEvent& data) override { Journal().push_back("Probe.Level " + std::to_string(data.level)); }
};

// A second type with its own instance slot, so two plug-ins can be registered side by side without
// one replacing the other's instance.
class Other : public OptionalPlugin<Other> {
public:
    static std::string ClassName() { return "Other"; }
};

// Throws from Init and from its level-up receiver; registers a late plug-in while it receives a
// tutorial event.
class ThrowingImpl : public Other, public IAnalyticsEventReceiver<LevelUpEvent>, public IAnalyticsEventReceiver<TutorialCompletedEvent> {
public:
    static std::string ClassName() { return "ThrowingImpl"; }
    void Init() override {
        // Written before the throw, so the journal proves that the call arrived; the log then
        // proves that the exception was caught.
        Journal().push_back("Throwing.Init");
        throw std::runtime_error("init failed");
    }
    void OnPlayerProfileLoaded() override { Journal().push_back("Throwing.Loaded"); }
    void OnPause(bool) override { Journal().push_back("Throwing.Pause"); }
    void EventReceived(const LevelUpEvent&) override {
        Journal().push_back("Throwing.Level");
        throw std::runtime_error("receiver failed");
    }
    void EventReceived(const TutorialCompletedEvent&) override {
        Journal().push_back("Throwing.Tutorial");
        // Changes the plug-in list in the middle of a broadcast. The test that sends this event
        // never calls InitAllPlugins, so the new wrapper is only appended and writes no
        // "Probe.Init".
        OptionalPlugin<Probe>::RegisterImplementation<ProbeImpl>();
    }
};

class OptionalPluginTest : public ::testing::Test {
protected:
    // The journal outlives a test, so entries of the previous one are dropped here.
    OptionalPluginTest() { Journal().clear(); }
    testing::SdkWorld world;
};

TEST_F(OptionalPluginTest, InstanceIsTheKeptDefaultUntilAWrapperRegisters) {
    Probe& first = OptionalPlugin<Probe>::Instance();
    EXPECT_TRUE(first.IsMockImplementation());
    EXPECT_EQ(&OptionalPlugin<Probe>::Instance(), &first);
    EXPECT_TRUE(OptionalPluginBase::allPlugins().empty());

    // The wrapper takes over the slot, which was what kept the default alive: `first` must not be
    // used from here on.
    OptionalPlugin<Probe>::RegisterImplementation<ProbeImpl>();
    EXPECT_TRUE(world.Logged("Registered optional implementation ProbeImpl for Probe"));
    EXPECT_FALSE(OptionalPlugin<Probe>::Instance().IsMockImplementation());
    EXPECT_EQ(OptionalPlugin<Probe>::Instance().Answer(), "wrapper");
    // One entry, the wrapper: the default created above left none.
    EXPECT_EQ(OptionalPluginBase::allPlugins().size(), 1u);
    EXPECT_TRUE(Journal().empty());  // nothing initialised before InitAllPlugins
}

TEST_F(OptionalPluginTest, InitRunsOnceAndAThrowingPluginLeavesTheOthersAndTheHooks) {
    // The throwing plug-in goes first, so "Probe.Init" in the journal shows that the loop went on
    // after the exception.
    OptionalPlugin<Other>::RegisterImplementation<ThrowingImpl>();
    OptionalPlugin<Probe>::RegisterImplementation<ProbeImpl>();
    OptionalPluginBase::InitAllPlugins();
    // The repeated call must add neither Init entries nor hooks; doubled hooks would show below as
    // doubled pause and loaded entries.
    OptionalPluginBase::InitAllPlugins();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Throwing.Init", "Probe.Init"}));
    EXPECT_TRUE(world.Logged("init failed"));

    Journal().clear();
    // Both events come through the hooks that InitAllPlugins set after the failed Init. The
    // throwing plug-in is expected in each, as a failure does not unregister it.
    FrameSchedule::Get().OnApplicationPause(true);
    korv::SharedInitialization::DispatchInitializationEvent();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Throwing.Pause", "Probe.Pause true", "Throwing.Loaded", "Probe.Loaded"}));
    EXPECT_TRUE(OptionalPluginBase::playerLoaded());
}

TEST_F(OptionalPluginTest, ALatePluginIsBroughtUpToDate) {
    struct Case {
        bool playerLoaded;
        std::vector<std::string> expected;
    };
    for (const Case& c : {Case{false, {"Probe.Init"}}, Case{true, {"Probe.Init", "Probe.Loaded"}}}) {
        // Without the reset InitAllPlugins would return at once in the second case, and the flags
        // of the first would carry over.
        OptionalPluginBase::ResetRegistry();
        Journal().clear();
        OptionalPluginBase::InitAllPlugins();
        // After a shared initialisation of an earlier test in this process, InitAllPlugins itself
        // brought the player-loaded broadcast.
        if (!c.playerLoaded && korv::SharedInitialization::firstInitCompleted()) continue;
        // No plug-in is registered yet, so this writes nothing to the journal and only sets the
        // flag that RegisterPlugin reads.
        if (c.playerLoaded) OptionalPluginBase::BroadcastOnPlayerLoaded();
        // Registered after InitAllPlugins: the hooks run inside this call, Init first and then,
        // with a player loaded, OnPlayerProfileLoaded.
        OptionalPlugin<Probe>::RegisterImplementation<ProbeImpl>();
        EXPECT_EQ(Journal(), c.expected) << "player loaded " << c.playerLoaded;
    }
}

TEST_F(OptionalPluginTest, EventsReachTheReceiversOfTheirTypeOverASnapshot) {
    OptionalPlugin<Other>::RegisterImplementation<ThrowingImpl>();
    // A plug-in registered while a broadcast runs is not visited by that broadcast.
    OptionalPluginBase::BroadcastEvent(TutorialCompletedEvent{});
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Throwing.Tutorial"}));
    // The list grew from one to two while the broadcast ran. Growing a vector invalidates
    // iterators into it, which is why the broadcast walks a copy.
    EXPECT_EQ(OptionalPluginBase::allPlugins().size(), 2u);

    Journal().clear();
    // Both wrappers receive this type and both are registered by now. The thrower comes first
    // again, and the 7 in the journal shows that the second one got the data itself.
    LevelUpEvent level;
    level.level = 7;
    OptionalPluginBase::BroadcastEvent(level);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Throwing.Level", "Probe.Level 7"}));
    EXPECT_TRUE(world.Logged("receiver failed"));

    Journal().clear();
    OptionalPluginBase::BroadcastEvent(AdsWatchedEvent{});  // nobody receives it
    EXPECT_TRUE(Journal().empty());
}

// A consent SDK that never answers, and an analytics SDK whose calls are never made here.
class SilentConsentSdk final : public UsercentricsImpl::Sdk {
public:
    void Initialize(const UsercentricsImpl::Options&, std::function<void(UsercentricsImpl::ReadyStatus)>,
                    std::function<void(std::string)>) override {}
    void ShowFirstLayer(std::function<void(UsercentricsImpl::UserResponse)>) override {}
    void GetTCFData(std::function<void(UsercentricsImpl::TcfData)>) override {}
};

class UnusedAnalyticsSdk final : public FirebaseImpl::Sdk {
public:
    // The tasks returned by this class are already completed, so code that awaited one would not
    // be left waiting.
    korv::Task<std::string> CheckAndFixDependencies() override { return korv::Task<std::string>::FromResult(std::string("Unavailable")); }
    void LogEvent(const std::string&, const std::vector<FirebaseImpl::Parameter>&) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void SetUserId(const std::string&) override {}
    void SetConsent(const FirebaseImpl::Consent&) override {}
    void SetAnalyticsCollectionEnabled(bool) override {}
    korv::Task<std::string> GetAnalyticsInstanceId() override { return korv::Task<std::string>::FromResult(std::string()); }
    void LogException(const std::exception&) override {}
    void AddLog(const std::string&) override {}
    void SetCustomKey(const std::string&, const std::string&) override {}
    void SetCrashlyticsUserId(const std::string&) override {}
    korv::Task<void> RequestPermission() override { return korv::Task<void>::Completed(); }
    korv::Task<std::string> GetToken() override { return korv::Task<std::string>::FromResult(std::string()); }
    void OnMessageReceived(std::function<void(const std::optional<std::string>&)>) override {}
    korv::Task<void> SubscribeTopic(const std::string&) override { return korv::Task<void>::Completed(); }
};

TEST_F(OptionalPluginTest, WrappersRegisterWhereTheirSdkIsInstalledAndTheBuildAllows) {
    struct Case {
        const char* name;
        bool sdks, huawei, amazon;
        bool analyticsWrapper, consentWrapper;
    };
    // Read by column: `sdks` installs or removes both SDKs together, and a store flag then holds
    // back the analytics wrapper alone. The consent wrapper follows `sdks` in all four cases.
    for (const Case& c : {Case{"local play: no SDK", false, false, false, false, false},
                          Case{"SDKs installed", true, false, false, true, true},
                          Case{"Huawei build", true, true, false, false, true},
                          Case{"Amazon build", true, false, true, false, true}}) {
        // Empties the instance slots as well; otherwise a wrapper registered for one case would
        // still be the instance in the next.
        OptionalPluginBase::ResetRegistry();
        // Null takes the SDK out again, so the first case is checked without one whatever was
        // installed before.
        FirebaseImpl::InstallSdk(c.sdks ? std::make_shared<UnusedAnalyticsSdk>() : nullptr);
        UsercentricsImpl::InstallSdk(c.sdks ? std::make_shared<SilentConsentSdk>() : nullptr);
        // The flags have to be in place before RegisterSdkWrappers, which reads them when called;
        // changing them later unregisters nothing.
        SdkHost::Current().huaweiBuild = c.huawei;
        SdkHost::Current().amazonBuild = c.amazon;
        RegisterSdkWrappers();
        const FireBase& analytics = OptionalPlugin<FireBase>::Instance();
        EXPECT_EQ(!analytics.IsMockImplementation(), c.analyticsWrapper) << c.name;
        EXPECT_EQ(!OptionalPlugin<UserCentrics>::Instance().IsMockImplementation(), c.consentWrapper) << c.name;
        // Without the wrapper the callers still get usable answers: no id, and a token task that
        // is completed at once with none instead of staying pending.
        if (!c.analyticsWrapper) {
            EXPECT_EQ(analytics.firebaseId(), std::nullopt) << c.name;
            auto token = OptionalPlugin<FireBase>::Instance().GetFcmTokenAsync();
            ASSERT_TRUE(token.IsCompleted()) << c.name;
            EXPECT_EQ(token.GetResult(), std::nullopt) << c.name;
        }
    }
}

TEST_F(OptionalPluginTest, DefaultsAnswerHarmlessly) {
    std::vector<std::string> calls;
    OptionalPlugin<FaceBook>::Instance().LogIn([&](bool ok) { calls.push_back(ok ? "facebook true" : "facebook false"); });
    EXPECT_EQ(calls, (std::vector<std::string>{"facebook false"}));  // synchronously
    EXPECT_TRUE(OptionalPlugin<GoogleSignIn>::Instance().LogIn().IsCompleted());
    // This default drops its callback, so after three more frames the list still holds only the
    // sign-in answer.
    OptionalPlugin<GameCenter>::Instance().ActivateGameCenter([&] { calls.push_back("game center"); });
    world.Frames(3);
    EXPECT_EQ(calls.size(), 1u);
    const UserCentrics& consent = OptionalPlugin<UserCentrics>::Instance();
    EXPECT_TRUE(consent.consentInited());
    EXPECT_FALSE(consent.appliesGdpr());
    // Follows from the line above: where GDPR does not apply, consent to ad user data is not
    // needed.
    EXPECT_TRUE(TelemetryConsentAllows());
    EXPECT_FALSE(OptionalPlugin<Helpshift>::Instance().HasNewConversations());
}

TEST_F(OptionalPluginTest, TheDefaultSupportOpensTheMailOrTheHelpPage) {
    // An installed function is asked before the launch parameters, so the test needs none.
    SdkHost::Current().settings = [] {
        SdkSettings settings;
        settings.supportMailbox = "help@partner.invalid";
        settings.supportHelpPage = "https://help.invalid/faq";
        return settings;
    };
    // The edition and version are process-wide, so the values are saved here and put back before
    // the first ASSERT, which leaves the test on failure and would skip a later restore.
    const bool partner = korv::BuildVersion::Chinese;
    const std::string version = korv::BuildVersion::fullVersion;
    // The space and the slash make the escaping visible: they must arrive as "%20" and "%2F".
    korv::BuildVersion::fullVersion = "1.2 beta/45";
    korv::BuildVersion::Chinese = true;
    // Neither argument may turn up in the link, which is compared whole below.
    OptionalPlugin<Helpshift>::Instance().Show("ignored", "ignored");
    korv::BuildVersion::Chinese = false;
    OptionalPlugin<Helpshift>::Instance().Show(std::nullopt, std::nullopt);
    korv::BuildVersion::Chinese = partner;
    korv::BuildVersion::fullVersion = version;

    const std::vector<std::string> opened = world.Opened();
    // ASSERT and not EXPECT, because the lines below index both entries.
    ASSERT_EQ(opened.size(), 2u);
    // "支持", then "玩家ID : " (no profile), a line break, "游戏版本 : 1.2 beta/45": every space "%20".
    EXPECT_EQ(opened[0],
              "mailto:help@partner.invalid?subject=%E6%94%AF%E6%8C%81&body=%E7%8E%A9%E5%AE%B6ID%20%3A%20%0A"
              "%E6%B8%B8%E6%88%8F%E7%89%88%E6%9C%AC%20%3A%201.2%20beta%2F45");
    EXPECT_TRUE(world.Logged("Url " + opened[0]));
    // Only the start is compared: the iso code after "l=" depends on the current locale, which
    // this test does not set.
    EXPECT_TRUE(opened[1].starts_with("https://help.invalid/faq?l=")) << opened[1];
}

}  // namespace
}  // namespace tamrows::client
