#include "client/kernel/engine_seams.h"

#include <mutex>
#include <utility>

#include "client/kernel/main_thread_queue.h"
#include "client/kernel/native_calls.h"
#include "client/kernel/routine.h"
#include "engine/math/global_random.h"

namespace tamrows::client {

namespace {

class StoppedClock final : public IEngineClock {
public:
    float time() const override { return 0; }
    double unscaledTime() const override { return 0; }
    float frameDuration() const override { return 0; }
    std::int32_t frameCount() const override { return 0; }
    float sinceStartup() const override { return 0; }
    std::int64_t allocatedMemory() const override { return 0; }
};

class NoFolders final : public IDataFolders {
public:
    std::string dataFolder() const override { return {}; }
    std::string packagePath() const override { return {}; }
    std::string cacheFolder() const override { return {}; }
    std::optional<std::vector<std::uint8_t>> LoadResource(std::string_view) const override { return std::nullopt; }
};

// clock and folders are dereferenced untested, so they must never be null; their setters turn null
// into the default object. The other pointers may be null: an empty context or random picks a
// fallback when read, while the rest are handed out as null.
struct Seams {
    std::shared_ptr<IEngineClock> clock = std::make_shared<StoppedClock>();
    std::shared_ptr<IMainThreadContext> context;
    std::shared_ptr<IDataFolders> folders = std::make_shared<NoFolders>();
    std::shared_ptr<IRoutineHost> routineHost;
    std::function<float()> random;
    std::shared_ptr<IFrameStepGate> frameStepGate;
    bool batchMode = true;
    bool quitting = false;
    std::shared_ptr<INativeCalls> nativeCalls;
};

// The native calls are read from the watchdog's thread too.
std::mutex& NativeCallsLock() {
    static std::mutex lock;
    return lock;
}

Seams& Installed() {
    // Built on first use, so an early caller during static initialization still finds the defaults
    // in place.
    static Seams seams;
    return seams;
}

}  // namespace

// Reached from Clock() while clock_ is still null; filling the cache lets later reads stay inline.
IEngineClock& Engine::InstalledClock() {
    clock_ = Installed().clock.get();
    return *clock_;
}

void Engine::SetClock(std::shared_ptr<IEngineClock> clock) {
    // This may destroy the previous clock, leaving clock_ dangling until the next line. A
    // reference kept from Clock() can end here as well.
    Installed().clock = clock ? std::move(clock) : std::make_shared<StoppedClock>();
    clock_ = Installed().clock.get();
}

std::shared_ptr<IMainThreadContext> Engine::MainThreadContext() {
    auto& context = Installed().context;
    // The fallback is chosen on each call and not stored, so setting null brings the shared queue
    // back.
    return context ? context : MainThreadQueue::Shared();
}

void Engine::SetMainThreadContext(std::shared_ptr<IMainThreadContext> context) { Installed().context = std::move(context); }

IDataFolders& Engine::Folders() { return *Installed().folders; }

void Engine::SetFolders(std::shared_ptr<IDataFolders> folders) {
    Installed().folders = folders ? std::move(folders) : std::make_shared<NoFolders>();
}

std::shared_ptr<IRoutineHost> Engine::GlobalRoutineHost() { return Installed().routineHost; }

void Engine::SetGlobalRoutineHost(std::shared_ptr<IRoutineHost> host) { Installed().routineHost = std::move(host); }

float Engine::RandomValue() {
    const auto& random = Installed().random;
    return random ? random() : engine::math::GlobalRandom::Value();
}

void Engine::SetRandomValue(std::function<float()> generator) { Installed().random = std::move(generator); }

// The pointer is not owning: it lasts only until another gate is set or Reset runs.
IFrameStepGate* Engine::FrameStepGate() { return Installed().frameStepGate.get(); }

void Engine::SetFrameStepGate(std::shared_ptr<IFrameStepGate> gate) { Installed().frameStepGate = std::move(gate); }

bool Engine::BatchMode() { return Installed().batchMode; }

void Engine::SetBatchMode(bool batchMode) { Installed().batchMode = batchMode; }

bool Engine::Quitting() { return Installed().quitting; }

void Engine::SetQuitting(bool quitting) { Installed().quitting = quitting; }

std::shared_ptr<INativeCalls> Engine::NativeCalls() {
    std::lock_guard guard(NativeCallsLock());
    // The returned copy is made under the lock and shares ownership, so a caller's object stays
    // alive if another thread replaces it.
    return Installed().nativeCalls;
}

void Engine::SetNativeCalls(std::shared_ptr<INativeCalls> calls) {
    std::lock_guard guard(NativeCallsLock());
    Installed().nativeCalls = std::move(calls);
}

void Engine::Reset() {
    // Needed because the assignment below also replaces nativeCalls, which other threads may be
    // reading.
    std::lock_guard guard(NativeCallsLock());
    Installed() = Seams{};
    // The old clock may be gone by now, so the cache moves to the new stopped one.
    clock_ = Installed().clock.get();
}

}  // namespace tamrows::client
