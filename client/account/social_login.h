#pragma once

#include <functional>
#include <vector>

#include "shared/profile/status.h"
#include "shared/profile/status_requests.h"

namespace tamrows::client {

// One social sign-in platform: whether a user is signed in now, the login data of that user,
// sign-in and sign-out, and whether the platform may be offered on this device and store. Each
// kind is one object for the whole process. The platform and store tests read the installed
// device facts (UserDeviceInfo::Facts). Main thread; callbacks come on the main thread.
class SocialLogin {
public:
    virtual ~SocialLogin() = default;

    virtual bool IsLoggedIn() = 0;
    // The login data of the signed-in user (LogInSystem::Create with the platform and the user id).
    virtual AuthData auth() = 0;
    // Starts a sign-in; `callback(signedIn)` gets whether a user is signed in afterwards.
    virtual void LogIn(std::function<void(bool)> callback) = 0;
    virtual void LogOut() = 0;
    virtual bool IsAvailable() = 0;

    // The process's kinds, made at the first use.
    static SocialLogin& Fb();
    static SocialLogin& Apple();
    static SocialLogin& Google();
    // {Fb, Apple, Google}, in that order.
    static const std::vector<SocialLogin*>& All();
    // The first kind of All that reports a signed-in user, or null.
    static SocialLogin* Active();
    // Fb for Facebook, Apple for Gamecenter, Google for Googleplay; null for any other value.
    static SocialLogin* GetByType(AuthPlatform type);
};

// Over the FaceBook plug-in; offered everywhere but the Windows store.
class FacebookLogin final : public SocialLogin {
public:
    bool IsLoggedIn() override;
    AuthData auth() override;
    void LogIn(std::function<void(bool)> callback) override;
    void LogOut() override;
    bool IsAvailable() override;
};

// Over SignInWithApple, identified to the backend as Gamecenter; offered on iPhone only. A sign-in's
// error text is dropped. Signing out is not supported: LogOut throws korv::NotSupportedException.
class AppleLogin final : public SocialLogin {
public:
    bool IsLoggedIn() override;
    AuthData auth() override;
    void LogIn(std::function<void(bool)> callback) override;
    void LogOut() override;
    bool IsAvailable() override;
};

// Over the GoogleSignIn plug-in; offered on Android outside the Huawei, Amazon and Samsung store
// builds. LogIn awaits the plug-in's sign-in task and then calls back with IsLoggedIn; a task that
// fails is logged and calls nothing back.
class GoogleLogin final : public SocialLogin {
public:
    bool IsLoggedIn() override;
    AuthData auth() override;
    void LogIn(std::function<void(bool)> callback) override;
    void LogOut() override;
    bool IsAvailable() override;
};

// No platform: never signed in, empty login data, a sign-in that calls back false at once, never
// offered. Not in All.
class DummyLogin final : public SocialLogin {
public:
    bool IsLoggedIn() override { return false; }
    AuthData auth() override { return {}; }
    void LogIn(std::function<void(bool)> callback) override {
        if (callback) callback(false);
    }
    void LogOut() override {}
    bool IsAvailable() override { return false; }
};

}  // namespace tamrows::client
