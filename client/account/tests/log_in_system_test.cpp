/*
 * Checks which login data the game sends and how the login start waits for the sign-in plugins.
 * The fixture puts doubles where the login code looks: the folders with the launch parameters, the
 * device platform, the Apple sign-in and the device id source. A test sets up the Facebook or
 * Google double it needs and reads the outcome from GetAuthData, deviceId, the last login record
 * or the log. Login state, plugin registry and start tasks are static and outlive a test, so both
 * SetUp and TearDown clear them.
 */
#include "client/account/log_in_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "client/account/social_login.h"
#include "client/account/tests/support/test_sign_in_plugins.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/local_storage.h"
#include "client/kernel/tests/support/kernel_fixture.h"
#include "client/sdk/plugins/optional_plugin.h"
#include "client/sdk/plugins/sdk_start_tasks.h"
#include "shared/runtime/shared_initialization.h"

namespace tamrows::client::testing {
namespace {

// Built like a default id, platform name, dash and identifier, but fixed, so the expected login
// data can name it.
constexpr const char* kDevice = "Android-0123456789abcdef0123456789abcdef";

class LogInSystemTest : public KernelTest {
protected:
    // Reset also drops the device id source, which the default id test relies on, so the fixed
    // source has to be set after it. The plugin registry and the start tasks are emptied before a
    // test adds its own, or Init could wait for a task left by an earlier test.
    void SetUp() override {
        KernelTest::SetUp();
        folders = std::make_shared<TempFolders>();
        Engine::SetFolders(folders);
        LogInSystem::Reset();
        LogInSystem::DeviceIdSource() = [] { return std::string(kDevice); };
        OptionalPluginBase::ResetRegistry();
        SdkStartTasks::PreFirstInitLoadTasks().clear();
        apple = &TestSignInWithApple::Install();
        platform->facts.platform = DevicePlatform::Android;
        UserDeviceInfo::SetPlatform(platform);
    }
    // Undoes SetUp, with the base fixture torn down last. The login data test calls this and SetUp
    // by hand for each row, so the pair must stay repeatable on one fixture object.
    void TearDown() override {
        LocalStorage::Unload();
        SdkStartTasks::PreFirstInitLoadTasks().clear();
        OptionalPluginBase::ResetRegistry();
        SignInWithApple::Install(nullptr);
        UserDeviceInfo::SetPlatform(nullptr);
        LogInSystem::Reset();
        KernelTest::TearDown();
    }
    // SetUp makes new folders, so parameters stored here last only until the next SetUp; with
    // nothing stored, a test runs as a start without launch parameters.
    void Launch(const std::string& json) { folders->resources["LaunchParameters"] = std::vector<std::uint8_t>(json.begin(), json.end()); }
    // Init, which completes at once when every start task has.
    void InitNow() {
        const korv::Task<void> init = LogInSystem::Init();
        // A failed ASSERT leaves only this helper, not the calling test. GetResult rethrows the
        // exception of a faulted Init, which then fails the test.
        ASSERT_TRUE(init.IsCompleted());
        init.GetResult();
    }

    std::shared_ptr<TempFolders> folders;
    // Made once per fixture object, not by SetUp, so SetUp has to put the platform back to
    // Android. UserDeviceInfo shares the object, so a test can change the facts later and the
    // login code sees it.
    std::shared_ptr<FakeDevicePlatform> platform = std::make_shared<FakeDevicePlatform>();
    TestSignInWithApple* apple = nullptr;
};

// One row: the inputs first, then the AuthData they must give. An empty optional among the
// expected fields means that the field must be absent, not that it goes unchecked.
struct LoginDataCase {
    const char* name;
    std::string launch;  // the launch parameters' JSON, "" for none
    bool facebook, apple, google;
    std::optional<std::string> choice;  // a profile-conflict choice before the login
    std::optional<std::string> deviceId;
    std::int32_t authType;
    std::optional<std::string> authId, profileId;
};

TEST_F(LogInSystemTest, TheLoginDataFollowsTheLaunchParametersThenTheSignedInKindThenTheDevice) {
    // Several rows sign in more than one kind to prove the order. With playerId p1 alone, type 0
    // and authId p1 win over Facebook and Google, and the device id and the choice are left out.
    // With customAuth and tokenType 1, p1 takes the place of the device id and the choice is again
    // left out. With tokenType 4, p1 is the authId next to the device's own id, and the choice is
    // sent.
    const LoginDataCase cases[] = {
        {"nothing signed in", "", false, false, false, std::nullopt, kDevice, 1, std::nullopt, std::nullopt},
        {"a device login carries the choice", "", false, false, false, "chosen", kDevice, 1, std::nullopt, "chosen"},
        {"launch id without customAuth: direct", R"({"playerId":"p1"})", true, false, true, "chosen", std::nullopt, 0, "p1",
         std::nullopt},
        {"launch id with customAuth and Device", R"({"playerId":"p1","customAuth":true,"tokenType":1})", true, false, false,
         "chosen", "p1", 1, std::nullopt, std::nullopt},
        {"launch id with customAuth and another kind", R"({"playerId":"p1","customAuth":true,"tokenType":4})", false, false,
         false, "chosen", kDevice, 4, "p1", "chosen"},
        {"Facebook before Google", "", true, false, true, std::nullopt, kDevice, 4, "fb-user", std::nullopt},
        {"Apple before Google, as Gamecenter", "", false, true, true, "chosen", kDevice, 3, "apple-user", "chosen"},
        {"Google alone", "", false, false, true, std::nullopt, kDevice, 2, "g-user", std::nullopt},
    };
    for (const LoginDataCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a fresh login state, or the choice and launch parameters of the row
        // before would leak in. TearDown comes first because the framework has already run SetUp,
        // and its own TearDown matches the last SetUp here.
        TearDown();
        SetUp();
        if (!c.launch.empty()) Launch(c.launch);
        TestFaceBook& facebook = TestFaceBook::Install("fb-user", "fb-secret-token");
        TestGoogleSignIn& google = TestGoogleSignIn::Install("g-user");
        facebook.signedIn = c.facebook;
        google.signedIn = c.google;
        apple->signedIn = c.apple;
        InitNow();
        if (c.choice) LogInSystem::SelectProfile(*c.choice);
        const AuthData data = LogInSystem::GetAuthData();
        EXPECT_EQ(data.deviceId, c.deviceId);
        EXPECT_EQ(data.authType, c.authType);
        EXPECT_EQ(data.authId, c.authId);
        EXPECT_EQ(data.profileId, c.profileId);
    }
}

TEST_F(LogInSystemTest, InitWaitsForEveryPluginStartTaskAndThenHooksEachInitialization) {
    TestFaceBook& facebook = TestFaceBook::Install("fb-user", "fb-secret-token");
    // Holds the plugin's start open until SetResult, so the test can look at Init while it waits.
    korv::TaskCompletionSource<> started;
    facebook.startTask = started.GetTask();
    OptionalPluginBase::InitAllPlugins();
    const korv::Task<void> init = LogInSystem::Init();
    EXPECT_TRUE(logger->Contains("Waiting for login systems to complete init..."));
    EXPECT_FALSE(init.IsCompleted());
    EXPECT_FALSE(logger->Contains("Login systems ok"));
    started.SetResult();
    // Init resumes inside SetResult, so it is complete here without a frame or a wait in between.
    ASSERT_TRUE(init.IsCompleted());
    init.GetResult();
    EXPECT_TRUE(logger->Contains("Login systems ok"));
    EXPECT_EQ(apple->inits, 0) << "the Apple sign-in starts on iPhone only";

    // Each initialisation records the profile and the platform of the login data it used.
    UseClientProfile(1'000);
    profile->GetRawSource().Id = "profile-7";
    (void)SocialLogin::Fb().auth();
    // The profile id is set and the Facebook login data requested before the event, because the
    // hook records what is current when the event fires: profile-7 and Facebook.
    korv::SharedInitialization::DispatchInitializationEvent();
    const LogInSystem::LastProfileInfo& last = LogInSystem::LastLogIn::Get();
    EXPECT_EQ(LogInSystem::LastLogIn::Key(), "LogInSystem.LastLogIn");
    EXPECT_EQ(last.id, "profile-7");
    EXPECT_EQ(last.type, AuthPlatform::Facebook);
}

TEST_F(LogInSystemTest, OnIPhoneInitAlsoWaitsForTheAppleSignIn) {
    // Overrides the Android that SetUp chose. No plugin start task is pending here, so the Apple
    // task alone keeps Init open.
    platform->facts.platform = DevicePlatform::IPhone;
    korv::TaskCompletionSource<> appleStarted;
    apple->initTask = appleStarted.GetTask();
    const korv::Task<void> init = LogInSystem::Init();
    EXPECT_EQ(apple->inits, 1);
    EXPECT_FALSE(init.IsCompleted());
    appleStarted.SetResult();
    EXPECT_TRUE(init.IsCompleted());
}

TEST_F(LogInSystemTest, AFailingPluginStartTaskFailsInit) {
    TestFaceBook& facebook = TestFaceBook::Install("fb-user", "fb-secret-token");
    facebook.startTask = korv::Task<>::FromException(std::make_exception_ptr(std::runtime_error("SDK start failed")));
    OptionalPluginBase::InitAllPlugins();
    const korv::Task<void> init = LogInSystem::Init();
    // The failure arrives through the task: Init itself returns normally, and GetResult throws the
    // plugin's exception with its type kept.
    ASSERT_TRUE(init.IsFaulted());
    EXPECT_THROW(init.GetResult(), std::runtime_error);
    EXPECT_FALSE(logger->Contains("Login systems ok"));
}

TEST_F(LogInSystemTest, AChoiceSurvivesReinitialisationAndTheRestartSaysWhy) {
    InitNow();
    LogInSystem::SelectProfile("chosen");
    std::string reason;
    // Takes the place of the real restart and keeps only the reason; the test then dispatches the
    // initialization event itself.
    LogInSystem::ReInitializeSlot() = [&reason](const std::string& why) { reason = why; };
    LogInSystem::UpdateAndReinitialize();
    EXPECT_EQ(reason, "social_login");
    korv::SharedInitialization::DispatchInitializationEvent();
    // Facebook signs in only after the choice was made. The login data then joins the new authId
    // with the old choice, so a choice is not tied to the kind of sign-in it was made under.
    TestFaceBook& facebook = TestFaceBook::Install("fb-user", "fb-secret-token");
    facebook.signedIn = true;
    const AuthData data = LogInSystem::GetAuthData();
    EXPECT_EQ(data.profileId, "chosen");
    EXPECT_EQ(data.authId, "fb-user");
    EXPECT_EQ(LogInSystem::deviceId(), kDevice) << "the device id is made once";
}

TEST_F(LogInSystemTest, TheDefaultDeviceIdIsThePlatformsNameADashAndTheInstallsIdentifier) {
    const struct {
        DevicePlatform platform;
        const char* id;
    } cases[] = {{DevicePlatform::Android, "Android-"}, {DevicePlatform::IPhone, "IPhone-"}, {DevicePlatform::Other, "Standalone-"}};
    for (const auto& c : cases) {
        // Drops the fixture's fixed source, so the default one is used, and also the id made for
        // the row before, which would otherwise be returned again.
        LogInSystem::Reset();
        platform->facts.platform = c.platform;
        // Without an engine host the install has no identifier.
        EXPECT_EQ(LogInSystem::deviceId(), c.id);
        // A platform that differs from every row: an id made again would change here.
        platform->facts.platform = DevicePlatform::WindowsStore;
        EXPECT_EQ(LogInSystem::deviceId(), c.id) << "made once";
    }
}

TEST_F(LogInSystemTest, TheSignInTokenIsNeverLogged) {
    TestFaceBook& facebook = TestFaceBook::Install("fb-user", "fb-secret-token");
    OptionalPluginBase::InitAllPlugins();
    InitNow();
    bool signedIn = false;
    SocialLogin::Fb().LogIn([&signedIn](bool result) { signedIn = result; });
    EXPECT_TRUE(signedIn);
    const AuthData data = LogInSystem::GetAuthData();
    EXPECT_EQ(data.authId, "fb-user");
    SocialLogin::Fb().LogOut();
    EXPECT_FALSE(SocialLogin::Fb().IsLoggedIn());
    // The exact list also shows that the user id is fetched from the plugin just once, and that
    // asking IsLoggedIn leaves no entry.
    EXPECT_EQ(facebook.calls, (std::vector<std::string>{"Init", "LogIn", "GetUserId", "LogOff"}));
    EXPECT_FALSE(logger->Contains("fb-secret-token"));
    // The token must not slip into the login data either, so each of its text fields is searched;
    // an absent field counts as empty text.
    for (const std::optional<std::string>* field : {&data.deviceId, &data.authId, &data.profileId}) {
        EXPECT_EQ(field->value_or("").find("fb-secret-token"), std::string::npos);
    }
}

}  // namespace
}  // namespace tamrows::client::testing
