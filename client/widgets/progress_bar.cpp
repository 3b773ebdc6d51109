/*
 * Turns a current/total pair into a bar's fill and caption, either at once or through a routine
 * that moves the fill a little each frame. SetProgress clamps the ratio and picks the path; both
 * map it through GetAnchorValue and write it with SetValue. A new value stops the running routine
 * first, so two never write to the same bar. The caption is written straight away from the real
 * progress, even while the fill is still moving.
 */
#include "client/widgets/progress_bar.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "client/gui/core/gui_context.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltime_left.h"
#include "shared/economy/global_keys.h"

namespace tamrows::client {

namespace {

// Moves a copy of the bar's references towards the goal fill, once per frame.
class FillRoutine final : public engine::loop::Routine {
public:
    // Takes the bar by value, so the routine doesn't depend on the caller's struct staying in
    // place; the copy still refers to the same components.
    FillRoutine(ProgressBar bar, engine::core::Component& animating, float target, float speed,
                std::function<void()> completion)
        : bar_(std::move(bar)), target_(target), speed_(speed), completion_(std::move(completion)) {
        // With no screen above the component the reference stays empty, and Step moves the fill
        // without waiting.
        if (UIScreen<void>* screen = animating.FindInParents<UIScreen<void>>(true)) screen_ = engine::core::ObjectRef<UIScreen<void>>(screen);
    }

    bool Step() override {
        if (!started_) {
            started_ = true;
            // The start value is read on the first step, from what is on display, so a new
            // animation continues from where a stopped one left the bar. The rect wins over the
            // image; with neither, the routine completes at once.
            if (bar_.bar.Get() != nullptr) {
                value_ = bar_.anchorValue();
            } else if (bar_.barImage.Get() != nullptr) {
                value_ = bar_.barImage.Get()->fillAmount;
            } else {
                return Finish();
            }
        }
        // An opening screen shows its bars from where they stood; they move once it is open.
        if (UIScreen<void>* screen = screen_.Get(); screen != nullptr && screen->state() != UIScreen<void>::State::Normal) return true;
        if (!goalSet_) {
            goalSet_ = true;
            goal_ = bar_.GetAnchorValue(target_);
        }
        // The tolerance scales with the values; the tiny floor keeps it above zero when both are
        // 0, where a strict comparison with 0 would never finish.
        const float tolerance = std::max(0.000001f * std::max(std::fabs(value_), std::fabs(goal_)),
                                         8 * std::numeric_limits<float>::denorm_min());
        if (std::fabs(value_ - goal_) < tolerance) return Finish();
        const float step = speed_ * GuiContext::Current().clock().frameDuration;
        // Clamping to the goal prevents swinging around it. At speed 3 with 0.1 s frames, 0.1 to
        // 0.55 goes 0.4, then 0.55, and the next step finishes.
        value_ = value_ < goal_ ? std::min(goal_, value_ + step) : std::max(goal_, value_ - step);
        bar_.SetValue(value_);
        return true;
    }
    engine::loop::Yield Current() const override { return engine::loop::NextFrame{}; }
    // Drops the callback without calling it, so a disposed routine doesn't report arrival.
    void Dispose() override { completion_ = nullptr; }

private:
    bool Finish() {
        // Moved out before the call, so it runs at most once and stays alive even if it replaces
        // this animation.
        auto completion = std::move(completion_);
        completion_ = nullptr;
        if (completion) completion();
        return false;
    }

    ProgressBar bar_;
    engine::core::ObjectRef<UIScreen<void>> screen_;
    float target_;
    float speed_;
    std::function<void()> completion_;
    float value_ = 0;
    float goal_ = 0;
    bool started_ = false;
    bool goalSet_ = false;
};

}  // namespace

float ProgressBar::GetAnchorValue(float progress) const {
    // Written as a negated comparison so that NaN also gives 0. Without preciseValue, 0.5 becomes
    // 0.1 + 0.45 = 0.55.
    if (!(progress >= 0.01f)) return 0;
    return preciseValue ? progress : 0.1f + 0.9f * progress;
}

void ProgressBar::SetValue(float fill) {
    if (engine::ui::UiRect* rect = bar.Get()) {
        // Hides the rect for an almost empty fill; the image has no such cut-off and just takes
        // the amount.
        rect->Owner().SetActive(fill > 0.01f);
        rect->anchorMax = direction == Direction::LeftToRight ? engine::math::Vector2{fill, 1} : engine::math::Vector2{1, fill};
    }
    if (engine::ui::SpriteImage* image = barImage.Get()) image->fillAmount = fill;
}

float ProgressBar::anchorValue() const {
    const engine::ui::UiRect* rect = bar.Get();
    if (rect == nullptr) return 0;
    switch (direction) {
        case Direction::LeftToRight:
            return rect->anchorMax.x;
        case Direction::BottomToTop:
            return rect->anchorMax.y;
    }
    return 0;
}

void ProgressBar::StopAnimation() {
    if (animation_) {
        // Uses the existing context if there is one; the handle is cleared either way.
        if (auto* context = GuiContext::Existing()) context->routines().Stop(animation_);
    }
    animation_ = {};
}

engine::loop::RoutineHandle ProgressBar::SetProgress(
    float current, float total, engine::core::Component* animating,
    const korv::localization::Lkey<korv::localization::LStringPtr>* prefix, float speed,
    std::function<void()> completion) {
    float target = current / total;
    // A zero total, and any infinite or NaN input, show an empty bar.
    if (!std::isfinite(current) || !std::isfinite(total) || !std::isfinite(target)) target = 0;
    // Must follow the finite check, because clamp would pass NaN through. 15 of 10 gives 1.
    target = std::clamp(target, 0.0f, 1.0f);
    engine::loop::RoutineHandle started;
    if (animating != nullptr && animating->ActiveAndEnabled() && initialized_) {
        StopAnimation();
        // The bar is copied after StopAnimation, so the routine's copy holds an empty handle.
        animation_ = GuiContext::Current().routines().Start(
            *animating, std::make_shared<FillRoutine>(*this, *animating, target, speed, std::move(completion)));
        started = animation_;
    } else {
        initialized_ = true;
        // Stopped before the write, or a running routine would overwrite the new fill on its next
        // step.
        StopAnimation();
        SetValue(GetAnchorValue(target));
    }
    if (LText* label = text.Get()) {
        korv::localization::LStringPtr caption = Caption(current, total, target);
        if (prefix != nullptr) caption = (*prefix)[caption];
        label->SetText(std::move(caption));
    }
    return started;
}

korv::localization::LStringPtr ProgressBar::Caption(float current, float total, float target) const {
    switch (format) {
        case ProgressBarFormat::Relative:
            // Gets the unclamped numbers, so the text can exceed the total while the fill stops at
            // full. A total of zero or less falls through to an empty caption.
            if (total > 0) return GlobalKeys::Relative(current, total);
            break;
        case ProgressBarFormat::Percentage:
            // Uses the progress and not the fill: at half way the text gets 50 while the bar
            // stands at 0.55.
            return GlobalKeys::Percentage[target * 100];
        case ProgressBarFormat::Timer: {
            const float left = total - current;
            // Converting a float outside the integer's range is undefined, so the bound stays
            // below the 32-bit maximum of 2,147,483,647 and anything beyond gives 0. Fractions are
            // cut: 59.9 shows 59.
            const auto seconds = std::isfinite(left) && std::fabs(left) < 2.0e9f ? static_cast<std::int32_t>(left) : 0;
            return std::make_shared<LDuration>(korv::Duration(seconds));
        }
        case ProgressBarFormat::NoText:
            break;
    }
    return korv::localization::LString::FromText(std::string());
}

void ProgressBar::SetProgress(korv::Duration remain, korv::Duration total) {
    // The format stays Timer for later calls too.
    format = ProgressBarFormat::Timer;
    const auto totalSeconds = static_cast<float>(total.value);
    // Passes elapsed time, which Caption turns back into time left: 30 remaining of 120 gives 90
    // of 120, a fill of 0.775 by default and a caption of 30 seconds.
    SetProgress(totalSeconds - static_cast<float>(remain.value), totalSeconds);
}

void ProgressBar::SetProgressMax(korv::localization::LStringPtr caption) {
    if (LText* label = text.Get()) label->SetText(std::move(caption));
    StopAnimation();
    SetValue(1);
}

}  // namespace tamrows::client
