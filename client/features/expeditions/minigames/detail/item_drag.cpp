/*
 * Shared steps for dragging an item in a mini-game: Begin measures the grab offset, Follow applies
 * it on later pointer moves, and MoveTo does the actual placing. ScreenPoint and ScreenDistance
 * compare world positions as seen on screen, and Finish plays the closing sound and animation
 * before reporting the win. No state is kept here, so the caller holds the offset between calls.
 */
#include "client/features/expeditions/minigames/detail/item_drag.h"

#include <utility>

#include "client/features/expeditions/behaviours/entity_lock_hold.h"
#include "client/gui/core/gui_services.h"
#include "client/scene/scene_utils.h"
#include "engine/ui/ui_rect.h"
#include "engine/view/camera.h"

namespace tamrows::client::minigame_detail {

using engine::math::Vector3;

Vector3 ItemDrag::PlacedPosition(engine::core::SceneObject& item) {
    if (const auto* rect = item.Get<engine::ui::UiRect>()) rect->Place();
    return item.Position();
}

Vector3 ItemDrag::Begin(engine::core::SceneObject& item, const engine::ui::PointerData& data, const std::string& startSound) {
    PlaySound(startSound);
    const Vector3 position = PlacedPosition(item);
    Vector3 offset{};
    if (const auto* rect = item.Get<engine::ui::UiRect>()) {
        // Stays zero without a rect or a pointer hit; the item then centres on the pointer.
        if (const auto pointer = SceneUtils::ScreenToWorldPoint(*rect, data.position)) offset = position - *pointer;
    }
    item.MoveToLast();
    return offset;
}

void ItemDrag::Follow(engine::core::SceneObject& item, const engine::ui::PointerData& data, Vector3 offset) {
    SceneUtils::SetScreenPos(item, data.position);
    MoveTo(item, item.Position() + offset);
}

void ItemDrag::MoveTo(engine::core::SceneObject& item, Vector3 position) {
    const engine::core::SceneObject* parent = item.Parent();
    const Vector3 local = parent != nullptr ? parent->ToLocalPoint(position) : position;
    if (engine::ui::UiRect* rect = item.Get<engine::ui::UiRect>()) {
        rect->Place();
        const Vector3 placed = item.localPosition;
        // The anchored position moves by the same local step, so a later layout keeps the item
        // here. From local x 20 to 50, an anchored x of 5 becomes 35.
        rect->anchoredPosition = rect->anchoredPosition + engine::math::Vector2{local.x - placed.x, local.y - placed.y};
    }
    item.localPosition = local;
}

engine::math::Vector2 ItemDrag::ScreenPoint(const engine::core::SceneObject& item, Vector3 position) {
    const engine::view::Camera* camera = SceneUtils::CameraOf(item);
    // Without a usable camera, world x and y serve as screen coordinates.
    if (camera == nullptr || camera->PixelWidth() <= 0 || camera->PixelHeight() <= 0) return {position.x, position.y};
    const Vector3 screen = camera->WorldToScreen(position);
    return {screen.x, screen.y};
}

float ItemDrag::ScreenDistance(const engine::core::SceneObject& item, Vector3 a, Vector3 b) {
    return engine::math::Distance(ScreenPoint(item, a), ScreenPoint(item, b));
}

void ItemDrag::PlaySound(const std::string& clip) {
    if (!clip.empty()) GuiServices::Current().playUiClip(clip);
}

korv::Task<void> ItemDrag::Finish(UIAnimationReference animation, std::string sound, std::function<void()> won) {
    // Lives until the coroutine ends, so the screen stays locked through the animation and while
    // won runs.
    const expeditions::ScreenLockHold lock;
    PlaySound(sound);
    co_await animation.Play();
    won();
}

}  // namespace tamrows::client::minigame_detail
