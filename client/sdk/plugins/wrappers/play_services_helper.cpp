/*
 * Starts the installed games SDK and records the sign-in outcome in the profile.
 * ActivateGooglePlayGames drives the SDK, whose answer starts RecordAuthentication; that sends the
 * flag and then runs the caller's callback.
 */
#include "client/sdk/plugins/wrappers/play_services_helper.h"

#include "client/sdk/plugins/wrappers/profile_flag_request.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {
namespace {

// The function-local static is built on first use, so InstallSdk can run at any time, even during
// static initialisation.
std::shared_ptr<PlayServicesHelper::Sdk>& PlayServicesSdkSlot() {
    static std::shared_ptr<PlayServicesHelper::Sdk> sdk;
    return sdk;
}

}  // namespace

void PlayServicesHelper::InstallSdk(std::shared_ptr<Sdk> sdk) { PlayServicesSdkSlot() = std::move(sdk); }

const std::shared_ptr<PlayServicesHelper::Sdk>& PlayServicesHelper::InstalledSdk() { return PlayServicesSdkSlot(); }

void PlayServicesHelper::ActivateGooglePlayGames(std::function<void()> callback) {
    // The local copy keeps the SDK alive through these calls even if InstallSdk replaces it
    // meanwhile.
    const std::shared_ptr<Sdk> sdk = InstalledSdk();
    if (!sdk) return;
    sdk->InitializeWithDefaultConfiguration();
    sdk->SetDebugLogEnabled(true);
    sdk->Activate();
    if (sdk->IsLocalUserAuthenticated()) return;
    sdk->AuthenticateLocalUser([callback = std::move(callback)](bool isOk, const std::string& message) {
        (void)RecordAuthentication(isOk, message, callback);
    });
}

// The arguments are taken by value because the coroutine needs them after it suspends, when the
// SDK's message reference may be gone.
korv::Task<void> PlayServicesHelper::RecordAuthentication(bool isOk, std::string message, std::function<void()> callback) {
    korv::Logger::Current().Log(std::string("Play games auth isOK ") + (isOk ? "True" : "False") + " message " + message);
    const bool recorded = co_await SendSignInProfileFlag(ProfileFlag::GooglePlayGamesEnabled, isOk);
    if (!recorded) co_return;
    if (callback) callback();
}

}  // namespace tamrows::client
