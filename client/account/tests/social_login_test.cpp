/*
 * Checks the social sign-in kinds against test plug-ins: which kind belongs to a platform type,
 * where each kind is available, and what a sign-in passes to its callback. The fixture puts a
 * driven Apple sign-in and a fake device platform into process-wide state before each test and
 * clears that state afterwards. The Facebook and Google plug-ins are installed only by the test
 * that signs in with them; elsewhere the defaults answer.
 */
#include "client/account/social_login.h"

#include <gtest/gtest.h>

#include <memory>

#include "client/account/log_in_system.h"
#include "client/account/tests/support/test_sign_in_plugins.h"
#include "client/kernel/tests/support/kernel_fixture.h"
#include "client/sdk/plugins/optional_plugin.h"
#include "shared/framework/serialization/serialization_errors.h"

namespace tamrows::client::testing {
namespace {

class SocialLoginTest : public ::testing::Test {
protected:
    void SetUp() override {
        OptionalPluginBase::ResetRegistry();
        apple = &TestSignInWithApple::Install();
        UserDeviceInfo::SetPlatform(platform);
        LogInSystem::Reset();
        LogInSystem::DeviceIdSource() = [] { return std::string("Android-1"); };
    }
    // The plug-in registry, the Apple sign-in, the device platform and the login state outlive the
    // fixture object, so anything left in them would reach the next test in the process.
    void TearDown() override {
        OptionalPluginBase::ResetRegistry();
        SignInWithApple::Install(nullptr);
        UserDeviceInfo::SetPlatform(nullptr);
        LogInSystem::Reset();
    }

    // Made together with the fixture object, so it exists before SetUp hands it over; the tests
    // keep changing its facts through this pointer.
    std::shared_ptr<FakeDevicePlatform> platform = std::make_shared<FakeDevicePlatform>();
    TestSignInWithApple* apple = nullptr;
};

TEST_F(SocialLoginTest, KindsByPlatformAndTheirOrder) {
    EXPECT_EQ(SocialLogin::All(), (std::vector<SocialLogin*>{&SocialLogin::Fb(), &SocialLogin::Apple(), &SocialLogin::Google()}));
    const struct {
        AuthPlatform type;
        SocialLogin* kind;
    } cases[] = {{AuthPlatform::Facebook, &SocialLogin::Fb()},
                 {AuthPlatform::Gamecenter, &SocialLogin::Apple()},
                 {AuthPlatform::Googleplay, &SocialLogin::Google()},
                 {AuthPlatform::Device, nullptr},
                 {AuthPlatform::Account, nullptr},
                 {static_cast<AuthPlatform>(0), nullptr}};
    for (const auto& c : cases) EXPECT_EQ(SocialLogin::GetByType(c.type), c.kind) << static_cast<int>(c.type);
    EXPECT_EQ(SocialLogin::Active(), nullptr) << "the default plug-ins report nobody signed in";
}

TEST_F(SocialLoginTest, AvailabilityByPlatformAndStore) {
    // The store matters only on Android: the iPhone row also says GooglePlay, yet Google sign-in
    // is expected to be unavailable there.
    const struct {
        DevicePlatform platform;
        AndroidStore store;
        bool facebook, apple, google;
    } cases[] = {
        {DevicePlatform::Android, AndroidStore::GooglePlay, true, false, true},
        {DevicePlatform::Android, AndroidStore::Huawei, true, false, false},
        {DevicePlatform::Android, AndroidStore::Amazon, true, false, false},
        {DevicePlatform::Android, AndroidStore::Samsung, true, false, false},
        {DevicePlatform::IPhone, AndroidStore::GooglePlay, true, true, false},
        {DevicePlatform::WindowsStore, AndroidStore::GooglePlay, false, false, false},
        {DevicePlatform::Other, AndroidStore::GooglePlay, true, false, false},
    };
    DummyLogin dummy;
    for (const auto& c : cases) {
        // Joins platform and store in one number, the platform counted in tens, so that a failed
        // expectation points to its row.
        SCOPED_TRACE(static_cast<int>(c.platform) * 10 + static_cast<int>(c.store));
        platform->facts.platform = c.platform;
        platform->facts.androidStore = c.store;
        EXPECT_EQ(SocialLogin::Fb().IsAvailable(), c.facebook);
        EXPECT_EQ(SocialLogin::Apple().IsAvailable(), c.apple);
        EXPECT_EQ(SocialLogin::Google().IsAvailable(), c.google);
        EXPECT_FALSE(dummy.IsAvailable());
    }
}

TEST_F(SocialLoginTest, SignInsCallBackWithTheOutcome) {
    TestFaceBook& facebook = TestFaceBook::Install("fb-user", "token");
    facebook.cancel = true;
    std::vector<bool> answers;
    auto record = [&answers](bool signedIn) { answers.push_back(signedIn); };
    SocialLogin::Fb().LogIn(record);  // cancelled
    apple->answer = false;
    apple->error = "user refused";
    SocialLogin::Apple().LogIn(record);  // the error text is dropped
    TestGoogleSignIn::Install("g-user");
    SocialLogin::Google().LogIn(record);
    DummyLogin().LogIn(record);
    // No frame runs before this check, so every callback must have been called within its LogIn.
    // Google manages that because its test plug-in returns an already completed task.
    EXPECT_EQ(answers, (std::vector<bool>{false, false, true, false}));
    // Google is the only kind whose plug-in ended signed in; the cancelled and the refused login
    // both left signedIn false.
    EXPECT_EQ(SocialLogin::Active(), &SocialLogin::Google());
    const AuthData google = SocialLogin::Google().auth();
    EXPECT_EQ(google.authType, 2);
    EXPECT_EQ(google.authId, "g-user");
    EXPECT_EQ(LogInSystem::usedAuthTokenType(), AuthPlatform::Googleplay);
    const AuthData none = DummyLogin().auth();
    EXPECT_EQ(none.deviceId, std::nullopt);
    EXPECT_EQ(none.authType, 0);
    EXPECT_THROW(SocialLogin::Apple().LogOut(), korv::NotSupportedException);
}

}  // namespace
}  // namespace tamrows::client::testing
