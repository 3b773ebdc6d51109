#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/framework/core/task.h"

namespace tamrows::client {

// The platform account sign-in over its SDK (GoogleSignInHelper::Sdk): the signed-in user's id
// for this process (no silent sign-in at start-up, so none until LogIn succeeds) and the
// configuration each call applies. Main thread; the SDK's answer may come on any thread and is
// handled on the main thread.
class GoogleSignInHelper {
public:
    // The SDK's sign-in configuration: no game sign-in, an ID token requested, for the OAuth web
    // client of the game's backend project (a deployment setting, filled by whoever installs the
    // Sdk; empty by default).
    struct Configuration {
        bool useGameSignIn = false;
        bool requestIdToken = true;
        std::string webClientId;
    };
    // One inner error of a failed sign-in: the sign-in status name and its message.
    struct SignInError {
        std::string status;
        std::string message;
    };
    // The interactive sign-in's result. A failure names its inner errors, or, without any, the
    // failure's own text.
    struct SignInResult {
        enum class Outcome { Succeeded, Cancelled, Failed };
        Outcome outcome = Outcome::Failed;
        std::string userId;
        std::vector<SignInError> errors;
        std::string failure;
    };

    // The calls the helper makes of the SDK.
    class Sdk {
    public:
        virtual ~Sdk() = default;
        virtual void SetConfiguration(const Configuration& configuration) = 0;
        // The interactive sign-in; `done` is called once with its result, on any thread.
        virtual void SignIn(std::function<void(SignInResult)> done) = 0;
        virtual void SignOut() = 0;
    };

    static void InstallSdk(std::shared_ptr<Sdk> sdk);
    static const std::shared_ptr<Sdk>& InstalledSdk();

    // The signed-in user's id; none until a sign-in succeeds in this process.
    static std::optional<std::string>& googleId();
    static Configuration& config();

    // Applies config and starts the interactive sign-in; the task completes once the result has
    // been handled on the main thread: a success sets googleId and logs "GOOGLE PLAY :: authorized
    // " with it; a cancellation logs "GOOGLE PLAY :: Canceled"; a failure logs "GOOGLE PLAY :: Got
    // Error: " with the first inner error's status and message (or "GOOGLE PLAY :: Got Unexpected
    // Exception?!?" and the failure without one). It never fails; only a success changes
    // googleId. Without an installed Sdk a completed task.
    static korv::Task<void> LogIn();
    // Applies config and signs out through the SDK; googleId stays.
    static void LogOut();
    // Forgets googleId and the configuration (tests).
    static void Reset();

private:
    static void HandleSignInResult(const SignInResult& result);
};

}  // namespace tamrows::client
