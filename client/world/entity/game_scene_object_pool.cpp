/*
 * Reuses template instances within a scene and ends the life of timed objects. The scene pool
 * finds or creates a stack per template, and a pooled visual borrows from it when its entity
 * becomes visible and gives the instance back when the entity leaves view or the component is
 * disabled. References are checked again at each use, since objects can be destroyed while a pool
 * or component still remembers them. Timed objects don't use the pool: a routine destroys them
 * after a computed delay.
 */
#include "client/world/entity/game_scene_object_pool.h"

#include <algorithm>

#include "client/gui/core/gui_context.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "engine/core/object_table.h"
#include "engine/loop/routine_task.h"
#include "engine/particles/particle_emitter.h"

namespace tamrows::client {

using engine::core::SceneObject;

GameSceneObjectPool::Pool::Pool(SceneObject& unallocated, const SceneObject& source)
    : unallocatedTransform_(&unallocated), template_(const_cast<SceneObject*>(&source)) {}

SceneObject* GameSceneObjectPool::Pool::Allocate(SceneObject* parent) {
    // With A, B and C stored and C since destroyed, C is popped and dropped, B is handed out and A
    // stays.
    while (!existing_.empty()) {
        SceneObject* instance = existing_.back().Get();
        existing_.pop_back();
        // An instance destroyed while it waited is dropped.
        if (instance == nullptr) continue;
        instance->SetParent(parent, false);
        instance->SetActive(true);
        return instance;
    }
    SceneObject* source = template_.Get();
    // The template is needed only for a new copy; stored instances are still handed out after it
    // is gone.
    if (source == nullptr) return nullptr;
    return &source->Table().Instantiate(*source, parent, false);
}

void GameSceneObjectPool::Pool::Return(SceneObject& instance) {
    // Tracks the instance through the steps below, as it may cease to exist during the move or the
    // deactivation; only a survivor is stored.
    const engine::core::ObjectRef<SceneObject> ref(&instance);
    SceneObject* holder = unallocatedTransform_.Get();
    if (!ref || holder == nullptr) return;
    try {
        instance.SetParent(holder, false);
        if (!ref) return;
        instance.SetActive(false);
        if (ref) existing_.push_back(ref);
    } catch (...) {
        // An instance that went away while it was moved is not kept.
    }
}

GameSceneObjectPool::GameSceneObjectPool(SceneObject& unallocated)
    : unallocatedTransform_(&unallocated), scene_(unallocated.FindInParents<GameScene>(true)) {}

SceneObject* GameSceneObjectPool::Allocate(const SceneObject* source, SceneObject* parent) {
    if (source == nullptr) return nullptr;
    auto found = pools_.find(source);
    if (found == pools_.end()) {
        SceneObject* holder = unallocatedTransform_.Get();
        if (holder == nullptr) return nullptr;
        // A pool is made on the first request for its template, so returning an instance for a
        // template never requested here does nothing.
        found = pools_.emplace(source, Pool(*holder, *source)).first;
    }
    return found->second.Allocate(parent);
}

void GameSceneObjectPool::Return(const SceneObject* source, SceneObject* instance) {
    if (instance == nullptr) return;
    const auto found = pools_.find(source);
    if (found == pools_.end()) return;
    const GameScene* scene = scene_.Get();
    if (scene != nullptr && scene->closing()) return;
    found->second.Return(*instance);
}

const GameSceneObjectPool::Pool* GameSceneObjectPool::Find(const SceneObject* source) const {
    const auto found = pools_.find(source);
    return found == pools_.end() ? nullptr : &found->second;
}

GameSceneObjectPool* EntityVisualPooledObject::Pool() const {
    GameScene* scene = FindInParents<GameScene>(true);
    return scene == nullptr ? nullptr : scene->objectPool();
}

void EntityVisualPooledObject::OnEnabled() {
    EntityController* controller = FindInChildren<EntityController>(true);
    // Must be set before the tracker is added: the controller may report visibility during that
    // call, and the handler ignores it while this reference is empty.
    controller_ = controller;
    // A controller tells a tracker at once when its object is already visible.
    if (controller != nullptr) controller->AddVisibilityTracker(*this);
}

void EntityVisualPooledObject::OnDisabled() {
    // Runs while the controller reference is still set; clearing that first would make the
    // instance be destroyed instead of going back to the pool.
    OnBecameInvisible();
    if (EntityController* controller = controller_.Get()) controller->RemoveVisibilityTracker(*this);
    controller_ = nullptr;
}

void EntityVisualPooledObject::OnBecameVisible() {
    // The instance check keeps a repeated report from borrowing a second copy.
    if (!controller_ || !visual || instance_) return;
    if (GameSceneObjectPool* pool = Pool()) instance_ = pool->Allocate(visual.Get(), &Owner());
}

void EntityVisualPooledObject::OnBecameInvisible() {
    SceneObject* held = instance_.Get();
    // Cleared before the instance is handed on, so a repeated call finds nothing to give back.
    instance_ = nullptr;
    if (held == nullptr) return;
    GameSceneObjectPool* pool = Pool();
    if (!controller_ || pool == nullptr) {
        held->Table().Destroy(held);
        return;
    }
    pool->Return(visual.Get(), held);
}

float SceneNodeTimedLife::Lifetime() const {
    float seconds = time;
    if (!afterParticleSystems) return seconds;
    for (const engine::particles::ParticleEmitter* emitter : FindAllInChildren<engine::particles::ParticleEmitter>(false)) {
        if (!emitter->enabled()) continue;
        // Takes the longest span, not a sum: with a time of 2, an emitter with delay 0.5 and
        // lifetime 3 gives 3.5 seconds, while a time of 5 stays 5.
        seconds = std::max(seconds, emitter->start.delay.Constant() + emitter->start.lifetime.Constant());
    }
    return seconds;
}

namespace {
engine::loop::RoutineTask DestroyAfter(SceneObject& object, float seconds) {
    co_yield engine::loop::Seconds(seconds);
    object.Table().Destroy(&object);
}
}  // namespace

void SceneNodeTimedLife::OnStart() {
    GuiContext* context = GuiContext::Existing();
    if (context == nullptr) return;
    // The lifetime is computed once here, so later changes to the time or the emitters don't move
    // the end.
    context->routines().Start(*this, DestroyAfter(Owner(), Lifetime()));
}

void SceneNodeTimedLife::OnDisabled() { Owner().Table().Destroy(&Owner()); }

}  // namespace tamrows::client
