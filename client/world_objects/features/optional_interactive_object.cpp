/*
 * Ties a world object's appearance to the comeback bonus module. On attach it waits for the
 * requirement to try the activation, and subscribes to module changes to follow visibility.
 * Derived classes supply the requirement, the visibility test, the activation and the window,
 * while this code decides when each is called. When the object turns hidden, an effect is placed
 * while the view update waits half a second.
 */
#include "client/world_objects/features/optional_interactive_object.h"

#include "client/kernel/await.h"
#include "client/kernel/game_callbacks.h"
#include "engine/core/object_table.h"
#include "shared/modules/bonuses/comeback_bonus.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

const modules::ComebackBonus* OptionalInteractiveObject::comebackBonus() {
    // The module instance is touched only with a current profile, so callers must handle null.
    return korv::Profile::current() != nullptr ? &modules::ComebackBonus::Instance() : nullptr;
}

void OptionalInteractiveObject::OnAttach(GameScene& scene) {
    EntityBehaviour::OnAttach(scene);
    const engine::core::ObjectRef<OptionalInteractiveObject> self(this);
    if (GameCallbacks* callbacks = GameCallbacks::Instance()) {
        callbacks->WaitForRequirement(GetRequirement(), Action([self] {
            if (OptionalInteractiveObject* object = self.Get()) AwaitableExtensions::Eat(object->TryActivate());
        }));
    }
    // Records the starting state before subscribing, so the first change is compared with what
    // held on attach.
    isVisible = IsVisible();
    visibilitySubscription_ = korv::Module<modules::ComebackBonus>::Changed([self] {
        if (OptionalInteractiveObject* object = self.Get()) AwaitableExtensions::Eat(object->UpdateVisibility());
    });
}

void OptionalInteractiveObject::Tap(engine::ui::PointerData* pointer) {
    EntityBehaviour::Tap(pointer);
    AwaitableExtensions::Eat(OpenWindow());
}

void OptionalInteractiveObject::OnDestroying() {
    EntityBehaviour::OnDestroying();
    // The effect hangs under the owner's parent, so it would not go away with the owner by itself.
    if (engine::core::SceneObject* effect = spawned.Get()) engine::core::Destroy(effect);
    visibilitySubscription_ = korv::Subscription();
}

korv::Task<void> OptionalInteractiveObject::UpdateVisibility() {
    const bool visible = IsVisible();
    // A module change that leaves visibility as it was ends here, without an effect or a view
    // update.
    if (visible == isVisible) co_return;
    // Stored before the delay, so a change during it is compared with the newest state. Hidden at
    // 0 s and visible again at 0.3 s, both runs pass the check and refresh the view at about 0.5 s
    // and 0.8 s.
    isVisible = visible;
    const engine::core::ObjectRef<OptionalInteractiveObject> self(this);
    // Not awaited, so the effect loads during the delay instead of lengthening it.
    if (!visible && destroyVfx.IsSet()) AwaitableExtensions::Eat(PlaceDestroyEffect());
    co_await Await::GetAwaiter(0.5f);
    if (OptionalInteractiveObject* object = self.Get()) object->TryUpdateEntityView();
}

korv::Task<void> OptionalInteractiveObject::PlaceDestroyEffect() {
    if (engine::core::SceneObject* previous = spawned.Get()) engine::core::Destroy(previous);
    spawned = nullptr;
    const engine::core::ObjectRef<OptionalInteractiveObject> self(this);
    // Taken before the load, because the object may be gone once the effect arrives.
    const engine::math::Vector3 at = position();
    engine::core::SceneObject* effect = co_await BundlerImageUtils::InstantiateAsync(destroyVfx, Owner().Parent(), true);
    if (effect == nullptr) co_return;
    OptionalInteractiveObject* object = self.Get();
    if (object == nullptr) {
        // With the object gone, nothing would hold a reference to the new effect, so it is
        // destroyed here.
        engine::core::Destroy(effect);
        co_return;
    }
    // Another hiding may have placed its effect meanwhile: one instance stays.
    if (engine::core::SceneObject* other = object->spawned.Get()) engine::core::Destroy(other);
    effect->SetPosition(at);
    effect->SetRotation(engine::math::Quaternion::Identity());
    object->spawned = effect;
}

}  // namespace tamrows::client
