#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "client/kernel/log_collector.h"
#include "client/sdk/plugins/analytics_events.h"
#include "client/sdk/plugins/plugin_types.h"
#include "engine/math/vector.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

class GameScene;

// The FireBase plug-in over the analytics, crash-report and messaging SDKs (FirebaseImpl::Sdk).
// Registered only where an Sdk is installed and the build is neither the Huawei nor the Amazon
// build. Main thread, except AddCrashlyticsLog (any thread).
class FirebaseImpl : public FireBase,
                     public IAnalyticsEventReceiver<AdsWatchedEvent>,
                     public IAnalyticsEventReceiver<AdsRevenueAnalyticsEvent>,
                     public IAnalyticsEventReceiver<LevelUpEvent> {
public:
    // One analytics event parameter: a text, a floating-point or an integer value.
    struct Parameter {
        std::string name;
        std::variant<std::string, double, std::int64_t> value;
        bool operator==(const Parameter&) const = default;
    };
    // The four consent types, each granted (true) or denied.
    struct Consent {
        bool adPersonalization = false;
        bool adStorage = false;
        bool analyticsStorage = false;
        bool adUserData = false;
        bool operator==(const Consent&) const = default;
    };

    // The calls the wrapper makes of the three SDKs. AddLog may be called on any thread.
    class Sdk {
    public:
        virtual ~Sdk() = default;
        // Dependencies: checks and fixes them; completes with the status name ("Available" when usable).
        virtual korv::Task<std::string> CheckAndFixDependencies() = 0;
        // Analytics.
        virtual void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) = 0;
        virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
        virtual void SetUserId(const std::string& id) = 0;
        virtual void SetConsent(const Consent& consent) = 0;
        virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
        virtual korv::Task<std::string> GetAnalyticsInstanceId() = 0;
        // Crash reports.
        virtual void LogException(const std::exception& exception) = 0;
        virtual void AddLog(const std::string& line) = 0;
        virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;
        virtual void SetCrashlyticsUserId(const std::string& id) = 0;
        // Messaging: the permission request, the token, incoming messages (their notification's
        // body, none without a notification), a topic subscription.
        virtual korv::Task<void> RequestPermission() = 0;
        virtual korv::Task<std::string> GetToken() = 0;
        virtual void OnMessageReceived(std::function<void(const std::optional<std::string>& body)> handler) = 0;
        virtual korv::Task<void> SubscribeTopic(const std::string& topic) = 0;
    };

    // The touches down now (screen pixels) and the screen's size, for the test-crash gesture.
    struct ScreenTouches {
        float width = 0;
        float height = 0;
        std::vector<engine::math::Vector2> positions;
    };

    static std::string ClassName() { return "FirebaseImpl"; }
    // The SDK the wrapper calls (none installed by this build: then RegisterSdkWrappers leaves the
    // wrapper out).
    static void InstallSdk(std::shared_ptr<Sdk> sdk);
    static const std::shared_ptr<Sdk>& InstalledSdk();
    // Where the gesture reads the touches (default: the SdkHost host's input and display).
    static std::function<ScreenTouches()>& TouchSource();
    // Where the first push token goes besides GetFcmTokenAsync (the attribution SDK's uninstall
    // tracking on Android; default: nowhere).
    static std::function<void(const std::string&)>& PushTokenSink();

    FirebaseImpl();
    ~FirebaseImpl() override;

    // Outside the editor starts InitCrashlytics without awaiting it.
    void Init() override;
    // The profile id as both user ids; subscribes the test-crash gesture to the per-second tick.
    void OnPlayerProfileLoaded() override;
    void LogException(const std::exception& exception) override;
    void LogEventAnalytics(const std::string& eventName) override;
    std::optional<std::string> firebaseId() const override { return firebaseId_; }
    // All four consent types granted or denied, then analytics collection on or off.
    void SetConsent(bool isGranted) override;
    // Completes with the first non-empty push token; pending while none arrived.
    korv::Task<std::optional<std::string>> GetFcmTokenAsync() override;

    // "ad_network" and "ad_watch_count" custom keys.
    void EventReceived(const AdsWatchedEvent& data) override;
    // "ad_impression" with "ad_platform", "ad_unit_name", "value", "currency", "ad_source".
    void EventReceived(const AdsRevenueAnalyticsEvent& data) override;
    // The "level" user property, then "level_up" with the integer "level".
    void EventReceived(const LevelUpEvent& data) override;

    // The set-up after the dependency check; an exception ends it and is logged.
    korv::Task<void> InitCrashlytics();
    // One engine log message: "Loading bundle from..." dropped; an error or exception as two lines
    // (message, stack); a warning or log as the message; an assert not at all. Any thread.
    void AddCrashlyticsLog(const std::string& condition, const std::string& stacktrace, LogType type);
    // The "Scene" custom key: the scene config's name, nothing without one.
    void SetCrashlyticsScene(GameScene* scene);
    // The per-second test-crash check: with four touches in the four corner quadrants (a touch
    // between 0.3 and 0.7 of the width or height does not count) it logs and reports "TEST
    // exception", leaves the tick and throws it.
    void SendCrashlyticsLogEvent();

    // The SDK's application is set up (the dependency check succeeded).
    bool activated() const { return activated_; }
    std::int32_t watchAdsCount() const { return watchAdsCount_; }

private:
    korv::Task<void> FirebaseAnalyticInstanceIdAsyncRequest();
    korv::Task<void> RunInitCrashlytics();

    std::shared_ptr<Sdk> sdk_;
    bool activated_ = false;
    std::optional<std::string> firebaseId_;
    korv::TaskCompletionSource<std::optional<std::string>> fcmTokenReceived_;
    std::int32_t watchAdsCount_ = 0;
    korv::Subscription logSubscription_;
    bool sceneSubscribed_ = false;
};

}  // namespace tamrows::client
