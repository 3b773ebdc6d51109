#pragma once

#include <functional>
#include <memory>

#include "client/world/entity/entity_handlers.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "shared/profile/asset_reference.h"
#include "shared/framework/core/event.h"

namespace tamrows::client {

class EntityViewBase;

// The look shown under one transform of an entity: swaps the shown asset (a view object of the
// entity, deactivated when replaced, or an instance of a loaded object template, destroyed when
// replaced), drops a load that a newer request replaced, and can hold a change back until the
// popup queue is free. Fades are the state animation's; a view without one switches at once.
// Owned by a controller or a behaviour. Main thread.
class EntityPart {
public:
    EntityPart(engine::core::SceneObject& holder, engine::core::SceneObject* initialAsset, engine::math::Vector3 localPosition);

    // The controller's entry: the view's object, or its template when it has one; animated unless
    // Instant, and held back only for Animate on a view that waits for the player.
    void SetView(EntityViewBase* view, UpdateViewMode mode);
    // A loaded instance of the referenced template (none: removes what is shown). Started and not
    // awaited; the latest request wins.
    void SetView(const AssetReference<engine::core::SceneObject>& reference, bool animate, bool waitForPlayer);
    // An existing object.
    void SetView(engine::core::SceneObject* object, bool animate, bool waitForPlayer);
    // Applies a finished load unless a newer request replaced it.
    void SetViewContinue(const AssetReference<engine::core::SceneObject>& reference, const std::shared_ptr<engine::core::SceneObject>& loaded,
                         bool animate);
    // The swap itself.
    void SetViewRaw(engine::core::SceneObject* newView, bool animate, bool isTemplate);
    // Destroys a temporary asset, deactivates any other.
    static void RemovePreviousAsset(engine::core::SceneObject* asset, bool temporaryAsset);
    // Runs the deferred change now, if there is one.
    void RefreshAsPlayerActive();

    template <class T>
    T* GetComponent() const {
        engine::core::SceneObject* shown = asset();
        return shown != nullptr ? shown->Get<T>() : nullptr;
    }
    engine::core::SceneObject* asset() const { return asset_.Get(); }
    bool temporaryAsset() const { return temporaryAsset_; }
    engine::math::Vector3 localPosition() const { return localPosition_; }
    bool hasDeferredChange() const { return static_cast<bool>(refreshTrigger_); }
    // Raised after every applied change.
    korv::Subscription AddViewChanged(std::function<void()> listener) { return onViewChanged_.Subscribe(std::move(listener)); }

private:
    void Defer(std::function<void()> change);

    engine::core::ObjectRef<engine::core::SceneObject> holder_;
    engine::math::Vector3 localPosition_{};
    bool temporaryAsset_ = false;
    engine::core::ObjectRef<engine::core::SceneObject> asset_;
    AssetReference<engine::core::SceneObject> current_;
    AssetReference<engine::core::SceneObject> pending_;
    std::shared_ptr<std::function<void()>> refreshTrigger_;
    korv::Event<> onViewChanged_;
    // Lets a load or deferred change that outlives the part see that it is gone.
    std::shared_ptr<EntityPart*> self_ = std::make_shared<EntityPart*>(this);

public:
    ~EntityPart() { *self_ = nullptr; }
    EntityPart(const EntityPart&) = delete;
    EntityPart& operator=(const EntityPart&) = delete;
};

}  // namespace tamrows::client
