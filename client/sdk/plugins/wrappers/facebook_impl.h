#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "client/sdk/plugins/analytics_events.h"
#include "client/sdk/plugins/plugin_types.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// The FaceBook plug-in over the social network's SDK (FaceBookImpl::Sdk): its start, which the
// first login awaits (SdkStartTasks), the app-activation event on every return to the foreground,
// the login with the SDK's default read permissions, and three analytics records as app events.
// The SDK holds the login and the access token; the wrapper keeps nothing. Registered wherever an
// Sdk is installed. Main thread; the SDK's callbacks arrive there.
class FaceBookImpl : public FaceBook,
                     public IAnalyticsEventReceiver<LevelUpEvent>,
                     public IAnalyticsEventReceiver<TutorialCompletedEvent>,
                     public IAnalyticsEventReceiver<AdsRevenueAnalyticsEvent> {
public:
    // The calls the wrapper makes of the SDK.
    class Sdk {
    public:
        virtual ~Sdk() = default;
        virtual bool IsInitialized() const = 0;
        // Initialises with the default settings (the app id comes from the SDK's own
        // configuration, a deployment setting); `complete` is called once it is done.
        virtual void Init(std::function<void()> complete) = 0;
        // The app-activation event.
        virtual void ActivateApp() = 0;
        virtual bool IsLoggedIn() const = 0;
        // The current access token's user id; none while there is no token.
        virtual std::optional<std::string> AccessTokenUserId() const = 0;
        // The login with read permissions, the SDK's default permission set; `done` is called
        // when the SDK reports the result, whether success, cancellation or error.
        virtual void LogInWithReadPermissions(std::function<void()> done) = 0;
        virtual void LogOut() = 0;
        // One app event with the value to sum and its parameters.
        virtual void LogAppEvent(const std::string& name, float valueToSum,
                                 const std::map<std::string, std::string>& parameters) = 0;
    };

    static std::string ClassName() { return "FaceBookImpl"; }
    // The SDK the wrapper calls (none installed by this build: then RegisterSdkWrappers leaves the
    // wrapper out).
    static void InstallSdk(std::shared_ptr<Sdk> sdk);
    static const std::shared_ptr<Sdk>& InstalledSdk();

    FaceBookImpl();

    // Starts InitFacebook and adds its task to SdkStartTasks::PreFirstInitLoadTasks().
    void Init() override;
    // Back in the foreground (false) with the SDK initialised: the app-activation event again.
    void OnPause(bool pauseStatus) override;

    bool IsInitialized() const override { return sdk_->IsInitialized(); }
    // The SDK reports a login and an access token exists.
    bool IsLoggedIn() const override;
    // The access token's user id; empty without a token.
    std::string GetUserId() override;
    // Calls back IsLoggedIn once the SDK reports the login's result (false after a cancellation
    // or an error).
    void LogIn(std::function<void(bool)> callback) override;
    void LogOff() override { sdk_->LogOut(); }

    // "fb_mobile_level_achieved" summing the level.
    void EventReceived(const LevelUpEvent& data) override;
    // "fb_mobile_tutorial_completion" summing 1.
    void EventReceived(const TutorialCompletedEvent& data) override;
    // "AdImpression" summing the revenue, with "fb_currency" "USD".
    void EventReceived(const AdsRevenueAnalyticsEvent& data) override;

    // Logs "Start init facebook" and initialises the SDK; completes with true once the SDK
    // reports it is done (after the app-activation event and "Facebook init OK"). No time-out:
    // an SDK that never reports leaves the task, and the first login, waiting.
    korv::Task<bool> InitFacebook();

private:
    std::shared_ptr<Sdk> sdk_;
};

}  // namespace tamrows::client
