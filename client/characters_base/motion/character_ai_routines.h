#pragma once

#include <algorithm>
#include <concepts>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/characters_base/motion/detail/routine_support.h"
#include "client/characters_base/motion/heading.h"
#include "client/characters_base/motion/path_followers.h"
#include "client/characters_base/motion/start_action_check.h"
#include "client/kernel/routine.h"
#include "client/kernel/routine_coroutine.h"
#include "client/visuals/content/obstacle_effect.h"
#include "client/world/clouds/path_destination.h"
#include "client/world/entity/entity_handlers.h"
#include "engine/anim/clip.h"
#include "engine/math/vector.h"
#include "engine/nav/nav.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/progression/cutscene.h"
#include "shared/framework/core/task.h"

namespace engine::core {
class SceneObject;
}

namespace tamrows::client {

class EntityController;

// The routines of world characters, run by a character's action runner (AdvancedRoutineRunner):
// the moves and turns, and the animation, fade, hide and lock routines. Each factory answers a
// routine, or null when there is nothing to do. Every move sets the character's predicted position
// to its end point when it starts; a character in skip mode is placed instead of walking, its turns
// and fades complete at once and its clips attach at full weight; off screen (its first renderer
// not visible) a character moves up to 20 times faster. A routine that plays a clip holds the
// character's animation slot (its CharacterAnimation, through WorldServices::characterAnimation)
// and releases it, back to idle, when it ends. Clean-ups "on exit" run on disposal and on a normal
// end alike. Main thread.
struct CharacterAiRoutines {
    // The time limit of an animation that plays until its routine is exited.
    static constexpr float kForever = std::numeric_limits<float>::infinity();
    // The walk speed, in units per second, of a walk entry that names none.
    static constexpr float kDefaultWalkSpeed = 2.0f;
    // How far a raw move's virtual position may run ahead of the character.
    static constexpr float VIRTUAL_POSITION_OFFSET = 0.5f;
    // The off-screen speed factor.
    static constexpr float kOffScreenFactor = 20.0f;
    // How long an agent walk may go without getting nearer before it places the character at its
    // end point.
    static constexpr float kStallSeconds = 5.0f;

    // The move of a script command toward `targetEntity` by `moveType`; null for nothing to do (a
    // curve move without the curve).
    static std::shared_ptr<IRoutine> MoveScriptable(IEntityActionScope& action, EntityController& targetEntity,
                                                    configs::MoveType moveType, const std::string& interactionPoint,
                                                    float extraRange, configs::MoveCommandLookDirection lookDirection,
                                                    configs::CharacterAnimationType animation);
    // A walk along a navigation path, else a teleport; null when the character already stands
    // there and need not turn. A destination that is not finite is refused (logged; null).
    static std::shared_ptr<IRoutine> PathFindMove(IEntityActionScope& character, const PathDestination& destination,
                                                  float maxPathDistance, configs::CharacterAnimationType animation,
                                                  float teleportDelay);
    // A teleport to where a path would end.
    static std::shared_ptr<IRoutine> PathFindTeleport(IEntityActionScope& scope, const PathDestination& destination);
    // A walk toward the opened cloud nearest an unreachable destination, else a turn toward it.
    static std::shared_ptr<IRoutine> PathFindMovePartial(IEntityActionScope& scope, const PathDestination& destination,
                                                         float maxPathDistance, configs::CharacterAnimationType animation);
    // A path-find move near the point, then a straight step onto it, then the turn of its look
    // direction.
    static std::shared_ptr<IRoutine> PathFindNearThenMoveExactMovementType(IEntityActionScope& action,
                                                                           const PathDestination& destination,
                                                                           configs::CharacterAnimationType animation);
    // The agent walk along `path`: ends within `stoppingDistance` of its end, then turns to
    // `faceAngle` when it is finite. A walk that has not got nearer for kStallSeconds places the
    // character at `endPosition` and ends.
    static std::shared_ptr<IRoutine> TrailnetMovement(IEntityActionScope& character, float faceAngle,
                                                      engine::nav::NavPath path, engine::math::Vector3 endPosition,
                                                      float stoppingDistance, configs::CharacterAnimationType animation);
    // Direct movement trailing a virtual point along `follower`; ends on the end of the path once
    // the character also faces `facePoint` (within 5 degrees).
    template <class T>
        requires std::derived_from<T, IPathFollower>
    static std::shared_ptr<IRoutine> RawMovement(IEntityActionScope& character, engine::math::Vector3 facePoint, T follower,
                                                 engine::math::Vector3 endPosition, configs::CharacterAnimationType animation) {
        return RoutineCoroutine::Share(RawMove<T>(character, facePoint, std::move(follower), endPosition, animation));
    }
    // A straight raw move from the current position to `position`.
    static std::shared_ptr<IRoutine> StraightMovement(IEntityActionScope& character, engine::math::Vector3 position,
                                                      engine::math::Vector3 facePoint, configs::CharacterAnimationType animation);
    // A jump to the destination point with the character's entry of `animationType`: its clip,
    // taking off at its `propAppear` and landing at its `propDisappear` seconds.
    static std::shared_ptr<IRoutine> JumpMovement(IEntityActionScope& character, const PathDestination& dest,
                                                  configs::CharacterAnimationType animationType);
    // A jump to `to` with `animation` (after a turn toward `to`): the character moves between
    // `jumpStartTime` and `jumpEndTime` seconds of the clip and the routine ends with the clip; a
    // jump with no time between the two lands at once.
    static std::shared_ptr<IRoutine> JumpMovement(IEntityActionScope& character, engine::math::Vector3 to,
                                                  std::shared_ptr<const engine::anim::Clip> animation, float jumpStartTime,
                                                  float jumpEndTime);
    // Places the character on `plane` at `position` facing `rotation`: a fade out (after
    // `teleportDelay` seconds) and in of 1/3 second each, or at once when it is already there
    // fully shown; in skip mode faded in from transparent. A position that is not finite is
    // refused (logged; null).
    static std::shared_ptr<IRoutine> Teleport(IEntityActionScope& scope, engine::math::Vector3 position, float rotation,
                                              engine::core::SceneObject* plane, float teleportDelay);
    // Turns: toward a point, to the camera, to a heading.
    static std::shared_ptr<IRoutine> LookAt(IEntityActionScope& character, engine::math::Vector3 target);
    static std::shared_ptr<IRoutine> LookAtCamera(IEntityActionScope& character);
    static std::shared_ptr<IRoutine> LookAtAngle(IEntityActionScope& character, float targetRotation);
    // Starts the walk cycle of the character's entry of `animation` on its animation slot (blended
    // in, foot placement, not cut by chatter), at the slot's time (which holds the character's own
    // offset) within the clip, and answers the slot (null without a character animation).
    // `baseSpeed` is the entry's `duration`, the walk speed in units per second, or
    // kDefaultWalkSpeed when it names none.
    static std::shared_ptr<ICharacterAnimationSlot> BeginWalking(IEntityActionScope& character, float& baseSpeed,
                                                                 configs::CharacterAnimationType animation);
    // Wraps `action` so that `task` tells whether it ran to its end (true) or was interrupted
    // (false); a new completion source when `taskSource` is none.
    static std::shared_ptr<StartActionCheck> Check(std::shared_ptr<IRoutine> action, korv::Task<bool>& task,
                                                   std::optional<korv::TaskCompletionSource<bool>> taskSource = std::nullopt);

    // Plays the character's entry of type `animation`: `onComplete` (optional) is set true once the
    // entry's `duration` has passed, or at once when nothing can be played (type None, no slot or
    // graph, an entry without clip); disposal leaves it as it is. The entry's prop appears at its
    // `propAppear` and, on a clip that does not loop, goes at its `propDisappear`; `effect` goes to
    // the prop. A looping clip plays until `maxDuration`, another to its end or `maxDuration`.
    static std::shared_ptr<IRoutine> RawAnimation(IEntityActionScope& character, configs::CharacterAnimationType animation,
                                                  std::optional<korv::TaskCompletionSource<bool>> onComplete,
                                                  ObstacleEffectType effect, float maxDuration);
    // Plays `clip` (not cut by chatter), with a copy of `prop` on the first hold point when given,
    // for `maxDuration` when it loops, else to its end or `maxDuration`.
    static std::shared_ptr<IRoutine> RawAnimation(IEntityActionScope& character, std::shared_ptr<const engine::anim::Clip> clip,
                                                  const engine::core::SceneObject* prop, float maxDuration);
    // Walks to `destination` (PathFindMove with `maxPathDistance` and the walk `moveAnimation`,
    // turning to the destination's look direction there), faces the camera when `lookAtCamera`,
    // then plays the entry of type `animation` as RawAnimation does with no time limit and
    // completes `onComplete` with true; an exit before that completes it with false. A looping
    // entry so plays on until the runner exits, `onComplete` having reported success after the
    // entry's `duration`.
    static std::shared_ptr<IRoutine> MoveAndPlayAnimation(IEntityActionScope& character, const PathDestination& destination,
                                                          float maxPathDistance, configs::CharacterAnimationType animation,
                                                          std::optional<korv::TaskCompletionSource<bool>> onComplete,
                                                          ObstacleEffectType effect, bool lookAtCamera,
                                                          configs::CharacterAnimationType moveAnimation);
    // Fades the character's display group in or out over half a second, from the far end; at once
    // in skip mode. The end alpha is set and the entity refreshes its state at the end and on exit.
    static std::shared_ptr<IRoutine> Fade(IEntityActionScope& scope, bool fadeIn);
    // Fades out, hides the display group and switches off its collision shape, animation player
    // and object sounds until the routine is exited: then they come back at full alpha and the
    // character is put into skip mode, so its next move places it at once.
    static std::shared_ptr<IRoutine> HideForever(IEntityActionScope& scope);
    // Fades out, places the character at `position` facing `rotation`, holds `lockClip` (when
    // given) and fades in. With an `exit` routine it stays until the runner exits it, then runs
    // `exit` (alpha left at 0 afterwards, place as `exit` left it); without one it waits until
    // disposed and goes back to the place it had, at full alpha.
    static std::shared_ptr<IRoutine> LockInPosition(IEntityActionScope& scope, engine::math::Vector3 position, float rotation,
                                                    std::shared_ptr<const engine::anim::Clip> lockClip,
                                                    std::shared_ptr<IRoutine> exit);

private:
    template <class T>
    static RoutineCoroutine RawMove(IEntityActionScope& character, engine::math::Vector3 facePoint, T follower,
                                    engine::math::Vector3 endPosition, configs::CharacterAnimationType animation);
};

template <class T>
RoutineCoroutine CharacterAiRoutines::RawMove(IEntityActionScope& character, engine::math::Vector3 facePoint, T follower,
                                              engine::math::Vector3 endPosition, configs::CharacterAnimationType animation) {
    using routine_support::DeltaTime;
    using routine_support::OnScreen;
    character.setPredictedPosition(endPosition);
    float baseSpeed = 0;
    const routine_support::SlotHold walking(BeginWalking(character, baseSpeed, animation));
    float factor = OnScreen(character) ? 1.0f : kOffScreenFactor;
    engine::math::Vector3 virtualPosition = character.position();
    engine::math::Vector3 real = virtualPosition;
    float rotation = character.rotation();
    while (true) {
        const float dt = DeltaTime();
        factor = OnScreen(character) ? 1.0f : std::min(factor + 2.0f * dt, kOffScreenFactor);
        const float step = dt * baseSpeed * factor;
        const float lead = std::max(0.0f, VIRTUAL_POSITION_OFFSET - engine::math::Distance(virtualPosition, real));
        const bool more = follower.Next(step + lead, virtualPosition);
        const engine::math::Vector3 toVirtual = virtualPosition - real;
        const float gap = engine::math::Length(toVirtual);
        real = gap <= step ? virtualPosition : real + toVirtual * (step / gap);
        const engine::math::Vector3 look = more ? virtualPosition : facePoint;
        const float lookAngle = HeadingOf(look - real, rotation);
        rotation = CharacterHeading::Turn(rotation, lookAngle, dt * 5.0f * baseSpeed * factor);
        character.setRotation(rotation);
        character.setPosition(real);
        if (!more && CharacterHeading::Reached(rotation, lookAngle) &&
            engine::math::SquaredLength(real - virtualPosition) < 1e-10f) {
            follower.Dispose();
            co_return;
        }
        co_yield RoutineYield{};
    }
}

}  // namespace tamrows::client
