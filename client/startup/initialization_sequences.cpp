/*
 * Takes the client from launch to the main screen. FirstSteps does the work of the first start-up,
 * then hands over to RepeatableInitializationSequence, whose RepeatableSteps connect, log in, load
 * locale and scene and show the main screen; with firstInit false they reset the static state and
 * boot scene first. Progress moves through named markers, the repeatable progress being nested in
 * the initial one. Errors travel upwards as exceptions: ConnectAndLogIn reports and rethrows, the
 * repeatable sequence disposes its progress and rethrows, and FirstSteps picks the dialog from
 * Initialization::state.
 */
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/kernel/app_exit_info_provider.h"
#include "client/kernel/await.h"
#include "client/kernel/client_telemetry.h"
#include "client/kernel/connection.h"
#include "client/startup/chinese_requirements.h"
#include "client/startup/detail/initialization_state.h"
#include "client/startup/detail/key_text.h"
#include "client/startup/global_errors.h"
#include "client/startup/initialization.h"
#include "client/startup/loading_progress_sequence.h"
#include "client/startup/startup_services.h"
#include "client/startup/timed_loading_progress.h"
#include "shared/framework/core/logger.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/request_client_extensions.h"
#include "shared/runtime/shared_initialization.h"
#include "shared/profile/status.h"
#include "shared/profile/status_reporting.h"

namespace tamrows::client {

namespace {

using Progress = std::shared_ptr<TimedLoadingProgress>;

// The marker names the sequences set, for a build without authored loading sequences.
LoadingProgressSequence DefaultSequence(std::string name, std::vector<std::string> markers) {
    LoadingProgressSequence sequence;
    sequence.name = std::move(name);
    // One unit per marker, counted from 0: six markers start at 0 to 5 in a sequence of length 6,
    // so the last begins at 5/6 of the bar, not at its end.
    sequence.length = static_cast<float>(markers.size());
    float time = 0;
    for (auto& marker : markers) sequence.markers.push_back({std::move(marker), time++});
    return sequence;
}

// An authored config wins and is looked up on each call; the built-in sequence is made once, on
// the first call without a config. TryFindMarker compares names exactly, so a marker renamed here
// must be renamed in its SetMarker call too.
const LoadingProgressSequence& RepeatableLoading() {
    if (const LoadingProgressConfig* config = LoadingProgressConfig::Instance()) return config->repeatableLoading;
    static const LoadingProgressSequence sequence = DefaultSequence(
        "Repeatable", {"Repeatable init", "Transport determined", "Connection established", "Init bundler",
                       "Bundler initialized", "Auth completed", "Configs initialized", "Request loop initialized",
                       "Locale loaded", "Load scene", "Wrapping up", "Completed", "Finish"});
    return sequence;
}

const LoadingProgressSequence& InitialLoading() {
    if (const LoadingProgressConfig* config = LoadingProgressConfig::Instance()) return config->initialLoading;
    // The repeatable sequence's name is itself a marker, at time 4 between "Initial init
    // completed" at 3 and "Finish" at 5: the stretch that stands for the nested progress.
    static const LoadingProgressSequence sequence = DefaultSequence(
        "Initial", {"Init bundler", "Init locale", "Init login", "Initial init completed", RepeatableLoading().name, "Finish"});
    return sequence;
}

// Funnel stages belong to the first start-up only.
void Funnel(bool firstInit, FunnelStage stage) {
    if (firstInit) ClientTelemetry::SendFunnelEvent(stage);
}

// The current profile's Status module, or null when there is none.
const Status* CurrentStatus() {
    try {
        return &Status::InstanceReadonly();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Metadata comes only from a TamrowsNetworkTransport with a selected stand; any other transport
// gives default metadata, not an error.
TamrowsStandMetadata StandMetadataOf(const quarnel::zeph::ITransportBase& transport) {
    const auto* announced = dynamic_cast<const TamrowsNetworkTransport*>(&transport);
    if (announced && announced->selectedStand) return announced->selectedStand->metadata;
    return TamrowsStandMetadata();
}

// Steps 5.1 to 5.5: connect, set up the bundles and log in. Any failure is reported as a failed
// connection attempt and raised again.
korv::Task<std::shared_ptr<Connection>> ConnectAndLogIn(bool firstInit, Progress progress,
                                                        std::shared_ptr<quarnel::zeph::ITransportBase> transport) {
    try {
        progress->SetMarker("Transport determined");
        Funnel(firstInit, FunnelStage::AnnouncerReq);
        std::shared_ptr<Connection> connection = co_await Connection::Start(transport);
        const TamrowsStandMetadata metadata = StandMetadataOf(*transport);
        progress->SetMarker("Connection established");
        progress->SetMarker("Init bundler");
        const std::optional<std::string> reported = transport->dataHash();
        // Keeps the reported text, with "" for none. Only "-" is held back from the bundler: a
        // reported "abc" reaches InitBundler as the manifest hash, while "-" stays in dataHash and
        // InitBundler gets nullopt, as it does when nothing was reported.
        Initialization::dataHash = reported.value_or("");
        Funnel(firstInit, FunnelStage::BundlerInit);
        std::optional<std::string> manifestHash;
        if (Initialization::dataHash != "-") manifestHash = reported;
        co_await Initialization::InitBundler(std::move(manifestHash), progress, metadata);
        progress->SetMarker("Bundler initialized");
        // The partner login must finish before the auth request goes out. Being inside the try
        // block, its failure also counts as a failed connection attempt.
        if (korv::BuildVersion::Chinese) co_await ChineseRequirements::Instance().ChineseLogin();
        Funnel(firstInit, FunnelStage::AuthReq);
        co_await connection->SendAuthRequest();
        co_return connection;
    } catch (...) {
        ClientTelemetry::SendConnectionAttemptEvent(false);
        throw;
    }
}

// The scene to load: the current one, or the active home scene after a warp when the player may
// no longer enter it.
korv::Task<std::optional<std::string>> ChooseScene() {
    StartupServices& services = Initialization::Services();
    std::optional<std::string> scene = services.CurrentScene();
    korv::Logger::Current().Log("Initialization scene to load is " + scene.value_or("null"));
    // A missing scene is treated like a forbidden one. The home scene is read after the warp has
    // finished and may itself be none, which is then passed on to LoadScene.
    if (!scene || !services.CanAccessScene(*scene)) {
        korv::Logger::Current().Log("Scene to load is not accessible, warping home");
        co_await services.WarpHome();
        scene = services.ActiveHomeScene();
    }
    co_return scene;
}

korv::Task<void> RepeatableSteps(bool firstInit, Progress progress, StatisticsProfilingSample sample) {
    StartupServices& services = Initialization::Services();
    // A restart clears what the previous run left before a new transport and connection are made.
    if (!firstInit) {
        Initialization::ResetStaticState();
        co_await services.LoadBootScene();
        services.HideCriticalPopup();
    }
    korv::Logger::Current().Log("Internet reachability: " + services.InternetReachability());
    co_await services.ShowLoadingScreen(progress, false);

    const auto& factory = detail::Statics().transportFactory;
    std::shared_ptr<quarnel::zeph::ITransportBase> transport =
        factory ? factory() : Initialization::CreateDefaultTransport();
    std::shared_ptr<Connection> connection = co_await ConnectAndLogIn(firstInit, progress, transport);

    co_await connection->ShowProfileConflict();
    progress->SetMarker("Auth completed");
    Funnel(firstInit, FunnelStage::InitPackDLStart);
    co_await services.PrefetchInitialPack();
    Funnel(firstInit, FunnelStage::InitPackDLFinish);
    progress->SetMarker("Configs initialized");
    // Started only after the conflict screen and the initial pack's prefetch have finished.
    connection->StartRequestLoop();
    progress->SetMarker("Request loop initialized");

    const Status* status = CurrentStatus();
    std::optional<std::string> language;
    // Copied out before the await, so the pointer is not used across a suspension. Without a
    // profile the language stays empty and the locale is the device's choice.
    if (status) language = status->language;
    co_await services.LoadAndSetLocale(std::move(language));
    Initialization::SpawnGlobalBlueprints();
    progress->SetMarker("Locale loaded");
    Funnel(firstInit, FunnelStage::SystemsInit);
    korv::SharedInitialization::DispatchInitializationEvent();
    co_await Initialization::ShowPreLoadScreens();

    // GameLoaded therefore covers the time from the sample's start through the pre-load screens,
    // including however long the player spends on the terms, but not the scene load.
    const auto [info, seconds] = sample.Complete();
    auto loaded = std::make_shared<Status::SendEvent>();
    loaded->action = "GameLoaded";
    loaded->amount = seconds;
    loaded->detail = info.ToJson();
    korv::RequestClientExtensions::Run(*loaded);

    // Looked up again because several awaits have passed since the first lookup, and the old
    // pointer may no longer be the current profile's.
    status = CurrentStatus();
    // The first game session is the login that made the profile. Its login count is asked too: a
    // clock that stands still between starts (a run on a fixed clock, two logins in one second)
    // leaves the last login time equal to the creation time at every later login.
    const bool firstSession = status != nullptr && status->lastAuth == status->created && status->session <= 1;
    // Stays empty outside a first session. Otherwise it holds a task that is awaited only just
    // before the main screen, so the scene load does not wait for it.
    korv::Task<void> waitFor;
    Funnel(firstInit, FunnelStage::FirstSessionPackDLStart);
    if (firstSession) waitFor = services.PrefetchFirstSessionPack();
    Funnel(firstInit, FunnelStage::FirstSessionPackDLFinish);
    if (firstSession) {
        if (const std::optional<std::string> cutscene = services.StartingCutscene()) {
            // The cutscene's task replaces the pack's in waitFor, so the later wait is for the
            // cutscene alone.
            waitFor = services.ShowCutscene(*cutscene);
            co_await Await::GetAwaiter(2.0f);
        }
    }

    const std::optional<std::string> scene = co_await ChooseScene();
    progress->SetMarker("Load scene");
    co_await Await::GetAwaiter(0.0f);
    Funnel(firstInit, FunnelStage::SceneLoad);
    co_await services.LoadScene(scene, progress);
    Funnel(firstInit, FunnelStage::SceneLoaded);
    progress->SetMarker("Wrapping up");
    // The check skips the default-constructed task. Waiting here keeps the main screen from
    // opening before the cutscene has ended.
    if (waitFor.IsValid()) co_await waitFor;
    co_await services.ShowMainScreen();
    progress->SetMarker("Completed");

    // Set only once the main screen has been shown; an exception in an earlier step skips this
    // line and leaves the state for the caller to judge.
    Initialization::state = InitializationState::Normal;
    services.OfferExpeditionSystemToPopups();
    Funnel(firstInit, FunnelStage::LoaderHide);
}

}  // namespace

namespace {

// The first start-up's steps (see FirstInitializationSequence).
korv::Task<void> FirstSteps() {
    AppExitInfoProvider::GetInfo();
    // Started ahead of the loading screen and passed down by value, so RepeatableSteps can report
    // the time of the whole first start-up.
    const StatisticsProfilingSample sample = StatisticsProfilingSample::Start("FirstInitialize");
    const Progress progress = TimedLoadingProgress::Create(InitialLoading());
    StartupServices& services = Initialization::Services();
    std::exception_ptr failure;
    try {
        co_await services.ShowLoadingScreen(progress, true);
        ClientTelemetry::SendDeviceInfoEvent();
        progress->SetMarker("Init bundler");
        services.InstallIconComposer();
        ClientTelemetry::SendFunnelEvent(FunnelStage::LocalDataInit);
        // A null provider keeps the active or default one. ConnectAndLogIn calls InitBundler
        // later, when the reported data hash is known.
        co_await services.StartBundler(nullptr);
        progress->SetMarker("Init locale");
        // Asks for the device's choice; RepeatableSteps loads the locale again with the profile's
        // language.
        co_await services.LoadAndSetLocale(std::nullopt);

        // From here on a failure goes to GlobalErrors::CriticalError instead of Die. The state
        // changes before the handlers are subscribed, so a callback that arrives at once already
        // finds the new value.
        Initialization::state = InitializationState::Initialization;
        auto& statics = detail::Statics();
        // Both tokens are stored in the statics so that they outlive this coroutine.
        statics.logSubscription = services.SubscribeLog(
            [](const std::string& condition, const std::string& stack, LogType type) { Initialization::OnException(condition, stack, type); });
        statics.lowMemorySubscription = services.SubscribeLowMemory([] { Initialization::OnLowMemory(); });

        progress->SetMarker("Init login");
        ClientTelemetry::SendFunnelEvent(FunnelStage::SocialInit);
        co_await services.InitLogInSystem();
        progress->SetMarker("Initial init completed");
        co_await Initialization::RepeatableInitializationSequence(true, progress, sample);
        // Reached only when the whole sequence succeeded; the failure path below does not complete
        // it.
        detail::Statics().firstInitializationTcs.SetResult(true);
    } catch (...) {
        failure = std::current_exception();
    }
    // Has to run after success and failure alike, which is why the exception is kept and handled
    // afterwards, not inside the catch block.
    progress->Dispose();
    if (!failure) co_return;
    detail::LogFailure("Error in initialization", failure);
    // For example, an exception from StartBundler finds the state still at EarlyInitialization and
    // ends in Die, while a failed login comes after the change to Initialization and ends in
    // CriticalError.
    if (Initialization::state != InitializationState::EarlyInitialization) {
        Initialization::state = InitializationState::InitializationException;
        GlobalErrors::CriticalError(failure);
    } else {
        Initialization::Die(detail::KeyText(GlobalErrors::OopsHeader), detail::KeyText(GlobalErrors::MegaOopsMessage));
    }
}

}  // namespace

// FirstSteps handles the failures of its steps and does not rethrow them, so a caller cannot learn
// of them from an exception.
korv::Task<void> Initialization::FirstInitializationSequence() { return detail::KeepDetached(FirstSteps()); }

korv::Task<void> Initialization::RepeatableInitializationSequence(bool firstInit, std::shared_ptr<TimedLoadingProgress> parentLoadingProgress,
                                                                  StatisticsProfilingSample sample) {
    // The parent goes over as a raw pointer; the shared_ptr parameter lives in the coroutine's
    // frame and keeps it alive until the sequence ends.
    const Progress progress = TimedLoadingProgress::Create(RepeatableLoading(), parentLoadingProgress.get());
    progress->SetMarker("Repeatable init");
    std::exception_ptr failure;
    try {
        co_await RepeatableSteps(firstInit, progress, sample);
    } catch (...) {
        failure = std::current_exception();
    }
    progress->Dispose();
    // Raised again only after Dispose, leaving the choice of dialog to the caller.
    if (failure) std::rethrow_exception(failure);
}

void Initialization::SpawnGlobalBlueprints() { Services().SpawnGlobalBlueprints(); }

}  // namespace tamrows::client
