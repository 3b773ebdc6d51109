/*
 * Drives a frame as a fixed series of phases. For each one RunPhase publishes the phase number,
 * does the loop's own work and then emits the phase's attachments; Step writes the platform-event
 * phase out by hand because there the attachments come first. Hooks and attachments run under
 * core::RunLogged, so one that throws does not cut the frame short. A quit is a flag that Step
 * reads before the first phase and after the last, and End then closes the loop for good.
 */
#include "engine/loop/frame_loop.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/require.h"

namespace engine::loop {
namespace {

std::string PhaseContext(Phase phase) { return "[FrameLoop] phase " + std::to_string(static_cast<int>(phase)); }

// `fn` under the guard every attachment runs with.
std::function<void()> Logged(Phase phase, std::function<void()> fn) {
    return [phase, fn = std::move(fn)] { core::RunLogged(fn, [phase] { return PhaseContext(phase); }); };
}

}  // namespace

// The routines member reads Table() in its own constructor, so table_ must be initialized before
// it; being declared first in the class ensures that.
FrameLoop::FrameLoop(core::ObjectTable& table) : table_(table) {}

core::Subscription FrameLoop::Attach(Phase phase, std::function<void()> fn) {
    // Phases count from 1 and the array from 0: Phase::Kernel is 7 and uses element 6.
    return attached_[static_cast<int>(phase) - 1].Subscribe(Logged(phase, std::move(fn)));
}

core::Signal<>::Gate FrameLoop::AttachAsleep(Phase phase, std::function<void()> fn) {
    return attached_[static_cast<int>(phase) - 1].SubscribeAsleep(Logged(phase, std::move(fn)));
}

void FrameLoop::SetKernelStep(std::function<void()> step) {
    // Assigning to the std::function while its call is still on the stack would destroy the
    // callable that is running.
    core::Require(CurrentPhase() != static_cast<int>(Phase::Kernel), "SetKernelStep during the kernel phase: set it between frames");
    kernelStep_ = std::move(step);
}

void FrameLoop::Start() {
    if (started_) return;
    // Set before the hooks run, so a hook that calls Start returns at once instead of running them
    // all again.
    started_ = true;
    for (const auto& fn : startHooks.before_) core::RunLogged(fn, "[FrameLoop] before the first scene");
    if (firstScene_) core::RunLogged(firstScene_, "[FrameLoop] first scene");
    for (const auto& fn : startHooks.after_) core::RunLogged(fn, "[FrameLoop] after the first scene");
}

void FrameLoop::RunPhase(Phase phase, const std::function<void()>& work) {
    phase_.store(static_cast<int>(phase), std::memory_order_relaxed);
    if (work) core::RunLogged(work, [phase] { return PhaseContext(phase); });
    attached_[CurrentPhase() - 1].Emit();
}

void FrameLoop::RaiseEvents(const std::vector<PlatformEvent>& events) {
    for (const PlatformEvent& event : events) {
        // The guard is per event, so a throw while handling one still lets the later ones be
        // raised.
        core::RunLogged(
            [&] {
                switch (event.kind) {
                    case PlatformEvent::Kind::Pause: app.paused.Emit(true); break;
                    case PlatformEvent::Kind::Resume: app.paused.Emit(false); break;
                    case PlatformEvent::Kind::Quit: RaiseQuitting(); break;
                    case PlatformEvent::Kind::LowMemory: app.lowMemory.Emit(); break;
                    case PlatformEvent::Kind::DeepLink: app.deepLink.Emit(event.url); break;
                    case PlatformEvent::Kind::FocusGained: app.SetFocused(true); break;
                    case PlatformEvent::Kind::FocusLost: app.SetFocused(false); break;
                }
            },
            "[FrameLoop] application signal");
    }
}

bool FrameLoop::Step(const FrameInput& input) {
    if (ended_) return false;
    Start();
    // A quit requested between frames or by a start hook ends the loop here, before any phase
    // runs.
    if (app.quitRequested_) {
        End();
        return false;
    }
    RunPhase(Phase::Clocks, [&] { clock.Advance(input.step, input.realStep); });
    // The modules attached here (input, display) see the frame before the application's signals.
    phase_.store(static_cast<int>(Phase::PlatformEvents), std::memory_order_relaxed);
    attached_[CurrentPhase() - 1].Emit();
    RaiseEvents(input.events);
    RunPhase(Phase::MainThread, [&] { queue.Drain(); });
    RunPhase(Phase::SceneActivation, {});
    RunPhase(Phase::StartHooks, [&] { table_.RunStartHooks(); });
    RunPhase(Phase::Pointer, {});
    RunPhase(Phase::Kernel, kernelStep_);
    RunPhase(Phase::FrameHooks, [&] { table_.RunFrameHooks(); });
    RunPhase(Phase::Routines, [&] { routines.RunDue(); });
    RunPhase(Phase::Animation, {});
    RunPhase(Phase::FrameEndHooks, [&] { table_.RunFrameEndHooks(); });
    RunPhase(Phase::Layout, {});
    RunPhase(Phase::Render, {});
    RunPhase(Phase::EndOfFrame, [&] { routines.RunEndOfFrame(); });
    RunPhase(Phase::Destroy, [&] {
        table_.FlushDestroyed();
        // Raised before this phase's attachments run, so in frame 5 they already read 6.
        // RoutineRunner::Schedule relies on this when it picks a due frame.
        ++clock.frameCounter;
    });
    // Back to 0 before End, so quitting handlers run from there count as between frames.
    phase_.store(0, std::memory_order_relaxed);
    if (!app.quitRequested_) return true;
    End();
    return false;
}

void FrameLoop::RaiseQuitting() {
    app.quitRequested_ = true;
    if (quittingRaised_) return;
    // Set before emitting, so a handler that leads back here does not raise the signal again. The
    // call from End stops at the same check after a platform quit.
    quittingRaised_ = true;
    core::RunLogged([&] { app.quitting.Emit(); }, "[FrameLoop] quitting");
}

void FrameLoop::End() {
    ended_ = true;
    // A platform quit raised quitting in phase 2 already; App::Quit raises it here, after the frame.
    RaiseQuitting();
    for (const core::SceneHandle scene : table_.Scenes()) table_.DestroyScene(scene);
}

}  // namespace engine::loop
