#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "client/presentation/simple_animation.h"
#include "client/widgets/tooltips/timer_tooltip.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/world_fields.h"
#include "client/world/entity/entity_handlers.h"
#include "engine/core/object_ref.h"
#include "shared/configs/live/events/pinata_event.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

class IPinataGameEvent;
class PinataObstacleTooltip;

// One pinata obstacle of a pinata game event on the world map: it shows its stage and expiry
// timer, plays its appear, hit and final clips, opens the pinata tooltip on a first tap and hits
// on a further tap while that tooltip is open. The event spawns it (Setup) and removes it
// (AnimateAndDestroy); an expired pinata leaves the map until then. Main thread.
class PinataEntityBehaviour : public EntityBehaviour,
                              public IEntityTapHandler,
                              public IEntityOverheadUi,
                              public IEntityViewHandler,
                              public IEntitySpawnHandler {
public:
    // Authored on the object template.
    engine::core::ObjectRef<SimpleAnimation> animation;
    SimpleAnimation::ClipPtr appearClip;
    SimpleAnimation::ClipPtr interactionClip;
    SimpleAnimation::ClipPtr destroyClip;
    engine::core::ObjectRef<PermanentTimerEntityUi> timerUi;
    // Set by Setup: the event, its record of this pinata (none once it is being destroyed), the
    // pinata's kind and its key within the event (its cloud index).
    IPinataGameEvent* gameEvent = nullptr;
    std::optional<configs::SpawnedPinataObject> pinata;
    std::optional<configs::PinataObstacleConfig> config;
    std::int32_t eventId = 0;
    // The pinata tooltip open for it; the tooltip sets and clears it.
    engine::core::ObjectRef<PinataObstacleTooltip> activeTooltip;

    PinataEntityBehaviour() = default;
    PinataEntityBehaviour(const PinataEntityBehaviour& other);

    // Called by the event right after spawning and placing the object: keeps the values, updates
    // the entity and starts the appear clip (then the spawned-pinata tutorial when not done).
    void Setup(IPinataGameEvent& event, configs::SpawnedPinataObject record, configs::PinataObstacleConfig kind, std::int32_t key);
    // Plays the clip when it and the player exist and (unless forced) the player is idle, waiting
    // for its length; then, when asked, the spawned-pinata tutorial unless it is completed.
    korv::Task<void> Animate(SimpleAnimation::ClipPtr clip, bool force, bool playTutorialAfter);
    // Reads the record again from the event (none when it no longer lists the pinata); nothing
    // once the pinata is being destroyed.
    void RefreshRecord();
    // The hit clip (not forced); the tooltip calls it after a successful hit.
    korv::Task<void> AnimateInteraction();
    // Forgets the record and the overhead timer, plays the final clip (forced), then destroys the
    // object. The event's removal of the pinata calls it.
    korv::Task<void> AnimateAndDestroy();

    // While the record exists: the first tap centres the camera and opens the tooltip; a tap
    // while the tooltip is open hits through it without moving the camera.
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }
    // The expiry timer over the pinata, and a state update at the expiry.
    void UpdateOverheadUi(WorldUIHolder& ui) override;
    // The name of the record's stage (the last stage without a record; clamped into the stages).
    std::optional<std::string> GetOverriddenViewState() const override;
    // Until the record's expiry (always without a record).
    bool shouldSpawn() const override;
    bool unspawnedStatePossible() const override { return true; }

    BOOST_DESCRIBE_CLASS(PinataEntityBehaviour, (EntityBehaviour), (appearClip, interactionClip, destroyClip, animation, timerUi), (), ())

private:
    korv::Task<void> HitThroughTooltip();
    bool destroying_ = false;
};

}  // namespace tamrows::client
