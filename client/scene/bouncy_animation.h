#pragma once

#include "engine/core/scene_object.h"
#include "engine/loop/routine_task.h"

namespace tamrows::client {

// The endless attention wobble: unless `instant`, it first waits 5 seconds; then each wobble
// lasts two thirds of a second (t grows by 3 × the frame's duration, Engine::Clock, from 0 to 2),
// turning the target about (0, 0, 1) by 10·sin(1.5·π·t)·b degrees and scaling it by 1 + 0.1·b
// (b the smoothed ramp up to t = 1 and down to 2), then puts rotation and scale back and waits 5
// seconds. It never ends: the caller stops it; it also ends once the target is destroyed. Main
// thread.
engine::loop::RoutineTask BouncyAnimation(engine::core::SceneObject& target, bool instant);

}  // namespace tamrows::client
