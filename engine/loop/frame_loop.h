#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object_table.h"
#include "engine/core/signal.h"
#include "engine/loop/app.h"
#include "engine/loop/frame_clock.h"
#include "engine/loop/main_thread_queue.h"
#include "engine/loop/routine_runner.h"
#include "engine/loop/start_hooks.h"

namespace engine::loop {

// The fifteen phases of a frame, in the order they run.
enum class Phase {
    Clocks = 1,        // the clocks advance
    PlatformEvents,    // input, display, then the application's signals
    MainThread,        // the main-thread queue, then finished operations
    SceneActivation,   // loaded scenes activate
    StartHooks,        // start hooks of components
    Pointer,           // pointer events
    Kernel,            // the client kernel's step
    FrameHooks,        // frame hooks of components
    Routines,          // routines whose wait is over
    Animation,         // animation, clip events, particles
    FrameEndHooks,     // frame-end hooks of components
    Layout,            // UI layout and meshes, visibility
    Render,            // rendering
    EndOfFrame,        // routines waiting for the end of the frame
    Destroy,           // deferred destroys; the frame counter goes up
};
inline constexpr int kPhaseCount = 15;

// Something the platform reported since the last frame.
struct PlatformEvent {
    enum class Kind { Pause, Resume, Quit, LowMemory, DeepLink, FocusGained, FocusLost };
    Kind kind;
    // The address of a DeepLink event.
    std::string url = {};
};

// What the host gathered for one frame.
struct FrameInput {
    // Unscaled seconds since the last frame, and real seconds since the last frame.
    double step = 0;
    double realStep = 0;
    // Platform events in the order they came.
    std::vector<PlatformEvent> events;
};

// The engine's frame loop over one object table: the host calls Start once, then Step once per
// frame until it reports the end. Modules attach their work to phases; the loop runs the
// components' hooks, the main-thread queue and the application's signals itself. Main thread.
class FrameLoop {
    core::ObjectTable& table_;

public:
    // A loop over `table`, which must outlive it.
    explicit FrameLoop(core::ObjectTable& table);
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    FrameClock clock;
    App app;
    StartHooks startHooks;
    MainThreadQueue queue;
    RoutineRunner routines{*this};

    // Runs `fn` in `phase` of every frame (after the loop's own work of that phase) while the
    // subscription lives; in attachment order. A throwing `fn` is logged and the frame goes on.
    [[nodiscard]] core::Subscription Attach(Phase phase, std::function<void()> fn);
    // As Attach, with `fn` asleep until the gate wakes it (core::Signal::Gate): a module wakes it
    // when it has work and puts it to sleep when idle, so an idle module costs a frame nothing. It
    // keeps its place among the phase's attachments whether awake or not.
    [[nodiscard]] core::Signal<>::Gate AttachAsleep(Phase phase, std::function<void()> fn);
    // Sets what loads and activates the first scene (the scenes module); none: nothing to load.
    void SetFirstScene(std::function<void()> load) { firstScene_ = std::move(load); }
    // Sets the kernel phase's own work (the client kernel's frame step), run before the phase's
    // attachments and logged as they are; none: nothing. Not while the kernel phase runs.
    void SetKernelStep(std::function<void()> step);

    // Runs the before-first-scene hooks, loads the first scene, then runs the after-first-scene
    // hooks; only the first call does anything (Step calls it when the host did not).
    void Start();
    // Runs one frame with `input`; returns false once the application has quit (then and after).
    // A platform quit raises quitting in phase 2, in order with the frame's other events; App::Quit
    // raises it once the frame has ended. Either way the frame ends and every scene is destroyed.
    bool Step(const FrameInput& input);

    // The phase running now (its number), or 0 between frames. Any thread (a watchdog reads it
    // while the main thread is blocked).
    int CurrentPhase() const { return phase_.load(std::memory_order_relaxed); }
    // The table the loop runs.
    core::ObjectTable& Table() const { return table_; }

private:
    void RunPhase(Phase phase, const std::function<void()>& work);
    void RaiseEvents(const std::vector<PlatformEvent>& events);
    void RaiseQuitting();
    void End();

    std::array<core::Signal<>, kPhaseCount> attached_;
    std::function<void()> firstScene_;
    std::function<void()> kernelStep_;
    bool started_ = false;
    bool ended_ = false;
    bool quittingRaised_ = false;
    std::atomic<int> phase_{0};
};

}  // namespace engine::loop
