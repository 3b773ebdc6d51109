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

namespace {

// Whether two sprite handles are the same: the same sprite under the same owner.
bool PartySameSpriteHandle(const std::shared_ptr<const engine::render::Sprite>& a, const std::shared_ptr<const engine::render::Sprite>& b) {
    return a.get() == b.get() && !a.owner_before(b) && !b.owner_before(a);
}

// Makes `to` equal to `from`, copying only the fields that differ (the dots of a release take new
// colour entries; most of an entry's copy was its asset texts, which seldom differ in size).
void PartyTakeColourEntry(PartyMinigameDot::Data& to, const PartyMinigameDot::Data& from) {
    to.id = from.id;
    to.lineColor = from.lineColor;
    if (!PartySameSpriteHandle(to.icon.sprite, from.icon.sprite)) to.icon.sprite = from.icon.sprite;
    if (to.icon.asset.guid != from.icon.asset.guid) to.icon.asset.guid = from.icon.asset.guid;
    if (to.icon.asset.sub != from.icon.asset.sub) to.icon.asset.sub = from.icon.asset.sub;
}

}  // namespace

void PartyMinigameDot::SetParameters(std::int32_t cellX, std::int32_t cellY, const Data& entry) {
    Place(cellX, cellY, &entry);
    if (PartyScreen* screen = owner()) screen->DotChangedOutsideBoard();
}

void PartyMinigameDot::Place(std::int32_t cellX, std::int32_t cellY, const Data* entry) {
    x = cellX;
    y = cellY;
    if (entry != nullptr && entry != &data) PartyTakeColourEntry(data, *entry);
    if (engine::ui::SpriteImage* picture = Picture()) {
        // The picture's mesh is rebuilt only when what it shows changes.
        constexpr engine::math::Color kOpaqueWhite{1, 1, 1, 1};
        const engine::render::Sprite* sprite = data.icon.get();
        if (picture->sprite != sprite || picture->color != kOpaqueWhite) {
            picture->sprite = sprite;
            picture->color = kOpaqueWhite;
            picture->MarkMeshDirty();
        }
    }
    Owner().localScale = {1, 1, 1};
    canMove = true;
}

engine::ui::SpriteImage* PartyMinigameDot::Picture() {
    engine::ui::SpriteImage* picture = picture_.Get();
    if (picture == nullptr) {
        picture = image.Get();
        picture_ = picture;
    }
    return picture;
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

namespace {

// The scale the fraction t (clamped to [0, 1]) of the way to `target`.
inline void PartyScaleToward(engine::math::Vector3& scale, float target, float t) {
    const float f = std::clamp(t, 0.0f, 1.0f);
    scale = {scale.x + (target - scale.x) * f, scale.y + (target - scale.y) * f, scale.z + (target - scale.z) * f};
}

}  // namespace

void PartyMinigameDot::ScaleStep(float target, float t) { PartyScaleToward(Owner().localScale, target, t); }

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

PartyMinigameDot::RemovalFrame PartyMinigameDot::CurrentRemovalFrame() {
    // The frame of the next step, as the routine runner counts a next-frame wait: from inside a
    // frame the following one, between frames the coming one (the counter is raised in the last
    // phase, so from there on its value is the next frame).
    GuiContext& context = GuiContext::Current();
    const engine::loop::FrameLoop& loop = context.loop();
    const int phase = loop.CurrentPhase();
    const std::uint64_t counter = loop.clock.frameCounter;
    RemovalFrame frame;
    frame.routines = &context.routines();
    frame.frameDuration = context.clock().frameDuration;
    frame.nextStepFrame = phase == 0 || phase == static_cast<int>(engine::loop::Phase::Destroy) ? counter : counter + 1;
    return frame;
}

bool PartyMinigameDot::RemovalStep(const RemovalFrame& frame) {
    // The same timing as two LerpTimeRoutine runs (0.1 s growing, then 0.2 s shrinking and fading).
    removalDueFrame_ = frame.nextStepFrame;
    // The step that ends the growing phase takes the first step of the shrinking one too.
    do {
        const float duration = removalPhase_ == 0 ? 0.1f : 0.2f;
        const bool vanish = removalPhase_ == 1;
        removalTime_ += frame.frameDuration;
        PartyScaleToward(Owner().localScale, vanish ? 0.0f : 1.25f, removalTime_ / duration);
        if (vanish) Fade(removalTime_ / duration);
        if (removalTime_ <= duration) return true;
        removalTime_ = 0;
    } while (++removalPhase_ == 1);
    removing_ = false;
    canMove = true;
    return false;
}

engine::loop::RoutineTask PartyMinigameDot::RemovalDriver(engine::core::ObjectRef<PartyScreen> screen) {
    // Marks the driver gone however it ends (stopped with its screen's object too).
    const std::shared_ptr<void> running(nullptr, [screen](void*) {
        if (PartyScreen* host = screen.Get()) host->removalDriverRunning = false;
    });
    while (true) {
        co_yield engine::loop::NextFrame{};
        PartyScreen* host = screen.Get();
        if (host == nullptr) co_return;
        std::vector<PartyDotRef>& dots = host->removingDots;
        const RemovalFrame step = CurrentRemovalFrame();
        const std::uint64_t frame = GuiContext::Current().clock().frameCounter;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < dots.size(); ++i) {
            PartyMinigameDot* dot = dots[i].Get();
            if (dot == nullptr || !dot->removing_) continue;
            // A dot whose object went inactive stops its removal, as a routine on it would.
            if (!dot->Owner().ActiveInHierarchy()) {
                dot->removing_ = false;
                continue;
            }
            // One started in this frame has taken this frame's step already.
            if (frame < dot->removalDueFrame_ || dot->RemovalStep(step)) dots[kept++] = dots[i];
        }
        dots.resize(kept);
        if (dots.empty()) co_return;
    }
}

engine::loop::RoutineTask PartyMinigameDot::RemovalRoutine() {
    while (RemovalStep(CurrentRemovalFrame())) co_yield engine::loop::NextFrame{};
}

void PartyMinigameDot::Select() {
    // A dot on its way out keeps its removal: the release waits for it to end.
    if (!canMove) return;
    Animate(PulseRoutine());
}

void PartyMinigameDot::Remove() { Remove(owner(), CurrentRemovalFrame()); }

void PartyMinigameDot::Remove(PartyScreen* screen, const RemovalFrame& frame) {
    canMove = false;
    engine::loop::RoutineRunner& routines = *frame.routines;
    if (animation_) routines.Stop(animation_);
    animation_ = {};
    // Refused (the object inactive): the dot just vanishes.
    if (!Owner().ActiveInHierarchy()) {
        removing_ = false;
        Owner().localScale = {0, 0, 0};
        canMove = true;
        return;
    }
    // A removal already running starts over.
    removalPhase_ = 0;
    removalTime_ = 0;
    const bool queued = removing_;
    removing_ = true;
    // The first step at once, as a routine's start takes it.
    if (!RemovalStep(frame)) return;
    if (screen == nullptr) {
        // Outside a screen the dot runs its removal itself.
        animation_ = routines.Start(*this, RemovalRoutine());
        if (!animation_) removing_ = false;
        return;
    }
    if (!queued) screen->removingDots.push_back(this);
    if (!screen->removalDriverRunning) {
        screen->removalDriverRunning = true;
        if (!routines.Start(*screen, RemovalDriver(engine::core::ObjectRef<PartyScreen>(screen)))) {
            screen->removalDriverRunning = false;
        }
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
