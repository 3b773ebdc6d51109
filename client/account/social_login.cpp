/*
 * Maps each social sign-in kind onto its SDK wrapper and turns the signed-in user's id into login
 * data through LogInSystem. The kinds keep no state: each call asks the plug-in or the installed
 * Apple sign-in again, so a replaced one takes effect at once. Lookups by signed-in state or by
 * platform return pointers to the same static objects, which callers must not delete.
 */
#include "client/account/social_login.h"

#include <exception>
#include <utility>

#include "client/account/log_in_system.h"
#include "client/account/sign_in_with_apple.h"
#include "client/kernel/user_device_info.h"
#include "client/sdk/plugins/plugin_types.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/serialization/serialization_errors.h"

namespace tamrows::client {
namespace {

// Takes the callback by value so that the coroutine owns it while the sign-in is pending. LogIn
// discards the task, so a plug-in failure has to be caught and logged here.
korv::Task<void> GoogleSignInFlow(std::function<void(bool)> callback) {
    try {
        co_await OptionalPlugin<GoogleSignIn>::Instance().LogIn();
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
        co_return;
    }
    // Asks the plug-in again, because a sign-in that ends without an exception may still leave no
    // user signed in.
    if (callback) callback(OptionalPlugin<GoogleSignIn>::Instance().IsLoggedIn());
}

}  // namespace

SocialLogin& SocialLogin::Fb() {
    static FacebookLogin kind;
    return kind;
}

SocialLogin& SocialLogin::Apple() {
    static AppleLogin kind;
    return kind;
}

SocialLogin& SocialLogin::Google() {
    static GoogleLogin kind;
    return kind;
}

const std::vector<SocialLogin*>& SocialLogin::All() {
    // The order sets priority in Active(): with both Facebook and Google signed in, Facebook is
    // returned.
    static const std::vector<SocialLogin*> all{&Fb(), &Apple(), &Google()};
    return all;
}

SocialLogin* SocialLogin::Active() {
    for (SocialLogin* kind : All()) {
        if (kind->IsLoggedIn()) return kind;
    }
    return nullptr;
}

SocialLogin* SocialLogin::GetByType(AuthPlatform type) {
    switch (type) {
        case AuthPlatform::Facebook: return &Fb();
        case AuthPlatform::Gamecenter: return &Apple();
        case AuthPlatform::Googleplay: return &Google();
        default: return nullptr;
    }
}

bool FacebookLogin::IsLoggedIn() { return OptionalPlugin<FaceBook>::Instance().IsLoggedIn(); }

AuthData FacebookLogin::auth() {
    return LogInSystem::Create(AuthPlatform::Facebook, OptionalPlugin<FaceBook>::Instance().GetUserId());
}

void FacebookLogin::LogIn(std::function<void(bool)> callback) { OptionalPlugin<FaceBook>::Instance().LogIn(std::move(callback)); }

void FacebookLogin::LogOut() { OptionalPlugin<FaceBook>::Instance().LogOff(); }

bool FacebookLogin::IsAvailable() { return UserDeviceInfo::Facts().platform != DevicePlatform::WindowsStore; }

bool AppleLogin::IsLoggedIn() { return SignInWithApple::Current().IsSignedIn(); }

AuthData AppleLogin::auth() { return LogInSystem::Create(AuthPlatform::Gamecenter, SignInWithApple::Current().UserId()); }

void AppleLogin::LogIn(std::function<void(bool)> callback) {
    // Passes on the reported success flag as it is, without asking IsSignedIn() again as the
    // Google flow does with its plug-in.
    SignInWithApple::Current().LogIn([callback = std::move(callback)](bool success, const std::string&) {
        if (callback) callback(success);
    });
}

// Code that signs out whatever Active() returns must be ready for this exception.
void AppleLogin::LogOut() { throw korv::NotSupportedException("Signing out of the Apple sign-in is not supported"); }

bool AppleLogin::IsAvailable() { return UserDeviceInfo::Facts().platform == DevicePlatform::IPhone; }

bool GoogleLogin::IsLoggedIn() { return OptionalPlugin<GoogleSignIn>::Instance().IsLoggedIn(); }

AuthData GoogleLogin::auth() {
    return LogInSystem::Create(AuthPlatform::Googleplay, OptionalPlugin<GoogleSignIn>::Instance().googleId());
}

void GoogleLogin::LogIn(std::function<void(bool)> callback) { (void)GoogleSignInFlow(std::move(callback)); }

void GoogleLogin::LogOut() { OptionalPlugin<GoogleSignIn>::Instance().LogOut(); }

bool GoogleLogin::IsAvailable() {
    const DeviceFacts facts = UserDeviceInfo::Facts();
    // Both conditions must hold, so an Android device with any other store value gets false.
    return facts.platform == DevicePlatform::Android && facts.androidStore == AndroidStore::GooglePlay;
}

}  // namespace tamrows::client
