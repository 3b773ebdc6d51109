#pragma once

#include "engine/core/signal.h"
#include "engine/loop/frame_loop.h"

namespace engine::particles {

// Steps every enabled particle emitter in the particle phase (Phase::Animation, attached after the
// animation, so particles see this frame's poses) by the frame's scaled duration. Asleep while no
// emitter is enabled; enabling one wakes it. Lives as long as particles run on `loop`. Main thread.
class ParticlePhase {
public:
    explicit ParticlePhase(loop::FrameLoop& loop);
    ~ParticlePhase();
    ParticlePhase(const ParticlePhase&) = delete;
    ParticlePhase& operator=(const ParticlePhase&) = delete;

    // Steps every enabled emitter by `seconds` (what the phase does each frame).
    static void StepAll(double seconds);
    // Wakes every living phase (an emitter was enabled).
    static void WakeAll();

private:
    void Run();
    loop::FrameLoop& loop_;
    core::Signal<>::Gate phase_;
};

}  // namespace engine::particles
