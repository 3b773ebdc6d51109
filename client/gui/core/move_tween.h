#pragma once

#include <functional>
#include <memory>

#include "engine/core/scene_object.h"
#include "engine/loop/routine.h"
#include "engine/loop/routine_runner.h"

namespace tamrows::client {

// A handle for one running tween routine that drives an interpolation action with the keep factor
// (the fraction of the remaining distance to keep, see SimpleTween) from 1 towards 0 over a
// duration of engine time, on a host component through the GUI context's routine runner. At most
// one tween runs per handle; the host's deactivation or destruction stops it. Main thread.
class MoveTween {
public:
    // Starts Coroutine(lerp, duration, finish) on `host`, stopping the handle's earlier tween.
    void Start(engine::core::Component& host, std::function<void(float)> lerp, float duration,
               std::function<void()> finish = {});
    // Stops the tween; neither action is called again.
    void Stop();

    // The routine: the first step records the start time; each later step works out
    // e = min(now − start, duration), p = e / duration, a = 4p and b = 2p below one half (else 2
    // and 1), k = 1 − (dt / (duration − e)) × (a / (1 − p × b)); k not above 0 (or not a number)
    // calls lerp(0), then `finish`, and ends; otherwise lerp(k).
    static std::shared_ptr<engine::loop::Routine> Coroutine(std::function<void(float)> lerp, float duration,
                                                            std::function<void()> finish);

private:
    engine::loop::RoutineHandle coroutine_;
};

}  // namespace tamrows::client
