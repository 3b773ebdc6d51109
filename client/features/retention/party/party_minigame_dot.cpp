#include "client/features/retention/party/party_minigame_dot.h"

#include "client/features/retention/party/party_screen.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client {

PartyMinigameDot::PartyMinigameDot(const PartyMinigameDot& other)
    : BoundView(other), x(other.x), y(other.y), data(other.data), canMove(other.canMove), image(other.image) {}

namespace {

// Whether two colour entries are the same (copying one over the other would change nothing).
bool PartySameColourEntry(const PartyMinigameDot::Data& a, const PartyMinigameDot::Data& b) {
    return a.id == b.id && a.icon.sprite == b.icon.sprite && a.lineColor == b.lineColor && a.icon.asset == b.icon.asset;
}

}  // namespace

void PartyMinigameDot::SetParameters(std::int32_t cellX, std::int32_t cellY, const Data& entry) {
    x = cellX;
    y = cellY;
    if (&entry != &data && !PartySameColourEntry(data, entry)) data = entry;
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

void PartyMinigameDot::Select() {}

void PartyMinigameDot::Remove() { Owner().localScale = {0, 0, 0}; }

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
