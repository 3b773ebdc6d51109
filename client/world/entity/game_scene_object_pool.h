#pragma once

#include <map>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/world/entity/entity_handlers.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"

namespace tamrows::client {

class EntityController;
class GameScene;

// Keeps deactivated instances of object templates for reuse, one stack per template, under a
// holder object; one per loaded scene. Main thread.
class GameSceneObjectPool {
public:
    // The free instances of one template.
    class Pool {
    public:
        Pool(engine::core::SceneObject& unallocated, const engine::core::SceneObject& source);

        // The last returned instance that still exists, moved under `parent` (keeping its local
        // placement) and activated; a new instance under `parent` when none is left.
        engine::core::SceneObject* Allocate(engine::core::SceneObject* parent);
        // Moves the instance under the free holder, deactivates and keeps it; an instance that
        // no longer exists is dropped.
        void Return(engine::core::SceneObject& instance);

        std::size_t freeCount() const { return existing_.size(); }

    private:
        engine::core::ObjectRef<engine::core::SceneObject> unallocatedTransform_;
        engine::core::ObjectRef<engine::core::SceneObject> template_;
        std::vector<engine::core::ObjectRef<engine::core::SceneObject>> existing_;
    };

    explicit GameSceneObjectPool(engine::core::SceneObject& unallocated);

    // An instance of `source` under `parent` (none for no template).
    engine::core::SceneObject* Allocate(const engine::core::SceneObject* source, engine::core::SceneObject* parent);
    // Takes the instance back when `source` has a pool and the scene is not closing; otherwise the
    // instance is left as it is and goes away with the scene.
    void Return(const engine::core::SceneObject* source, engine::core::SceneObject* instance);

    engine::core::SceneObject* unallocatedTransform() const { return unallocatedTransform_.Get(); }
    const Pool* Find(const engine::core::SceneObject* source) const;

private:
    engine::core::ObjectRef<engine::core::SceneObject> unallocatedTransform_;
    engine::core::ObjectRef<GameScene> scene_;
    std::map<const engine::core::SceneObject*, Pool> pools_;
};

// Holds an instance of `visual` from the scene's pool while its entity is seen by the camera.
class EntityVisualPooledObject : public engine::core::Component, public IEntityCameraVisibilityTracker {
public:
    engine::core::ObjectRef<engine::core::SceneObject> visual;

    void OnBecameVisible() override;
    void OnBecameInvisible() override;

    void OnEnabled() override;
    void OnDisabled() override;

    engine::core::SceneObject* instance() const { return instance_.Get(); }

    BOOST_DESCRIBE_CLASS(EntityVisualPooledObject, (), (visual), (), ())

private:
    GameSceneObjectPool* Pool() const;

    engine::core::ObjectRef<EntityController> controller_;
    engine::core::ObjectRef<engine::core::SceneObject> instance_;
};

// Destroys its object `time` seconds after it starts, or once the particle effects below it have
// had their start delay and lifetime when that is longer; disabling it destroys the object at once.
class SceneNodeTimedLife : public engine::core::Component {
public:
    float time = 0;
    bool afterParticleSystems = false;

    // The seconds the object lives.
    float Lifetime() const;

    void OnStart() override;
    void OnDisabled() override;

    BOOST_DESCRIBE_CLASS(SceneNodeTimedLife, (), (time, afterParticleSystems), (), ())
};

}  // namespace tamrows::client
