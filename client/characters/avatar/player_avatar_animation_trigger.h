#pragma once

#include <cstdint>
#include <memory>

#include <boost/describe/class.hpp>

#include "client/gui/core/auto_screens.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

class EntityController;

// A scene component that brings the player avatar to an entity through the automatic popup
// queue and lets it cheer there: placed at the entity's "player" point (or beside it), turned to
// the camera, playing Happy, the entity locked meanwhile. Keeps only its last target; the queue
// holds it once. Main thread.
class PlayerAvatarAnimationTrigger final : public engine::core::Component, public IShowLaterScreen {
public:
    engine::core::ObjectRef<EntityController> target;

    // Stores `entity` and offers the trigger to the popup queue, for the main screen only.
    void TeleportToAndHappy(EntityController& entity);
    // The queue's turn: nothing without a live target or a live avatar; otherwise the target is
    // locked (not its tooltip), the avatar placed (maximum path distance 0) at the target's
    // "player" point, or at its position with its radius plus 0.55, turned to the camera and
    // playing Happy; the lock is released when the move ends, also when it fails.
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return 50; }

    PlayerAvatarAnimationTrigger() = default;
    PlayerAvatarAnimationTrigger(const PlayerAvatarAnimationTrigger& other) : Component(other) {}
    void OnDestroying() override;

    BOOST_DESCRIBE_CLASS(PlayerAvatarAnimationTrigger, (), (), (), ())

private:
    // What the queue holds: it outlives the component harmlessly (its turn then does nothing).
    class QueueEntry;
    std::shared_ptr<QueueEntry> entry_;
};

}  // namespace tamrows::client
