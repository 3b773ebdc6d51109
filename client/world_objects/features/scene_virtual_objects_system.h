#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/kernel/delegate.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "engine/core/object_ref.h"
#include "shared/framework/core/task.h"
#include "shared/profile/system.h"

namespace tamrows::configs {
class SceneData;
}

namespace tamrows::client {

class WorldController;

// What every virtual-object provider carries besides its operations: a token that lives as long as
// the provider, so that a destruction deferred to the end of a spawn can tell whether the provider
// still exists to be asked. A copy gets a token of its own.
class SceneVirtualObjectsProviderBase {
public:
    SceneVirtualObjectsProviderBase() = default;
    SceneVirtualObjectsProviderBase(const SceneVirtualObjectsProviderBase&) {}
    SceneVirtualObjectsProviderBase& operator=(const SceneVirtualObjectsProviderBase&) { return *this; }
    virtual ~SceneVirtualObjectsProviderBase() = default;

    // Expires when the provider is destroyed.
    std::weak_ptr<const bool> lifetime() const { return lifetime_; }

private:
    std::shared_ptr<const bool> lifetime_ = std::make_shared<const bool>(true);
};

// Destroys the object of the controller (the default destruction of a virtual object).
void DestroyVirtualObject(EntityController& object);

// A feature whose world objects exist only in its own state. Main thread.
template <class TKey, class TValue>
class ISceneVirtualObjectsProvider : public SceneVirtualObjectsProviderBase {
public:
    // The (key, value) pairs of the objects that should exist now in the scene of the config (null:
    // the scene has no config); possibly none.
    virtual std::vector<std::pair<TKey, TValue>> GetVirtualObjectsOnScene(const std::shared_ptr<configs::SceneData>& scene) = 0;
    // Starts creating the object in the loaded scene; the task yields its controller (null: none).
    virtual korv::Task<EntityController*> SpawnObject(GameScene& scene, const TKey& key, const TValue& value) = 0;
    // Removes a spawned object that still exists; by default its scene object is destroyed.
    virtual void DestroyObject(EntityController& object, const TKey& key, const TValue& value) {
        (void)key;
        (void)value;
        DestroyVirtualObject(object);
    }
};

// Keeps the objects of the registered providers in step with the loaded world scene: on every
// scene change and whenever a provider asks, the objects a provider lists but has no entry for are
// spawned and the entries it no longer lists are destroyed (mark and sweep per provider). An
// entry's destruction while its spawn runs waits for the spawn to end. The entries belong to one
// scene: a scene change drops those of the scene before (its objects died with it; a spawn still
// running then is destroyed when it ends). A client system, made anew on every initialisation.
// Main thread.
class SceneVirtualObjectsSystem : public System<SceneVirtualObjectsSystem> {
public:
    // The objects of one provider.
    class ProviderObjects {
    public:
        virtual ~ProviderObjects() = default;
        // Mark and sweep against the scene.
        virtual void RefreshSpawnedObjects(GameScene& scene) = 0;
        // Destroys every entry in list order and empties the list.
        virtual void Dispose() = 0;
        // Forgets the entries of a scene that is gone: their objects died with it; a spawn still
        // running is destroyed when it ends.
        virtual void DropEntries() = 0;
    };

    // Subscribes to the world controller's scene changes (which reports the current scene at once);
    // without a world controller yet, the first provider registration subscribes.
    void Init() override;
    // Unsubscribes; the objects stay with their scene.
    void Dispose() override;

    // The loaded scene changed: the entries of the scene before are dropped, then every provider
    // is refreshed for `scene` in registration order.
    void SceneChanged(GameScene* scene);

    // Registers the provider (a second registration changes nothing) and refreshes it at once
    // when a scene is loaded. The provider must stay alive until it is removed.
    template <class TKey, class TValue>
    void AddVirtualObjectsProvider(ISceneVirtualObjectsProvider<TKey, TValue>& provider);
    // Unregisters the provider and destroys its objects; nothing when it was not registered.
    template <class TKey, class TValue>
    void RemoveVirtualObjectsProvider(ISceneVirtualObjectsProvider<TKey, TValue>& provider);
    // Refreshes the provider when it is registered and a scene is loaded.
    template <class TKey, class TValue>
    void RefreshVirtualObjectsProvider(ISceneVirtualObjectsProvider<TKey, TValue>& provider);
    // After a refresh, the (key, controller) pairs of the provider's entries whose spawn succeeded
    // and whose object still exists, in entry order; none when it is not registered.
    template <class TKey, class TValue>
    std::vector<std::pair<TKey, EntityController*>> GetAllSpawnedEntitiesByProvider(
        ISceneVirtualObjectsProvider<TKey, TValue>& provider);
    // Without refreshing, the object of the provider's entry of an equal key when its spawn
    // succeeded and the object exists; else null (also when the provider is not registered).
    template <class TKey, class TValue>
    EntityController* TryGetSpawnedEntityByKey(ISceneVirtualObjectsProvider<TKey, TValue>& provider, const TKey& key);

    // The loaded scene, or null.
    GameScene* currentScene() const { return currentScene_.Get(); }

    template <class TKey, class TValue>
    class TypedProviderObjects;

private:
    struct Registration {
        const SceneVirtualObjectsProviderBase* provider;
        std::unique_ptr<ProviderObjects> objects;
    };
    ProviderObjects* Find(const SceneVirtualObjectsProviderBase& provider) const;
    // Subscribes to the world controller's scene changes once there is one.
    void Subscribe();

    std::vector<Registration> providers_;
    engine::core::ObjectRef<GameScene> currentScene_;
    Delegate<GameScene*> sceneChanged_;
    // The controller subscribed to, compared with the current one and never dereferenced: the
    // system may outlive its run's object table.
    const WorldController* subscribedTo_ = nullptr;
};

namespace detail {
// Logs a failed spawn of a virtual object.
void LogVirtualObjectSpawnFailure(const std::exception_ptr& error);
}  // namespace detail

// The entries of one provider with keys of TKey and values of TValue.
template <class TKey, class TValue>
class SceneVirtualObjectsSystem::TypedProviderObjects final : public SceneVirtualObjectsSystem::ProviderObjects {
public:
    // The object a spawn created, set when the spawn succeeds.
    struct Spawn {
        korv::Task<EntityController*> task;
        engine::core::ObjectRef<EntityController> object;
    };
    struct Entry {
        TKey key;
        // As it was when the object was spawned.
        TValue value;
        std::shared_ptr<Spawn> spawn;
        // The refresh that last listed the key.
        std::uint32_t updateId = 0;
    };

    explicit TypedProviderObjects(ISceneVirtualObjectsProvider<TKey, TValue>& provider) : provider_(provider) {}

    void RefreshSpawnedObjects(GameScene& scene) override {
        const std::uint32_t current = ++updateId_;
        for (auto& [key, value] : provider_.GetVirtualObjectsOnScene(scene.attachedSceneData.Get())) {
            if (Entry* entry = Find(key)) {
                entry->updateId = current;
                continue;
            }
            spawnedObjects_.push_back(Entry{key, value, StartSpawn(scene, key, value), current});
        }
        for (std::size_t i = spawnedObjects_.size(); i-- > 0;) {
            if (spawnedObjects_[i].updateId == current) continue;
            Entry removed = std::move(spawnedObjects_[i]);
            spawnedObjects_.erase(spawnedObjects_.begin() + static_cast<std::ptrdiff_t>(i));
            Destroy(removed);
        }
    }

    void Dispose() override {
        std::vector<Entry> entries = std::move(spawnedObjects_);
        spawnedObjects_.clear();
        for (Entry& entry : entries) Destroy(entry);
    }

    void DropEntries() override {
        std::vector<Entry> entries = std::move(spawnedObjects_);
        spawnedObjects_.clear();
        for (Entry& entry : entries) {
            if (!entry.spawn->task.IsCompleted()) Destroy(entry);
        }
    }

    const std::vector<Entry>& spawnedObjects() const { return spawnedObjects_; }

    EntityController* SpawnedObject(const TKey& key) {
        const Entry* entry = Find(key);
        return entry == nullptr ? nullptr : entry->spawn->object.Get();
    }

private:
    Entry* Find(const TKey& key) {
        const std::equal_to<TKey> comparer;
        auto found = std::find_if(spawnedObjects_.begin(), spawnedObjects_.end(), [&](const Entry& e) { return comparer(e.key, key); });
        return found == spawnedObjects_.end() ? nullptr : &*found;
    }

    std::shared_ptr<Spawn> StartSpawn(GameScene& scene, const TKey& key, const TValue& value) {
        auto spawn = std::make_shared<Spawn>();
        try {
            spawn->task = provider_.SpawnObject(scene, key, value);
        } catch (...) {
            spawn->task = korv::Task<EntityController*>::FromException(std::current_exception());
        }
        if (!spawn->task.IsValid()) spawn->task = korv::Task<EntityController*>::FromResult(nullptr);
        // The continuation holds the spawn weakly: the task keeps its continuations until it ends.
        std::weak_ptr<Spawn> weak = spawn;
        spawn->task.OnCompleted([weak] {
            auto alive = weak.lock();
            if (alive == nullptr) return;
            if (alive->task.IsFaulted()) {
                detail::LogVirtualObjectSpawnFailure(alive->task.Exception());
                return;
            }
            alive->object = alive->task.GetResult();
        });
        return spawn;
    }

    // Destroys the entry's object now, or when its spawn ends; a failed spawn has nothing to
    // destroy. A provider gone by then leaves the default destruction.
    void Destroy(const Entry& entry) {
        const std::shared_ptr<Spawn>& spawn = entry.spawn;
        if (spawn->task.IsCompleted()) {
            if (EntityController* object = spawn->object.Get()) provider_.DestroyObject(*object, entry.key, entry.value);
            return;
        }
        auto* provider = &provider_;
        spawn->task.OnCompleted([spawn, provider, lifetime = provider_.lifetime(), key = entry.key, value = entry.value] {
            if (spawn->task.IsFaulted()) return;
            EntityController* object = spawn->task.GetResult();
            if (object == nullptr) return;
            if (lifetime.expired()) {
                DestroyVirtualObject(*object);
            } else {
                provider->DestroyObject(*object, key, value);
            }
        });
    }

    ISceneVirtualObjectsProvider<TKey, TValue>& provider_;
    std::vector<Entry> spawnedObjects_;
    std::uint32_t updateId_ = 0;
};

template <class TKey, class TValue>
void SceneVirtualObjectsSystem::AddVirtualObjectsProvider(ISceneVirtualObjectsProvider<TKey, TValue>& provider) {
    if (Find(provider) != nullptr) return;
    Subscribe();
    providers_.push_back({&provider, std::make_unique<TypedProviderObjects<TKey, TValue>>(provider)});
    if (GameScene* scene = currentScene()) providers_.back().objects->RefreshSpawnedObjects(*scene);
}

template <class TKey, class TValue>
void SceneVirtualObjectsSystem::RemoveVirtualObjectsProvider(ISceneVirtualObjectsProvider<TKey, TValue>& provider) {
    auto found = std::find_if(providers_.begin(), providers_.end(), [&](const Registration& r) { return r.provider == &provider; });
    if (found == providers_.end()) return;
    std::unique_ptr<ProviderObjects> objects = std::move(found->objects);
    providers_.erase(found);
    objects->Dispose();
}

template <class TKey, class TValue>
void SceneVirtualObjectsSystem::RefreshVirtualObjectsProvider(ISceneVirtualObjectsProvider<TKey, TValue>& provider) {
    ProviderObjects* objects = Find(provider);
    GameScene* scene = currentScene();
    if (objects != nullptr && scene != nullptr) objects->RefreshSpawnedObjects(*scene);
}

template <class TKey, class TValue>
std::vector<std::pair<TKey, EntityController*>> SceneVirtualObjectsSystem::GetAllSpawnedEntitiesByProvider(
    ISceneVirtualObjectsProvider<TKey, TValue>& provider) {
    std::vector<std::pair<TKey, EntityController*>> result;
    auto* objects = static_cast<TypedProviderObjects<TKey, TValue>*>(Find(provider));
    if (objects == nullptr) return result;
    if (GameScene* scene = currentScene()) objects->RefreshSpawnedObjects(*scene);
    for (const auto& entry : objects->spawnedObjects()) {
        if (EntityController* object = entry.spawn->object.Get()) result.emplace_back(entry.key, object);
    }
    return result;
}

template <class TKey, class TValue>
EntityController* SceneVirtualObjectsSystem::TryGetSpawnedEntityByKey(ISceneVirtualObjectsProvider<TKey, TValue>& provider, const TKey& key) {
    auto* objects = static_cast<TypedProviderObjects<TKey, TValue>*>(Find(provider));
    return objects == nullptr ? nullptr : objects->SpawnedObject(key);
}

}  // namespace tamrows::client
