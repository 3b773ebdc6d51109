/*
 * Poke records a landing and starts Pulse, a per-frame routine that writes the owner's scale from
 * a configured curve; running_ keeps a second landing from starting another pulse over it.
 */
#include "client/presentation/item_drop_view_fly_target.h"

#include "client/gui/core/core_utils.h"
#include "client/gui/core/gui_context.h"
#include "client/presentation/item_drop_view_config.h"
#include "client/presentation/presentation_services.h"

namespace tamrows::client {

void ItemDropViewFlyTarget::Poke(const configs::ItemStack& stack) {
    if (!running_ && ActiveAndEnabled() && poke) {
        CoreUtils::StartCoroutine(*this, anim_, std::make_shared<engine::loop::RoutineTask>(Pulse()));
    }
    // Stored before the event is raised, so a handler that reads collectedStack() sees the stack
    // of this landing.
    collected_ = stack;
    OnItemStackCollected.Invoke();
}

void ItemDropViewFlyTarget::OnEnabled() {
    Owner().localScale = {1, 1, 1};
    running_ = false;
}

engine::loop::RoutineTask ItemDropViewFlyTarget::Pulse() {
    const engine::math::Curve& curve = PresentationServices::DropConfig().targetScale;
    running_ = true;
    // The last key's time is the length: keys at 0, 0.1 and 0.25 give a pulse of a quarter second.
    const float duration = curve.keys().empty() ? 0 : curve.keys().back().time;
    float t = 0;
    while (t < duration) {
        const float scale = curve.Evaluate(t);
        Owner().localScale = {scale, scale, scale};
        co_yield engine::loop::NextFrame{};
        t += GuiContext::Current().clock().frameDuration;
    }
    running_ = false;
}

}  // namespace tamrows::client
