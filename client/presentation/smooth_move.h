#pragma once

#include <functional>
#include <memory>

#include "client/presentation/drag_and_zoom_state.h"
#include "engine/loop/routine.h"

namespace tamrows::client {

// A camera move towards a target state: a routine stepped once per frame that yields one camera
// state per step, read through state() after each step; the world camera applies it. The first
// step captures the camera's current state (PresentationServices' world camera state) and starts
// a tween (MoveTween::Coroutine) whose keep factor x, clamped to 0..1, sets
// size = target.size + x × (size − target.size) and focus = target.focus + (focus − target.focus) × x.
// Every step advances that tween once; on the step where it ends (it set the target and ran
// `finish`) the state is the target, and the routine ends on the following step. Main thread.
class SmoothMoveRoutine final : public engine::loop::Routine {
public:
    SmoothMoveRoutine(DragAndZoomState target, float duration, std::function<void()> finish);

    bool Step() override;
    engine::loop::Yield Current() const override { return engine::loop::NextFrame{}; }
    void Dispose() override;

    // The state the last step yielded (the captured start before the first step).
    const DragAndZoomState& state() const { return state_; }

private:
    DragAndZoomState target_;
    float duration_;
    std::function<void()> finish_;
    DragAndZoomState state_;
    std::shared_ptr<engine::loop::Routine> tween_;
    bool started_ = false;
    bool ended_ = false;
};

// The camera move of `duration` seconds towards `target`, calling `finish` once it has reached it.
std::shared_ptr<SmoothMoveRoutine> SmoothMove(DragAndZoomState target, float duration, std::function<void()> finish = {});

}  // namespace tamrows::client
