/*
 * Drives the client's life through one shared state value: service start-up before the first
 * scene, re-initialisation, prompts and the final stop. PreInitialization installs the connection
 * hooks, through which the connection later reaches ReInitialize and GlobalErrors. ReInitialize
 * and both prompts lead to ReInitializeAsync, which tests the state first, so a prompt has to put
 * it back to Normal before calling. Tasks that nobody awaits are parked in the list held by
 * detail::Statics() until they complete or ResetToTypeInitialization ends them. Platform and
 * screen work goes through the replaceable StartupServices.
 */
#include "client/startup/initialization.h"

#include <algorithm>
#include <limits>
#include <locale>
#include <thread>

#include "client/kernel/await.h"
#include "client/kernel/client_telemetry.h"
#include "client/kernel/connection.h"
#include "client/kernel/connection_seams.h"
#include "client/kernel/detail/log_failure.h"
#include "client/kernel/delayed_transport_protocol.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/frame_schedule.h"
#include "client/kernel/local_storage.h"
#include "client/startup/detail/initialization_state.h"
#include "client/startup/detail/key_text.h"
#include "client/startup/global_errors.h"
#include "client/startup/launch_parameters.h"
#include "client/startup/startup_registration.h"
#include "client/startup/startup_services.h"
#include "engine/content/json_record.h"
#include "shared/framework/core/logger.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/client_profile.h"
#include "shared/runtime/module.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/runtime/request_client_extensions.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/economy/shared_utils.h"
#include "shared/profile/status_reporting.h"

namespace tamrows::client {

// With minus infinity the elapsed time in IsLowMemory is plus infinity, so it answers false until
// a first warning arrives.
double Initialization::lastReceivedLowMemoryNotification = -std::numeric_limits<double>::infinity();

namespace detail {

StartupStatics& Statics() {
    static StartupStatics statics;
    return statics;
}

// Turns the bool task into a void one; the parameter is taken by value so that the coroutine frame
// owns its own handle.
korv::Task<void> AwaitFirstInitialization(korv::Task<bool> first) { co_await first; }

// Completed tasks are dropped on each call, so the list holds little more than what still runs.
// Use the returned reference at once: a later call may erase the task it refers to.
const korv::Task<void>& KeepDetached(korv::Task<void> task) {
    auto& detached = Statics().detached;
    std::erase_if(detached, [](const korv::Task<void>& kept) { return kept.IsCompleted(); });
    detached.push_back(std::move(task));
    return detached.back();
}

void LogFailure(const char* what, const std::exception_ptr& error) {
    korv::Logger::Current().LogError(what);
    LogFailure(error);
}

}  // namespace detail

namespace {

// Default services: every call neutral.
std::shared_ptr<StartupServices>& InstalledServices() {
    // Never null, because SetServices swaps a null for fresh defaults; Services() relies on this
    // when it dereferences.
    static std::shared_ptr<StartupServices> services = std::make_shared<StartupServices>();
    return services;
}

// The search keeps the list free of duplicates when PreInitialization runs again in the same
// process.
void AddKnownDeletedModule(const std::string& name) {
    auto& known = korv::ClientProfile::KnownDeletedModules;
    if (std::find(known.begin(), known.end(), name) == known.end()) known.push_back(name);
}

bool PromptBlocked() {
    return Initialization::state == InitializationState::ReInitializationPrompt ||
           Initialization::state == InitializationState::Dead;
}

}  // namespace

// A reference taken from Services() earlier dangles after this call if nothing else owns the old
// object.
void Initialization::SetServices(std::shared_ptr<StartupServices> services) {
    InstalledServices() = services ? std::move(services) : std::make_shared<StartupServices>();
}

StartupServices& Initialization::Services() { return *InstalledServices(); }

void Initialization::SetTransportFactory(TransportFactory factory) { detail::Statics().transportFactory = std::move(factory); }

std::shared_ptr<quarnel::zeph::ITransportBase> Initialization::CreateDefaultTransport() {
    const korv::BuildVersion& parameters = korv::BuildVersion::Parameters();
    std::shared_ptr<quarnel::zeph::ITransportBase> transport = std::make_shared<TamrowsNetworkTransport>(
        parameters.announceUrl, parameters.stand, parameters.version, Services().DeepLinksAllowHiddenVersions());
    if (useFakeRequestDelay >= 1) transport = DelayedTransportProtocol::ForFakeRequestDelay(useFakeRequestDelay, transport);
    return transport;
}

// The list is emptied by the exchange before its tasks are destroyed, and this happens while the
// old services are still installed. Replacing the statics afterwards gives a new
// first-initialisation source and an invalid completeTask, so InitializationCompleteTask builds
// its wrapper again.
void Initialization::ResetToTypeInitialization() {
    // What the last run started and still waits ends with it.
    for (const korv::Task<void>& task : std::exchange(detail::Statics().detached, {})) task.DestroyIfSuspended();
    state = InitializationState::EarlyInitialization;
    dataHash.clear();
    useFakeRequestDelay = 0;
    lastReceivedLowMemoryNotification = -std::numeric_limits<double>::infinity();
    exceptionSent.store(0);
    OnResetStaticState.Clear();
    detail::Statics() = detail::StartupStatics();
    SetServices(nullptr);
}

void Initialization::PreInitialization() {
    StartupServices& services = Services();
    services.InitMobileNative();
    ClientTelemetry::SendFunnelEvent(FunnelStage::EngineStartup);
    AddKnownDeletedModule("Labyrinth");
    AddKnownDeletedModule("BattlePass");
    LogCollector::Init();
    // The classic locale keeps number formatting and parsing in C++ streams created from here on
    // independent of the device's language.
    std::locale::global(std::locale::classic());
    korv::Logger::SetCurrent(std::make_shared<LogCollectorLogger>(services.CreateDebugLogger()));
    // Has to run on the main thread, as it records the calling thread as that one.
    SharedUtils::mainThread = std::this_thread::get_id();

    const std::shared_ptr<LaunchParameters> launch = LaunchParameters::Get();
    const LaunchParameters parameters = launch ? *launch : LaunchParameters();
    // The flag is only ever switched on here; CreateDefaultTransport reads it back when it builds
    // the transport.
    if (parameters.allowHiddenVersions) services.SetDeepLinksAllowHiddenVersions(true);
    // Comes before the code below that depends on the build parameters, such as the Chinese check.
    korv::BuildVersion::Init(parameters.parameters.ToBuildVersion());

    const std::string url = services.ApplicationUrl();
    korv::Logger::Current().Log("Application url: " + url);
    // Both links are delivered when both are present, the application url first and the launch
    // parameter's link second.
    if (!url.empty()) services.OnDeepLinkReceived(url);
    if (!parameters.deepLink.empty()) services.OnDeepLinkReceived(parameters.deepLink);
    services.SubscribeDeepLinkActivations();
    services.InitVibration();
    korv::Logger::Current().Log("Launch parameters: " + engine::content::ToJson(parameters.parameters));
    if (korv::BuildVersion::Chinese) services.BlockMainThread(3000);

    ClientTelemetry::Init();
    LocalStorage::Init();
    (void)FrameSchedule::Instance();
    InstallConnectionHooks();
    ClientReflectionInitialization();
    services.SetTargetFrameRateToDisplay();

    ClientTelemetry::SendFunnelEvent(FunnelStage::PluginsInit);
    services.InitOptionalPlugins();
    services.CreateAdsControllers();
}

void Initialization::ClientReflectionInitialization() {
    // Both registrations precede Initialize, so the reflection pass starts with the libraries in
    // place.
    RegisterStartupLibrary();
    Services().RegisterClientLibraries();
    korv::ReflectionInitialization::Initialize();
}

// The hooks capture nothing and go through static members, so they read the state at the moment
// they are called, not at installation.
void Initialization::InstallConnectionHooks() {
    ConnectionSeams& seams = ConnectionSeams::Current();
    seams.criticalError = [](std::exception_ptr error) { GlobalErrors::CriticalError(std::move(error)); };
    seams.reInitialize = [](const std::string& reason) { ReInitialize(reason); };
    seams.initializationCompleted = [] { return initializationCompleted(); };
}

korv::Task<void> Initialization::InitializationCompleteTask() {
    auto& statics = detail::Statics();
    // Only the first start-up needs this wrapper. ReInitializeAsync overwrites completeTask with
    // its own sequence, so a caller that kept an earlier task goes on waiting for the earlier run;
    // ask again to follow the newest.
    if (!statics.completeTask.IsValid()) {
        statics.completeTask = detail::AwaitFirstInitialization(statics.firstInitializationTcs.GetTask());
    }
    return statics.completeTask;
}

korv::Task<bool> Initialization::FirstInitializationTask() { return detail::Statics().firstInitializationTcs.GetTask(); }

void Initialization::ReInitialize(const std::string& reason) {
    AwaitableExtensions::Eat(detail::KeepDetached(ReInitializeAsync(reason)));
}

// The reason is taken by value because the coroutine can outlive the caller's string.
korv::Task<void> Initialization::ReInitializeAsync(std::string reason) {
    const auto connection = Connection::Instance();
    const bool connectedInitialization =
        state == InitializationState::Initialization && connection != nullptr && connection->connected();
    // Normal passes, and so does Initialization with a live connection. A call during
    // InitializationException, a prompt, early start-up or after death is dropped without a log
    // line.
    if (state != InitializationState::Normal && !connectedInitialization) co_return;

    state = InitializationState::Initialization;
    ClientTelemetry::SendReinitEvent(reason);
    const StatisticsProfilingSample sample = StatisticsProfilingSample::Start("ReInitialize");
    Services().StartClosingWorldScene();
    std::exception_ptr failure;
    try {
        // Stored before it is awaited, so InitializationCompleteTask hands out this run while it
        // is still in progress.
        detail::Statics().completeTask = RepeatableInitializationSequence(false, nullptr, sample);
        co_await detail::Statics().completeTask;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        detail::LogFailure("Error in re-initialization", failure);
        // Set before CriticalError, so a plain ReInitialize made from there returns at once, while
        // PromptAndReInitialize still gets through: it is not blocked in this state and sets
        // Normal itself.
        state = InitializationState::InitializationException;
        GlobalErrors::CriticalError(failure);
    }
}

korv::Task<void> Initialization::PromptAndReInitialize(korv::localization::LStringPtr header,
                                                       korv::localization::LStringPtr description,
                                                       korv::localization::LStringPtr button, std::string reason,
                                                       bool messagebox) {
    if (PromptBlocked()) co_return;
    korv::Logger::Current().Log("ReInitialize Prompt: " + (description ? description->ToString() : std::string()));
    // The caller's texts, reason and button are not used in this case; the client stops with the
    // fixed texts of GlobalErrors.
    if (state == InitializationState::EarlyInitialization) {
        Die(detail::KeyText(GlobalErrors::OopsHeader), detail::KeyText(GlobalErrors::MegaOopsMessage));
        co_return;
    }
    // Set before anything is awaited: from here a second prompt stops at PromptBlocked and
    // ReInitializeAsync returns at once.
    state = InitializationState::ReInitializationPrompt;
    StartupServices& services = Services();
    services.ForceLoadingIndicatorOff();
    if (messagebox) {
        StartupMessageBox box{description, header, button, nullptr, false};
        // The answer is ignored, so closing the box in whatever way leads to the
        // re-initialisation.
        co_await services.ShowMessageBox(std::move(box));
    } else {
        co_await services.ShowCriticalPopup(header, description, button);
    }
    // Without this the state would still be ReInitializationPrompt and ReInitializeAsync would
    // return without doing anything.
    state = InitializationState::Normal;
    co_await ReInitializeAsync(std::move(reason));
}

void Initialization::Die(korv::localization::LStringPtr header, korv::localization::LStringPtr description) {
    // Dead makes later prompts and re-initialisations return at once. The dialog's task is kept in
    // the detached list since nobody awaits it.
    state = InitializationState::Dead;
    AwaitableExtensions::Eat(detail::KeepDetached(Services().ShowCriticalPopup(std::move(header), std::move(description), nullptr)));
}

korv::Task<void> Initialization::DieWithMessageBox(korv::localization::LStringPtr header,
                                                   korv::localization::LStringPtr description,
                                                   korv::localization::LStringPtr button, std::function<void()> buttonClick,
                                                   korv::localization::LStringPtr button2,
                                                   std::function<void()> buttonClick2) {
    state = InitializationState::Dead;
    for (;;) {
        // The box is shown on the next frame, which also keeps a box that answers at once from
        // spinning the main thread.
        co_await Await::GetAwaiter(0.0f);
        // Built before the await: temporaries inside an awaited call are not safe with every compiler.
        StartupMessageBox box{description, header, button, button2, true};
        const bool confirmed = co_await Services().ShowMessageBox(std::move(box));
        // With both callbacks given, a cancel runs only buttonClick2. When the callback that
        // applies is null, the press does nothing and the box returns.
        if (!confirmed && buttonClick2) {
            buttonClick2();
        } else if (buttonClick) {
            buttonClick();
        }
    }
}

korv::Task<void> Initialization::ConcurrentConnectionWarning() {
    if (PromptBlocked()) co_return;
    state = InitializationState::ReInitializationPrompt;
    Services().ForceLoadingIndicatorOff();
    co_await Services().ShowAccountWarningScreen();
    state = InitializationState::Normal;
    co_await ReInitializeAsync("concurrent_connection");
}

// The event is raised last, so work that its subscribers schedule or listeners they add survive
// the clearing above it.
void Initialization::ResetStaticState() {
    FrameSchedule::Get().ClearAllSchedules();
    korv::ModuleBase::ClearAllEventListeners();
    OnResetStaticState();
}

void Initialization::OnException(const std::string& condition, const std::string& stacktrace, LogType type) {
    // Tested before the exchange, so that warnings and plain messages do not use up the single
    // report.
    if (type != LogType::Error && type != LogType::Exception) return;
    // The atomic exchange lets exactly one caller through when several threads log errors at the
    // same moment.
    if (exceptionSent.exchange(1) != 0) return;
    std::string detail = condition + "\n\n" + stacktrace;
    // The connection is touched on the main thread only, so the request is built there; the
    // closure owns the text because the parameters are references that may be gone by then.
    FrameSchedule::ExecuteInMainThread(Action([detail = std::move(detail)] {
        if (!Connection::Instance()) return;
        auto request = std::make_shared<Status::ReportException>();
        request->detail = detail;
        korv::RequestClientExtensions::Run(*request);
    }));
}

void Initialization::OnLowMemory() {
    lastReceivedLowMemoryNotification = Engine::Clock().time();
    korv::Logger::Current().Log("Received low memory notification!");
    Services().CollectUnusedScreens();
}

bool Initialization::IsLowMemory() {
    // For a warning at second 100, second 129.9 still counts as low memory and second 130 does
    // not.
    return static_cast<double>(Engine::Clock().time()) - lastReceivedLowMemoryNotification < 30.0;
}

}  // namespace tamrows::client
