#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/kernel/delegate.h"
#include "client/kernel/log_collector.h"
#include "client/kernel/statistics_profiling_sample.h"
#include "client/kernel/tamrows_network_transport.h"
#include "client/network/local/transport_base.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lstring.h"

namespace tamrows::client {

class StartupServices;
class TimedLoadingProgress;

// Where the client's life stands; stored in Initialization::state.
enum class InitializationState : std::int32_t {
    // Before the first sequence attaches the engine's log and low-memory callbacks.
    EarlyInitialization = 0,
    // A (re)initialisation sequence is running.
    Initialization = 1,
    // A sequence failed; the error path is running.
    InitializationException = 2,
    // A blocking prompt is shown before a re-initialisation.
    ReInitializationPrompt = 3,
    // The client has stopped with a final message; never left.
    Dead = 4,
    // Start-up completed; the game is playable.
    Normal = 5,
};

// The static driver of the client's life and its only entry point: the engine calls
// PreInitialization, then FirstInitializationSequence. It brings the services up in a fixed order,
// connects, logs in, loads the first scene and opens the main screen; the second half (the
// repeatable sequence) is also the one recovery path, rerun by ReInitialize with a reason. It keeps
// the start-up state other parts read, forwards the first logged error to the backend and notes
// low-memory warnings. Main thread, except OnException.
class Initialization {
public:
    // The bar of the bundle-preload step (bundler_loading_progress.h).
    class BundlerLoadingProgress;

    // Creates the transport of step 4 of the repeatable sequence (local play installs its own).
    using TransportFactory = std::function<std::shared_ptr<quarnel::zeph::ITransportBase>()>;

    static inline InitializationState state = InitializationState::EarlyInitialization;
    // The game-data hash the transport reported at the last connection; empty when it had none.
    static inline std::string dataHash;
    // Milliseconds of simulated latency; 1 or more wraps the transport in the delaying transport.
    static inline std::int32_t useFakeRequestDelay = 0;
    // Engine seconds of the last low-memory warning; minus infinity before any.
    static double lastReceivedLowMemoryNotification;
    // 1 once the first logged error has been forwarded; never reset.
    static inline std::atomic<std::int32_t> exceptionSent{0};
    // Raised when static state is reset before a re-initialisation.
    static inline MulticastDelegate<> OnResetStaticState;

    // Installs the services of the subsystems above the kernel (null: the neutral defaults).
    static void SetServices(std::shared_ptr<StartupServices> services);
    static StartupServices& Services();
    // Replaces the transport factory (null: the announcement transport of the build parameters).
    static void SetTransportFactory(TransportFactory factory);
    // The announcement transport for the build parameters, allowing hidden versions as the deep
    // links do, wrapped in DelayedTransportProtocol when useFakeRequestDelay is 1 or more.
    static std::shared_ptr<quarnel::zeph::ITransportBase> CreateDefaultTransport();
    // Puts every static value back to its state at type initialisation, drops the services and the
    // transport factory and ends the engine subscriptions (exceptionSent included): a host that
    // runs one start-up after another in one process (a kernel session, tests) calls it between
    // them.
    static void ResetToTypeInitialization();

    // Synchronous service start-up, in sixteen steps; called by the engine before the first scene.
    static void PreInitialization();
    // Runs the client's static initialisers: registers the client libraries and runs the
    // framework's reflection pass (which applies every initialiser marker and static key pass).
    static void ClientReflectionInitialization();
    // Fills the connection's start-up hooks: critical errors go to GlobalErrors, re-initialisation
    // to ReInitialize, completion to initializationCompleted.
    static void InstallConnectionHooks();

    // The first start-up (it also starts reading the platform's records of earlier process exits);
    // nobody awaits it. A failure is logged as "Error in initialization" and
    // ends the client (before the engine callbacks are attached) or goes to GlobalErrors.
    static korv::Task<void> FirstInitializationSequence();
    // The connect-to-main-screen sequence; funnel stages only with firstInit.
    static korv::Task<void> RepeatableInitializationSequence(bool firstInit,
                                                             std::shared_ptr<TimedLoadingProgress> parentLoadingProgress,
                                                             StatisticsProfilingSample sample);
    // Starts ReInitializeAsync without waiting; a failure of that task is logged.
    static void ReInitialize(const std::string& reason);
    // Reruns the repeatable sequence when the state is Normal, or Initialization with the
    // connection up; otherwise returns at once. A failure is logged as "Error in
    // re-initialization" and handed to GlobalErrors; the task itself always succeeds.
    static korv::Task<void> ReInitializeAsync(std::string reason);
    // Shows a blocking prompt (a message box, or the native critical dialog), then re-initialises;
    // nothing while a prompt is shown or after death; during early start-up the client dies.
    static korv::Task<void> PromptAndReInitialize(korv::localization::LStringPtr header,
                                                  korv::localization::LStringPtr description,
                                                  korv::localization::LStringPtr button, std::string reason,
                                                  bool messagebox);
    // Stops the client with the native dialog without a button.
    static void Die(korv::localization::LStringPtr header, korv::localization::LStringPtr description);
    // Stops the client with a message box that comes back after every press: a cancel with
    // buttonClick2 given calls it, any other press calls buttonClick. Never completes.
    static korv::Task<void> DieWithMessageBox(korv::localization::LStringPtr header,
                                              korv::localization::LStringPtr description,
                                              korv::localization::LStringPtr button, std::function<void()> buttonClick,
                                              korv::localization::LStringPtr button2 = nullptr,
                                              std::function<void()> buttonClick2 = nullptr);
    // The game was started on another device: the warning screen, then "concurrent_connection".
    static korv::Task<void> ConcurrentConnectionWarning();
    // Clears the scheduler's queues and every module listener, then raises OnResetStaticState.
    static void ResetStaticState();
    // Configures and starts the bundle system for the addresses of the build and the stand.
    static korv::Task<void> InitBundler(std::optional<std::string> dataHash, std::shared_ptr<TimedLoadingProgress> progress,
                                        const TamrowsStandMetadata& metadata);
    // Creates the global audio, tutorial and effects objects.
    static void SpawnGlobalBlueprints();
    // The terms-of-use acceptance and, in a partner build without Debug, the identity check.
    static korv::Task<void> ShowPreLoadScreens();

    // The engine's threaded log callback: the first Error or Exception of the process posts a
    // Status.ReportException of condition + "\n\n" + stack to the main thread. Any thread.
    static void OnException(const std::string& condition, const std::string& stacktrace, LogType type);
    // Notes a low-memory warning now and collects unused screen scenes.
    static void OnLowMemory();
    // Fewer than 30 engine seconds since the last low-memory warning.
    static bool IsLowMemory();

    static bool initializationCompleted() { return state == InitializationState::Normal; }
    static bool isEarlyInitPhase() { return state == InitializationState::EarlyInitialization; }
    // The first sequence's task, replaced by each re-initialisation's sequence.
    static korv::Task<void> InitializationCompleteTask();
    // The first sequence's completion, set only when it ends without error (tests read it).
    static korv::Task<bool> FirstInitializationTask();
};

}  // namespace tamrows::client
