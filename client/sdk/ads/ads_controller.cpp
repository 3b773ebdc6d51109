/*
 * Runs ad shows from request to result on top of a replaceable mediator. A show waits for pending
 * requests, checks availability, mutes the sound, may unload the world on a low-memory device, and
 * then hands over to the mediator; OnResult later undoes these steps and calls the caller back.
 * The two halves share the waiting flag, the callback and the world-unloaded flag, so BeginShow
 * has to run before the mediator is asked to show. Initialisation is polled from OnFrame until
 * configuration, consent and, if asked for, start-up are ready. OnFrame also runs the actions
 * queued through RunOnGameThread.
 */
#include "client/sdk/ads/ads_controller.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "client/account/loading_screen.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/message_box_popup.h"
#include "client/kernel/anr_supervisor.h"
#include "client/kernel/app_exit_info_provider.h"
#include "client/kernel/client_telemetry.h"
#include "client/kernel/connection.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/local_storage.h"
#include "client/kernel/timing_scopes.h"
#include "client/kernel/user_device_info.h"
#include "client/kernel/utils.h"
#include "client/presentation/main_audio.h"
#include "client/screens/home/stations/reward_video_button.h"
#include "client/sdk/ads/dummy_mediator.h"
#include "client/sdk/ads/low_device_mediator.h"
#include "client/sdk/plugins/attribution/external_analytics.h"
#include "client/sdk/plugins/mobile_native.h"
#include "client/sdk/plugins/plugin_types.h"
#include "client/sdk/plugins/sdk_host.h"
#include "client/startup/initialization.h"
#include "client/world/world_controller.h"
#include "client/world/world_services.h"
#include "engine/host/host.h"
#include "shared/configs/live/offers/ads_config.h"
#include "shared/configs/live/offers/payments_data.h"
#include "shared/economy/global_keys.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/commerce/advertisement.h"
#include "shared/modules/commerce/payments.h"
#include "shared/modules/home/scenes.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

korv::localization::LStringPtr AdsText(const korv::localization::Lkey<>& key) {
    return std::make_shared<korv::localization::Lkey<>>(key);
}

// Missing data and a missing placement both give an empty name, so telemetry and loading can use
// the result without a check.
std::string AdsPlacementName(const AdsController::Placement& data) {
    return data && data->placement ? *data->placement : std::string();
}

std::string AdsTypeName(const IAdsMediator* mediator) {
    return mediator != nullptr ? "tamrows::client::" + mediator->ClassName() : std::string("None");
}

// The module of the current profile, or null without one.
template <class T>
const T* AdsProfileModule() {
    korv::Profile* profile = korv::Profile::current();
    return profile != nullptr ? &profile->GetModule<T>(true) : nullptr;
}

// The build's platform as the device record names it by its store.
AdsDevicePlatform AdsPlatformOfStore(PlatformStore store) {
    // A store that is not listed becomes Other, for which IsLowMemoryDevice and IsUnloadEnabled
    // both answer false, so the world is never unloaded for an ad there.
    switch (store) {
        case PlatformStore::GooglePlay:
        case PlatformStore::AppGallery:
        case PlatformStore::Amazon:
        case PlatformStore::Samsung:
            return AdsDevicePlatform::Android;
        case PlatformStore::AppStore:
        case PlatformStore::ChineseAppStore:
            return AdsDevicePlatform::IPhone;
        default:
            return AdsDevicePlatform::Other;
    }
}

// One fact of the native layer into `into`; a layer that cannot tell (its reader throws) leaves
// the default there, so the login and the gating go on rather than ending the start-up.
template <class T, class Read>
void AdsReadNativeFact(const char* what, T& into, Read read) {
    try {
        into = read();
    } catch (const std::exception& error) {
        korv::Logger::Current().LogWarning(std::string("[Ads] No ") + what + " from the native layer: " + error.what());
    }
}

// Store and memory come from the device record; SDK level, model and maker come from the native
// layer and keep their defaults when there is no native instance. Each of the three is read on its
// own, so one failing reader does not cost the others.
AdsDeviceFacts AdsDefaultDeviceFacts() {
    AdsDeviceFacts facts;
    const DeviceInfo& record = UserDeviceInfo::GetDeviceInfo();
    facts.platform = AdsPlatformOfStore(record.store);
    facts.ramMb = record.systemMemorySize;
    MobileNative::Init();
    if (MobileNative* native = MobileNative::instance()) {
        AdsReadNativeFact("SDK level", facts.sdkVersion, [native] { return native->GetSdkVersion(); });
        AdsReadNativeFact("device model", facts.model, [native] { return native->GetDeviceModel(); });
        AdsReadNativeFact("device maker", facts.manufacturer, [native] { return native->GetDeviceManufacturer(); });
    }
    return facts;
}

AdsExitHistory AdsCurrentExitHistory() {
    AdsExitHistory history;
    for (const auto& [reason, count] : AppExitInfoProvider::GetHistory()) {
        // The reason is converted by its number, so both exit reason enums must keep the same
        // values; FinishInit casts back the same way for telemetry.
        history.emplace_back(static_cast<configs::AppExitReason>(reason), count);
    }
    return history;
}

std::string AdsMemoryLine(const std::string& prefix) {
    // Stays 0 in the log line when there is no native layer to ask.
    std::int64_t free = 0;
    if (MobileNative* native = MobileNative::instance()) free = native->GetFreeMemory();
    return prefix + std::to_string(Engine::Clock().allocatedMemory()) + ", memory available: " + std::to_string(free);
}

// The attribution layer's named event (to the attribution SDK and the analytics plug-in), through
// the current attribution system; nothing while none exists.
void AdsSendAttributionEvent(const std::string& name) {
    ExternalAnalytics::WithInstance([&name](ExternalAnalytics& analytics) { analytics.SendAfAndFirebaseEvent(name); });
}

}  // namespace

// The default services are the real device, audio and attribution layers. Current returns a
// mutable reference, so each function can be replaced, and Reset puts these defaults back. The
// audio default does nothing while no MainAudio exists.
AdsControllerServices::AdsControllerServices()
    : deviceFacts(&AdsDefaultDeviceFacts),
      audioControl([](bool enabled, bool music) {
          if (MainAudio* audio = MainAudio::Instance()) {
              audio->SetAudioControl(enabled, music ? MainAudio::VolumeControl::Music : MainAudio::VolumeControl::Sound);
          }
      }),
      attributionEvent(&AdsSendAttributionEvent) {}

AdsControllerServices& AdsControllerServices::Current() {
    static AdsControllerServices services;
    return services;
}

void AdsControllerServices::Reset() { Current() = AdsControllerServices(); }

// The initialisation routine's place: it logs the consent once, then waits for the ads
// configuration and the consent, then (when asked) for start-up to complete.
struct AdsController::InitRoutine {
    enum class Step { LogConsent, WaitConfig, WaitStartup } step = Step::LogConsent;
};

AdsController::AdsController() = default;

AdsController::~AdsController() {
    // Each flow holds a raw pointer to this controller, so a suspended one must be destroyed here;
    // resumed later, it would use a controller that is gone.
    for (korv::Task<void>& flow : flows_) flow.DestroyIfSuspended();
}

// ---- Queries --------------------------------------------------------------------------------

bool AdsController::IsRewardedAvailable() const { return mediator_ && mediator_->IsRewardedAvailable(); }

bool AdsController::IsInterstitialAvailable() const {
    // The cheap mediator check comes first; after it, a missing configuration or profile module
    // means no interstitial, because the rules below cannot be judged without them.
    if (!mediator_ || !mediator_->IsInterstitialAvailable()) return false;
    const configs::AdsGlobalConfig* config = configs::AdsGlobalConfig::Instance();
    const Status* status = AdsProfileModule<Status>();
    const modules::Payments* payments = AdsProfileModule<modules::Payments>();
    if (config == nullptr || status == nullptr || payments == nullptr) return false;
    if (configs::PaymentsData::CurrentPurchaseGroup() > config->maxPaymentGroup) return false;
    // A single purchase in the history is enough to rule out interstitials for this player.
    if (!payments->history.empty()) return false;
    const korv::Timestamp now = korv::Timestamp::Now();
    // The comparison is strict: for an account created at 10:00 with a timeout of one hour, 10:59
    // is refused and 11:00 passes.
    if (now < status->created + config->installTimeout) return false;
    // lastShowTime is stamped by InterstitialFlow and restored from local storage by FinishInit,
    // so the pause between shows also counts from a stored earlier session.
    if (now < showInfo_.lastShowTime + config->rewardVideoTimeout) return false;
    const auto& excluded = config->excludeCountries;
    return std::find(excluded.begin(), excluded.end(), status->loginCountry) == excluded.end();
}

std::string AdsController::ActiveMediator() const { return mediator_ ? mediator_->ClassName() : std::string("None"); }

bool AdsController::IsDeviceAvailableForAds(PlatformStore store, Country country) const {
    // A normal editor skips the gating altogether, and a missing configuration blocks nothing, so
    // both cases answer true.
    if (Utils::IsNormalEditor()) return true;
    const configs::AdsGlobalConfig* config = configs::AdsGlobalConfig::Instance();
    if (config == nullptr) return true;
    return EvaluateAdsGating(*config, store, country, AdsControllerServices::Current().deviceFacts(), AdsCurrentExitHistory())
        .available();
}

bool AdsController::IsDeviceAvailableForAds() const {
    const Status* status = AdsProfileModule<Status>();
    // Without a profile the gating still runs, with the default store value and an unknown
    // country.
    if (status == nullptr) return IsDeviceAvailableForAds(PlatformStore{}, Country::Unknown);
    return IsDeviceAvailableForAds(status->pstore, status->loginCountry);
}

bool AdsController::IsLowMemoryDevice() {
    const configs::AdsGlobalConfig* config = configs::AdsGlobalConfig::Instance();
    if (config == nullptr) return false;
    const AdsDeviceFacts facts = AdsControllerServices::Current().deviceFacts();
    switch (facts.platform) {
        case AdsDevicePlatform::Android:
            // The limit itself counts as low: with a configured 3072, a device reporting 3072 is
            // low on memory and one reporting 3073 is not.
            return facts.ramMb <= config->androidLowDeviceRam;
        case AdsDevicePlatform::IPhone:
            return facts.ramMb <= config->iosLowDeviceRam;
        default:
            return false;
    }
}

bool AdsController::IsUnloadEnabled() const {
    const configs::AdsGlobalConfig* config = configs::AdsGlobalConfig::Instance();
    // Unloading needs both a device that may show ads and the switch for its platform; without a
    // configuration it is off.
    if (config == nullptr || !IsDeviceAvailableForAds()) return false;
    switch (AdsControllerServices::Current().deviceFacts().platform) {
        case AdsDevicePlatform::Android:
            return config->enableUnloadForAndroid;
        case AdsDevicePlatform::IPhone:
            return config->enableUnloadForIos;
        default:
            return false;
    }
}

std::string AdsController::GetAdsLog() const { return "Ads Info: \n" + (mediator_ ? mediator_->GetLog() : std::string()); }

void AdsController::GetDetailedAdInfo(std::string& network, std::string& placement, std::string& unitId) const {
    // The outputs are cleared first, so a caller without a mediator gets empty strings and not
    // what its variables held before.
    network.clear();
    placement.clear();
    unitId.clear();
    if (mediator_) mediator_->GetDetailedAdInfo(network, placement, unitId);
}

// ---- Shows ----------------------------------------------------------------------------------

void AdsController::Track(korv::Task<void> flow) {
    // Finished flows are dropped whenever a new one arrives, which keeps the list short without a
    // frame hook. A flow that is still running, even the one calling in here, is not completed and
    // so stays. The new flow is stored only if it has not finished already, and the destructor
    // relies on this list to find suspended ones.
    std::erase_if(flows_, [](const korv::Task<void>& task) { return task.IsCompleted(); });
    AwaitableExtensions::Eat(flow);
    if (!flow.IsCompleted()) flows_.push_back(std::move(flow));
}

void AdsController::ShowRewarded(Placement data, ResultCallback callback) {
    Track(RewardedFlow(this, std::move(data), std::move(callback)));
}

void AdsController::ShowInterstitial(Placement data, ResultCallback callback) {
    Track(InterstitialFlow(this, std::move(data), std::move(callback)));
}

// The controller comes in as a plain pointer, while data and callback are taken by value, so they
// live in the coroutine frame across each wait.
korv::Task<void> AdsController::RewardedFlow(AdsController* self, Placement data, ResultCallback callback) {
    const std::string name = AdsPlacementName(data);
    ClientTelemetry::SendAdRequestedEvent(true, name);
    if (const auto connection = Connection::Instance()) (void)co_await connection->WaitForAllRequests();

    // Checked after the wait for requests, since an ad may have come or gone in the meantime. When
    // none is ready, the player sees a message, the caller gets Failed, and the mediator is asked
    // to load one for a later try. BeginShow has not run yet, so there is nothing to undo.
    if (!self->IsRewardedAvailable()) {
        auto box = std::make_shared<MessageBoxPopupParams>(AdsText(RewardVideoButton::NoRewardMessage),
                                                           AdsText(RewardVideoButton::NoRewardTitle));
        box->ok = AdsText(GlobalKeys::Ok);
        (void)MessageBoxPopup::Show(box);
        if (callback) callback(WatchedAdInfo::Failed);
        if (self->mediator_) self->mediator_->LoadRewarded(name);
        korv::Logger::Current().Log("Rewarded video load");
        co_return;
    }

    const configs::AdsGlobalConfig* config = configs::AdsGlobalConfig::Instance();
    const bool canSkip = config != nullptr && config->CanSkip();
    if (data && data->needConfirmation) {
        auto box = std::make_shared<MessageBoxPopupParams>(AdsText(GlobalKeys::AdsTakeReward),
                                                           AdsText(canSkip ? GlobalKeys::AdsSkip : GlobalKeys::AdsWatch));
        box->ok = AdsText(GlobalKeys::Ok);
        box->cancel = AdsText(GlobalKeys::Cancel);
        // With a skip the box shows one skip item in place of the placement's rewards; config is
        // not null here because canSkip is true only with a configuration.
        box->items = canSkip ? std::vector<configs::ItemStack>{configs::ItemStack::Item(config->adSkipItem.get(), 1)} : data->rewards;
        MessageBoxPopup* shown = co_await MessageBoxPopup::Show(box).ShowTask();
        // The first wait gives the shown popup and the second the player's answer; a popup that
        // never appeared counts as a refusal.
        const bool confirmed = shown != nullptr && co_await static_cast<UIScreen<bool>&>(*shown);
        if (!confirmed) {
            if (callback) callback(WatchedAdInfo::Failed);
            co_return;
        }
    }
    // A skip comes after the confirmation, so a player who cancels gets Failed and not Skipped. It
    // ends before BeginShow, leaving sound and world untouched.
    if (canSkip) {
        if (callback) callback(WatchedAdInfo::Skipped);
        co_return;
    }

    korv::Logger::Current().Log(AdsMemoryLine("Showing ads. Memory used: "));
    // Has to come before the unload and the mediator call: a result can arrive as soon as the ad
    // is shown, and ResultFlow treats it as stray unless the waiting flag and the callback are
    // already in place.
    self->BeginShow(std::move(callback));
    co_await UnloadWorldForShow(self, data);
    self->lastShowTimes_.push_back(korv::Timestamp::Now());
    if (self->mediator_) self->mediator_->ShowRewarded(data);
}

korv::Task<void> AdsController::InterstitialFlow(AdsController* self, Placement data, ResultCallback callback) {
    ClientTelemetry::SendAdRequestedEvent(false, AdsPlacementName(data));
    if (const auto connection = Connection::Instance()) (void)co_await connection->WaitForAllRequests();
    // Unlike a rewarded show, an unavailable interstitial ends quietly: no message is shown and
    // the callback is not called.
    if (!self->IsInterstitialAvailable()) co_return;

    korv::Logger::Current().Log(AdsMemoryLine("Showing interstitial ads. Memory used: "));
    self->BeginShow(std::move(callback));
    co_await UnloadWorldForShow(self, data);
    if (self->mediator_) self->mediator_->ShowInterstitial(data);
    const korv::Timestamp now = korv::Timestamp::Now();
    // The time is taken after the hand-over to the mediator and starts the pause that
    // IsInterstitialAvailable enforces. It goes to local storage without forcing a save.
    self->showInfo_.lastShowTime = now;
    self->StoreShowInfo(false);
    self->lastShowTimes_.push_back(now);
}

// Sets up what ResultFlow later takes down: the callback, the waiting flag, the muted sound and
// the ANR supervisor's ad state. There is one slot for the callback, so a single show can wait for
// its result at a time.
void AdsController::BeginShow(ResultCallback callback) {
    rewardCallback_ = std::move(callback);
    showWaiting_ = true;
    SetSoundEnable(false);
    ANRSupervisor::OnAdStarted();
    GUIProvider::Gc(true);
}

korv::Task<void> AdsController::UnloadWorldForShow(AdsController* self, Placement data) {
    // The world is unloaded only when the placement asks for it, the device is low on memory and
    // the configuration allows it. In any other case the flow ends at once and the show goes on
    // over the loaded world.
    if (!data || !data->unloadScene || !IsLowMemoryDevice() || !self->IsUnloadEnabled()) co_return;
    (void)co_await LoadingScreen::Show(nullptr, WorldServices::Current().sceneChangeLoadingScreen(), false).ShowTask();
    if (WorldController* world = WorldController::Instance()) {
        // Set before the wait, so that a result arriving while the scene is still unloading
        // already knows that the world was taken down.
        self->worldUnloaded_ = true;
        co_await world->UnloadCurrentScene();
    }
}

void AdsController::TryShowInterstitial(Placement placement) {
    if (!placement) return;
    // Only queues the show; whether an interstitial may appear is judged in ShowScreen when its
    // turn comes, not at the time of this call.
    AutoScreens::ShowLater(std::make_shared<ShowInterstitialLater>(std::move(placement)), true, false);
}

korv::Task<void> AdsController::ShowInterstitialLater::ShowScreen() {
    AdsController* controller = AdsController::Instance();
    const modules::Advertisement* ads = AdsProfileModule<modules::Advertisement>();
    // Not a coroutine: each path returns a completed task, so the screen queue does not wait for
    // the ad to end.
    if (controller == nullptr || ads == nullptr || !placement) return korv::Task<void>::Completed();
    const auto progress = ads->GetProgress(*placement);
    // Two separate limits must pass: the controller's general rules, and this placement's own
    // progress in the advertisement module.
    if (controller->IsInterstitialAvailable() && progress && progress->IsAvailable()) {
        controller->ShowInterstitial(placement, [](const WatchedAdInfo& info) {
            korv::Logger::Current().Log("INTERSTITIAL :: shown result " + AdsRewardResultName(info.result));
        });
    }
    return korv::Task<void>::Completed();
}

// ---- Results --------------------------------------------------------------------------------

void AdsController::OnResult(WatchedAdInfo info, AdsType type) { Track(ResultFlow(this, std::move(info), type)); }

korv::Task<void> AdsController::ResultFlow(AdsController* self, WatchedAdInfo info, AdsType type) {
    // A result that no show waits for (a second report, a stray callback) only puts the sound and
    // the world back.
    const bool waiting = std::exchange(self->showWaiting_, false);
    if (waiting) {
        ClientTelemetry::SendAdResultEvent(type, info.result, info.costUsd, info.networkName.value_or(std::string()),
                                           info.placementName);
    }
    // Moved out of the member for the same reason, so the callback runs at most once for a show.
    ResultCallback callback = std::exchange(self->rewardCallback_, nullptr);
    WorldController* world = WorldController::Instance();
    // The exchange stands first in the condition so that the flag is cleared even when the rest
    // fails. The scene is loaded again only if none is current, which leaves a scene loaded by
    // someone else alone.
    if (std::exchange(self->worldUnloaded_, false) && world != nullptr && world->currentScene() == nullptr) {
        const modules::Scenes* scenes = AdsProfileModule<modules::Scenes>();
        if (scenes != nullptr && scenes->scene) {
            co_await world->LoadSceneSafe(scenes->scene, nullptr, WorldServices::Current().sceneChangeLoadingScreen());
        }
    }
    // Runs after the scene is back, so the caller can act on a loaded world, and before the sound
    // returns.
    if (callback) callback(info);
    self->SetSoundEnable(true);
    ANRSupervisor::OnAdFinished();
    // Failed, skipped and stray results stop here; only an awaited success counts towards the
    // attribution event and reaches the subscribers.
    if (!waiting || info.result != AdsRewardResult::Success) co_return;
    self->CountSuccess();
    self->onSuccessViewed_.Invoke();
}

void AdsController::CountSuccess() {
    const configs::AdsGlobalConfig* config = configs::AdsGlobalConfig::Instance();
    const Status* status = AdsProfileModule<Status>();
    if (config == nullptr || status == nullptr) return;
    // Only successes within showAdsEventDuration of the account's creation count; from that moment
    // on the counter stands still.
    if (korv::Timestamp::Now() >= status->created + config->showAdsEventDuration) return;
    // With a limit of 3, the first two successes raise the count to 1 and 2, the third raises it
    // to 3 and sends the event, and a fourth stops here, so the event goes out once. A stored
    // count above a lowered limit neither grows nor sends.
    if (showInfo_.count == config->showAdsEventCount) return;
    if (showInfo_.count < config->showAdsEventCount) {
        ++showInfo_.count;
        StoreShowInfo(true);
    }
    if (showInfo_.count == config->showAdsEventCount) AdsControllerServices::Current().attributionEvent("SixRewareded24h");
}

void AdsController::StoreShowInfo(bool save) {
    LocalStorage::Get<ShowInfo>(ShowInfoStorageKey) = showInfo_;
    // A new success count is saved at once; an interstitial's time only updates the stored object
    // and goes out with a later save.
    if (save) LocalStorage::Save();
}

void AdsController::SetSoundEnable(bool enable) {
    const ProfileExtra* extra = AdsProfileModule<ProfileExtra>();
    auto& audio = AdsControllerServices::Current().audioControl;
    if (!audio) return;
    // A channel the player has turned off is not touched, otherwise the end of an ad would switch
    // it back on. Without a profile both channels are switched.
    if (extra == nullptr || !extra->HasFlag(ProfileFlag::MusicDisabled)) audio(enable, true);
    if (extra == nullptr || !extra->HasFlag(ProfileFlag::SoundDisabled)) audio(enable, false);
}

void AdsController::AdsAvailable() {
    ClientTelemetry::SendAdLoadedEvent();
    onAdsAvailable_.Invoke();
}

void AdsController::OfferwallAvailable() { onOfferwallAvailable_.Invoke(); }

// ---- Mediator and initialisation -------------------------------------------------------------

void AdsController::SetMediator(std::shared_ptr<IAdsMediator> mediator) {
    if (!mediator) return;
    // Only an empty place or a dummy can be taken, so the first real mediator stays and later ones
    // are ignored.
    if (mediator_ && !dynamic_cast<DummyMediator*>(mediator_.get())) return;
    korv::Logger::Current().Log("Set mediator " + AdsTypeName(mediator.get()));
    mediator_ = std::move(mediator);
    // Starts over from the first step, dropping any routine under way, since the new mediator
    // needs its own Init.
    StartInit();
}

// Assigns directly, so unlike SetMediator it replaces a real mediator too, and it does not start
// the initialisation.
void AdsController::SetDummyMediator() { mediator_ = std::make_shared<DummyMediator>(*this); }

void AdsController::StartInit() {
    init_ = std::make_unique<InitRoutine>();
    // The first step is taken right away; if everything is ready, the mediator is initialised
    // before this call returns.
    StepInit();
}

void AdsController::StepInit() {
    // Called each frame; with no routine under way it costs one check. The steps are plain ifs and
    // not a switch, so one call can pass through several of them and stops at the first condition
    // not yet met.
    if (!init_) return;
    using Step = InitRoutine::Step;
    if (init_->step == Step::LogConsent) {
        korv::Logger::Current().Log(std::string("Consent Innited ") +
                                    (OptionalPlugin<UserCentrics>::Instance().consentInited() ? "True" : "False"));
        init_->step = Step::WaitConfig;
    }
    const configs::AdsGlobalConfig* config = configs::AdsGlobalConfig::Instance();
    if (init_->step == Step::WaitConfig) {
        if (config == nullptr || !OptionalPlugin<UserCentrics>::Instance().consentInited()) return;
        init_->step = Step::WaitStartup;
    }
    if (config->waitForPlayerToInitAds && !Initialization::initializationCompleted()) return;
    // Dropped before FinishInit, which therefore runs once for each StartInit, even if it throws.
    init_.reset();
    FinishInit();
}

void AdsController::FinishInit() {
    const configs::AdsGlobalConfig& config = *configs::AdsGlobalConfig::Instance();
    const bool available = IsDeviceAvailableForAds();
    // Swapped before Init, so on a blocked device the mediator chosen earlier is never initialised
    // by this run.
    if (!available) mediator_ = std::make_shared<LowDeviceMediator>();

    const Status* status = AdsProfileModule<Status>();
    const PlatformStore store = status != nullptr ? status->pstore : PlatformStore{};
    const Country country = status != nullptr ? status->loginCountry : Country::Unknown;
    const AdsExitHistory history = AdsCurrentExitHistory();
    // Evaluated again for the reasons, which the yes or no above does not carry. In a normal
    // editor the two can differ: available is true there whatever the gating says.
    const AdsGating gating = EvaluateAdsGating(config, store, country, AdsControllerServices::Current().deviceFacts(), history);
    std::vector<std::pair<AppExitReason, std::int32_t>> reported;
    for (const auto& [reason, count] : history) reported.emplace_back(static_cast<AppExitReason>(reason), count);
    ClientTelemetry::SendAdActivatedEvent(!available, gating.blockedByRestriction, gating.restrictionDetails,
                                          gating.blockedByDetailFilter, gating.blockedByExitScore,
                                          config.GetBadExitsCount(configs::AdsGlobalConfig::ExitHistory(history)), reported);
    mediator_->Init(*this);
    // Both writers of showInfo_ store it right after changing it, so reading it back on a repeated
    // initialisation loses nothing.
    showInfo_ = LocalStorage::Get<ShowInfo>(ShowInfoStorageKey);
    korv::Logger::Current().Log("Mediator init " + AdsTypeName(mediator_.get()));
}

void AdsController::SetUserId(const std::string& userId) {
    // Goes to the mediator held at this moment, as SetConsent does; the controller keeps no copy.
    if (mediator_) mediator_->SetUserId(userId);
}

void AdsController::SetConsent(bool consent) {
    if (mediator_) mediator_->SetConsent(consent);
}

// ---- Main-thread hand-over -------------------------------------------------------------------

void AdsController::RunOnGameThread(std::function<void()> action) {
    if (!action) return;
    std::lock_guard lock(queueLock_);
    callbacksQueue_.push_back(std::move(action));
    // Set while the lock is held, as the drain clears it, so the flag cannot end up saying empty
    // over an action that was just pushed.
    queueEmpty_.store(false, std::memory_order_release);
}

void AdsController::DrainGameThreadQueue() {
    // What a throwing action left of the last batch runs first, before anything newer.
    if (localNext_ == localQueue_.size() && queueEmpty_.load(std::memory_order_acquire)) return;
    if (!queueEmpty_.load(std::memory_order_acquire)) {
        // The lock covers only the move into the local queue. Actions run without it, so one may
        // call RunOnGameThread itself; what it adds waits for the next drain.
        std::lock_guard lock(queueLock_);
        for (auto& action : callbacksQueue_) localQueue_.push_back(std::move(action));
        callbacksQueue_.clear();
        queueEmpty_.store(true, std::memory_order_release);
    }
    while (localNext_ < localQueue_.size()) {
        // The index moves on before the action runs, so a throwing action is not repeated. If the
        // third of five throws, localNext_ is 3, and the next drain goes on with the fourth and
        // fifth, followed by newer arrivals.
        std::function<void()> action = std::move(localQueue_[localNext_++]);
        try {
            action();
        } catch (const std::exception& error) {
            korv::Logger::Current().LogException(error);
            return;
        } catch (...) {
            korv::Logger::Current().LogError("AdsController: a main-thread action threw");
            return;
        }
    }
    localQueue_.clear();
    localNext_ = 0;
}

// ---- Component hooks ------------------------------------------------------------------------

void AdsController::OnApplicationPause(bool pause) {
    if (!mediator_) return;
    const MicroStopwatch watch = MicroStopwatch::Start();
    mediator_->OnApplicationPause(pause);
    watch.Report("AdsController OnPause");
}

void AdsController::OnCreated() {
    // A dummy comes first, so mediator_ is filled from the start and a real mediator can still
    // replace it.
    SetMediator(std::make_shared<DummyMediator>(*this));
    SingletonBehaviour<AdsController>::OnCreated();
    if (engine::host::Host* host = SdkHost::Current().host) {
        // The handler holds a plain pointer to this controller, so the subscription is kept as a
        // member and must not outlive it. Without a host no pause reaches the mediator this way.
        pauseSubscription_ = host->Loop().app.paused.Subscribe([this](bool paused) { OnApplicationPause(paused); });
    }
}

void AdsController::OnFrame() {
    StepInit();
    DrainGameThreadQueue();
}

}  // namespace tamrows::client
