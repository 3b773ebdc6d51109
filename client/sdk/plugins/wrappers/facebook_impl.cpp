#include "client/sdk/plugins/wrappers/facebook_impl.h"

#include <stdexcept>

#include "client/sdk/plugins/sdk_start_tasks.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {
namespace {

std::shared_ptr<FaceBookImpl::Sdk>& FaceBookSdkSlot() {
    static std::shared_ptr<FaceBookImpl::Sdk> sdk;
    return sdk;
}

bool FaceBookSdkLoggedIn(const FaceBookImpl::Sdk& sdk) { return sdk.IsLoggedIn() && sdk.AccessTokenUserId().has_value(); }

// The start as the login's wait list holds it: without a result.
korv::Task<void> AwaitFaceBookStart(korv::Task<bool> start) { co_await start; }

}  // namespace

void FaceBookImpl::InstallSdk(std::shared_ptr<Sdk> sdk) { FaceBookSdkSlot() = std::move(sdk); }

const std::shared_ptr<FaceBookImpl::Sdk>& FaceBookImpl::InstalledSdk() { return FaceBookSdkSlot(); }

FaceBookImpl::FaceBookImpl() : sdk_(InstalledSdk()) {
    if (!sdk_) throw std::logic_error("[FaceBook] The wrapper needs an installed Sdk (FaceBookImpl::InstallSdk)");
}

void FaceBookImpl::Init() { SdkStartTasks::PreFirstInitLoadTasks().push_back(AwaitFaceBookStart(InitFacebook())); }

korv::Task<bool> FaceBookImpl::InitFacebook() {
    korv::Logger::Current().Log("Start init facebook");
    korv::TaskCompletionSource<bool> started;
    // The closure holds the SDK weakly, not the wrapper: a report after the wrapper is gone still
    // ends the wait, and the SDK keeping its callback makes no cycle with itself. A second report
    // does nothing.
    sdk_->Init([weakSdk = std::weak_ptr<Sdk>(sdk_), started] {
        if (started.GetTask().IsCompleted()) return;
        if (const std::shared_ptr<Sdk> sdk = weakSdk.lock()) sdk->ActivateApp();
        korv::Logger::Current().Log("Facebook init OK");
        started.SetResult(true);
    });
    return started.GetTask();
}

void FaceBookImpl::OnPause(bool pauseStatus) {
    if (!pauseStatus && sdk_->IsInitialized()) sdk_->ActivateApp();
}

bool FaceBookImpl::IsLoggedIn() const { return FaceBookSdkLoggedIn(*sdk_); }

std::string FaceBookImpl::GetUserId() { return sdk_->AccessTokenUserId().value_or(std::string()); }

void FaceBookImpl::LogIn(std::function<void(bool)> callback) {
    sdk_->LogInWithReadPermissions([sdk = sdk_, callback = std::move(callback)] {
        if (callback) callback(FaceBookSdkLoggedIn(*sdk));
    });
}

void FaceBookImpl::EventReceived(const LevelUpEvent& data) {
    sdk_->LogAppEvent("fb_mobile_level_achieved", static_cast<float>(data.level), {});
}

void FaceBookImpl::EventReceived(const TutorialCompletedEvent& /*data*/) {
    sdk_->LogAppEvent("fb_mobile_tutorial_completion", 1.0f, {});
}

void FaceBookImpl::EventReceived(const AdsRevenueAnalyticsEvent& data) {
    sdk_->LogAppEvent("AdImpression", static_cast<float>(data.revenue), {{"fb_currency", "USD"}});
}

}  // namespace tamrows::client
