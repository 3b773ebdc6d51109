/*
 * Runs a visit to an entity as one coroutine that yields a child routine for each phase: walk,
 * optional straight step, turn, repeated animation, step back, pause. The target is held as an
 * ObjectRef and looked up again after the movements, while facePoint keeps its last known position
 * for the phases that follow. stepBack carries the spot to return to from the approach to the end
 * of the visit.
 */
#include "client/characters/ai/character_attractor_routines.h"

#include <algorithm>
#include <optional>
#include <string>

#include "client/characters_base/motion/character_ai_routines.h"
#include "client/characters_base/navigation/game_scene_navigation.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/routine_coroutine.h"
#include "client/world/clouds/path_destination.h"
#include "client/world/entity/entity_advanced_settings.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "engine/core/object_ref.h"

namespace tamrows::client {

using configs::CharacterAnimationType;
using engine::math::Vector3;

namespace {

// An entity without advanced settings counts as having no named point, so the caller falls back to
// "default".
bool HasInteractionPoint(const EntityController& entity, const std::string& name) {
    const EntityAdvancedSettings* settings = entity.advancedSettings();
    if (settings == nullptr) return false;
    return std::any_of(settings->interactionPoints.begin(), settings->interactionPoints.end(),
                       [&name](const EntityInteractionPoint& point) { return point.name == name; });
}

bool FacesCamera(CharacterAnimationType animation) {
    return animation == CharacterAnimationType::None || animation == CharacterAnimationType::Talk ||
           animation == CharacterAnimationType::Wave || animation == CharacterAnimationType::IdleAction;
}

// Waits frame by frame until the frame clock reaches `until`.
RoutineCoroutine PauseUntilTime(float until) {
    while (Engine::Clock().time() < until) co_yield RoutineYield{};
}

// The target arrives as a reference that is resolved on entry and after each approach movement; a
// raw pointer must not be kept across a co_yield, since the entity may be destroyed while the
// routine is suspended.
RoutineCoroutine Interact(IEntityActionScope& scope, engine::core::ObjectRef<EntityController> targetRef, CharacterAnimationType animation,
                          float sleep, CharacterAnimationType walkAnimation) {
    EntityController* target = targetRef.Get();
    if (target == nullptr) co_return;
    const std::string& own = scope.entity().Owner().name;
    // Built once: if the target moves later, only facePoint is refreshed, and the walk, the
    // navigation test and the straight step keep using this point.
    PathDestination destination(*target, HasInteractionPoint(*target, own) ? own : std::string("default"), 0);
    destination.lookDirection = MoveCommandLookDirection::None;
    // The target is looked up again after every step: it may go while the character walks.
    Vector3 facePoint = target->position();
    const bool faceCamera = FacesCamera(animation);

    // Stays empty unless the character takes the straight step off the navigation, so the return
    // at the end undoes exactly that step.
    std::optional<Vector3> stepBack;
    // With a radius of 1 the character walks only when it is more than 1.5 away; nearer, it skips
    // the walk and the straight step alike.
    if (engine::math::Distance(scope.position(), destination.point) > destination.radius + CharacterAttractorRoutines::kArrivalSlack) {
        // PathFindMove may give no routine, in which case the approach goes on without a walk.
        if (auto walk = CharacterAiRoutines::PathFindMove(scope, destination, CharacterAttractorRoutines::kMaxPathDistance, walkAnimation, 0)) {
            co_yield walk;
        }
        if ((target = targetRef.Get()) == nullptr) co_return;
        facePoint = target->position();
        const GameScene* scene = scope.scene();
        const GameSceneNavigation* navigation = scene != nullptr ? GameSceneNavigation::Of(*scene) : nullptr;
        if (navigation != nullptr && !navigation->IsOnNavigation(destination.point, destination.radius)) {
            // Taken after the walk and before the straight step, so it is the place where the path
            // ended.
            stepBack = scope.position();
            co_yield CharacterAiRoutines::StraightMovement(scope, destination.point, facePoint, walkAnimation);
            if ((target = targetRef.Get()) == nullptr) co_return;
            facePoint = target->position();
        }
    }

    // Uses the facePoint refreshed after the last movement, so the character turns to where the
    // target stands now, not to where it stood at the start.
    if (auto turn = faceCamera ? CharacterAiRoutines::LookAtAngle(scope, 180) : CharacterAiRoutines::LookAt(scope, facePoint)) co_yield turn;

    // The draw stretches the visit between its bounds: 0.5 gives 5 + 10 * 0.5 = 10 seconds. The
    // limit is tested only between plays.
    const float end = Engine::Clock().time() + 5.0f + 10.0f * Engine::RandomValue();
    while (animation != CharacterAnimationType::None && Engine::Clock().time() < end) {
        const float before = Engine::Clock().time();
        if (auto play = CharacterAiRoutines::RawAnimation(scope, animation, std::nullopt, ObstacleEffectType::None, CharacterAiRoutines::kForever)) {
            co_yield play;
        }
        // A character with nothing to play ends each animation at once: let the frame pass, so
        // the loop waits for the clock instead of spinning within one frame.
        if (Engine::Clock().time() == before) co_yield RoutineYield{};
    }

    // A target that is gone by now does not end the routine here: the character still has to
    // return to the navigation, and faces the last known position instead.
    if (stepBack) {
        if (EntityController* still = targetRef.Get()) facePoint = still->position();
        co_yield CharacterAiRoutines::StraightMovement(scope, *stepBack, facePoint, walkAnimation);
    }
    // The end time is computed when this phase is reached, so the pause counts from after the step
    // back. Zero or less means no pause.
    if (sleep > 0) co_yield RoutineCoroutine::Share(PauseUntilTime(Engine::Clock().time() + sleep));
}

}  // namespace

std::shared_ptr<IRoutine> CharacterAttractorRoutines::InteractWithEntity(IEntityActionScope& scope, EntityController& target,
                                                                        CharacterAnimationType animation, float sleep,
                                                                        CharacterAnimationType walkAnimation) {
    return RoutineCoroutine::Share(Interact(scope, &target, animation, sleep, walkAnimation));
}

}  // namespace tamrows::client
