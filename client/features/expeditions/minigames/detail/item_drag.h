#pragma once

#include <functional>
#include <string>

#include "client/gui/components/ui_animations.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "engine/ui/pointer_data.h"
#include "shared/framework/core/task.h"

namespace tamrows::client::minigame_detail {

// The dragging of an item of a screen mini-game by the pointer, as the fill-up and slot games
// share it: the item's resting place, the pick-up, the follow, the put-down, and the finish of a
// won game. Positions are world points; a UI rect's anchored position moves with its object, since
// the layout places a rect's object from it. Main thread.
class ItemDrag {
public:
    // The item's world position as its rect (and those above it) place it now.
    static engine::math::Vector3 PlacedPosition(engine::core::SceneObject& item);
    // The pick-up: plays `startSound`, brings the item to the front of its siblings and returns the
    // offset between the item and the pointer's world point on its rect (none when the pointer's
    // ray misses the rect's plane).
    static engine::math::Vector3 Begin(engine::core::SceneObject& item, const engine::ui::PointerData& data,
                                       const std::string& startSound);
    // The item under the pointer plus `offset`.
    static void Follow(engine::core::SceneObject& item, const engine::ui::PointerData& data, engine::math::Vector3 offset);
    // Puts the item at the world point.
    static void MoveTo(engine::core::SceneObject& item, engine::math::Vector3 position);
    // The screen point of a world point of the item's UI, seen through the item's camera (world x
    // and y without one, as on an overlay canvas, whose world units are screen pixels).
    static engine::math::Vector2 ScreenPoint(const engine::core::SceneObject& item, engine::math::Vector3 position);
    // The distance of two world points of the item's UI on the screen, in pixels.
    static float ScreenDistance(const engine::core::SceneObject& item, engine::math::Vector3 a, engine::math::Vector3 b);
    // Plays a content sound (a clip's GUID text; empty: nothing) as a UI sound.
    static void PlaySound(const std::string& clip);
    // The finish of a won game: under the screen lock, plays `sound` and `animation` and, once the
    // animation has ended, calls `won` (which looks its board up again: it may have gone meanwhile);
    // the lock is released on every path.
    static korv::Task<void> Finish(UIAnimationReference animation, std::string sound, std::function<void()> won);
};

}  // namespace tamrows::client::minigame_detail
