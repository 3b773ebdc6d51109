#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/account/sign_in_with_apple.h"
#include "client/sdk/plugins/plugin_types.h"
#include "shared/framework/core/task.h"

namespace tamrows::client::testing {

// A Facebook plug-in that signs in as `userId` holding `token` (a credential the client must never
// write anywhere), recording every call by name. `cancel` makes a sign-in end signed out; its
// Init adds `startTask` to the login's start tasks, as the real wrapper adds its SDK's start.
class TestFaceBook final : public FaceBook {
public:
    static std::string ClassName() { return "TestFaceBook"; }

    // Registers a fresh plug-in as the FaceBook instance (signed out) and returns it.
    static TestFaceBook& Install(std::string userId, std::string token);

    bool IsInitialized() const override { return true; }
    bool IsLoggedIn() const override { return signedIn; }
    void LogOff() override;
    std::string GetUserId() override;
    void LogIn(std::function<void(bool)> callback) override;
    void Init() override;

    std::string userId;
    std::string token;
    bool signedIn = false;
    bool cancel = false;
    korv::Task<> startTask = korv::Task<>::Completed();
    std::vector<std::string> calls;
};

// A Google plug-in signed in as `id` while `signedIn`.
class TestGoogleSignIn final : public GoogleSignIn {
public:
    static std::string ClassName() { return "TestGoogleSignIn"; }
    static TestGoogleSignIn& Install(std::string id);

    bool IsLoggedIn() const override { return signedIn; }
    std::optional<std::string> googleId() const override { return id; }
    korv::Task<void> LogIn() override;
    void LogOut() override { signedIn = false; }

    std::string id;
    bool signedIn = false;
};

// An Apple sign-in the test drives: signed in as `userId` while `signedIn`; a login answers
// `answer` (with `error`), signing in on success; Init gives `initTask`.
class TestSignInWithApple final : public SignInWithApple {
public:
    // Installs a fresh one as the current Apple sign-in and returns it.
    static TestSignInWithApple& Install();

    korv::Task<void> Init() override {
        ++inits;
        return initTask;
    }
    bool IsSignedIn() const override { return signedIn; }
    std::optional<std::string> UserId() const override { return userId; }
    void LogIn(std::function<void(bool success, const std::string& error)> callback) override;

    bool signedIn = false;
    std::string userId = "apple-user";
    bool answer = true;
    std::string error;
    int inits = 0;
    korv::Task<void> initTask = korv::Task<void>::Completed();
};

}  // namespace tamrows::client::testing
