#pragma once

#include <boost/describe/class.hpp>

#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "shared/profile/scene_id.h"

namespace tamrows::client {

class GameScene;

// Whether a world object is shown and takes part in the world.
enum class ObjectSpawnState : std::int32_t { Despawned = 0, NonInteractable = 1, Spawned = 2 };

// The controller of one interactive world object, in its least form: the object's scene id (0 for
// a service object) and its attachment to the scene that registered it, after which it counts as
// spawned. Main thread.
class EntityController : public engine::core::Component {
public:
    // The object's id in its scene's config; SceneId::None for service objects and helpers.
    SceneId id = SceneId::None;

    // Joins `scene`: the scene's load calls it for every registered entity, and for service
    // objects and helper characters without registration. An exception fails only this entity.
    virtual void Attach(GameScene& scene);

    // The scene it was attached to, or null.
    GameScene* scene() const;
    ObjectSpawnState spawnState() const { return spawnState_; }
    bool spawned() const { return spawnState_ == ObjectSpawnState::Spawned; }

protected:
    void SetSpawnState(ObjectSpawnState state) { spawnState_ = state; }

private:
    engine::core::ObjectRef<engine::core::Component> scene_;
    ObjectSpawnState spawnState_ = ObjectSpawnState::Despawned;

public:
    BOOST_DESCRIBE_CLASS(EntityController, (), (id), (), ())
};

}  // namespace tamrows::client
