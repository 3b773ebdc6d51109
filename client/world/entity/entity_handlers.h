#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "client/kernel/routine.h"
#include "client/world/world_input.h"
#include "engine/math/vector.h"
#include "engine/ui/pointer_data.h"
#include "shared/localization/lstring.h"

namespace engine::core {
class SceneObject;
}
namespace engine::nav {
class NavigationAgent;
}

namespace tamrows::client {

class EntityController;
class GameScene;
class RendererGroup;
class WorldUIHolder;

// How a view change is shown: at once, animated (and held back while the player is busy, for
// views that ask for it), or animated without waiting.
enum class UpdateViewMode : std::int32_t { Instant = 0, Animate = 1, AnimateAsPlayer = 2 };

// The marker every role a behaviour may offer its controller derives from. A behaviour offers a
// role by implementing its interface; the controller asks for the current handler of a role on
// every use (EntityController::GetHandler).
class IEntityBehaviourHandler {
public:
    virtual ~IEntityBehaviourHandler() = default;
};

// Lets a behaviour decline to be the handler of role T for now.
template <class T>
class IShouldHandle {
public:
    virtual ~IShouldHandle() = default;
    virtual bool ShouldHandle() const = 0;
};

// Taps on the object, and its tap priority (higher wins the scene's tap target choice).
class IEntityTapHandler : public IEntityBehaviourHandler {
public:
    virtual void Tap(engine::ui::PointerData* pointer) = 0;
    virtual std::int32_t tapPriority() const = 0;
};

class IEntityLongTapHandler : public IEntityBehaviourHandler {
public:
    virtual void LongTap(engine::ui::PointerData* pointer) = 0;
};

// Whether the object may spawn: false keeps it despawned whatever the clouds show.
class IEntitySpawnHandler : public IEntityBehaviourHandler {
public:
    virtual bool shouldSpawn() const = 0;
    virtual bool unspawnedStatePossible() const = 0;
};

// Lets the object show, faded and not tappable, under partly open clouds.
class IEntityVisibleInNearbyClouds : public IEntityBehaviourHandler {};

// The name of the view to show instead of the default choice; none or empty: the default choice.
class IEntityViewHandler : public IEntityBehaviourHandler {
public:
    virtual std::optional<std::string> GetOverriddenViewState() const = 0;
};

// Fills the object's world UI after each state update while it is spawned.
class IEntityOverheadUi : public IEntityBehaviourHandler {
public:
    virtual void UpdateOverheadUi(WorldUIHolder& ui) = 0;
};

// The record the scene export writes for the object (its entry in the scene configuration).
template <class T>
class IHasSceneData : public IEntityBehaviourHandler {
public:
    virtual std::shared_ptr<T> GetSceneData() const = 0;
};
// Where the object stands when it spawns.
class IEntityStartingPosition : public IEntityBehaviourHandler {
public:
    virtual void GetDefaultPosition(engine::math::Vector3& position, float& rotation, engine::core::SceneObject*& plane) = 0;
};

// What an action routine may touch: the controller implements all of it.
class IEntityActionScope {
public:
    virtual ~IEntityActionScope() = default;
    virtual RendererGroup* rendererGroup() const = 0;
    virtual engine::math::Vector3 position() const = 0;
    virtual void setPosition(engine::math::Vector3 value) = 0;
    virtual float rotation() const = 0;
    virtual void setRotation(float degrees) = 0;
    virtual GameScene* scene() const = 0;
    virtual EntityController& entity() = 0;
    virtual engine::core::SceneObject* plane() const = 0;
    virtual void setPlane(engine::core::SceneObject* value) = 0;
    // The character animation component (an ICharacterAnimationSlot) on the object or below it;
    // null when there is none.
    virtual engine::core::Component* GetAnimation() const = 0;
    virtual engine::math::Vector3 predictedPosition() const = 0;
    virtual void setPredictedPosition(engine::math::Vector3 value) = 0;
    virtual engine::nav::NavigationAgent& agent() = 0;
    virtual bool behaviourSkipMode() const = 0;
    virtual void setBehaviourSkipMode(bool value) = 0;
};

// The idle action supply: the next routine the object runs, or none.
class IEntityActions : public IEntityBehaviourHandler {
public:
    virtual std::shared_ptr<IRoutine> NextAction(IEntityActionScope& scope) = 0;
};

class IEntityName : public IEntityBehaviourHandler {
public:
    virtual korv::localization::LStringPtr entityName() const = 0;
};

// Objects that move: their centre for others to aim at.
class IMobileEntity : public IEntityBehaviourHandler {
public:
    virtual engine::math::Vector3 GetCenter() const = 0;
    virtual void SetCenter(engine::math::Vector3 center) = 0;
};

class ISecretEntity : public IEntityBehaviourHandler {};

// Marks behaviours that belong to an expedition node's scene build.
class IEntitySceneBuildHandler : public IEntityBehaviourHandler {};

// Told when the object's renderer enters or leaves the camera's view; registered explicitly
// (EntityController::AddVisibilityTracker).
class IEntityCameraVisibilityTracker {
public:
    virtual ~IEntityCameraVisibilityTracker() = default;
    virtual void OnBecameVisible() = 0;
    virtual void OnBecameInvisible() = 0;
};

}  // namespace tamrows::client
