#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The engine facilities the client kernel runs on, as interfaces: the kernel works without an
// engine, tests install fakes, and the engine layer installs adapters over itself at start-up.
namespace tamrows::client {

class IRoutineHost;
class INativeCalls;

// The engine's clocks for the current frame. Main thread only.
class IEngineClock {
public:
    virtual ~IEngineClock() = default;
    // Engine time at the start of the frame, in seconds.
    virtual float time() const = 0;
    // Unscaled engine time in seconds.
    virtual double unscaledTime() const = 0;
    // The last frame's length in seconds.
    virtual float frameDuration() const = 0;
    // Frames since the application started.
    virtual std::int32_t frameCount() const = 0;
    // Real seconds since the application started.
    virtual float sinceStartup() const = 0;
    // The engine's total allocated memory in bytes.
    virtual std::int64_t allocatedMemory() const = 0;
};

// The main thread's dispatch context: accepts work from any thread and runs it later on the main
// thread. Post must be callable from any thread.
class IMainThreadContext {
public:
    virtual ~IMainThreadContext() = default;
    virtual void Post(std::function<void()> work) = 0;
};

// The application's data folders and the resources built into the package. Any thread.
class IDataFolders {
public:
    virtual ~IDataFolders() = default;
    // The folder that survives updates (local storage, the support log).
    virtual std::string dataFolder() const = 0;
    // The read-only package folder.
    virtual std::string packagePath() const = 0;
    // The temporary cache folder (may be emptied by the system).
    virtual std::string cacheFolder() const = 0;
    // A built-in resource's bytes by name; none when the package has no such resource.
    virtual std::optional<std::vector<std::uint8_t>> LoadResource(std::string_view name) const = 0;
};

// The gate of the host's call to the kernel's frame step (FrameSchedule::Update): the scheduler
// puts the step to sleep in a frame in which it has nothing to run and wakes it when work arrives,
// so an idle kernel costs the host's frames nothing. A gate starts awake. Main thread only.
class IFrameStepGate {
public:
    virtual ~IFrameStepGate() = default;
    // From the next kernel phase on (or later in the running one), the host calls the step again.
    virtual void Wake() = 0;
    // The host stops calling the step until the next Wake.
    virtual void Sleep() = 0;
};

// Data folders under one root: "<root>/persistent", "<root>/package" and "<root>/temp"; no
// built-in resources. For tools, benchmarks and tests.
class RootedDataFolders final : public IDataFolders {
public:
    explicit RootedDataFolders(std::string root) : root_(std::move(root)) {}
    std::string dataFolder() const override { return root_ + "/persistent"; }
    std::string packagePath() const override { return root_ + "/package"; }
    std::string cacheFolder() const override { return root_ + "/temp"; }
    std::optional<std::vector<std::uint8_t>> LoadResource(std::string_view) const override { return std::nullopt; }

private:
    std::string root_;
};

// The installed seams. Install them at start-up on the main thread, before anything reads them;
// until then a stopped clock (all zero), the kernel's own queue (MainThreadQueue::Shared), empty
// folders and the presentation layer's global random generator serve.
class Engine {
public:
    // The installed clock; read inline, as the frame step reads it every frame while engine-time
    // entries wait.
    static IEngineClock& Clock() {
        IEngineClock* clock = clock_;
        if (clock == nullptr) [[unlikely]]
            clock = &InstalledClock();
        return *clock;
    }
    static void SetClock(std::shared_ptr<IEngineClock> clock);

    // The context posted work goes to; shared so a holder keeps it alive.
    static std::shared_ptr<IMainThreadContext> MainThreadContext();
    static void SetMainThreadContext(std::shared_ptr<IMainThreadContext> context);

    static IDataFolders& Folders();
    static void SetFolders(std::shared_ptr<IDataFolders> folders);

    // The routine host of the hidden global object (Utils::GetGlobalScript's object); none until
    // installed.
    static std::shared_ptr<IRoutineHost> GlobalRoutineHost();
    static void SetGlobalRoutineHost(std::shared_ptr<IRoutineHost> host);

    // A global random value in [0, 1]. Main thread only.
    static float RandomValue();
    // Replaces the generator (none: the default again).
    static void SetRandomValue(std::function<float()> generator);

    // The frame step's gate; none (the default): the host calls the step every frame.
    static IFrameStepGate* FrameStepGate();
    static void SetFrameStepGate(std::shared_ptr<IFrameStepGate> gate);

    // Whether the application runs without graphics (batch mode): then no frame is drawn and there
    // is no end-of-frame wait. True until the engine layer installs its fact.
    static bool BatchMode();
    static void SetBatchMode(bool batchMode);

    // Whether the application is ending: set when the engine raises its quit, before the scenes
    // are destroyed, so flows resumed by that destruction open nothing new. False after Reset.
    static bool Quitting();
    static void SetQuitting(bool quitting);

    // The platform's native classes (client/kernel/native_calls.h); none installed: no class at all.
    // Any thread.
    static std::shared_ptr<INativeCalls> NativeCalls();
    static void SetNativeCalls(std::shared_ptr<INativeCalls> calls);

    // Restores every default. Whoever installed a host's seams calls it when that host ends (the
    // engine adapters, the local host's run), and tests to start afresh.
    static void Reset();

private:
    // The clock the seams hold (the stopped one until one is installed), remembered in clock_.
    static IEngineClock& InstalledClock();
    // The installed clock's address; null until first read or installed. Main thread.
    static inline IEngineClock* clock_ = nullptr;
};

}  // namespace tamrows::client
