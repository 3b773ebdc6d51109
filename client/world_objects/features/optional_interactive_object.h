#pragma once

#include <memory>

#include <boost/describe/class.hpp>

#include "client/gui/core/bundler_image_utils.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/scenery/scene_preset_fields.h"
#include "client/world/entity/entity_handlers.h"
#include "engine/core/object_ref.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"
#include "shared/profile/icon.h"
#include "shared/profile/requirement.h"

namespace tamrows::modules {
class ComebackBonus;
}

namespace tamrows::client {

namespace detail {
// The two filters of an optional object under names of their own, so that one object answers both.
class OptionalTapFilter : public IShouldHandle<IEntityTapHandler> {
public:
    bool ShouldHandle() const final { return TapAllowed(); }
    virtual bool TapAllowed() const = 0;
};
class OptionalSpawnFilter : public IShouldHandle<IEntitySpawnHandler> {
public:
    bool ShouldHandle() const final { return SpawnAnswerAsked(); }
    virtual bool SpawnAnswerAsked() const = 0;
};
}  // namespace detail

// An authored object of the home scene that exists for a retention feature of the comeback-bonus
// module: spawned and tappable while the feature is visible, it activates the feature once its
// requirement holds, and a tap opens the feature's window. When it becomes hidden it leaves its
// destroy effect where it stood. Main thread.
class OptionalInteractiveObject : public EntityBehaviour,
                                  public IEntityTapHandler,
                                  public IEntitySpawnHandler,
                                  public detail::OptionalTapFilter,
                                  public detail::OptionalSpawnFilter {
public:
    // The effect played where the object stood when it becomes hidden (optional; set by code).
    ObjectTemplateReference destroyVfx;
    // The visibility last seen.
    bool isVisible = false;
    // The effect instance in the scene, if any.
    engine::core::ObjectRef<engine::core::SceneObject> spawned;

    OptionalInteractiveObject() = default;
    OptionalInteractiveObject(const OptionalInteractiveObject& other) : EntityBehaviour(other), destroyVfx(other.destroyVfx) {}

    virtual bool IsVisible() const = 0;
    virtual Requirement GetRequirement() const = 0;
    virtual std::shared_ptr<Icon> GetOverheadIcon() const = 0;
    // Activates the feature; run once the requirement holds.
    virtual korv::Task<void> TryActivate() = 0;
    // Opens the feature's window (the task ends when it closes, at once when it is on top already).
    virtual korv::Task<void> OpenWindow() = 0;

    // Remembers the visibility, arms the activation at the requirement and follows the module.
    void OnAttach(GameScene& scene) override;
    // The common tap reaction, then the window (not awaited).
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }
    bool shouldSpawn() const override { return false; }
    bool unspawnedStatePossible() const override { return true; }
    bool TapAllowed() const override { return IsVisible(); }
    // The spawn answer counts only while the feature is hidden.
    bool SpawnAnswerAsked() const override { return !IsVisible(); }
    void OnDestroying() override;
    // On a change of the visibility: the destroy effect when it became hidden, then the view
    // refreshed half a second later.
    korv::Task<void> UpdateVisibility();

    BOOST_DESCRIBE_CLASS(OptionalInteractiveObject, (EntityBehaviour), (destroyVfx), (), ())

protected:
    // The current profile's comeback-bonus module; null without a profile.
    static const modules::ComebackBonus* comebackBonus();

private:
    korv::Task<void> PlaceDestroyEffect();
    korv::Subscription visibilitySubscription_;
};

}  // namespace tamrows::client
