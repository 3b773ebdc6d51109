#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/kernel/engine_seams.h"
#include "client/kernel/global_scripts.h"
#include "client/kernel/routine.h"
#include "engine/assets/built_in.h"
#include "engine/core/scene_object.h"
#include "engine/core/signal.h"
#include "engine/loop/frame_clock.h"
#include "engine/loop/frame_loop.h"
#include "engine/loop/main_thread_queue.h"
#include "engine/loop/routine_runner.h"
#include "engine/platform/folders.h"

// The client kernel's engine seams (client/kernel/engine_seams.h) over the engine's own parts.
namespace tamrows::client {

// The kernel's clock read from the frame loop's clocks: time, unscaled time, the frame's length,
// the frame counter and the real time since the start, with the allocator's byte count as the
// engine's allocated memory. Main thread.
class EngineClock final : public IEngineClock {
public:
    // With `measureMemory` false (a lockstep run, which must repeat) the allocated memory reads 0.
    explicit EngineClock(const engine::loop::FrameClock& clock, bool measureMemory = true)
        : clock_(clock), measureMemory_(measureMemory) {}
    float time() const override { return clock_.frameTime; }
    double unscaledTime() const override { return clock_.unscaledTime; }
    float frameDuration() const override { return clock_.frameDuration; }
    std::int32_t frameCount() const override { return static_cast<std::int32_t>(clock_.frameCounter); }
    float sinceStartup() const override { return static_cast<float>(clock_.realTimeSinceStart); }
    std::int64_t allocatedMemory() const override;

private:
    const engine::loop::FrameClock& clock_;
    bool measureMemory_ = true;
};

// The kernel's frame step (FrameSchedule::Update) in the frame loop's kernel phase, attached asleep
// and woken on creation: the scheduler puts it to sleep while it has nothing to run and wakes it
// when work arrives. A step without a scheduler sleeps too (creating one wakes it). Main thread;
// the loop's phase must not run after the gate is gone, which detaches the step.
class EngineFrameStep final : public IFrameStepGate {
public:
    explicit EngineFrameStep(engine::loop::FrameLoop& loop);
    void Wake() override { gate_.Wake(); }
    void Sleep() override { gate_.Sleep(); }

private:
    void Step();

    engine::core::Signal<>::Gate gate_;
};

// Posted work goes to the frame loop's main-thread queue (run in its main-thread phase, in post
// order). Post from any thread.
class EngineMainThreadContext final : public IMainThreadContext {
public:
    explicit EngineMainThreadContext(engine::loop::MainThreadQueue& queue) : queue_(queue) {}
    void Post(std::function<void()> work) override;

private:
    engine::loop::MainThreadQueue& queue_;
};

// The kernel's data folders are the platform's folders; built-in resources are the raw bytes of
// the package's built-in archive entries. Main thread (the folders are made on first use).
class EngineDataFolders final : public IDataFolders {
public:
    EngineDataFolders(engine::platform::Folders& folders, engine::assets::BuiltIn& builtIn)
        : folders_(folders), builtIn_(builtIn) {}
    std::string dataFolder() const override { return folders_.Persistent(); }
    std::string packagePath() const override { return folders_.Package(); }
    std::string cacheFolder() const override { return folders_.Temporary(); }
    // None for a missing resource or archive and for a name the archive refuses.
    std::optional<std::vector<std::uint8_t>> LoadResource(std::string_view name) const override;

private:
    engine::platform::Folders& folders_;
    engine::assets::BuiltIn& builtIn_;
};

// The component that hosts the kernel's routines on the global object.
class RoutineHostComponent final : public engine::core::Component {};

// The slot of the kernel's global holder (GlobalScripts) on the engine's "Global scripts" object:
// the holder and its services go with the object.
class GlobalScriptsComponent final : public engine::core::Component {
public:
    std::unique_ptr<GlobalScripts> holder;
};

// The kernel's routine host over the loop's routine runner on one component: a step that yields
// none resumes next frame, a wait of seconds after that much scaled time (infinity: never), a
// nested routine next frame (only the client's nested runner looks inside). Main thread.
class EngineRoutineHost final : public IRoutineHost {
public:
    // Routines run on `host`, stepped by `runner`; both must outlive this.
    EngineRoutineHost(engine::loop::RoutineRunner& runner, RoutineHostComponent& host);
    RoutineHandle StartRoutine(std::shared_ptr<IRoutine> routine) override;
    void StopRoutine(RoutineHandle handle) override;
    void StopAllRoutines() override;
    bool isActiveAndEnabled() const override;

private:
    engine::loop::RoutineRunner& runner_;
    engine::core::ObjectRef<RoutineHostComponent> host_;
};

}  // namespace tamrows::client
