#pragma once

#include <cstdint>
#include <memory>

#include "client/gui/core/world_tooltip.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "engine/ui/pointer_data.h"

namespace tamrows::client {

// Whatever may hold the world pointer: the world camera, the scene's tap handler, the player
// avatar, a map tool's drag handler. The world controller gives the pointer to one at a time.
// Main thread.
class IGestureControl {
public:
    virtual ~IGestureControl() = default;
    // The control receives the pointer.
    virtual void StartGestureControl(engine::ui::PointerData* pointer) = 0;
    // Called every frame while the control holds the pointer; `duration` is the engine time in
    // seconds since the gesture started. False ends the gesture.
    virtual bool UpdateGestureControl(engine::ui::PointerData* pointer, float duration) = 0;
    // The gesture ends: `pointer` is the lifted pointer, or null when the gesture was taken away
    // or ended by itself.
    virtual void StopGestureControl(engine::ui::PointerData* pointer, float duration) = 0;
    // True when a drag that starts during the gesture turns it into camera control.
    virtual bool stopOnDrag() const = 0;
};

// Anything a world tap can hit (an entity's controller, a mini-game's path segment): a component
// below the collider that was hit. Main thread.
class IDefaultTapHandler {
public:
    virtual ~IDefaultTapHandler() = default;
    // A gesture of its own that replaces the tap, or null.
    virtual std::shared_ptr<IGestureControl> GetOverrideTapGestureControl(engine::math::Vector2 screenPos) = 0;
    // A tap on it while it is not spawned.
    virtual void TapInactive(engine::ui::PointerData* pointer) = 0;
    virtual void Tap(engine::ui::PointerData* pointer) = 0;
    virtual void LongTap(engine::ui::PointerData* pointer) = 0;
    // Higher wins; INT32_MIN: never tapped.
    virtual std::int32_t tapPriority() const = 0;
    // The scene object it lives on.
    virtual engine::core::SceneObject& tapObject() const = 0;
    virtual bool spawned() const = 0;
    // The container of its world-anchored UI, or null.
    virtual engine::core::SceneObject* GetUi() const { return nullptr; }
};

// Whether a world object is shown and takes part in the world.
enum class ObjectSpawnState : std::int32_t { Despawned = 0, NonInteractable = 1, Spawned = 2 };

// Something carrying world-anchored UI that a click on that UI reaches: an entity, or a free
// position. Main thread.
class IWorldUiTarget {
public:
    virtual ~IWorldUiTarget() = default;
    // The world point its UI container follows.
    virtual engine::math::Vector3 uiPivot() const = 0;
    virtual ObjectSpawnState spawnType() const = 0;
    // Whether it is spawned (only a spawned target takes UI taps).
    bool uiTargetSpawned() const { return spawnType() == ObjectSpawnState::Spawned; }
};

// The receiver of world taps: the map tool screens while installed, else the scene itself.
// Main thread.
class IWorldTool {
public:
    virtual ~IWorldTool() = default;
    // The tool is replaced.
    virtual void StopTool() = 0;
    // A press at the screen point: the gesture that takes it, or null.
    virtual std::shared_ptr<IGestureControl> Tap(engine::math::Vector2 screenPos) = 0;
    // A click (or long tap) on the world UI of `target`.
    virtual void UiTap(IWorldUiTarget* target, engine::ui::PointerData* pointer, bool isLongTap) = 0;
};

// The world events that a tutorial step may hold back.
enum class WorldEventType : std::int32_t { Tap = 0, LongTap = 1 };

}  // namespace tamrows::client
