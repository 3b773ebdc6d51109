/*
 * Joins the start-up and the shared libraries to the client's own screens, world, log-in and
 * plug-ins. The constructor and several start-up steps fill process-wide service slots with small
 * functions, and the destructor restores or resets many of these for the next run in the same
 * process. Many of the overrides forward to one client system; those that need a screen first ask
 * whether a ScreenController exists, and otherwise do nothing or fall back to HostServices. The
 * loading screen also carries state between calls, because it may be asked for before the bundle
 * catalogue can supply it.
 */
#include "client/app/client_services.h"

#include <stdexcept>
#include <typeindex>

#include "client/widgets/tooltips/floating_text.h"
#include "client/widgets/widget_types.h"

#include "client/account/account_services.h"
#include "client/account/deep_link_system.h"
#include "client/account/account_registration.h"
#include "client/account/settings/settings_registration.h"
#include "client/account/loading_screen.h"
#include "client/account/log_in_system.h"
#include "client/account/partner_screens.h"
#include "client/account/profile_conflict_screen.h"
#include "client/account/social_login.h"
#include "client/account/social_login_screen.h"
#include "client/account/tos_screen.h"
#include "client/kernel/connection_seams.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/features/commerce/payments/commerce_registration.h"
#include "client/features/commerce/payments/commerce_services.h"
#include "client/features/events/core/live_events_registration.h"
#include "client/features/commerce/payments/global_payment_system.h"
#include "client/features/retention/chores/small_systems.h"
#include "client/features/retention/common/retention_registration.h"
#include "client/features/tutorials/tutorial_system.h"
#include "client/features/tutorials/tutorial_types.h"
#include "client/characters_base/body/icon_composer.h"
#include "client/characters/clothing/character_services.h"
#include "client/characters/cutscenes/cutscene_screen.h"
#include "client/bundles/bundler.h"
#include "client/bundles/catalog.h"
#include "client/startup/timed_loading_progress.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "client/world/world_services.h"
#include "client/kernel/kernel_systems.h"
#include "client/world_objects/world_object_systems.h"
#include "engine/assets/built_in.h"
#include "engine/host/host.h"
#include "engine/text/font.h"
#include "shared/configs/catalog/world/detail/loaded_instance.h"
#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/modules/home/scenes.h"
#include "shared/framework/core/logger.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/shared_initialization.h"
#include "client/startup/chinese_requirements.h"

#include "client/engine_bridge/platform_adapters.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/message_box_popup.h"
#include "client/gui/core/screen_controller.h"
#include "client/screens/home/hud/home_screen_types.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/gui/text/client_locale.h"
#include "client/gui/text/localization_utils.h"
#include "client/presentation/vibration.h"
#include "client/engine_bridge/platform_adapters.h"
#include "client/sdk/ads/ads_controller.h"
#include "client/sdk/ads/ads_slots.h"
#include "client/sdk/placements/ads_placement_system.h"
#include "client/sdk/placements/placement_slots.h"
#include "client/account/notifications/notification_registration.h"
#include "client/sdk/plugins/attribution/attribution_registration.h"
#include "client/sdk/plugins/attribution/external_analytics.h"
#include "client/sdk/plugins/mobile_native.h"
#include "client/sdk/plugins/optional_plugin.h"
#include "client/sdk/plugins/plugin_types.h"
#include "client/screens/home/common/home_services.h"
#include "client/sdk/plugins/sdk_host.h"
#include "client/sdk/plugins/sdk_registration.h"

namespace tamrows::client {

// The destructor still calls adapters_.Host(), so the host must outlive this object. Slots that
// are replaced here and have an earlier handler worth keeping are saved first.
ClientServices::ClientServices(std::filesystem::path configsFile, std::shared_ptr<LogTally> tally, EngineAdapters& adapters,
                               bool verbose)
    : HostServices(std::move(configsFile), std::make_shared<EngineLogger>(verbose), std::move(tally)), adapters_(adapters) {
    // Nobody answers the native dialog in batch mode: it is the recorded dialog, held open.
    GuiServices::Current().showDialog = [this](const NativeDialog& dialog) -> korv::Task<std::int32_t> {
        using korv::localization::LString;
        // An empty part becomes a null text, so the popup can tell a missing title or button from
        // one with words.
        const auto text = [](const std::string& s) { return s.empty() ? nullptr : LString::FromText(s); };
        // The qualified name bypasses this class's override, which would send the dialog to
        // ScreenController instead of recording it.
        co_await HostServices::ShowCriticalPopup(text(dialog.title), text(dialog.message), text(dialog.firstButton));
        co_return 0;
    };
    ExpeditionServices& expeditions = ExpeditionServices::Current();
    expeditions.closeLoadingScreenNow = [] { LoadingScreen::CloseNow(); };
    // The walks through the world map go on once the new scene's loading screen is up, so the
    // main screen they wait for next is the new scene's and not the one the walk started on.
    expeditions.waitForLoadingScreen = [] {
        // The slot is looked up when the walk asks, not now, so whichever waitForScreen is
        // installed by then is the one used.
        return ExpeditionServices::Current().waitForScreen(std::type_index(typeid(LoadingScreen)));
    };
    WorldServices& world = WorldServices::Current();
    // Kept for the destructor, which puts it back.
    previousWorldLoading_ = world.showLoadingScreen;
    world.showLoadingScreen = [](std::shared_ptr<TimedLoadingProgress> progress, const std::string& picture) {
        // The false is the value that ShowLoadingScreen below passes as displayRknWarning: loads
        // started by the world do not ask for that warning.
        return LoadingScreen::Show(std::move(progress), picture, false).ShowTaskUntyped();
    };
    // The entities' floating texts (a tap text, a blocked obstacle's message) are the widgets'
    // floating text over the entity's world UI; the text is taken as it reads now.
    previousFloatingText_ = world.floatingText;
    world.floatingText = [](EntityController& entity, const korv::localization::LString& text, bool typing, const std::string&,
                            bool autoClose) {
        (void)FloatingText::SpawnFloatingText(entity, korv::localization::LString::FromText(text.Text()), typing, 0, autoClose);
    };
}

// Undoes what this object installed in process-wide state, so that nothing left behind refers to
// this object or its host.
ClientServices::~ClientServices() {
    // The plug-ins and the native helper live as long as the host they ran on.
    if (SdkHost::Current().host == &adapters_.Host()) {
        // Reached only when InitMobileNative registered this very host. If another host has been
        // registered since, its plug-ins are left alone.
        SdkHost::Current().host = nullptr;
        MobileNative::Reset();
        OptionalPluginBase::ResetRegistry();
    }
    // The store connection runs on this host's frame loop: a next run in the process starts a new
    // one (its pending file redelivers what this one left unconfirmed).
    GlobalPaymentSystem::ResetInstance();
    CommerceServices::Reset();
    // The links this run received end with it: a next run in the process starts with none.
    deepLinkActivations_.Reset();
    // Comes after the subscription is dropped, so no link from the host's loop can land in the
    // state just cleared.
    DeepLinkSystem::ResetProcessState();
    // These are the handlers found at construction. If two of these objects overlap, they must end
    // in reverse order for the right handlers to come back.
    WorldServices::Current().showLoadingScreen = previousWorldLoading_;
    WorldServices::Current().floatingText = previousFloatingText_;
    // The showDialog function captured `this`, so it must not stay installed once this object is
    // gone.
    GuiServices::Reset();
}

korv::Task<void> ClientServices::ShowCriticalPopup(korv::localization::LStringPtr header,
                                                   korv::localization::LStringPtr description,
                                                   korv::localization::LStringPtr button) {
    return ScreenController::ShowCriticalPopup(std::move(header), std::move(description), std::move(button));
}

void ClientServices::InitVibration() {
    const engine::platform::DeviceInfo& device = adapters_.Host().Device();
    // The platform facts have to be in place before Init runs. The last one joins the system's
    // name and version with a space, so "Linux" and "6" give "Linux 6".
    Vibration::platform() = {false, false, device.operatingSystem + " " + device.operatingSystemVersion};
    Vibration::Init();
}

void ClientServices::HideCriticalPopup() { ScreenController::HideCriticalPopup(); }

void ClientServices::ForceLoadingIndicatorOff() { ScreenController::UILoaded(true); }

void ClientServices::UnlockAllScreens() {
    // The controller may not exist yet or any more; then there is nothing to unlock.
    if (ScreenController* controller = ScreenController::Instance()) controller->UnlockAll();
}

void ClientServices::CollectUnusedScreens() {
    // Without a GUI context there are no screens to collect, and the provider is not touched.
    if (GuiContext::Existing() != nullptr) GUIProvider::Gc(true);
}

// Shows the box as a popup and returns the player's answer. When no popup can be shown, the
// recorded box of HostServices takes its place, so the caller gets its answer the same way in
// either case.
korv::Task<bool> ClientServices::ShowMessageBox(StartupMessageBox box) {
    // In batch mode nobody answers: the recorded box, held open.
    if (IsBatchMode() || ScreenController::Instance() == nullptr) co_return co_await HostServices::ShowMessageBox(std::move(box));
    // The texts and buttons are copied out of `box`, not moved, because the fallback below still
    // needs the whole box when the popup does not open.
    auto p = std::make_shared<MessageBoxPopupParams>(box.text, box.header);
    p->ok = box.confirm;
    p->cancel = box.cancel;
    if (box.blue) p->cancelButtonStyle = MessageBoxPopupButtonStyle::Blue;
    MessageBoxPopup* shown = nullptr;
    try {
        shown = co_await MessageBoxPopup::Show(p).ShowTask();
    } catch (const std::exception&) {
        // A coroutine cannot await inside a catch block, so the failure is turned into a null
        // pointer and the fallback is awaited after it.
        shown = nullptr;  // the load logged its failure
    }
    if (shown == nullptr) co_return co_await HostServices::ShowMessageBox(std::move(box));
    // The cast picks the screen's bool result as the thing to wait for.
    co_return co_await static_cast<UIScreen<bool>&>(*shown);
}

// A result of true stands for a decline, so callers must not read it as acceptance.
korv::Task<bool> ClientServices::ShowTosScreen(bool canDecline) {
    if (ScreenController::Instance() == nullptr) co_return co_await HostServices::ShowTosScreen(canDecline);
    TosScreen* screen = co_await TosScreen::Show(canDecline).ShowTask();
    // A screen that did not open accepts nothing for the player: as a decline, the start-up's
    // confirmation box asks instead.
    if (screen == nullptr) co_return true;
    co_return co_await static_cast<UIScreen<bool>&>(*screen);
}

// The warning only informs: with no controller, or when the screen does not open, the caller
// simply goes on.
korv::Task<void> ClientServices::ShowAccountWarningScreen() {
    if (ScreenController::Instance() == nullptr) co_return;
    AccountWarningScreen* screen = co_await AccountWarningScreen::Show().ShowTask();
    if (screen == nullptr) co_return;
    // Waits until the player has dealt with the warning; the result itself is not passed on.
    co_await screen->Result();
}

bool ClientServices::PartnerSignedIn() { return SocialLogin::Apple().IsLoggedIn(); }

// Returning normally lets the start-up go past the sign-in step, so a failure to open the screen
// has to leave as an exception, not as a quiet return.
korv::Task<void> ClientServices::ShowPartnerLoginScreen() {
    if (ScreenController::Instance() == nullptr) co_return co_await HostServices::ShowPartnerLoginScreen();
    ChinaLoginScreen* screen = co_await ChinaLoginScreen::Show().ShowTask();
    // Nothing may pass the sign-in step unsigned: a screen that did not open fails it.
    if (screen == nullptr) throw std::runtime_error("[ChinaLoginScreen] The partner sign-in screen did not open");
    // Waits on the screen as a plain UIObject, so no result is handed back; whether the player is
    // signed in is asked through PartnerSignedIn.
    co_await *static_cast<UIObject*>(screen);
}

namespace {

// Ends as soon as the screen is open and does not wait for the answer. Its caller drops the task,
// so a failure must be turned into an outcome here; an exception would reach nobody.
korv::Task<void> ShowPartnerRealIdScreen(bool confirmationMode) {
    ChinaRealIdScreen* screen = nullptr;
    if (ScreenController::Instance() != nullptr) {
        try {
            screen = co_await ChinaRealIdScreen::Show(confirmationMode).ShowTask();
        } catch (const std::exception& failure) {
            // Logged and not rethrown, so that a failed load takes the same path below as a
            // missing controller.
            korv::Logger::Current().LogException(failure);
        }
    }
    if (screen != nullptr) co_return;
    // Without the screen nobody can answer: the deletion stays unconfirmed, the start stops.
    korv::Logger::Current().LogError("[ChinaRealIdScreen] The real-name screen did not open");
    // In confirmation mode something is waiting for a yes or no, and false is the answer that
    // confirms nothing. Otherwise the start-up itself is halted with an error.
    if (confirmationMode) {
        ChineseRequirements::Instance().SetValidationResult(false);
    } else {
        ChineseRequirements::Instance().StopWithError(ChineseRequirements::SdkError, "real_id_screen");
    }
}

}  // namespace

// The task is dropped, so the caller does not wait for the screen; the outcome goes through
// ChineseRequirements.
void ClientServices::ShowRealIdScreen(bool confirmationMode) { (void)ShowPartnerRealIdScreen(confirmationMode); }

korv::Task<void> ClientServices::ShowMainScreen() {
    // A finished task lets the caller await in the same way whether or not there is a screen to
    // show.
    if (ScreenController::Instance() == nullptr) return korv::Task<void>::Completed();
    return MainScreen::Show().ShowTaskUntyped();
}

// Returns an empty subscription when there is no controller. It does not attach itself later, so a
// caller that asks too early has to subscribe again.
korv::Subscription ClientServices::SubscribeTopScreenChanged(std::function<void()> handler) {
    ScreenController* controller = ScreenController::Instance();
    if (controller == nullptr) return {};
    // The handler is told that the top screen changed but not which one it is; TopScreenName
    // answers that.
    return controller->topScreenChanged.Subscribe([handler = std::move(handler)](UIScreen<>*) { handler(); });
}

std::string ClientServices::TopScreenName() {
    const ScreenController* controller = ScreenController::Instance();
    const UIScreen<>* top = controller != nullptr ? controller->currentTopScreen() : nullptr;
    // An empty name covers both cases, no controller and no screen on top.
    return top != nullptr ? top->Owner().name : std::string();
}

namespace {

// The scene config named `name`, or null.
std::shared_ptr<configs::SceneData> SceneNamed(const std::string& name) {
    return configs::detail::LastLoaded<configs::SceneData>(
        [&name](const configs::SceneData& scene) { return scene.name() == name; });
}

// Tells whether screens can be looked up in the bundles yet. It may be asked at any point of the
// start-up, so a catalogue that throws counts as not loaded.
bool ScreenCatalogueLoaded() {
    // The provider is checked first, so the catalogue is not asked while there is nothing for it
    // to load from.
    if (quarnel::bundler::Bundler::activeProvider() == nullptr) return false;
    try {
        return quarnel::bundler::Catalog::singletons() != nullptr;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

// An early call, made before the catalogue is loaded, shows nothing and leaves its progress for a
// later one. For example, a call with progress P comes too early and P is kept; the next call
// passes null once the catalogue is there, and the screen opens with P.
korv::Task<void> ClientServices::ShowLoadingScreen(std::shared_ptr<TimedLoadingProgress> progress, bool displayRknWarning) {
    if (ScreenController::Instance() == nullptr) co_return;
    if (!ScreenCatalogueLoaded()) {
        // A further early call replaces the progress kept here.
        pendingLoading_ = std::move(progress);
        co_return;
    }
    // Progress passed by this call wins over the one that was kept.
    if (!progress) progress = std::move(pendingLoading_);
    // Clears the kept progress even when it was not used, so an outdated one cannot appear on a
    // later loading screen.
    pendingLoading_.reset();
    (void)co_await LoadingScreen::Show(std::move(progress), std::string(), displayRknWarning).ShowTask();
}

std::optional<std::string> ClientServices::CurrentScene() {
    // The scene is looked up only once a profile exists; before that the answer is "none", the
    // same as for a profile without a scene.
    if (korv::Profile::current() == nullptr) return std::nullopt;
    const std::shared_ptr<configs::SceneData>& scene = modules::Scenes::InstanceReadonly().scene;
    if (!scene) return std::nullopt;
    return scene->name();
}

// Returns the cutscene's guid as text, in the form that ShowCutscene parses.
std::optional<std::string> ClientServices::StartingCutscene() {
    if (korv::Profile::current() == nullptr) return std::nullopt;
    const std::shared_ptr<configs::NewPlayerExperienceConfig>& npe = modules::Scenes::InstanceReadonly().currentNpe;
    if (!npe || !npe->startingCutscene.IsSet()) return std::nullopt;
    return npe->startingCutscene.guid();
}

korv::Task<void> ClientServices::ShowCutscene(const std::string& cutscene) {
    CutsceneScreen::Data data;
    // Text that is not a guid leaves data.cutscene at its default, and the screen is still asked
    // to show.
    if (const std::optional<korv::Guid> guid = korv::Guid::TryParse(cutscene)) data.cutscene = configs::Cutscene(*guid);
    return CutsceneScreen::Show(std::move(data), false);
}

// An unknown scene name and a missing profile both count as no access, so the caller needs no
// check of its own before asking.
bool ClientServices::CanAccessScene(const std::string& scene) {
    const std::shared_ptr<configs::SceneData> data = SceneNamed(scene);
    if (!data || korv::Profile::current() == nullptr) return false;
    // The access check requires somewhere to put a token; only its yes or no is used here.
    configs::ISceneAccessToken* token = nullptr;
    return modules::Scenes::InstanceReadonly().CanAccessScene(*data, token);
}

korv::Task<void> ClientServices::WarpHome() {
    // The shared pointer lives in the coroutine's frame, so the warp stays alive until the wait on
    // it is over.
    auto warp = std::make_shared<modules::Scenes::Warp>();
    co_await *warp;
}

std::optional<std::string> ClientServices::ActiveHomeScene() {
    const std::shared_ptr<configs::HomeSceneData> home = configs::HomeSceneData::GetActiveHomeScene(true);
    if (!home) return std::nullopt;
    return home->name();
}

korv::Task<void> ClientServices::LoadScene(std::optional<std::string> scene, std::shared_ptr<TimedLoadingProgress> progress) {
    WorldController* world = WorldController::Instance();
    if (world == nullptr) co_return;
    // No name and a name that matches no loaded scene both give null here, and both are left to
    // LoadSceneSafe.
    const std::shared_ptr<configs::SceneData> data = scene ? SceneNamed(*scene) : nullptr;
    // The world gets a plain pointer to the progress. This coroutine's own shared pointer keeps
    // the object alive until the load has finished, so the await must stay here.
    co_await world->LoadSceneSafe(data, progress.get(), std::string());
}

void ClientServices::StartClosingWorldScene() {
    WorldController* world = WorldController::Instance();
    // Only starts the closing and does not wait for it; without a world or a current scene nothing
    // happens.
    if (GameScene* scene = world != nullptr ? world->currentScene() : nullptr) scene->StartClosing();
}

void ClientServices::StopWorldCameraControl() {
    if (WorldController* world = WorldController::Instance()) world->cameraController.StopControlRoutine();
}

std::optional<std::string> ClientServices::DeviceCountry() {
    const std::string& region = adapters_.Host().Device().region;
    // An empty region means the device reported none; callers get "no country" rather than an
    // empty code.
    if (region.empty()) return std::nullopt;
    return region;
}

korv::Task<void> ClientServices::StartBundler(std::shared_ptr<quarnel::bundler::BundlerProvider> provider) {
    // Without a provider the package's own fonts are checked before the bundler starts. A bad font
    // then fails this task, and the base start is not reached.
    if (!provider) CheckPackageFonts();
    co_await HostServices::StartBundler(std::move(provider));
}

// Loads each font in the built-in archive once and discards it, so a broken one stops the start
// with a message that names it, not when a text first needs it. The first failure ends the check.
// Without an archive there is nothing to test.
void ClientServices::CheckPackageFonts() {
    engine::assets::BuiltIn& builtIn = adapters_.Host().BuiltIn();
    const std::shared_ptr<engine::assets::Bundle> archive = builtIn.Archive();
    if (!archive) return;
    const std::string where =
        (std::filesystem::path(adapters_.Host().Folders().Package()) / engine::assets::BuiltIn::kArchiveName).string();
    for (const std::string& name : archive->AssetNamesOfKind("font")) {
        try {
            (void)archive->Load<engine::text::Font>(name);
        } catch (const std::exception& error) {
            // The error text is shortened in two steps. "bundle (a): font: bad table" first loses
            // all up to and including "): ", leaving "font: bad table", and then the six
            // characters of "font: ", leaving "bad table". Text without these parts is kept whole.
            std::string why = error.what();
            // The bundle error's own prefix names the archive and the asset again.
            if (const std::size_t colon = why.find("): "); colon != std::string::npos) why.erase(0, colon + 3);
            if (why.starts_with("font: ")) why.erase(0, 6);
            throw std::runtime_error("[Client] The package's font " + name + " in " + where + " does not load: " + why);
        }
    }
}

korv::Task<void> ClientServices::LoadAndSetLocale(std::optional<std::string> language) {
    return ClientLocale::LoadAndSetLocale(language);
}

void ClientServices::InstallIconComposer() { IconComposer::Install(); }

// The base class registers its libraries first, then the client's follow. A new client library
// needs its call added here, or its systems are not registered by this step.
void ClientServices::RegisterClientLibraries() {
    HostServices::RegisterClientLibraries();
    RegisterKernelSystems();
    RegisterWidgetLibrary();
    RegisterWorldObjectSystems();
    RegisterClothingSystems();
    RegisterHomeScreenLibrary();
    RegisterDeepLinkSystem();
    RegisterAccountLibrary();
    RegisterAccountSettingsLibrary();
    RegisterSdkWrappers();
    RegisterAttributionSystems();
    RegisterPlacementSystems();
    RegisterNotificationSystems();
    RegisterRetentionLibrary();
    RegisterCommerceLibrary();
    RegisterLiveEventsLibrary();
}

void ClientServices::InitMobileNative() {
    engine::host::Host& host = adapters_.Host();
    // The host is set before MobileNative::Init runs, and it is also the mark by which the
    // destructor knows that the plug-ins are this object's to reset.
    SdkHost::Current().host = &host;
    // The helper comes before pre-initialisation installs the support log: its line goes where
    // the program's log goes, not to whatever logger the local server left installed.
    korv::Logger::SetCurrent(CreateDebugLogger());
    MobileNative::Init();
    auto platform = std::make_shared<EngineDevicePlatform>(host.Device());
    // Has to be read before the next line, which moves `platform` away and leaves it null.
    ExternalAnalytics::applePhonePlatform() = platform->Facts().platform == DevicePlatform::IPhone;
    UserDeviceInfo::SetPlatform(std::make_shared<MobileDevicePlatform>(std::move(platform)));
}

void ClientServices::InitOptionalPlugins() {
    OptionalPluginBase::InitAllPlugins();
    // Both slots ask when they are called, so the home screen sees the state of that moment and
    // not the one at start-up.
    HomeServices::Current().hasNewSupportConversations = [] { return OptionalPlugin<Helpshift>::Instance().HasNewConversations(); };
    HomeServices::Current().shouldShowLogInIndication = [] { return SocialLoginScreen::ShouldShowLogInIndication(); };
}

void ClientServices::ShowSupportChat(std::optional<std::string> prefill, std::optional<std::string> tag) {
    OptionalPlugin<Helpshift>::Instance().Show(prefill, tag);
}

void ClientServices::SetDeepLinksAllowHiddenVersions(bool allow) { DeepLinkSystem::setAllowHiddenVersions(allow); }

bool ClientServices::DeepLinksAllowHiddenVersions() { return DeepLinkSystem::allowHiddenVersions(); }

void ClientServices::OnDeepLinkReceived(const std::string& link) { DeepLinkSystem::OnDeepLinkReceived(link); }

void ClientServices::SubscribeDeepLinkActivations() {
    // Installed before the subscription, so that a link arriving right after it finds the seams in
    // place.
    DeepLinkSystem::InstallSeams();
    // The subscription is kept as a member because it has to last as long as this object; the
    // destructor ends it.
    deepLinkActivations_ =
        adapters_.Host().Loop().app.deepLink.Subscribe([](const std::string& link) { DeepLinkSystem::OnDeepLinkReceived(link); });
}

void ClientServices::CreateAdsControllers() {
    // The namespace has to be written out, since the plain name would find this member function
    // instead.
    client::CreateAdsControllers(adapters_.GlobalObject());
    InstallPlacementSlots();
    // Lets the expedition code ask for an advertisement without depending on AdsController.
    ExpeditionServices::Current().tryShowInterstitial = [](const std::shared_ptr<configs::AdvertisementData>& placement) {
        AdsController::TryShowInterstitial(placement);
    };
}

// The seams are filled before Init is awaited, so a connection made while the log-in is still
// under way already has its sign-in data, its profile choice and its conflict screen.
korv::Task<void> ClientServices::InitLogInSystem() {
    ConnectionSeams& seams = ConnectionSeams::Current();
    seams.authData = [] { return LogInSystem::GetAuthData(); };
    seams.setSelectedProfileId = [](const std::string& id) { LogInSystem::SelectProfile(id); };
    seams.showProfileConflict = [](std::shared_ptr<const AuthResponseData> answer) {
        return ProfileConflictScreen::Choose(std::move(answer));
    };
    co_await LogInSystem::Init();
}

void ClientServices::InstallLastUserId() {
    // Looked up at each call, so an id stored later in the run is seen without installing this
    // again.
    AccountServices::Current().cachedUserId = [] { return SmallSystems::CachedUserId(); };
}

std::string ClientServices::TimeLeftText(korv::Timestamp expiration) {
    // The text is fixed when it is made and does not count down; callers ask again to refresh it.
    return LocalizationUtils::TimeLeftString(expiration)->ToString();
}

void ClientServices::SkipTutorial() {
    // Without a tutorial layer there is nothing to skip.
    if (TutorialSystem* layer = TutorialSystem::Instance()) layer->Skip();
}

// The result is dropped, so the caller is not told whether the layer came up.
void ClientServices::SpawnGlobalBlueprints() { (void)SpawnTutorialLayer(); }

}  // namespace tamrows::client
