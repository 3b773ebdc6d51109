#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/kernel/log_collector.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"
#include "shared/framework/core/logger.h"
#include "shared/localization/lstring.h"

namespace quarnel::bundler {
class BundlerProvider;
}  // namespace quarnel::bundler

namespace tamrows::client {

class TimedLoadingProgress;

// One message box of the start-up and error paths: text, header, a confirming button and, when
// set, a cancelling one; `blue` picks the blue style of the final dialogs.
struct StartupMessageBox {
    korv::localization::LStringPtr text;
    korv::localization::LStringPtr header;
    korv::localization::LStringPtr confirm;
    korv::localization::LStringPtr cancel;
    bool blue = false;
};

// What start-up, the error dialogs and the partner-edition steps need of the subsystems above the
// kernel: screens, dialogs, the locale, the login SDKs, content packs, the world scene, the popup
// queue and the platform. Every operation has a neutral default (a finished task, no screen,
// nothing shown), so the whole start-up runs headless; each subsystem overrides its calls in a
// derived class installed with Initialization::SetServices. Main thread unless said otherwise.
class StartupServices {
public:
    virtual ~StartupServices() = default;

    // Platform: the native mobile helpers' start, the launch address ("" when none), the device's
    // country text, opening an address, quitting, batch mode, the reachability's name, the
    // display's refresh rate as target frame rate, the first scene of the build loaded in single
    // mode.
    virtual void InitMobileNative() {}
    virtual std::string ApplicationUrl() { return {}; }
    virtual std::optional<std::string> DeviceCountry() { return std::nullopt; }
    virtual void OpenUrl(const std::string& /*url*/) {}
    virtual void QuitApplication() {}
    virtual bool IsBatchMode() { return false; }
    virtual std::string InternetReachability() { return "ReachableViaLocalAreaNetwork"; }
    virtual void SetTargetFrameRateToDisplay() {}
    virtual korv::Task<void> LoadBootScene() { return korv::Task<void>::Completed(); }
    // Blocks the calling thread for the given milliseconds (the partner edition's start pause).
    virtual void BlockMainThread(int /*milliseconds*/) {}
    // The engine's threaded log callback and its low-memory notification; each returns the token
    // that ends it (default: nothing to subscribe to).
    virtual korv::Subscription SubscribeLog(
        std::function<void(const std::string& condition, const std::string& stack, LogType type)> /*handler*/) {
        return {};
    }
    virtual korv::Subscription SubscribeLowMemory(std::function<void()> /*handler*/) { return {}; }
    // The screen stack's top-screen change and the object name of its top screen (default: no
    // stack, "").
    virtual korv::Subscription SubscribeTopScreenChanged(std::function<void()> /*handler*/) { return {}; }
    virtual std::string TopScreenName() { return {}; }

    // The framework logger pre-initialisation routes through the support log (default: the
    // console logger), and the registration of the client libraries above this one before the
    // reflection pass (default: none).
    virtual std::shared_ptr<korv::ILogger> CreateDebugLogger() { return std::make_shared<korv::ConsoleLoggerStub>(); }
    virtual void RegisterClientLibraries() {}
    // Installs a bundle provider in the bundle facade (none: keep the active one or the default)
    // and gives its initialisation (default: Bundler::Initialize).
    virtual korv::Task<void> StartBundler(std::shared_ptr<quarnel::bundler::BundlerProvider> provider);

    // Pre-initialisation's services: deep links (one received link, later activations), vibration,
    // the optional SDK plug-ins, the ads and offer-wall controllers, the composer of composed icons.
    virtual void SetDeepLinksAllowHiddenVersions(bool /*allow*/) {}
    virtual bool DeepLinksAllowHiddenVersions() { return false; }
    virtual void OnDeepLinkReceived(const std::string& /*link*/) {}
    virtual void SubscribeDeepLinkActivations() {}
    virtual void InitVibration() {}
    virtual void InitOptionalPlugins() {}
    virtual void CreateAdsControllers() {}
    virtual void InstallIconComposer() {}

    // Screens: the loading screen on a progress (resolves once shown), forcing the loading
    // indicator off, the native critical dialog (resolves when its button is pressed; without a
    // button it never needs to) and its dismissal, a message box (resolves true when confirmed),
    // the terms screen (resolves true when declined), the account-warning screen (resolves with
    // the screen's result), the main screen, the release of every screen lock, a forced collection
    // of unused screen scenes.
    virtual korv::Task<void> ShowLoadingScreen(std::shared_ptr<TimedLoadingProgress> /*progress*/,
                                               bool /*displayRknWarning*/) {
        return korv::Task<void>::Completed();
    }
    virtual void ForceLoadingIndicatorOff() {}
    virtual korv::Task<void> ShowCriticalPopup(korv::localization::LStringPtr /*header*/,
                                               korv::localization::LStringPtr /*description*/,
                                               korv::localization::LStringPtr /*button*/) {
        return korv::Task<void>::Completed();
    }
    virtual void HideCriticalPopup() {}
    virtual korv::Task<bool> ShowMessageBox(StartupMessageBox /*box*/) { return korv::Task<bool>::FromResult(true); }
    virtual korv::Task<bool> ShowTosScreen(bool /*canDecline*/) { return korv::Task<bool>::FromResult(false); }
    virtual korv::Task<void> ShowAccountWarningScreen() { return korv::Task<void>::Completed(); }
    virtual korv::Task<void> ShowMainScreen() { return korv::Task<void>::Completed(); }
    virtual void UnlockAllScreens() {}
    virtual void CollectUnusedScreens() {}

    // The world: stop scripted camera control, skip the running tutorial, start closing the
    // loaded world scene.
    virtual void StopWorldCameraControl() {}
    virtual void SkipTutorial() {}
    virtual void StartClosingWorldScene() {}

    // Start-up content: the locale (none: the device's choice), the login SDKs, the initial and
    // first-session content packs, the global audio, tutorial and effects objects, the starting
    // cutscene of the current onboarding programme (none: no programme or no cutscene) and its
    // show.
    virtual korv::Task<void> LoadAndSetLocale(std::optional<std::string> /*language*/) {
        return korv::Task<void>::Completed();
    }
    virtual korv::Task<void> InitLogInSystem() { return korv::Task<void>::Completed(); }
    virtual korv::Task<void> PrefetchInitialPack() { return korv::Task<void>::Completed(); }
    virtual korv::Task<void> PrefetchFirstSessionPack() { return korv::Task<void>::Completed(); }
    virtual void SpawnGlobalBlueprints() {}
    virtual std::optional<std::string> StartingCutscene() { return std::nullopt; }
    virtual korv::Task<void> ShowCutscene(const std::string& /*cutscene*/) { return korv::Task<void>::Completed(); }

    // The scene to show: the Scenes module's current scene (none: no scene), whether the player
    // may enter it, the warp home (the Scenes.Warp request), the active home scene, and the load
    // of the chosen scene driven by the progress.
    virtual std::optional<std::string> CurrentScene() { return std::nullopt; }
    virtual bool CanAccessScene(const std::string& /*scene*/) { return true; }
    virtual korv::Task<void> WarpHome() { return korv::Task<void>::Completed(); }
    virtual std::optional<std::string> ActiveHomeScene() { return std::nullopt; }
    virtual korv::Task<void> LoadScene(std::optional<std::string> /*scene*/,
                                       std::shared_ptr<TimedLoadingProgress> /*progress*/) {
        return korv::Task<void>::Completed();
    }
    // Offers the expedition system to the automatic-popup queue (main screen only, not urgent).
    virtual void OfferExpeditionSystemToPopups() {}

    // The support chat with an optional prefilled text and tag.
    virtual void ShowSupportChat(std::optional<std::string> /*prefill*/, std::optional<std::string> /*tag*/) {}
    // The remaining time until an expiration as the player reads it (default: the long duration
    // text of the time left).
    virtual std::string TimeLeftText(korv::Timestamp expiration);

    // The partner edition's screens: whether the platform sign-in is already logged in, the
    // sign-in screen (resolves when it closes), the identity screen in pre-start (false) or
    // confirmation (true) mode, and a store purchase of a product.
    virtual bool PartnerSignedIn() { return true; }
    virtual korv::Task<void> ShowPartnerLoginScreen() { return korv::Task<void>::Completed(); }
    virtual void ShowRealIdScreen(bool /*confirmationMode*/) {}
    virtual void StartStorePurchase(const std::string& /*product*/) {}
};

}  // namespace tamrows::client
