#pragma once

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/startup/startup_services.h"
#include "shared/framework/core/task.h"

namespace tamrows::client::testing {

// Start-up services that record every call as a line ("MainScreen", "OpenUrl https://...") and
// answer as the test scripts: dialogs answer at once unless holdDialogs is set (then the test
// completes them), the terms screen and message boxes take their answers from queues, and any
// recorded call named in failOn fails (tasks) or throws (plain calls).
class RecordingServices : public StartupServices {
public:
    // One dialog that was shown: "critical", "box" or "bluebox", with its texts ("" for none).
    struct Dialog {
        std::string kind;
        std::string header;
        std::string text;
        std::string confirm;
        std::string cancel;
    };

    std::vector<std::string> calls;
    std::vector<Dialog> dialogs;
    // Answers of the next message boxes (true: confirmed); empty: confirmed, or held.
    std::deque<bool> boxAnswers;
    // Answers of the next terms screens (true: declined); empty: accepted.
    std::deque<bool> tosAnswers;
    bool holdDialogs = false;
    // The held dialogs, oldest first.
    std::vector<korv::TaskCompletionSource<bool>> heldBoxes;
    std::vector<korv::TaskCompletionSource<void>> heldPopups;
    // Call names that fail.
    std::vector<std::string> failOn;
    std::shared_ptr<quarnel::bundler::BundlerProvider> lastProvider;
    std::int32_t bundlerStarts = 0;
    std::function<void(const std::string&, const std::string&, LogType)> logHandler;
    std::function<void()> lowMemoryHandler;
    std::shared_ptr<korv::ILogger> debugLogger;
    std::optional<std::string> deviceCountry;
    std::optional<std::string> currentScene;
    std::optional<std::string> homeScene = std::string("home");
    std::vector<std::string> inaccessibleScenes;
    std::optional<std::string> startingCutscene;
    bool partnerSignedIn = true;
    std::string applicationUrl;
    bool allowHiddenVersions = false;
    std::optional<korv::TaskCompletionSource<void>> heldFirstSessionPack;
    std::optional<korv::TaskCompletionSource<void>> heldCutscene;

    // Whether the call was recorded, and how often.
    bool Called(const std::string& call) const;
    std::size_t Count(const std::string& call) const;

    std::shared_ptr<korv::ILogger> CreateDebugLogger() override;
    korv::Task<void> StartBundler(std::shared_ptr<quarnel::bundler::BundlerProvider> provider) override;
    std::optional<std::string> DeviceCountry() override { return deviceCountry; }
    void OpenUrl(const std::string& url) override { Record("OpenUrl " + url); }
    void QuitApplication() override { Record("Quit"); }
    korv::Task<void> LoadBootScene() override { return Step("BootScene"); }
    void BlockMainThread(int milliseconds) override { Record("Block " + std::to_string(milliseconds)); }
    korv::Subscription SubscribeLog(std::function<void(const std::string&, const std::string&, LogType)> handler) override;
    korv::Subscription SubscribeLowMemory(std::function<void()> handler) override;
    void OnDeepLinkReceived(const std::string& link) override { Record("DeepLink " + link); }
    std::string ApplicationUrl() override { return applicationUrl; }
    void SetDeepLinksAllowHiddenVersions(bool allow) override { allowHiddenVersions = allow; }
    bool DeepLinksAllowHiddenVersions() override { return allowHiddenVersions; }

    korv::Task<void> ShowLoadingScreen(std::shared_ptr<TimedLoadingProgress>, bool displayRknWarning) override {
        return Step(displayRknWarning ? "LoadingScreen warning" : "LoadingScreen");
    }
    void ForceLoadingIndicatorOff() override { Record("IndicatorOff"); }
    korv::Task<void> ShowCriticalPopup(korv::localization::LStringPtr header, korv::localization::LStringPtr description,
                                       korv::localization::LStringPtr button) override;
    void HideCriticalPopup() override { Record("HideCritical"); }
    korv::Task<bool> ShowMessageBox(StartupMessageBox box) override;
    korv::Task<bool> ShowTosScreen(bool canDecline) override;
    korv::Task<void> ShowAccountWarningScreen() override { return Step("AccountWarning"); }
    korv::Task<void> ShowMainScreen() override { return Step("MainScreen"); }
    void UnlockAllScreens() override { Record("UnlockAll"); }
    void CollectUnusedScreens() override { Record("CollectScreens"); }
    void StopWorldCameraControl() override { Record("StopCamera"); }
    void SkipTutorial() override { Record("SkipTutorial"); }
    void StartClosingWorldScene() override { Record("CloseWorld"); }

    korv::Task<void> LoadAndSetLocale(std::optional<std::string> language) override {
        return Step("Locale " + language.value_or("device"));
    }
    korv::Task<void> InitLogInSystem() override { return Step("LogInSystem"); }
    korv::Task<void> PrefetchInitialPack() override { return Step("InitialPack"); }
    korv::Task<void> PrefetchFirstSessionPack() override;
    void SpawnGlobalBlueprints() override { Record("GlobalBlueprints"); }
    std::optional<std::string> StartingCutscene() override { return startingCutscene; }
    korv::Task<void> ShowCutscene(const std::string& cutscene) override;
    std::optional<std::string> CurrentScene() override { return currentScene; }
    bool CanAccessScene(const std::string& scene) override;
    korv::Task<void> WarpHome() override { return Step("WarpHome"); }
    std::optional<std::string> ActiveHomeScene() override { return homeScene; }
    korv::Task<void> LoadScene(std::optional<std::string> scene, std::shared_ptr<TimedLoadingProgress>) override {
        return Step("LoadScene " + scene.value_or("none"));
    }
    void OfferExpeditionSystemToPopups() override { Record("OfferExpeditions"); }
    void ShowSupportChat(std::optional<std::string> prefill, std::optional<std::string> tag) override {
        Record("SupportChat " + prefill.value_or("-") + " " + tag.value_or("-"));
    }
    std::string TimeLeftText(korv::Timestamp expiration) override {
        return std::to_string(expiration.TimeLeft().value) + "s";
    }
    bool PartnerSignedIn() override { return partnerSignedIn; }
    korv::Task<void> ShowPartnerLoginScreen() override { return Step("PartnerLogin"); }
    void ShowRealIdScreen(bool confirmationMode) override { Record(confirmationMode ? "RealId confirm" : "RealId prestart"); }
    void StartStorePurchase(const std::string& product) override { Record("Purchase " + product); }

private:
    void Record(const std::string& call);
    korv::Task<void> Step(const std::string& call);
};

}  // namespace tamrows::client::testing
