/*
 * Runs the account sign-in over an installed SDK and keeps the SDK, the user id and the
 * configuration in process-wide statics. LogIn starts the SDK's sign-in and returns a task; the
 * answer passes through FrameSchedule to the main thread, where HandleSignInResult stores the id
 * before the task completes. Whoever awaits the task therefore reads a settled googleId, while
 * failures show up only in the log.
 */
#include "client/sdk/plugins/wrappers/google_sign_in_helper.h"

#include <any>
#include <exception>

#include "client/kernel/frame_schedule.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {
namespace {

std::shared_ptr<GoogleSignInHelper::Sdk>& GoogleSignInSdkSlot() {
    static std::shared_ptr<GoogleSignInHelper::Sdk> sdk;
    return sdk;
}

void LogGoogleSignInFailure(const std::string& failure) {
    korv::Logger::Current().LogError("GOOGLE PLAY :: Got Unexpected Exception?!? " + failure);
}

}  // namespace

void GoogleSignInHelper::InstallSdk(std::shared_ptr<Sdk> sdk) { GoogleSignInSdkSlot() = std::move(sdk); }

const std::shared_ptr<GoogleSignInHelper::Sdk>& GoogleSignInHelper::InstalledSdk() { return GoogleSignInSdkSlot(); }

std::optional<std::string>& GoogleSignInHelper::googleId() {
    static std::optional<std::string> id;
    return id;
}

GoogleSignInHelper::Configuration& GoogleSignInHelper::config() {
    static Configuration configuration;
    return configuration;
}

// The installed Sdk is not touched, so LogIn still works afterwards, with a default configuration.
void GoogleSignInHelper::Reset() {
    googleId().reset();
    config() = Configuration();
}

korv::Task<void> GoogleSignInHelper::LogIn() {
    // A copy of the pointer, so the SDK outlives this call even if InstallSdk replaces it
    // meanwhile.
    const std::shared_ptr<Sdk> sdk = InstalledSdk();
    if (!sdk) return korv::Task<void>::Completed();
    korv::TaskCompletionSource<void> handled;
    try {
        sdk->SetConfiguration(config());
        sdk->SignIn([handled](SignInResult result) {
            FrameSchedule::ExecuteInMainThread(
                [handled](std::any data) {
                    // The cast must name the exact type put into the std::any below, otherwise it
                    // throws std::bad_any_cast.
                    try {
                        HandleSignInResult(std::any_cast<const SignInResult&>(data));
                    } catch (const std::exception& error) {
                        korv::Logger::Current().LogException(error);
                    }
                    // Placed after the catch so that an exception while handling the result still
                    // completes the task; its awaiter would otherwise wait forever.
                    handled.SetResult();
                },
                std::move(result));
        });
    } catch (const std::exception& error) {
        // A sign-in that cannot start is a failure like any other: logged, never raised.
        LogGoogleSignInFailure(error.what());
        // If SetConfiguration throws, no callback was handed over, and only this line completes
        // the task.
        handled.SetResult();
    }
    return handled.GetTask();
}

void GoogleSignInHelper::HandleSignInResult(const SignInResult& result) {
    korv::ILogger& log = korv::Logger::Current();
    switch (result.outcome) {
        case SignInResult::Outcome::Failed:
            if (result.errors.empty()) {
                LogGoogleSignInFailure(result.failure);
            } else {
                log.LogError("GOOGLE PLAY :: Got Error: " + result.errors.front().status + " " + result.errors.front().message);
            }
            break;
        case SignInResult::Outcome::Cancelled:
            log.Log("GOOGLE PLAY :: Canceled");
            break;
        case SignInResult::Outcome::Succeeded:
            googleId() = result.userId;
            log.Log("GOOGLE PLAY :: authorized " + result.userId);
            break;
    }
}

void GoogleSignInHelper::LogOut() {
    const std::shared_ptr<Sdk>& sdk = InstalledSdk();
    if (!sdk) return;
    // Applied again because config() hands out a mutable reference and may have changed since
    // LogIn.
    sdk->SetConfiguration(config());
    sdk->SignOut();
}

}  // namespace tamrows::client
