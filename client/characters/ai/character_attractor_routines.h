#pragma once

#include <memory>

#include "client/kernel/routine.h"
#include "shared/configs/catalog/progression/characters.h"

namespace tamrows::client {

class EntityController;
class IEntityActionScope;

// Routines the attractors share, run by a character's action runner. Main thread.
struct CharacterAttractorRoutines {
    // The most a walk to an interaction may take along its path before it teleports.
    static constexpr float kMaxPathDistance = 20;
    // How far from its destination a character may stand and still interact without walking.
    static constexpr float kArrivalSlack = 0.5f;

    // The character (`scope`) interacts with `target`: it walks (`walkAnimation`) to the target's
    // interaction point named like the character's object, else its point "default" (else beside
    // it), unless it stands within that point's radius + 0.5 already; a point off the navigation
    // is reached by a straight step from where the walk ended, and left by a straight step back
    // at the end. There it faces the camera (for `animation` None, Talk, Wave and IdleAction) or
    // the target, plays `animation` again and again for 5 to 15 seconds (nothing for None), and
    // then waits `sleep` seconds. A target that goes meanwhile ends the routine at its next step.
    static std::shared_ptr<IRoutine> InteractWithEntity(IEntityActionScope& scope, EntityController& target,
                                                        configs::CharacterAnimationType animation, float sleep,
                                                        configs::CharacterAnimationType walkAnimation);
};

}  // namespace tamrows::client
