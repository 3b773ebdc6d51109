/*
 * Gives the ads tests a mediator they script themselves and a headless world around a real
 * AdsController. A test sets flags or configuration, calls the controller and reads what arrived
 * in the recorded lists; Report sends a result the other way, into the controller's OnResult. Much
 * of the set-up lives in process-wide services, such as the clock, data folders, telemetry and
 * audio hooks, which the constructor fills and the destructor clears. Only one AdsWorld may
 * therefore exist at a time.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "client/account/loading_screen.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/message_box_popup.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/tests/support/screen_world.h"
#include "client/kernel/app_exit_info_provider.h"
#include "client/kernel/client_telemetry.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/local_storage.h"
#include "client/sdk/ads/ads_controller.h"
#include "client/sdk/ads/ads_mediator.h"
#include "client/startup/initialization.h"
#include "client/widgets/tests/support/widget_world.h"
#include "client/world/tests/support/world.h"
#include "engine/ui/canvas.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/offers/ads_config.h"
#include "shared/economy/inventory.h"
#include "shared/framework/core/game_clock.h"
#include "shared/modules/commerce/advertisement.h"
#include "shared/modules/commerce/payments.h"
#include "shared/modules/home/scenes.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status.h"

namespace tamrows::client::testing {

// A mediator the test drives: it records every call ("init", "load chest", "show chest",
// "interstitial chest", ...), answers availability from its flags and reports results only when
// the test calls Report or Loaded.
class ScriptedMediator final : public IAdsMediator {
public:
    // Read afresh at each query, so a test can flip a flag in the middle of a flow.
    bool rewardedReady = true;
    bool interstitialReady = true;
    std::vector<std::string> calls;
    // Null until Init runs. A mediator that the controller turned down never gets one, and Report
    // must not be called on it.
    AdsController* controller = nullptr;
    // Called when a rewarded show reaches the mediator (the test looks at the world then).
    std::function<void()> onShow;

    void Init(AdsController& c) override {
        controller = &c;
        calls.push_back("init");
    }
    bool IsRewardedAvailable() override { return rewardedReady; }
    bool IsInterstitialAvailable() override { return interstitialReady; }
    void SetUserId(const std::string& id) override { calls.push_back("user " + id); }
    void OnApplicationPause(bool pause) override { calls.push_back(pause ? "pause" : "resume"); }
    void LoadRewarded(const std::string& placement) override { calls.push_back("load " + placement); }
    void ShowRewarded(const std::shared_ptr<configs::AdvertisementData>& data) override {
        // Recorded before onShow runs, so the hook already finds its own show in calls. A
        // placement without a name leaves just "show " with the trailing space.
        calls.push_back("show " + data->placement.value_or(""));
        if (onShow) onShow();
    }
    void ShowInterstitial(const std::shared_ptr<configs::AdvertisementData>& data) override {
        calls.push_back("interstitial " + data->placement.value_or(""));
    }
    std::string GetLog() override { return "scripted"; }
    void SetConsent(bool consent) override { calls.push_back(consent ? "consent" : "no consent"); }
    std::string ClassName() const override { return "ScriptedMediator"; }

    void Report(WatchedAdInfo info, AdsType type) { controller->OnResult(std::move(info), type); }
};

// The headless world of the ads tests: the client world with a screen controller, the no-ad and
// confirmation box and the loading screen loaded as bare screens, the ads configuration (a skip
// coupon "coupon", placement "chest"), a profile created at kStart on Google Play in Germany, a
// telemetry client whose queue is read, the device facts and sound switches recorded, and the
// controller on an object of its own with the scripted mediator set. Local storage lives in a
// folder of its own. Start-up counts as completed.
class AdsWorld {
public:
    // The moment the test account is created. Tests write ages as offsets from it, so kStart +
    // 86400 is an account exactly one day old.
    static constexpr std::int32_t kStart = 1'000'000'000;

    // Builds the surroundings first and the controller last, so that clock, configuration, profile
    // and hooks are in place when it starts.
    AdsWorld() {
        // The folder name depends on the process only, so files of an earlier world in the same
        // run would otherwise be found again.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "persistent");
        Engine::SetFolders(std::make_shared<RootedDataFolders>(folder.string()));
        LocalStorage::Unload();
        AppExitInfoProvider::CheatClearHistory();
        // The default account is one hour old, which puts it inside the first day and too young
        // for interstitials under the default configuration.
        SetNow(kStart + 3600);
        // The sender transmits nothing and answers false; tests look at the client's queue through
        // Events instead.
        telemetry = std::make_shared<TelemetryClient>(
            ClientTelemetry::AppName,
            [](const std::string&, const std::string&, const std::pair<std::string, std::string>&, bool) -> korv::Task<bool> {
                co_return false;
            });
        ClientTelemetry::Setup(ClientTelemetry::Environment(), telemetry);

        engine::core::ObjectTable& table = world.table();
        engine::core::SceneObject& screensObject = table.Create("Screen controller");
        table.Create("World UI canvas", &screensObject).Add<engine::ui::Canvas>();
        screens = &screensObject.Add<ScreenController>();
        box = &LoadBareScreen<MessageBoxPopup>(table, "MessageBoxPopup");
        (void)LoadBareScreen<LoadingScreen>(table, "LoadingScreen");

        config = configs::testing::MakeItem<configs::AdsGlobalConfig>(700, "ads");
        coupon = configs::testing::MakeItem<configs::ItemData>(701, "coupon");
        chest = configs::testing::MakeItem<configs::AdvertisementData>(702, "chest");
        chest->placement = "chest";
        // A fallback set without restrictions or excluded models, so nothing is blocked by
        // default. Tests tighten it later through config.
        configs::AdsGlobalConfig::DeviceRestrictions fallback;
        fallback.countries = {Country::Unknown};
        config->adsRestrictions = {fallback};
        config->adSkipItem = coupon;
        world.configs->Reload({world.home, world.lagoon, config, coupon, chest});

        profile.Add(status);
        profile.Add(extra);
        profile.Add(payments);
        profile.Add(scenes);
        profile.Add(advertisement);
        status.created = korv::Timestamp(kStart);
        status.pstore = PlatformStore::GooglePlay;
        status.loginCountry = Country::DE;
        scenes.scene = world.home;

        AdsControllerServices::Reset();
        AdsControllerServices& services = AdsControllerServices::Current();
        // Returns the member as it is at the time of the call, so a change to device counts from
        // the next query on.
        services.deviceFacts = [this] { return device; };
        services.audioControl = [this](bool enabled, bool music) {
            // Turns a switch into text the tests compare: enabled false with music true becomes
            // "music off".
            sound.push_back(std::string(music ? "music " : "sound ") + (enabled ? "on" : "off"));
        };
        services.attributionEvent = [this](const std::string& name) { attribution.push_back(name); };
        Initialization::state = InitializationState::Normal;

        engine::core::SceneObject& global = table.Create("Global scripts");
        // The low-memory flow unloads the scene while an ad runs, and the controller has to
        // survive that to load it again.
        global.KeepAcrossSceneLoads();
        controller = &global.Add<AdsController>();
        controller->SetMediator(mediator);
        world.Frames(1);
    }
    // Runs while the members still exist. The hooks and the device clock hold this world's
    // pointer, so they must be cleared here, before those members go; the folder is deleted last,
    // once nothing is directed to it any more.
    ~AdsWorld() {
        Initialization::state = InitializationState::EarlyInitialization;
        AdsControllerServices::Reset();
        ClientTelemetry::Setup(ClientTelemetry::Environment(), nullptr);
        AppExitInfoProvider::CheatClearHistory();
        LocalStorage::Unload();
        korv::GameClock::SetDeviceClock({});
        Engine::SetFolders(nullptr);
        std::filesystem::remove_all(folder);
    }

    // Moves the profile's time and the device clock together, since code may read either. The
    // clock reads now at each call, so time stands still until the next SetNow.
    void SetNow(std::int32_t seconds) {
        now = seconds;
        profile.now = seconds;
        korv::GameClock::SetDeviceClock([this] { return static_cast<std::int64_t>(now); });
    }
    void Frames(int n = 3) { world.Frames(n); }
    // The queued telemetry events named name.
    int Events(const std::string& name) const {
        int count = 0;
        for (const auto& record : telemetry->QueueSnapshot()) count += record.EventName == name ? 1 : 0;
        return count;
    }
    // Null when no message box is on top, which tests use as proof that no dialog opened.
    MessageBoxPopup* TopBox() const { return screens->GetTopScreen<MessageBoxPopup>(); }
    void GiveCoupon() { profile.inventory.RawAdd(coupon, 1); }

    // The process id keeps test programs that run in parallel out of each other's files.
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("ads_world_" + std::to_string(::getpid()));
    std::int32_t now = 0;
    World world;
    WidgetProfile profile;
    Status status;
    ProfileExtra extra;
    modules::Payments payments;
    modules::Scenes scenes;
    modules::Advertisement advertisement;
    // This pointer, box and controller are borrowed: the objects belong to the world's table and
    // must not be deleted here.
    ScreenController* screens = nullptr;
    MessageBoxPopup* box = nullptr;
    std::shared_ptr<TelemetryClient> telemetry;
    std::shared_ptr<configs::AdsGlobalConfig> config;
    std::shared_ptr<configs::ItemData> coupon;
    std::shared_ptr<configs::AdvertisementData> chest;
    // The baseline that test limits are chosen around: 4096 MB of memory and SDK level 30.
    AdsDeviceFacts device{AdsDevicePlatform::Android, 4096, 30, "Phone", "Maker"};
    std::vector<std::string> sound;
    std::vector<std::string> attribution;
    std::shared_ptr<ScriptedMediator> mediator = std::make_shared<ScriptedMediator>();
    AdsController* controller = nullptr;
};

}  // namespace tamrows::client::testing
