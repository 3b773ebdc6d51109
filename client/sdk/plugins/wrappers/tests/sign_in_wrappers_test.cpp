/*
 * Drives the sign-in wrappers for Facebook, Google, Game Center and Play Games against scripted
 * SDKs and a fake request sender. A test installs a scripted SDK, registers the wrappers, calls
 * the plugin and then compares the SDK's recorded calls, the log, the requests sent and the
 * callbacks. The SDK has to be installed before RegisterSdkWrappers runs, since a wrapper without
 * one leaves the mock in place. Installed SDKs, the Google state and the start tasks are static,
 * so the fixture clears them around each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "client/sdk/plugins/analytics_events.h"
#include "client/sdk/plugins/sdk_registration.h"
#include "client/sdk/plugins/sdk_start_tasks.h"
#include "client/sdk/plugins/tests/support/sdk_world.h"
#include "client/sdk/plugins/wrappers/facebook_impl.h"
#include "client/sdk/plugins/wrappers/game_center_impl.h"
#include "client/sdk/plugins/wrappers/google_sign_in_impl.h"
#include "client/sdk/plugins/wrappers/play_services_helper.h"
#include "shared/framework/core/shared_error.h"
#include "shared/profile/profile_extra.h"
#include "shared/runtime/tests/support/fake_request_sender.h"

namespace tamrows::client {
namespace {

// The social network's SDK: the login's outcome and the start's report are the test's; every
// call is a line.
class ScriptedFaceBookSdk final : public FaceBookImpl::Sdk {
public:
    bool initialized = false;
    bool loggedIn = false;
    std::optional<std::string> tokenUserId;
    // What the login leaves behind when its result is reported.
    bool loginSucceeds = false;
    std::function<void()> pendingInit;
    std::vector<std::string> calls;

    bool IsInitialized() const override { return initialized; }
    // Keeps the report for the test to give and leaves initialized alone, so a test sets that flag
    // itself before calling pendingInit.
    void Init(std::function<void()> complete) override {
        calls.push_back("Init");
        pendingInit = std::move(complete);
    }
    void ActivateApp() override { calls.push_back("ActivateApp"); }
    bool IsLoggedIn() const override { return loggedIn; }
    std::optional<std::string> AccessTokenUserId() const override { return tokenUserId; }
    // Calls done in both outcomes. A cancelled login changes no state, so a login from an earlier
    // call would still be there.
    void LogInWithReadPermissions(std::function<void()> done) override {
        calls.push_back("LogInWithReadPermissions");
        if (loginSucceeds) {
            loggedIn = true;
            tokenUserId = "fb-77";
        }
        done();
    }
    void LogOut() override { calls.push_back("LogOut"); }
    // Builds one line per event. std::to_string prints six decimals, so 7 becomes 7.000000, and
    // the map hands out parameters sorted by key, which keeps the line the same on each run.
    void LogAppEvent(const std::string& name, float valueToSum, const std::map<std::string, std::string>& parameters) override {
        std::string line = "LogAppEvent " + name + " " + std::to_string(valueToSum);
        for (const auto& [key, value] : parameters) line += " " + key + "=" + value;
        calls.push_back(line);
    }
};

// The account sign-in SDK: answers with the test's result, from another thread when asked.
class ScriptedGoogleSdk final : public GoogleSignInHelper::Sdk {
public:
    GoogleSignInHelper::SignInResult result;
    // Picks the thread that runs the callback; in both cases the callback has finished by the time
    // SignIn returns, because the thread is joined.
    bool answerFromAnotherThread = false;
    std::vector<std::string> calls;

    void SetConfiguration(const GoogleSignInHelper::Configuration& configuration) override {
        calls.push_back(std::string("SetConfiguration game=") + (configuration.useGameSignIn ? "on" : "off") +
                        " idToken=" + (configuration.requestIdToken ? "on" : "off") + " client=" + configuration.webClientId);
    }
    void SignIn(std::function<void(GoogleSignInHelper::SignInResult)> done) override {
        calls.push_back("SignIn");
        if (answerFromAnotherThread) {
            // The result is copied into the thread's closure, so the other thread does not read
            // the member.
            std::thread([done, answer = result] { done(answer); }).join();
        } else {
            done(result);
        }
    }
    void SignOut() override { calls.push_back("SignOut"); }
};

// The platform's game service: answers authentication with the test's flag at once, or keeps
// the answer for the test to give.
class ScriptedGameService final : public GameCenterImpl::Sdk, public PlayServicesHelper::Sdk {
public:
    bool isOk = true;
    bool authenticated = false;
    bool holdAnswer = false;
    // Holds one answer: a second held authentication overwrites the first, which is then never
    // given.
    std::function<void(bool, const std::string&)> heldAnswer;
    std::vector<std::string> calls;

    // One override serves both SDK interfaces, so Game Center and Play Games authentications land
    // in the same call list under the same line.
    void AuthenticateLocalUser(std::function<void(bool, const std::string&)> answer) override {
        calls.push_back("AuthenticateLocalUser");
        if (holdAnswer) {
            heldAnswer = std::move(answer);
        } else {
            answer(isOk, "service says hi");
        }
    }
    void InitializeWithDefaultConfiguration() override { calls.push_back("Initialize"); }
    void SetDebugLogEnabled(bool enabled) override { calls.push_back(std::string("SetDebugLogEnabled ") + (enabled ? "on" : "off")); }
    void Activate() override { calls.push_back("Activate"); }
    bool IsLocalUserAuthenticated() const override { return authenticated; }
};

// Shared set-up for the wrapper tests: a world, a fake sender and one scripted SDK of each kind.
// The SDKs are created here but not installed; each test installs the ones it needs.
class SignInWrappersTest : public ::testing::Test {
protected:
    // Cleared on the way in as well as on the way out, so that a test does not depend on what ran
    // before it in the process.
    SignInWrappersTest() { ClearSignIn(); }
    ~SignInWrappersTest() override {
        ClearSignIn();
        // Runs before the members are destroyed, so the current sender is unset while the
        // fixture's own pointer still keeps the fake alive.
        korv::IRequestSender::SetCurrent(nullptr);
    }

    static void ClearSignIn() {
        FaceBookImpl::InstallSdk(nullptr);
        GoogleSignInHelper::InstallSdk(nullptr);
        GoogleSignInHelper::Reset();
        GameCenterImpl::InstallSdk(nullptr);
        GameCenterImpl::callback() = nullptr;
        PlayServicesHelper::InstallSdk(nullptr);
        // The start test expects exactly one task in this list, so tasks from an earlier test must
        // not remain.
        SdkStartTasks::PreFirstInitLoadTasks().clear();
    }

    // The flag requests sent so far as "<flag>=<value>".
    std::vector<std::string> FlagsSent() const {
        std::vector<std::string> flags;
        for (const auto& request : sender->sent) {
            // Requests of other types are skipped, so the result says nothing about them; tests
            // that need silence look at sender->sent itself.
            if (const auto* flag = dynamic_cast<const ProfileExtra::SetFlagRequest*>(request.get())) {
                flags.push_back(std::to_string(static_cast<int>(flag->flag)) + "=" + (flag->value ? "true" : "false"));
            }
        }
        return flags;
    }
    static std::string Flag(ProfileFlag flag, bool value) {
        return std::to_string(static_cast<int>(flag)) + "=" + (value ? "true" : "false");
    }
    // Gives the sender one answer per call. An accepted request gets a message with no Error set;
    // a refused one gets a PrerequisitesError whose text, "refused", can be looked for in the log.
    void AnswerNext(bool refused) {
        korv::SharedMessage answer;
        if (refused) {
            answer.Error = std::make_shared<korv::SharedError>();
            answer.Error->Type = korv::ErrorType::PrerequisitesError;
            answer.Error->Message = "refused";
        }
        sender->Answer(answer);
    }

    // First among the members, so it is built before the sender and the SDKs and destroyed after
    // them.
    testing::SdkWorld world;
    std::shared_ptr<korv::testing::FakeRequestSender> sender = korv::testing::FakeRequestSender::Install();
    std::shared_ptr<ScriptedFaceBookSdk> facebook = std::make_shared<ScriptedFaceBookSdk>();
    std::shared_ptr<ScriptedGoogleSdk> google = std::make_shared<ScriptedGoogleSdk>();
    std::shared_ptr<ScriptedGameService> service = std::make_shared<ScriptedGameService>();
};

// Registers twice, first with no SDK and then with all three. The first round must leave mocks and
// log no registration at all, which is also what gives meaning to the log lines expected after the
// second.
TEST_F(SignInWrappersTest, EachWrapperRegistersOnlyWithItsSdk) {
    RegisterSdkWrappers();
    EXPECT_TRUE(OptionalPlugin<FaceBook>::Instance().IsMockImplementation());
    EXPECT_TRUE(OptionalPlugin<GoogleSignIn>::Instance().IsMockImplementation());
    EXPECT_TRUE(OptionalPlugin<GameCenter>::Instance().IsMockImplementation());
    EXPECT_FALSE(world.Logged("Registered optional implementation "));

    // The second round starts from a reset registry, and the SDKs are installed before
    // registering, because that is when the wrappers look for them.
    OptionalPluginBase::ResetRegistry();
    FaceBookImpl::InstallSdk(facebook);
    GoogleSignInImpl::InstallSdk(google);
    GameCenterImpl::InstallSdk(service);
    RegisterSdkWrappers();
    EXPECT_TRUE(world.Logged("Registered optional implementation FaceBookImpl for FaceBook"));
    EXPECT_TRUE(world.Logged("Registered optional implementation GoogleSignInImpl for GoogleSignIn"));
    EXPECT_TRUE(world.Logged("Registered optional implementation GameCenterImpl for GameCenter"));
}

TEST_F(SignInWrappersTest, TheFaceBookStartIsAwaitedByTheFirstLoginAndActivatesOnEveryReturn) {
    FaceBookImpl::InstallSdk(facebook);
    RegisterSdkWrappers();
    OptionalPluginBase::InitAllPlugins();
    EXPECT_TRUE(world.Logged("Start init facebook"));
    ASSERT_EQ(SdkStartTasks::PreFirstInitLoadTasks().size(), 1u);
    // Frames alone must not finish the task; the SDK's report does.
    world.Frames(3);
    EXPECT_FALSE(SdkStartTasks::PreFirstInitLoadTasks()[0].IsCompleted());  // no time-out
    EXPECT_EQ(facebook->calls, (std::vector<std::string>{"Init"}));

    OptionalPluginBase::BroadcastOnPause(false);  // not initialised yet: nothing
    // The scripted SDK does not raise this flag itself, so it is set before the report, as a
    // started SDK would show it.
    facebook->initialized = true;
    facebook->pendingInit();
    facebook->pendingInit();  // a second report changes nothing
    EXPECT_TRUE(SdkStartTasks::PreFirstInitLoadTasks()[0].IsCompleted());
    EXPECT_EQ(world.LoggedCount("Facebook init OK"), 1u);

    OptionalPluginBase::BroadcastOnPause(true);
    OptionalPluginBase::BroadcastOnPause(false);
    // The first ActivateApp comes from the start's report and the second from the return,
    // BroadcastOnPause(false). The early return, the repeated report and the pause itself add
    // none.
    EXPECT_EQ(facebook->calls, (std::vector<std::string>{"Init", "ActivateApp", "ActivateApp"}));
}

// The SDK's done callback carries no result, so the wrapper has to ask the SDK afterwards whether
// a login is there. InitAllPlugins is not called, so the login here does not rely on the start
// having been reported.
TEST_F(SignInWrappersTest, AFaceBookLoginCallsBackWhetherTheSdkHoldsALogin) {
    struct Case {
        const char* name;
        bool succeeds;
        bool expected;
    };
    FaceBookImpl::InstallSdk(facebook);
    RegisterSdkWrappers();
    FaceBook& plugin = OptionalPlugin<FaceBook>::Instance();
    // The cancelled case must come first: the scripted SDK keeps its login, so after a success a
    // cancelled attempt would still find fb-77.
    for (const Case& c : {Case{"cancelled", false, false}, Case{"succeeded", true, true}}) {
        facebook->loginSucceeds = c.succeeds;
        // A list rather than a flag, so a callback that runs twice, or not at all, fails the
        // comparison.
        std::vector<bool> answers;
        plugin.LogIn([&](bool ok) { answers.push_back(ok); });
        EXPECT_EQ(answers, std::vector<bool>{c.expected}) << c.name;
        EXPECT_EQ(plugin.IsLoggedIn(), c.expected) << c.name;
        EXPECT_EQ(plugin.GetUserId(), c.expected ? "fb-77" : "") << c.name;
    }
    // A login the SDK reports without an access token is no login.
    facebook->tokenUserId.reset();
    // The SDK still says it is logged in at this point; the reset token id alone turns the
    // wrapper's answer to false.
    EXPECT_FALSE(plugin.IsLoggedIn());
    // The log-off reaches the SDK even though the wrapper has just reported no login.
    plugin.LogOff();
    EXPECT_EQ(facebook->calls.back(), "LogOut");
}

TEST_F(SignInWrappersTest, AnalyticsRecordsBecomeFaceBookAppEvents) {
    FaceBookImpl::InstallSdk(facebook);
    RegisterSdkWrappers();
    LevelUpEvent level;
    level.level = 7;
    OptionalPluginBase::BroadcastEvent(level);
    OptionalPluginBase::BroadcastEvent(TutorialCompletedEvent());
    AdsRevenueAnalyticsEvent revenue;
    // 0.125 has an exact binary form, so narrowing it to the SDK's float still prints 0.125000.
    revenue.revenue = 0.125;
    revenue.currency = "EUR";
    OptionalPluginBase::BroadcastEvent(revenue);
    EXPECT_EQ(facebook->calls, (std::vector<std::string>{"LogAppEvent fb_mobile_level_achieved 7.000000",
                                                         "LogAppEvent fb_mobile_tutorial_completion 1.000000",
                                                         "LogAppEvent AdImpression 0.125000 fb_currency=USD"}));
}

// Runs five sign-ins through one plugin. The login task must complete without throwing whatever
// the outcome, so callers learn of a failure from the id and not from an exception.
TEST_F(SignInWrappersTest, AGoogleSignInCompletesInEveryOutcomeAndOnlyASuccessSetsTheId) {
    using Outcome = GoogleSignInHelper::SignInResult::Outcome;
    struct Case {
        const char* name;
        GoogleSignInHelper::SignInResult result;
        bool otherThread;
        // The id expected once the case is over, which includes what earlier cases left behind.
        std::optional<std::string> idAfter;
        const char* logged;
    };
    // The order is part of the test. The id stays empty through the first three cases, becomes g-5
    // in the fourth, and must survive the cancelled attempt in the fifth. A failure logs its inner
    // error if it has one, here DeveloperError with "bad client", and otherwise the outer message,
    // "lost".
    const std::vector<Case> cases = {
        {"cancelled", {Outcome::Cancelled, "", {}, ""}, false, std::nullopt, "GOOGLE PLAY :: Canceled"},
        {"failed with inner errors", {Outcome::Failed, "", {{"DeveloperError", "bad client"}, {"Other", "x"}}, ""}, false,
         std::nullopt, "GOOGLE PLAY :: Got Error: DeveloperError bad client"},
        {"failed without one", {Outcome::Failed, "", {}, "lost"}, false, std::nullopt,
         "GOOGLE PLAY :: Got Unexpected Exception?!? lost"},
        {"succeeded from another thread", {Outcome::Succeeded, "g-5", {}, ""}, true, "g-5", "GOOGLE PLAY :: authorized g-5"},
        {"cancelled after a success", {Outcome::Cancelled, "", {}, ""}, false, "g-5", "GOOGLE PLAY :: Canceled"},
    };
    GoogleSignInImpl::InstallSdk(google);
    // Set before the first sign-in, because the first recorded configuration is expected to carry
    // web-1.
    GoogleSignInHelper::config().webClientId = "web-1";
    RegisterSdkWrappers();
    GoogleSignIn& plugin = OptionalPlugin<GoogleSignIn>::Instance();
    for (const Case& c : cases) {
        google->result = c.result;
        google->answerFromAnotherThread = c.otherThread;
        korv::Task<void> login = plugin.LogIn();
        // Frames are run until the task is done, since an answer from another thread need not have
        // completed it by the time LogIn returns.
        world.engine.FramesUntil([&] { return login.IsCompleted(); }, c.name, 5);
        EXPECT_NO_THROW(login.GetResult()) << c.name;
        EXPECT_EQ(plugin.googleId(), c.idAfter) << c.name;
        EXPECT_EQ(plugin.IsLoggedIn(), c.idAfter.has_value()) << c.name;
        EXPECT_TRUE(world.Logged(c.logged)) << c.name;
    }
    plugin.LogOut();
    EXPECT_EQ(google->calls.front(), "SetConfiguration game=off idToken=on client=web-1");
    EXPECT_EQ(google->calls.back(), "SignOut");
    // Each of the five cases records SetConfiguration and SignIn, and the log-out adds
    // SetConfiguration and SignOut: 2 * 5 + 2 = 12 calls.
    EXPECT_EQ(google->calls.size(), 2 * cases.size() + 2);  // configuration before every sign-in and the sign-out
}

// Both services follow the same path: authenticate, send one flag request, and call back once that
// request is answered.
TEST_F(SignInWrappersTest, GameServiceSignInsRecordTheFlagThenCallBack) {
    // Game Center outside iOS always records false, whatever the service's ok flag; Play Games
    // records the ok flag.
    struct Case {
        const char* name;
        bool playGames;
        bool isOk;
        const char* logged;
        std::string flag;
    };
    const std::vector<Case> cases = {
        {"game center, ok", false, true, "Game center Authenticate: isOk True message service says hi",
         Flag(ProfileFlag::GameCenterEnabled, false)},
        {"game center, not ok", false, false, "Game center Authenticate: isOk False message service says hi",
         Flag(ProfileFlag::GameCenterEnabled, false)},
        {"play games, ok", true, true, "Play games auth isOK True message service says hi",
         Flag(ProfileFlag::GooglePlayGamesEnabled, true)},
        {"play games, not ok", true, false, "Play games auth isOK False message service says hi",
         Flag(ProfileFlag::GooglePlayGamesEnabled, false)},
    };
    GameCenterImpl::InstallSdk(service);
    PlayServicesHelper::InstallSdk(service);
    RegisterSdkWrappers();
    for (const Case& c : cases) {
        // FlagsSent reads the whole list, so requests from the previous case are dropped to leave
        // exactly one flag per case.
        sender->sent.clear();
        service->isOk = c.isOk;
        int calledBack = 0;
        if (c.playGames) {
            PlayServicesHelper::ActivateGooglePlayGames([&] { ++calledBack; });
        } else {
            OptionalPlugin<GameCenter>::Instance().ActivateGameCenter([&] { ++calledBack; });
        }
        EXPECT_TRUE(world.Logged(c.logged)) << c.name;
        EXPECT_EQ(FlagsSent(), std::vector<std::string>{c.flag}) << c.name;
        // The request has been sent but not answered yet. A callback at this point would mean the
        // wrapper does not wait for the flag to be recorded.
        EXPECT_EQ(calledBack, 0) << c.name << ": before the answer";
        AnswerNext(false);
        EXPECT_EQ(calledBack, 1) << c.name;
    }
    // Must stay out of the log even for the case where the service answered ok.
    EXPECT_FALSE(world.Logged("Game center login Succeeded"));
    // The two Game Center cases add one call each. Each Play Games case adds four, as Initialize,
    // SetDebugLogEnabled and Activate run again before every authentication, which makes 2 + 2 * 4
    // = 10.
    EXPECT_EQ(service->calls, (std::vector<std::string>{"AuthenticateLocalUser", "AuthenticateLocalUser", "Initialize",
                                                        "SetDebugLogEnabled on", "Activate", "AuthenticateLocalUser",
                                                        "Initialize", "SetDebugLogEnabled on", "Activate",
                                                        "AuthenticateLocalUser"}));
}

// Both wrappers authenticate and send their flag, and both requests are then refused. The error
// ends up in the log, once per request, and the caller's callback stays silent.
TEST_F(SignInWrappersTest, ARefusedFlagRequestCallsNothingBack) {
    GameCenterImpl::InstallSdk(service);
    PlayServicesHelper::InstallSdk(service);
    RegisterSdkWrappers();
    int calledBack = 0;
    OptionalPlugin<GameCenter>::Instance().ActivateGameCenter([&] { ++calledBack; });
    PlayServicesHelper::ActivateGooglePlayGames([&] { ++calledBack; });
    // One call for each of the two outstanding requests.
    AnswerNext(true);
    AnswerNext(true);
    // Gives a callback that arrives a frame or two late the chance to show up before the count is
    // checked.
    world.Frames(2);
    EXPECT_EQ(sender->sent.size(), 2u);
    EXPECT_EQ(calledBack, 0);
    EXPECT_EQ(world.LoggedCount("refused"), 2u);
}

// Two activations overlap before the service has answered. The scripted service keeps the second
// answer only, so one authentication result and one flag answer follow, and they must lead to a
// single callback, the second caller's.
TEST_F(SignInWrappersTest, TheLatestGameCenterCallerIsCalledBack) {
    GameCenterImpl::InstallSdk(service);
    RegisterSdkWrappers();
    // Without this the service would answer inside ActivateGameCenter, and the two calls would not
    // overlap.
    service->holdAnswer = true;
    std::vector<std::string> calledBack;
    OptionalPlugin<GameCenter>::Instance().ActivateGameCenter([&] { calledBack.push_back("first"); });
    OptionalPlugin<GameCenter>::Instance().ActivateGameCenter([&] { calledBack.push_back("second"); });
    service->heldAnswer(true, "late");
    AnswerNext(false);
    EXPECT_EQ(calledBack, std::vector<std::string>{"second"});
}

// Covers the two ways an activation ends early. In both the caller gets no callback, so code
// waiting for one must not count on it.
TEST_F(SignInWrappersTest, PlayGamesAlreadyAuthenticatedOrWithoutItsSdkSendsNothing) {
    int calledBack = 0;
    PlayServicesHelper::ActivateGooglePlayGames([&] { ++calledBack; });  // no SDK
    PlayServicesHelper::InstallSdk(service);
    // The service already has a user, so the activation stops after its set-up steps and does not
    // authenticate.
    service->authenticated = true;
    PlayServicesHelper::ActivateGooglePlayGames([&] { ++calledBack; });
    world.Frames(2);
    EXPECT_TRUE(sender->sent.empty());
    EXPECT_EQ(calledBack, 0);
    // All three calls come from the second activation, since the first ran before the service was
    // installed. AuthenticateLocalUser is absent, which is why no flag request follows.
    EXPECT_EQ(service->calls, (std::vector<std::string>{"Initialize", "SetDebugLogEnabled on", "Activate"}));
}

}  // namespace
}  // namespace tamrows::client
