#include "client/characters/ai/character_attractor_follow.h"

#include "client/characters_base/motion/character_ai_routines.h"
#include "client/kernel/routine_coroutine.h"
#include "client/world/clouds/path_destination.h"
#include "client/world/entity/entity_handlers.h"

namespace tamrows::client {

namespace {

// The routine reaches its attractor through a reference, looked up again every step, so it
// outlives a destroyed attractor harmlessly; the scope is the character's own controller, whose
// runner owns the routine.
RoutineCoroutine Follow(IEntityActionScope& scope, engine::core::ObjectRef<CharacterAttractorFollow> self) {
    while (true) {
        const CharacterAttractorFollow* attractor = self.Get();
        if (attractor == nullptr) co_return;
        const engine::math::Vector3 target = attractor->position();
        const float maxDistance = attractor->maxDistance;
        if (engine::math::SquaredLength(scope.position() - target) <= maxDistance * maxDistance) {
            co_yield RoutineYield{};
            continue;
        }
        const PathDestination destination(target, attractor->targetDistance, nullptr);
        co_yield RoutineYield{CharacterAiRoutines::PathFindMove(scope, destination, 20, configs::CharacterAnimationType::Walk, 0)};
    }
}

}  // namespace

std::shared_ptr<IRoutine> CharacterAttractorFollow::CharacterControl(CharacterEntityBehaviour&, IEntityActionScope& scope) {
    return RoutineCoroutine::Share(Follow(scope, engine::core::ObjectRef<CharacterAttractorFollow>(this)));
}

}  // namespace tamrows::client
