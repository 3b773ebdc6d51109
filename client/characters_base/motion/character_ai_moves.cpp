/*
 * Moves a character over several frames by walking along a navigation path, teleporting, turning
 * on the spot or jumping. The public functions check their input and return a shared coroutine, or
 * null when there is nothing to run, so callers test the result before yielding it. The walk, the
 * teleport and the jump first set the predicted position to the destination, then bring the real
 * position after it frame by frame. Walks let the navigation agent steer and copy its position to
 * the character, while the other movements set the character directly.
 */
#include <cmath>
#include <limits>
#include <string>

#include "client/characters_base/motion/character_ai_routines.h"
#include "client/characters_base/navigation/nav_geometry.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/idle_action_player.h"
#include "client/world/terrain/terrain_component.h"
#include "client/world/terrain/terrain_utility.h"
#include "engine/anim/animation_graph.h"
#include "engine/core/object_ref.h"
#include "engine/nav/nav.h"
#include "shared/framework/core/logger.h"

// The movement routines that run over frames: the agent walk, the teleport, the turn and the jump.
namespace tamrows::client {

using engine::math::Vector3;

using routine_support::Alpha;
using routine_support::DeltaTime;
using routine_support::OnScreen;
using routine_support::SetAlpha;
using routine_support::TornDown;

namespace {

// A missing plane, or one without a terrain component, is passed on as null, and TerrainUtility
// decides the height for it.
float FloorHeight(const engine::core::SceneObject* plane) {
    return TerrainUtility::Height(plane != nullptr ? plane->Get<TerrainComponent>() : nullptr);
}

// Follows the path until the agent is within stoppingDistance of its end, then turns to faceAngle.
// A faceAngle that is not finite means that the final heading does not matter.
RoutineCoroutine Trailnet(IEntityActionScope& character, float faceAngle, engine::nav::NavPath path, Vector3 endPosition,
                          float stoppingDistance, configs::CharacterAnimationType animation) {
    engine::nav::NavigationAgent& agent = character.agent();
    const engine::core::ObjectRef<engine::nav::NavigationAgent> agentRef(&agent);
    character.setPredictedPosition(endPosition);
    agent.avoidancePriority = 50;
    // The agent starts from where the character stands; otherwise the first copied position could
    // make it jump.
    agent.Warp(character.position());
    float rotation = character.rotation();
    float baseSpeed = 0;
    // BeginWalking fills in baseSpeed, so it has to run before the agent's speed is set from it.
    routine_support::SlotHold walking(CharacterAiRoutines::BeginWalking(character, baseSpeed, animation));
    // Goes through agentRef because the agent may have been destroyed during the walk. It also
    // undoes the avoidance switched off in the loop.
    const ScopeExit onExit([&] {
        if (engine::nav::NavigationAgent* live = agentRef.Get()) {
            live->avoidanceQuality = engine::nav::AvoidanceQuality::Good;
            live->avoidancePriority = 99;
        }
    });
    bool visible = OnScreen(character);
    agent.SetPath(path);
    agent.speed = visible ? baseSpeed : baseSpeed * CharacterAiRoutines::kOffScreenFactor;
    agent.stoppingDistance = stoppingDistance;
    const float height = FloorHeight(character.plane());
    float nearest = agent.remainingDistance();
    float stalled = 0;
    bool placed = false;
    // The reference is tested first, since agent must not be touched once its object is gone.
    while (agentRef.Get() != nullptr && agent.remainingDistance() > stoppingDistance) {
        const float dt = DeltaTime();
        // When the character enters or leaves the screen, a velocity at or above the new speed is
        // scaled down at once, keeping its direction: with a velocity of length 6 and a new speed
        // of 3 it is halved. A slower agent is left to speed up by itself.
        if (const bool now = OnScreen(character); now != visible) {
            visible = now;
            agent.speed = visible ? baseSpeed : baseSpeed * CharacterAiRoutines::kOffScreenFactor;
            const Vector3 velocity = agent.velocity();
            const float speed = engine::math::Length(velocity);
            if (speed >= agent.speed && speed > 0) agent.SetVelocity(velocity * (agent.speed / speed));
        }
        const Vector3 next = agent.nextPosition();
        // Only x and z come from the agent; the height is the floor's, read once before the loop.
        character.setPosition({next.x, height, next.z});
        const Vector3 desired = agent.desiredVelocity();
        // The agent wants to move but hardly does: its squared speed is under 0.02, about 0.14
        // units per second. Avoidance is then turned off so that others nearby no longer hold it
        // back, and it stays off until the walk ends.
        if (engine::math::SquaredLength(desired - agent.velocity()) >= 1e-10f &&
            engine::math::SquaredLength(agent.velocity()) < 0.02f) {
            if (agent.remainingDistance() < stoppingDistance) {
                agent.ResetPath();
                break;
            }
            agent.avoidanceQuality = engine::nav::AvoidanceQuality::Off;
        }
        // A walk stopped short for good (a blocker across the path; the agent does not re-path)
        // would hold the character's job forever: after kStallSeconds without getting nearer the
        // character is placed at the end.
        const float remaining = agent.remainingDistance();
        // Only a gain of more than 0.001 over the nearest distance so far counts as progress. With
        // nearest at 2, a remaining 1.9995 adds to the stall time and 1.99 resets it. Since
        // nearest stays put meanwhile, slow steady progress adds up and is still noticed.
        if (remaining < nearest - 1e-3f) {
            nearest = remaining;
            stalled = 0;
        } else if ((stalled += dt) >= CharacterAiRoutines::kStallSeconds) {
            placed = true;
            break;
        }
        // Faces the direction the agent wants rather than the one it is pushed in, and turns
        // faster for a faster walk.
        rotation = CharacterHeading::Turn(rotation, HeadingOf(desired, rotation), 5.0f * dt * baseSpeed);
        character.setRotation(rotation);
        co_yield RoutineYield{};
    }
    if (placed) {
        character.setPosition({endPosition.x, height, endPosition.z});
        if (engine::nav::NavigationAgent* live = agentRef.Get()) {
            // The agent is moved along and loses its path, so that it does not go on steering from
            // the blocked spot.
            live->Warp(endPosition);
            live->ResetPath();
        }
    }
    // Ends the walking animation before the final turn, so the character does not walk on the spot
    // while turning.
    walking.Release();
    if (std::isfinite(faceAngle)) {
        if (auto turn = CharacterAiRoutines::LookAtAngle(character, faceAngle)) co_yield RoutineYield(std::move(turn));
    }
}

// Reads the rotation afresh each frame, so a change made elsewhere during the turn is taken into
// account.
RoutineCoroutine Turn(IEntityActionScope& character, float targetRotation) {
    while (!CharacterHeading::Reached(character.rotation(), targetRotation)) {
        character.setRotation(CharacterHeading::Turn(character.rotation(), targetRotation, 10.0f * DeltaTime()));
        co_yield RoutineYield{};
    }
}

// Fades out, moves the character while invisible and fades in again. A move of at most 0.2 on the
// same plane, without delay and with the character fully opaque, needs no fade: it is placed
// directly and only turns.
RoutineCoroutine Teleporting(IEntityActionScope& scope, Vector3 position, float rotation, engine::core::SceneObject* plane,
                             float teleportDelay) {
    scope.setPredictedPosition(position);
    float alpha = Alpha(scope);
    if (teleportDelay <= 0 && scope.plane() == plane && engine::math::Distance(scope.position(), position) <= 0.2f &&
        alpha >= 1) {
        scope.setPosition(position);
        // Cleared before LookAtAngle, which would otherwise set the rotation at once instead of
        // turning over frames.
        scope.setBehaviourSkipMode(false);
        if (auto turn = CharacterAiRoutines::LookAtAngle(scope, rotation)) co_yield RoutineYield(std::move(turn));
        // Makes the short form last at least one frame, even when no turn was needed.
        co_yield RoutineYield{};
        co_return;
    }
    // The plane may be destroyed during the delay or the fade; the reference then yields null
    // instead of a dangling pointer.
    const engine::core::ObjectRef<engine::core::SceneObject> planeRef(plane);
    // Stopping the routine midway still completes the teleport, so the character is not left at
    // the old place or half faded. After a normal end it supplies the final alpha of 1.
    const ScopeExit place([&] {
        if (TornDown(scope)) return;
        scope.setPlane(planeRef.Get());
        scope.setPosition(position);
        scope.setRotation(rotation);
        SetAlpha(scope, 1);
    });
    // In skip mode the character vanishes at once, without delay or fade-out, and the flag is used
    // up so that later movements run normally.
    if (scope.behaviourSkipMode()) {
        SetAlpha(scope, 0);
        scope.setBehaviourSkipMode(false);
    } else {
        if (teleportDelay > 0) co_yield RoutineYield(WaitSeconds{teleportDelay});
        // Alpha falls by 3 per second and is clamped only for display. With frames of 0.1 seconds
        // it shows 0.7, 0.4, 0.1 and 0, so the character is fully hidden for a frame before it
        // moves.
        while (alpha >= 0) {
            alpha -= 3.0f * DeltaTime();
            SetAlpha(scope, std::max(alpha, 0.0f));
            co_yield RoutineYield{};
        }
    }
    scope.setPlane(planeRef.Get());
    scope.setPosition(position);
    scope.setRotation(rotation);
    alpha = 0;
    // With the same frames this shows 0, 0.3, 0.6 and 0.9, then ends at 1.2; the guard above sets
    // the exact 1.
    while (alpha <= 1) {
        SetAlpha(scope, alpha);
        co_yield RoutineYield{};
        alpha += 3.0f * DeltaTime();
    }
}

// Both times count from the start of the clip. With take-off at 0.3, landing at 0.8 and a clip of
// length 1.2, the character waits 0.3 seconds, flies for 0.5 and waits 0.4 for the clip to finish.
// Without a clip the flight still happens, with no animation and no wait after it.
RoutineCoroutine Jump(IEntityActionScope& character, Vector3 to, std::shared_ptr<const engine::anim::Clip> clip, float jumpStartTime,
                      float jumpEndTime) {
    character.setPredictedPosition(to);
    const Vector3 start = character.position();
    if (auto turn = CharacterAiRoutines::LookAt(character, to)) co_yield RoutineYield(std::move(turn));
    const routine_support::SlotHold jumping(clip != nullptr ? routine_support::SlotOf(character) : nullptr);
    if (jumping) jumping->Attach(engine::anim::ClipPlayer::Create(jumping->graph(), clip), false, false);
    if (jumpStartTime > 0) co_yield RoutineYield(WaitSeconds{jumpStartTime});
    const float duration = jumpEndTime - jumpStartTime;
    // An entry without a flight (no landing time after its take-off) lands at once rather than
    // leave the character behind its predicted position.
    if (duration <= 0) character.setPosition(to);
    for (float t = 0; t < duration; t += DeltaTime()) {
        character.setPosition(start + (to - start) * std::clamp(t / duration, 0.0f, 1.0f));
        co_yield RoutineYield{};
    }
    if (clip != nullptr && jumpEndTime < clip->length) co_yield RoutineYield(WaitSeconds{clip->length - jumpEndTime});
}

}  // namespace

std::shared_ptr<IRoutine> CharacterAiRoutines::TrailnetMovement(IEntityActionScope& character, float faceAngle,
                                                                engine::nav::NavPath path, Vector3 endPosition,
                                                                float stoppingDistance, configs::CharacterAnimationType animation) {
    return RoutineCoroutine::Share(Trailnet(character, faceAngle, std::move(path), endPosition, stoppingDistance, animation));
}

std::shared_ptr<IRoutine> CharacterAiRoutines::Teleport(IEntityActionScope& scope, Vector3 position, float rotation,
                                                        engine::core::SceneObject* plane, float teleportDelay) {
    // A position that is not finite would spread into the character's transform and predicted
    // position, so it is refused before the coroutine exists and nothing changes.
    if (!nav_geometry::Finite(position)) {
        korv::Logger::Current().LogError("[CharacterAiRoutines] Teleport: the position is not finite; the character stays");
        return nullptr;
    }
    return RoutineCoroutine::Share(Teleporting(scope, position, rotation, plane, teleportDelay));
}

std::shared_ptr<IRoutine> CharacterAiRoutines::LookAtAngle(IEntityActionScope& character, float targetRotation) {
    // In skip mode the rotation is set here and null returned; the flag itself is left on for the
    // caller.
    if (character.behaviourSkipMode()) {
        character.setRotation(targetRotation);
        return nullptr;
    }
    return RoutineCoroutine::Share(Turn(character, targetRotation));
}

std::shared_ptr<IRoutine> CharacterAiRoutines::JumpMovement(IEntityActionScope& character, Vector3 to,
                                                            std::shared_ptr<const engine::anim::Clip> animation,
                                                            float jumpStartTime, float jumpEndTime) {
    if (!nav_geometry::Finite(to)) {
        korv::Logger::Current().LogError("[CharacterAiRoutines] JumpMovement: the destination is not finite; the character stays");
        return nullptr;
    }
    return RoutineCoroutine::Share(Jump(character, to, std::move(animation), jumpStartTime, jumpEndTime));
}

}  // namespace tamrows::client
