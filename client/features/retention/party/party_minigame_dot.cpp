#include "client/features/retention/party/party_minigame_dot.h"

#include <algorithm>
#include <utility>

#include "client/features/retention/party/party_screen.h"
#include "client/gui/core/gui_context.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client {

PartyMinigameDot::PartyMinigameDot(const PartyMinigameDot& other)
    : BoundView(other), x(other.x), y(other.y), data(other.data), canMove(other.canMove), image(other.image) {}

void PartyMinigameDot::SetParameters(std::int32_t cellX, std::int32_t cellY, const Data& entry) {
    x = cellX;
    y = cellY;
    if (&entry != &data) data = entry;
    if (engine::ui::SpriteImage* picture = image.Get()) {
        picture->sprite = entry.icon.get();
        picture->color = {1, 1, 1, 1};
        picture->MarkMeshDirty();
    }
    Owner().localScale = {1, 1, 1};
    canMove = true;
}

engine::math::Vector3 PartyMinigameDot::position() const {
    if (engine::ui::UiRect* rect = Owner().Get<engine::ui::UiRect>()) rect->Place();
    return Owner().localPosition;
}

void PartyMinigameDot::MoveTo(engine::math::Vector3 local) {
    engine::core::SceneObject& self = Owner();
    if (!placed_) {
        // Laid out once so the position read below is the rectangle's; later moves keep the two in
        // step themselves.
        rect_ = self.Get<engine::ui::UiRect>();
        if (engine::ui::UiRect* rect = rect_.Get()) rect->Place();
        placed_ = true;
    }
    if (engine::ui::UiRect* rect = rect_.Get()) {
        // The rectangle writes the object's x and y from its anchored position in each layout.
        rect->anchoredPosition.x += local.x - self.localPosition.x;
        rect->anchoredPosition.y += local.y - self.localPosition.y;
    }
    self.localPosition = local;
}

engine::loop::RoutineTask PartyMinigameDot::LerpTimeRoutine(float duration, std::vector<std::function<void(float)>> actions) {
    if (duration <= 0) {
        for (const auto& action : actions) action(duration);
        co_return;
    }
    float t = 0;
    while (true) {
        t += GuiContext::Current().clock().frameDuration;
        for (const auto& action : actions) action(t / duration);
        if (t > duration) co_return;
        co_yield engine::loop::NextFrame{};
    }
}

void PartyMinigameDot::ScaleStep(float target, float t) {
    const float f = std::clamp(t, 0.0f, 1.0f);
    engine::math::Vector3& scale = Owner().localScale;
    scale = {scale.x + (target - scale.x) * f, scale.y + (target - scale.y) * f, scale.z + (target - scale.z) * f};
}

void PartyMinigameDot::Fade(float t) {
    if (engine::ui::SpriteImage* picture = image.Get()) {
        picture->color = {1, 1, 1, 1 - std::clamp(t, 0.0f, 1.0f)};
        picture->MarkMeshDirty();
    }
}

void PartyMinigameDot::Animate(engine::loop::RoutineTask routine) {
    engine::loop::RoutineRunner& routines = GuiContext::Current().routines();
    if (animation_) routines.Stop(animation_);
    animation_ = routines.Start(*this, std::move(routine));
}

engine::loop::RoutineTask PartyMinigameDot::PulseRoutine() {
    for (const float target : {1.1f, 0.9f, 1.0f}) {
        engine::loop::RoutineTask step = LerpTimeRoutine(0.1f, {[this, target](float t) { ScaleStep(target, t); }});
        while (step.Step()) co_yield step.Current();
    }
}

engine::loop::RoutineTask PartyMinigameDot::RemovalRoutine() {
    // The same timing as two LerpTimeRoutine runs (0.1 s growing, then 0.2 s shrinking and fading),
    // written out: every release removes several dots, and this spares each two routines and their
    // action lists.
    for (const float duration : {0.1f, 0.2f}) {
        const bool vanish = duration > 0.15f;
        for (float t = 0;;) {
            t += GuiContext::Current().clock().frameDuration;
            ScaleStep(vanish ? 0.0f : 1.25f, t / duration);
            if (vanish) Fade(t / duration);
            if (t > duration) break;
            co_yield engine::loop::NextFrame{};
        }
    }
    canMove = true;
}

void PartyMinigameDot::Select() {
    // A dot on its way out keeps its removal: the release waits for it to end.
    if (!canMove) return;
    Animate(PulseRoutine());
}

void PartyMinigameDot::Remove() {
    canMove = false;
    Animate(RemovalRoutine());
    // Refused (the object inactive): the dot just vanishes.
    if (!animation_) {
        Owner().localScale = {0, 0, 0};
        canMove = true;
    }
}

void PartyMinigameDot::OnPointerDown(engine::ui::PointerData& /*pointer*/) { Select(); }

void PartyMinigameDot::OnBeginDrag(engine::ui::PointerData& /*pointer*/) {
    if (PartyScreen* screen = owner()) screen->BeginDragging(x, y, id());
}

void PartyMinigameDot::OnDrag(engine::ui::PointerData& pointer) {
    if (PartyScreen* screen = owner()) screen->DragInProgress(pointer.position);
}

void PartyMinigameDot::OnEndDrag(engine::ui::PointerData& /*pointer*/) {
    if (PartyScreen* screen = owner()) screen->EndDrag();
}

}  // namespace tamrows::client
