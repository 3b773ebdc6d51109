#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/kernel/timer.h"
#include "client/presentation/simple_animation.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/world_fields.h"
#include "client/world/entity/entity_handlers.h"
#include "client/world_objects/home/entity_attractor.h"
#include "client/world_objects/home/plane_timer_plate.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::client {

// The cargo plane of the home map, following the Plane module: at its stand until the order's end
// time (the idle clip, a cargo box per completed slot, the exclamation view while a slot can be
// filled), away until its return (the send clip on leaving, then hidden; no overhead icons), back
// afterwards (the arrive clip, the gift icon while rewards wait). Four flip plates count down to
// the end or the return. A tap collects waiting rewards, starts a new order when one may start
// and opens the plane screen; taps and overhead icons wait for the plane's requirement. Character
// attractors bind to it through IEntityAttractor. Main thread.
class PlaneEntityBehaviour final : public EntityBehaviour,
                                   public IEntityTapHandler,
                                   public IShouldHandle<IEntityTapHandler>,
                                   public IEntityOverheadUi,
                                   public IShouldHandle<IEntityOverheadUi>,
                                   public IEntityAttractor {
public:
    // Authored on the template: the plane model, the cargo boxes, the animation with its three
    // clips, and the four digit plates from left to right.
    engine::core::ObjectRef<engine::core::SceneObject> planeObject;
    std::vector<engine::core::ObjectRef<engine::core::SceneObject>> cargo;
    engine::core::ObjectRef<SimpleAnimation> animation;
    SimpleAnimation::ClipPtr idle;
    SimpleAnimation::ClipPtr sendPlane;
    SimpleAnimation::ClipPtr arrivePlane;
    std::vector<engine::core::ObjectRef<PlaneTimerPlate>> timerPlates;

    PlaneEntityBehaviour() = default;
    PlaneEntityBehaviour(const PlaneEntityBehaviour& other);

    // The plane is at its stand (the last presence UpdatePlane decided).
    bool isPlainActive() const { return isPlainActive_; }
    // The plane is at its stand by the module: an order exists and its end has not passed, or
    // its return has come. False without a profile or a plane config.
    static bool PlaneActive();

    // The presence, the plates, the return timer and an animated state update.
    void Refresh();
    // Shows or hides the plane for the module's state: at once with the idle clip when `isInit`;
    // otherwise a change plays the arrive clip (the model shown first) or raises Changed(false)
    // and then plays the send clip. Then the cargo boxes of the completed slots.
    void UpdatePlane(bool isInit);
    // The send or arrive clip has ended (a clip event of the template): the model follows the
    // presence; shown, it plays the idle clip and raises Changed(true).
    void OnPlaneAnimationFinish();
    // The plates: the order's length while a new order may start, else the time left to the
    // order's end (at the stand) or to the return (away), ticking when the shown text changes.
    void UpdateTimer(bool isInit);
    // The plates show `duration` as hours and minutes from 3600 s on, else as minutes and
    // seconds; a negative time (before the first order) shows 0.
    void SetTime(korv::Duration duration);
    // Arms the plate timer for the second the short duration text of the time left to `endTime`
    // next changes; nothing when it never does.
    void ScheduleTimer(korv::Timestamp endTime);

    // Clears the content; unless the plane is away: the gift icon while rewards wait, else the
    // exclamation view while a slot can be filled.
    void UpdateOverheadUi(WorldUIHolder& ui) override;
    bool ShouldHandle() const override;
    // The base tap, then the tap flow (not awaited).
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }
    // Under a screen lock: Plane.CollectReward when rewards wait (their icons dropped from the
    // plane), then Plane.Start when an order may start; then the plane screen. A failed request
    // releases the lock, opens nothing and propagates.
    korv::Task<void> TapFlow();

    korv::Subscription Changed(std::function<void(bool)> handler) override { return changed_.Subscribe(std::move(handler)); }
    bool CanAttract() const override { return isPlainActive_; }

    Timer* refreshTimer() const { return refreshTimer_.get(); }
    Timer* animatedTimer() const { return animatedTimer_.get(); }

    void OnCreated() override;
    void OnAttach(GameScene& scene) override;
    void OnSpawn() override;
    void OnDespawn() override;

    BOOST_DESCRIBE_CLASS(PlaneEntityBehaviour, (EntityBehaviour),
                         (planeObject, cargo, animation, idle, sendPlane, arrivePlane, timerPlates), (), ())

private:
    void PlayClip(const SimpleAnimation::ClipPtr& clip);
    void ScheduleRefresh();

    std::unique_ptr<Timer> refreshTimer_;
    std::unique_ptr<Timer> animatedTimer_;
    bool isPlainActive_ = false;
    korv::Event<bool> changed_;
    korv::Subscription moduleSubscription_;
};

}  // namespace tamrows::client
