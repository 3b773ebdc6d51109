/*
 * Signs the local user in through the installed platform service and writes the outcome to the
 * profile. InstallSdk must come before a GameCenterImpl is built, because the constructor copies
 * the pointer once and a later install does not reach existing wrappers. The service's answer runs
 * the static RecordAuthentication, which uses no wrapper member and can therefore finish after the
 * wrapper is gone.
 */
#include "client/sdk/plugins/wrappers/game_center_impl.h"

#include <stdexcept>

#include "client/sdk/plugins/wrappers/profile_flag_request.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {
namespace {

std::shared_ptr<GameCenterImpl::Sdk>& GameCenterSdkSlot() {
    static std::shared_ptr<GameCenterImpl::Sdk> sdk;
    return sdk;
}

const char* GameCenterFlagText(bool flag) { return flag ? "True" : "False"; }

}  // namespace

korv::Task<GameCenterSignature> GameCenterSignature::Generate() {
    // The identity signature is the iOS platform's own call, which this client does not carry.
    GameCenterSignature answer;
    answer.error = kOnlyOnIos;
    return korv::Task<GameCenterSignature>::FromResult(std::move(answer));
}

void GameCenterImpl::InstallSdk(std::shared_ptr<Sdk> sdk) { GameCenterSdkSlot() = std::move(sdk); }

const std::shared_ptr<GameCenterImpl::Sdk>& GameCenterImpl::InstalledSdk() { return GameCenterSdkSlot(); }

std::function<void()>& GameCenterImpl::callback() {
    static std::function<void()> stored;
    return stored;
}

GameCenterImpl::GameCenterImpl() : sdk_(InstalledSdk()) {
    // A wrapper that exists has a service, so ActivateGameCenter calls sdk_ without a null check.
    if (!sdk_) throw std::logic_error("[GameCenter] The wrapper needs an installed Sdk (GameCenterImpl::InstallSdk)");
}

void GameCenterImpl::ActivateGameCenter(std::function<void()> done) {
    // One slot serves the whole process: with calls A and then B before the first answer, both
    // answers run B.
    callback() = std::move(done);
    // RecordAuthentication takes the message by value, since the reference may be dead once the
    // coroutine suspends.
    sdk_->AuthenticateLocalUser([](bool isOk, const std::string& message) { (void)RecordAuthentication(isOk, message); });
}

korv::Task<void> GameCenterImpl::RecordAuthentication(bool isOk, std::string message) {
    korv::Logger::Current().Log(std::string("Game center Authenticate: isOk ") + GameCenterFlagText(isOk) + " message " + message);
    const GameCenterSignature signature = co_await GameCenterSignature::Generate();
    const bool signedIn = signature.error.empty();
    if (signedIn) korv::Logger::Current().Log("Game center login Succeeded: " + signature.publicKeyUrl);
    const bool recorded = co_await SendSignInProfileFlag(ProfileFlag::GameCenterEnabled, signedIn);
    if (!recorded) co_return;
    // The latest caller's callback, read after the answer: a later call replaces it meanwhile.
    if (const std::function<void()> stored = callback()) stored();
}

}  // namespace tamrows::client
