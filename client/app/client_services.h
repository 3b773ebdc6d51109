#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "client/engine_bridge/engine_adapters.h"
#include "client/localhost/host_services.h"
#include "client/world/world_services.h"
#include "engine/core/subscription.h"

namespace tamrows::client {

// The client program's start-up services: local play's batch-mode services (dialogs nobody answers,
// the configs from "configs.bin"), with the platform operations the engine answers: batch mode, the
// launch address, the target frame rate, the boot scene, the threaded log callback, the
// low-memory notification, the device's country (its region; none when the locale names none),
// the URL opener (the host's browser) and quitting (the application's quit), with the locale and
// the time-left texts of the GUI. Main thread; the adapters must outlive it.
class ClientServices final : public HostServices {
public:
    // Entries go to the engine log (debug ones only when `verbose`).
    ClientServices(std::filesystem::path configsFile, std::shared_ptr<LogTally> tally, EngineAdapters& adapters,
                   bool verbose);
    // Puts the screen framework's service slots back; the SDK plug-ins and the native helper end
    // with the host they ran on.
    ~ClientServices() override;

    bool IsBatchMode() override { return adapters_.IsBatchMode(); }
    std::string ApplicationUrl() override { return adapters_.ApplicationUrl(); }
    void SetTargetFrameRateToDisplay() override { adapters_.SetTargetFrameRateToDisplay(); }
    korv::Task<void> LoadBootScene() override { return adapters_.LoadBootScene(); }
    // Vibration over the host's device: its operating-system description; the host runs as a
    // desktop, so nothing vibrates.
    void InitVibration() override;
    std::optional<std::string> DeviceCountry() override;
    void OpenUrl(const std::string& url) override { adapters_.Host().Browser().Open(url); }
    void QuitApplication() override { adapters_.Host().Loop().app.Quit(); }
    korv::Subscription SubscribeLog(
        std::function<void(const std::string& condition, const std::string& stack, LogType type)> handler) override {
        return adapters_.SubscribeLog(std::move(handler));
    }
    korv::Subscription SubscribeLowMemory(std::function<void()> handler) override {
        return adapters_.SubscribeLowMemory(std::move(handler));
    }
    // The first call (the first sequence's default provider) reads every font of the package's
    // built-in resources first, as text will: one that does not load fails the start-up through
    // its critical-error path, naming the font's asset and its archive.
    korv::Task<void> StartBundler(std::shared_ptr<quarnel::bundler::BundlerProvider> provider) override;
    // The locale asset of the language (ClientLocale), made current.
    korv::Task<void> LoadAndSetLocale(std::optional<std::string> language) override;
    // The time left as the player reads it: the time-left string's text in the default format.
    std::string TimeLeftText(korv::Timestamp expiration) override;
    // The support chat plug-in's chat (the ban dialog passes its tag "tmwt: req: ban (auto)").
    void ShowSupportChat(std::optional<std::string> prefill, std::optional<std::string> tag) override;
    // The characters' icon composer as ComposedIcon's.
    void InstallIconComposer() override;
    // The local server's libraries, then the client libraries whose systems the program runs,
    // then the SDK wrappers (RegisterSdkWrappers: none here, as no SDK is installed).
    void RegisterClientLibraries() override;
    // The native mobile helper over the host (MobileNative::Init, with the host as the SDK
    // plug-ins' host), and the device record's identifiers from it and the analytics plug-in.
    void InitMobileNative() override;
    // The optional SDK plug-ins' one initialisation (OptionalPlugin<>::InitAllPlugins); the HUD's
    // support-chat mark then asks the support chat plug-in.
    void InitOptionalPlugins() override;
    // The deep links are the deep-link system's: its set's "hidden" key, its merge of a link, and
    // the application's deep-link notification merged the same way while the host runs; the
    // subscription also fills the connection's and the attribution layer's deep-link slots.
    void SetDeepLinksAllowHiddenVersions(bool allow) override;
    bool DeepLinksAllowHiddenVersions() override;
    void OnDeepLinkReceived(const std::string& link) override;
    void SubscribeDeepLinkActivations() override;
    // The ads controller and the offer-wall front on the engine's global object, the slots read
    // through them, and the expeditions' interstitial after a quest.
    void CreateAdsControllers() override;
    // The login identity: the connection's login data, profile choice and profile-conflict screen
    // come from LogInSystem and ProfileConflictScreen; then LogInSystem::Init.
    korv::Task<void> InitLogInSystem() override;
    // The loading screen's last user id: the start-up chores' cached one (the preference
    // "LoadingScreenLastUserId", read once per process and written at each login).
    static void InstallLastUserId();

    // The screen framework: its critical popup over the batch-mode dialog, the loading indicator
    // forced off, the screen locks released, a forced collection of unused screen scenes, the
    // top-screen change and name for the telemetry, and the sample main screen.
    korv::Task<void> ShowCriticalPopup(korv::localization::LStringPtr header, korv::localization::LStringPtr description,
                                       korv::localization::LStringPtr button) override;
    void HideCriticalPopup() override;
    void ForceLoadingIndicatorOff() override;
    void UnlockAllScreens() override;
    void CollectUnusedScreens() override;
    // The message box, or in batch mode (or before the screen stack exists) the recorded box.
    korv::Task<bool> ShowMessageBox(StartupMessageBox box) override;
    // The terms screen (true: declined) and the account warning (done at OK). Before the screen
    // stack exists the terms count as accepted and the warning waits for nobody; a terms screen
    // that does not open counts as declined, so that the start-up's confirmation box asks.
    korv::Task<bool> ShowTosScreen(bool canDecline) override;
    korv::Task<void> ShowAccountWarningScreen() override;
    // The partner edition's screens: signed in is the Apple kind's sign-in; the sign-in screen
    // resolves when it closes (one that does not open fails the step); the real-name screen in
    // its mode (one that does not open ends a pending deletion confirmation with false, and stops
    // a pre-start check with the partner's start error).
    bool PartnerSignedIn() override;
    korv::Task<void> ShowPartnerLoginScreen() override;
    void ShowRealIdScreen(bool confirmationMode) override;
    korv::Task<void> ShowMainScreen() override;
    korv::Subscription SubscribeTopScreenChanged(std::function<void()> handler) override;
    std::string TopScreenName() override;

    // The loading screen on the start-up's progress (also the world's loading screen over a scene
    // switch). Before the screen stack exists there is nothing to show; before the bundles' screen
    // catalogue is loaded the progress waits for the next call, which then shows it.
    korv::Task<void> ShowLoadingScreen(std::shared_ptr<TimedLoadingProgress> progress, bool displayRknWarning) override;

    // The world: scenes are named by their config's name. The current scene is the Scenes module's
    // (none without a profile or a scene); a scene may be entered when its config exists and the
    // module lets the player in; the warp home is the Scenes.Warp request; the active home scene is
    // the profile's (the normal home without a profile); the load is the world controller's safe
    // switch (which warps home when the scene yields no game scene), none without a controller.
    std::optional<std::string> CurrentScene() override;
    // The intro: the GUID text of the Scenes module's current onboarding programme's starting
    // cutscene (none without a profile, a programme or a cutscene), played by the cutscene screen
    // with no entity and without closing the screens first.
    std::optional<std::string> StartingCutscene() override;
    korv::Task<void> ShowCutscene(const std::string& cutscene) override;
    bool CanAccessScene(const std::string& scene) override;
    korv::Task<void> WarpHome() override;
    std::optional<std::string> ActiveHomeScene() override;
    korv::Task<void> LoadScene(std::optional<std::string> scene, std::shared_ptr<TimedLoadingProgress> progress) override;
    // Marks the loaded game scene as closing; stops a scripted move of the world camera.
    void StartClosingWorldScene() override;
    void StopWorldCameraControl() override;
    // The tutorial layer: skipping the running tutorial, and the idle layer spawned from the global
    // content's tutorial template at each initialisation.
    void SkipTutorial() override;
    void SpawnGlobalBlueprints() override;

private:
    // Throws naming the first font of the built-in resources that does not load.
    void CheckPackageFonts();

    EngineAdapters& adapters_;
    // The progress a call before the screen catalogue was loaded left to show.
    std::shared_ptr<TimedLoadingProgress> pendingLoading_;
    // The world's loading-screen slot as it was before this object filled it.
    std::function<korv::Task<void>(std::shared_ptr<TimedLoadingProgress>, const std::string&)> previousWorldLoading_;
    decltype(WorldServices::floatingText) previousFloatingText_;
    // The application's deep-link notification while the host runs.
    engine::core::Subscription deepLinkActivations_;
};

}  // namespace tamrows::client
