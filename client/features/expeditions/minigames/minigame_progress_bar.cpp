/*
 * Shows a fraction as the bar's right anchor, at once or over several frames: AnimateProgress runs
 * Animate as a routine of the GUI context, and each step goes through SetProgress01, so a new
 * animation starts from the progress last set.
 */
#include "client/features/expeditions/minigames/minigame_progress_bar.h"

#include "client/gui/core/gui_context.h"
#include "engine/math/comparison.h"
#include "engine/math/damping.h"

namespace tamrows::client {

void MinigameProgressBar::SetProgress01(float p) {
    floatProgress_ = p;
    engine::ui::UiRect* rect = bar.Get();
    if (rect == nullptr) return;
    rect->Owner().SetActive(p > 0.01f);
    rect->anchorMax = {p, 1};
}

void MinigameProgressBar::AnimateProgress(float value, float max, float time) {
    GuiContext* context = GuiContext::Existing();
    if (context == nullptr) return;
    // Two routines would both write floatProgress_, so the old one stops first. For value 30 and
    // max 120 the new target is 0.25.
    context->routines().Stop(animation_);
    animation_ = context->routines().Start(*this, Animate(value / max, time));
}

engine::loop::RoutineTask MinigameProgressBar::Animate(float target, float time) {
    while (true) {
        const float next = engine::math::DampStep(floatProgress_, target, velocity_, time,
                                                  GuiContext::Current().clock().frameDuration);
        // Tested on the progress before this frame's step; once it is close enough, `next` is
        // dropped.
        if (engine::math::NearlyEqual(floatProgress_, target)) {
            SetProgress01(target);
            co_return;
        }
        SetProgress01(next);
        co_yield engine::loop::NextFrame{};
    }
}

}  // namespace tamrows::client
