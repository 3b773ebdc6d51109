#pragma once

#include <functional>
#include <memory>

#include <boost/describe/class.hpp>

#include "client/gui/core/gui_provider.h"
#include "client/gui/core/screen_fade.h"
#include "client/gui/core/ui_screen.h"
#include "client/screens/home/production/detail/entity_focus.h"
#include "client/world/entity/entity_behaviour.h"
#include "engine/core/object_ref.h"
#include "engine/loop/routine_runner.h"
#include "engine/loop/routine_task.h"
#include "engine/math/vector.h"

namespace tamrows::client {

class EntityController;

// A screen that belongs to one world entity: lets code that does not know the entity's type ask an
// open screen which entity it shows (the guidance hints do). Main thread.
class IEntityScreen {
public:
    virtual ~IEntityScreen() = default;
    // The entity behaviour the screen belongs to; null when it is gone or none was set.
    virtual EntityBehaviour* target() const = 0;
};

// The part of every entity screen that does not depend on the entity's type: on opening the world
// camera records its size and glides to the target (at `zoom`, with the target at `screenPos` of
// the view), and the dim overlay `fade` leaves a hole over the target's renderer bounds, rebuilt
// every frame while the camera moves. Closing stops the glide where the camera stands and never
// moves it back. Main thread.
class EntityScreenBase : public UIScreen<>, public IEntityScreen {
public:
    // The screen's dim overlay; authored, required.
    engine::core::ObjectRef<ScreenFade> fade;

    EntityBehaviour* target() const override { return target_.Get(); }
    // Where on the view the target stands after the glide: an offset from the view's centre in
    // units of the camera size (half the view's height); the centre by default.
    virtual engine::math::Vector2 screenPos() const { return {0, 0}; }
    // The camera size to glide to; -1 keeps the current size. 4 by default.
    virtual float zoom() const { return 4; }

    // Records the camera size, glides to the target, punches the overlay hole over it and keeps
    // the hole on it while the glide runs; then the base open step.
    korv::Task<void> OnOpen() override;
    // Stops the hole's refresh and the camera's scripted move (where the camera stands), then the
    // base close.
    void Close() override;

    // The world-space box of the entity's renderers (its centre point with no extent when it has
    // no renderer group).
    static ScreenFade::Box EntityBox(const EntityBehaviour& entity);
    static ScreenFade::Box EntityBox(const EntityController& entity);

    BOOST_DESCRIBE_CLASS(EntityScreenBase, (), (fade), (), ())

protected:
    EntityScreenBase() = default;
    EntityScreenBase(const EntityScreenBase& other) : UIScreen<>(other), fade(other.fade) {}

    void SetTargetBehaviour(EntityBehaviour* behaviour) { target_ = behaviour; }
    // Glides the camera to the current target, punches the hole over it and (re)starts the hole's
    // per-frame refresh until the glide ends; nothing without a target.
    void FocusTarget();
    void StopMoveRefresh();

private:
    engine::core::ObjectRef<EntityBehaviour> target_;
    production_detail::EntityFocus focus_;
};

// The base of a screen over an entity behaviour of type TEntity (a behaviour class, or an
// interface that entity behaviours implement). The target is kept as an object reference, so a
// destroyed entity reads as none. Main thread.
template <class TEntity>
class EntityScreen : public EntityScreenBase {
public:
    // The target as TEntity; null when it is gone.
    TEntity* entity() const { return dynamic_cast<TEntity*>(target()); }
    // Stores the target before the screen opens.
    virtual void SetData(TEntity& value) { SetTargetBehaviour(dynamic_cast<EntityBehaviour*>(&value)); }

    // Opens TScreen with `value` as its target (set through SetData before it opens), no skin.
    template <class TScreen>
    static GUIPromise<TScreen> Show(TEntity& value) {
        engine::core::ObjectRef<EntityBehaviour> kept(dynamic_cast<EntityBehaviour*>(&value));
        return UIScreen<>::ShowRaw<TScreen>([kept](TScreen& screen) {
            if (auto* entity = dynamic_cast<TEntity*>(kept.Get())) screen.SetData(*entity);
        });
    }

    BOOST_DESCRIBE_CLASS(EntityScreen, (EntityScreenBase), (), (), ())

protected:
    EntityScreen() = default;
    EntityScreen(const EntityScreen& other) : EntityScreenBase(other) {}
};

}  // namespace tamrows::client
