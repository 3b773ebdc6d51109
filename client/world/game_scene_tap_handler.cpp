/*
 * Turns one press into a long tap, a tap or nothing, according to how long it lasted. Updates may
 * fire the long tap while the press is held, and the release handles only shorter presses.
 */
#include "client/world/game_scene_tap_handler.h"

#include "client/world/world_services.h"

namespace tamrows::client {

GameSceneTapHandler::GameSceneTapHandler(IDefaultTapHandler& handler) : object_(&handler.tapObject()), handler_(&handler) {}

// The raw pointer is valid only while the object lives, so callers go through this check.
IDefaultTapHandler* GameSceneTapHandler::handler() const { return object_ ? handler_ : nullptr; }

bool GameSceneTapHandler::UpdateGestureControl(engine::ui::PointerData* pointer, float duration) {
    IDefaultTapHandler* h = handler();
    if (h == nullptr || pointer == nullptr) return true;
    // A long tap held back by a tutorial keeps the gesture running and is tried again at the next
    // update.
    if (duration >= LONG_TAP_DURATION && pointer->eligibleForClick &&
        WorldServices::Current().tutorialLetsThrough(WorldEventType::LongTap, *h) && h->spawned()) {
        h->LongTap(pointer);
        return false;
    }
    return true;
}

void GameSceneTapHandler::StopGestureControl(engine::ui::PointerData* pointer, float duration) {
    IDefaultTapHandler* h = handler();
    if (h == nullptr || pointer == nullptr || duration >= LONG_TAP_DURATION || !pointer->eligibleForClick) return;
    if (!WorldServices::Current().tutorialLetsThrough(WorldEventType::Tap, *h)) return;
    if (h->spawned()) {
        h->Tap(pointer);
    } else {
        h->TapInactive(pointer);
    }
}

}  // namespace tamrows::client
