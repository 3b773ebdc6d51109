/*
 * Moves a camera state towards a target, one state per Step. The first Step takes the current
 * camera state and creates the tween, and later ones advance it until it ends. Dispose drops the
 * tween and the finish callback.
 */
#include "client/presentation/smooth_move.h"

#include <algorithm>

#include "client/gui/core/move_tween.h"
#include "client/presentation/presentation_services.h"

namespace tamrows::client {

SmoothMoveRoutine::SmoothMoveRoutine(DragAndZoomState target, float duration, std::function<void()> finish)
    : target_(target), duration_(duration), finish_(std::move(finish)) {}

bool SmoothMoveRoutine::Step() {
    if (ended_) return false;
    if (!started_) {
        started_ = true;
        state_ = PresentationServices::Current().worldCameraState();
        tween_ = MoveTween::Coroutine(
            [this](float k) {
                const float x = std::clamp(k, 0.0f, 1.0f);
                // The blend starts from the previous step's size, so the factors compound: from 10
                // towards 2, two steps with x = 0.5 give 6 and then 4.
                state_.size = target_.size + x * (state_.size - target_.size);
                state_.focusPoint = target_.focusPoint + (state_.focusPoint - target_.focusPoint) * x;
            },
            duration_, [this] {
                // The callback is optional, hence the check.
                if (finish_) finish_();
            });
    }
    if (!tween_->Step()) {
        // The tween has put the state on the target; this step yields it, the next one ends.
        state_ = target_;
        ended_ = true;
        tween_->Dispose();
    }
    return true;
}

void SmoothMoveRoutine::Dispose() {
    if (tween_) tween_->Dispose();
    tween_.reset();
    finish_ = nullptr;
}

std::shared_ptr<SmoothMoveRoutine> SmoothMove(DragAndZoomState target, float duration, std::function<void()> finish) {
    return std::make_shared<SmoothMoveRoutine>(target, duration, std::move(finish));
}

}  // namespace tamrows::client
