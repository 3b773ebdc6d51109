#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shared/framework/core/task.h"

namespace tamrows::client {

// The Apple sign-in as the social sign-in calls it directly: its initialisation, whether a user is
// signed in, the user's id and the interactive login. No such SDK is in this build: the installed
// default is signed out, has no id, an initialisation that is already done and a login that
// answers (false, "not supported"). Tests and a platform port install their own. Main thread.
class SignInWithApple {
public:
    virtual ~SignInWithApple() = default;

    // The SDK's initialisation, awaited before the first login on iPhone.
    virtual korv::Task<void> Init() { return korv::Task<void>::Completed(); }
    virtual bool IsSignedIn() const { return false; }
    virtual std::optional<std::string> UserId() const { return std::nullopt; }
    // Starts the login; `callback(success, error)` gets the outcome once, on the main thread.
    virtual void LogIn(std::function<void(bool success, const std::string& error)> callback) {
        if (callback) callback(false, "not supported");
    }

    // The installed sign-in (the default when none is installed).
    static SignInWithApple& Current();
    // Installs `signIn` (null: the default again).
    static void Install(std::shared_ptr<SignInWithApple> signIn);
};

}  // namespace tamrows::client
