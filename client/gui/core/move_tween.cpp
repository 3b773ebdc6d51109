/*
 * Runs an eased movement as a routine that calls the caller's action with a new keep factor at
 * each step. Start hands a fresh routine to CoreUtils together with the handle that Stop uses. The
 * routine holds the start time itself, so a restarted tween counts from its own first step.
 */
#include "client/gui/core/move_tween.h"

#include <algorithm>
#include <cmath>

#include "client/gui/core/core_utils.h"
#include "client/gui/core/gui_context.h"

namespace tamrows::client {

namespace {

class TweenRoutine final : public engine::loop::Routine {
public:
    TweenRoutine(std::function<void(float)> lerp, float duration, std::function<void()> finish)
        : lerp_(std::move(lerp)), finish_(std::move(finish)), duration_(duration) {}

    bool Step() override {
        const auto& clock = GuiContext::Current().clock();
        // The first step only records the frame time and calls neither action, so time counts from
        // the frame in which the routine first runs.
        if (!started_) {
            started_ = true;
            start_ = clock.frameTime;
            return true;
        }
        const float e = std::min(clock.frameTime - start_, duration_);
        const float p = e / duration_;
        const float dt = clock.frameDuration;
        float a, b;
        if (p < 0.5f) {
            a = 4 * p;
            b = 2 * p;
        } else {
            a = 2;
            b = 1;
        }
        // With duration 1, e 0.5 and dt 0.02, p is 0.5, a is 2 and b is 1, so k = 1 - 0.04 * 4 =
        // 0.84.
        const float k = 1 - (dt / (duration_ - e)) * (a / (1 - p * b));
        // A zero duration makes p, and so k, NaN; a test for k <= 0 would miss that and never end
        // the tween.
        if (!(k > 0)) {
            if (lerp_) lerp_(0);
            if (finish_) finish_();
            return false;
        }
        if (lerp_) lerp_(k);
        return true;
    }
    engine::loop::Yield Current() const override { return engine::loop::NextFrame{}; }
    void Dispose() override {
        lerp_ = nullptr;
        finish_ = nullptr;
    }

private:
    std::function<void(float)> lerp_;
    std::function<void()> finish_;
    float duration_;
    float start_ = 0;
    bool started_ = false;
};

}  // namespace

void MoveTween::Start(engine::core::Component& host, std::function<void(float)> lerp, float duration,
                      std::function<void()> finish) {
    CoreUtils::StartCoroutine(host, coroutine_, Coroutine(std::move(lerp), duration, std::move(finish)));
}

// Without a GUI context there is no runner to ask, so only the handle is cleared.
void MoveTween::Stop() {
    if (coroutine_) {
        if (auto* context = GuiContext::Existing()) context->routines().Stop(coroutine_);
    }
    coroutine_ = {};
}

std::shared_ptr<engine::loop::Routine> MoveTween::Coroutine(std::function<void(float)> lerp, float duration,
                                                            std::function<void()> finish) {
    return std::make_shared<TweenRoutine>(std::move(lerp), duration, std::move(finish));
}

}  // namespace tamrows::client
