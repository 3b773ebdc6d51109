/*
 * Chooses how a world character gets to a place or turns, and returns the routine that carries it
 * out. Script commands enter through MoveScriptable, which builds one PathDestination and passes
 * it to a path, raw, jump or teleport factory. The path factories ask the scene's navigation and
 * turn its answer into a walk, a teleport or nothing. Destination points that are not finite are
 * stopped in the path and straight-move factories before a routine is built. Callers must expect
 * null from these factories and skip it, as NearThenExact does between its steps.
 */
#include "client/characters_base/motion/character_ai_routines.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "client/characters_base/navigation/game_scene_navigation.h"
#include "client/characters_base/navigation/nav_geometry.h"
#include "client/visuals/geometry/poly_bezier_collection.h"
#include "client/visuals/math/world_utils.h"
#include "client/world/clouds/scene_clouds.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/idle_action_player.h"
#include "client/world/game_scene.h"
#include "client/world/terrain/terrain_component.h"
#include "engine/anim/animation_graph.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

using engine::math::Vector3;
using routine_support::PlaneObject;

namespace {

// Converts by number, so both enums must keep the same values in the same order. Reordering one of
// them would silently change the look direction of script moves.
MoveCommandLookDirection ToLook(configs::MoveCommandLookDirection look) {
    return static_cast<MoveCommandLookDirection>(static_cast<int>(look));
}

// Answers true when the move must be dropped, so callers return null straight away. `routine` only
// names the caller in the log.
bool Refused(const Vector3& point, const char* routine) {
    if (nav_geometry::Finite(point)) return false;
    korv::Logger::Current().LogError(std::string("[CharacterAiRoutines] ") + routine +
                                     ": the destination is not a finite point; the character stays");
    return true;
}

// Null when the character has no scene; callers then do without a path search.
GameSceneNavigation* NavigationOf(const IEntityActionScope& scope) {
    const GameScene* scene = scope.scene();
    return scene != nullptr ? GameSceneNavigation::Of(*scene) : nullptr;
}

// `destination` is taken by value because the coroutine outlives the call that made it and also
// edits its copy. `action` stays a reference, so the character must outlive the routine.
RoutineCoroutine NearThenExact(IEntityActionScope& action, PathDestination destination,
                               configs::CharacterAnimationType animation) {
    // The look direction is held back until the end. Left in place, the path move would turn the
    // character to it, and the straight step would then turn it away again.
    const MoveCommandLookDirection look = destination.lookDirection;
    destination.lookDirection = MoveCommandLookDirection::None;
    // Null means the character is already within the radius, so the straight step follows
    // directly.
    if (auto near = CharacterAiRoutines::PathFindMove(action, destination, 100, animation, 0)) co_yield RoutineYield(near);
    // The path move may stop anywhere inside the radius: with radius 1 it can end 0.9 short, and
    // this step closes the gap. An offset of 0.2 or less is left as it is.
    if (engine::math::Distance(action.position(), destination.point) > 0.2f) {
        co_yield RoutineYield(CharacterAiRoutines::RawMovement(action, destination.point,
                                                               StraightFollower(action.position(), destination.point),
                                                               destination.point, animation));
    }
    destination.lookDirection = look;
    // The angle is worked out from where the character stands now, since the moves above have
    // changed its position and rotation.
    if (auto turn = CharacterAiRoutines::LookAtAngle(action, destination.GetLookAngle(action.position(), action.rotation()))) {
        co_yield RoutineYield(std::move(turn));
    }
}

}  // namespace

std::shared_ptr<ICharacterAnimationSlot> CharacterAiRoutines::BeginWalking(IEntityActionScope& character, float& baseSpeed,
                                                                           configs::CharacterAnimationType animation) {
    // Set before the slot check, so a caller that gets null still has a usable speed. RawMove
    // starts from 0 and would never advance without it.
    baseSpeed = kDefaultWalkSpeed;
    std::shared_ptr<ICharacterAnimationSlot> slot = routine_support::SlotOf(character);
    if (!slot) return nullptr;
    const AnimationData entry = slot->ResolveAnimation(animation);
    // A walk entry's duration is its speed.
    if (entry.duration > 0) baseSpeed = entry.duration;
    // An entry without a clip still yields the slot and the speed: the character moves without a
    // new walk cycle.
    if (const std::shared_ptr<const engine::anim::Clip> clip = slot->ClipOf(entry.clip)) {
        const engine::anim::ClipPlayer player = engine::anim::ClipPlayer::Create(slot->graph(), clip);
        // The slot's time holds the character's own offset, so walkers side by side step apart.
        slot->SuppressEvents(true);
        // Wraps the slot's time into the clip: 6 seconds in a 2.5 second clip starts at 1. A clip
        // of length 0 starts at 0, as fmod by zero would give NaN.
        player.SetTime(clip->length > 0 ? std::fmod(slot->time(), clip->length) : 0.0f);
        slot->SuppressEvents(false);
        player.SetFootPlacement(true);
        slot->Attach(player, false, false);
    }
    return slot;
}

// `extraRange` and `lookDirection` travel only inside the destination. The straight, curve and
// jump moves read just a point, so neither value affects them; the straight and curve moves end
// facing their own end point.
std::shared_ptr<IRoutine> CharacterAiRoutines::MoveScriptable(IEntityActionScope& action, EntityController& targetEntity,
                                                              configs::MoveType moveType, const std::string& interactionPoint,
                                                              float extraRange, configs::MoveCommandLookDirection lookDirection,
                                                              configs::CharacterAnimationType animation) {
    PathDestination destination(targetEntity, interactionPoint, 0);
    destination.lookDirection = ToLook(lookDirection);
    destination.radius += extraRange;
    switch (moveType) {
        case configs::MoveType::StraightLine:
            return RawMovement(action, destination.point, StraightFollower(action.position(), destination.point),
                               destination.point, animation);
        case configs::MoveType::PathFindPartial:
            // An inactive target is approached through the clouds, with a path limit of 50 instead
            // of 100.
            if (!targetEntity.ActiveAndEnabled()) return PathFindMovePartial(action, destination, 50, animation);
            return PathFindMove(action, destination, 100, animation, 0);
        case configs::MoveType::PathFindOrTeleport:
            return PathFindMove(action, destination, 100, animation, 0);
        case configs::MoveType::PathFindThenStraightLine:
            return PathFindNearThenMoveExactMovementType(action, destination, animation);
        // Here `interactionPoint` also names the curve on the target's owner.
        case configs::MoveType::BezierCurve: {
            const auto* curves = targetEntity.Owner().Get<PolyBezierCollection>();
            const NamedPolyBezier* curve = curves != nullptr ? curves->GetByName(interactionPoint) : nullptr;
            if (curve == nullptr) return nullptr;
            std::vector<Vector3> points = curve->CalculateEvenlySpacedPoints(
                targetEntity.Owner().LocalToWorld() * WorldUtils::MatrixRotationUp(), 1.0f, true);
            if (points.empty()) return nullptr;
            // Copied out first because `points` is moved into the follower in the same call, where
            // the order of evaluating arguments is not fixed.
            const Vector3 last = points.back();
            return RawMovement(action, last, PolySegmentFollower(std::move(points), action.position()), last, animation);
        }
        case configs::MoveType::Jump:
            return JumpMovement(action, destination, animation);
        // Leaves the switch for the teleport below, which also catches a value outside the listed
        // ones.
        case configs::MoveType::Teleport:
            break;
    }
    return PathFindTeleport(action, destination);
}

std::shared_ptr<IRoutine> CharacterAiRoutines::PathFindMove(IEntityActionScope& character, const PathDestination& destination,
                                                            float maxPathDistance, configs::CharacterAnimationType animation,
                                                            float teleportDelay) {
    if (Refused(destination.point, "PathFindMove")) return nullptr;
    // Comes before the distance test: a character on another plane may have a nearby position
    // without being there. Skip mode also places a character that is already in range.
    if (PlaneObject(destination.plane) != character.plane() || character.behaviourSkipMode()) {
        return PathFindTeleport(character, destination);
    }
    const Vector3 position = character.position();
    // The 0.1 of slack matches the smallest stopping distance below, so a finished walk is not
    // started again.
    if (engine::math::Distance(position, destination.point) <= destination.radius + 0.1f) {
        if (destination.lookDirection == MoveCommandLookDirection::None) return nullptr;
        return LookAtAngle(character, destination.GetLookAngle(position, character.rotation()));
    }
    GameSceneNavigation* navigation = NavigationOf(character);
    const PathData result = navigation != nullptr
                                ? navigation->FindPathTo(destination, &character.entity(), position, maxPathDistance)
                                : PathData(destination, destination.point);
    switch (result.type) {
        case PathType::DoNothing:
            return nullptr;
        case PathType::Teleport:
            return Teleport(character, result.position, destination.GetLookAngle(result.position, 180),
                            PlaneObject(destination.plane), teleportDelay);
        case PathType::Path:
            break;
    }
    // Keeps the stop inside the destination's radius. With radius 2 and a path ending 0.5 from the
    // point, the walk may stop 1.5 before the path's end, at most 2 from the point. With radius 0
    // the floor of 0.1 applies.
    const float stopping = std::max(0.1f, destination.radius - engine::math::Distance(destination.point, result.position));
    // Infinity stands for "no angle", since TrailnetMovement turns only to a finite one; the
    // teleports pass 180 instead. `path` is dereferenced only here, after the other result types
    // have returned.
    return TrailnetMovement(character, destination.GetLookAngle(result.position, std::numeric_limits<float>::infinity()),
                            *result.path, result.position, stopping, animation);
}

std::shared_ptr<IRoutine> CharacterAiRoutines::PathFindTeleport(IEntityActionScope& scope, const PathDestination& destination) {
    if (Refused(destination.point, "PathFindTeleport")) return nullptr;
    Vector3 position = destination.point;
    // With no radius the character lands exactly on the point. Otherwise only the position of the
    // search result is used, whatever its type.
    if (destination.radius > 0) {
        if (GameSceneNavigation* navigation = NavigationOf(scope)) {
            position = navigation->FindPathTo(destination, &scope.entity(), scope.position(), 0).position;
        }
    }
    return Teleport(scope, position, destination.GetLookAngle(position, 180), PlaneObject(destination.plane), 0);
}

std::shared_ptr<IRoutine> CharacterAiRoutines::PathFindMovePartial(IEntityActionScope& scope, const PathDestination& destination,
                                                                   float maxPathDistance,
                                                                   configs::CharacterAnimationType animation) {
    GameScene* scene = scope.scene();
    if (scene != nullptr) {
        const std::optional<std::vector<ClientCloud*>> targets = scene->clouds().GetDestinationGroups(destination);
        ClientCloud* opened = targets ? scene->clouds().FindClosestGroup(*targets) : nullptr;
        // The cloud's own destination replaces the given one, including its radius and look
        // direction. Without a scene, groups or a closest cloud, the character only turns.
        if (opened != nullptr) return PathFindMove(scope, opened->ToDestination(), maxPathDistance, animation, 0);
    }
    return LookAt(scope, destination.point);
}

std::shared_ptr<IRoutine> CharacterAiRoutines::PathFindNearThenMoveExactMovementType(IEntityActionScope& action,
                                                                                     const PathDestination& destination,
                                                                                     configs::CharacterAnimationType animation) {
    // Checked before the coroutine is made, so that a refusal can still be answered with null.
    if (Refused(destination.point, "PathFindNearThenMoveExactMovementType")) return nullptr;
    return RoutineCoroutine::Share(NearThenExact(action, destination, animation));
}

std::shared_ptr<IRoutine> CharacterAiRoutines::StraightMovement(IEntityActionScope& character, Vector3 position, Vector3 facePoint,
                                                                configs::CharacterAnimationType animation) {
    if (Refused(position, "StraightMovement")) return nullptr;
    // RawMovement takes the point to face before the follower and the end point after it; both are
    // vectors, so swapping them would compile.
    return RawMovement(character, facePoint, StraightFollower(character.position(), position), position, animation);
}

// Without a slot the clip stays null and both times stay 0, which the other overload treats as
// landing at once.
std::shared_ptr<IRoutine> CharacterAiRoutines::JumpMovement(IEntityActionScope& character, const PathDestination& dest,
                                                            configs::CharacterAnimationType animationType) {
    std::shared_ptr<const engine::anim::Clip> clip;
    float takeOff = 0;
    float landing = 0;
    if (const std::shared_ptr<ICharacterAnimationSlot> slot = routine_support::SlotOf(character)) {
        const AnimationData entry = slot->ResolveAnimation(animationType);
        clip = slot->ClipOf(entry.clip);
        takeOff = entry.propAppear;
        landing = entry.propDisappear;
    }
    return JumpMovement(character, dest.point, std::move(clip), takeOff, landing);
}

std::shared_ptr<IRoutine> CharacterAiRoutines::LookAt(IEntityActionScope& character, Vector3 target) {
    return LookAtAngle(character, HeadingOf(target - character.position(), 180));
}

std::shared_ptr<IRoutine> CharacterAiRoutines::LookAtCamera(IEntityActionScope& character) { return LookAtAngle(character, 180); }

// A given `taskSource` is used as the source, so its holder and the receiver of `task` follow the
// same result.
std::shared_ptr<StartActionCheck> CharacterAiRoutines::Check(std::shared_ptr<IRoutine> action, korv::Task<bool>& task,
                                                             std::optional<korv::TaskCompletionSource<bool>> taskSource) {
    korv::TaskCompletionSource<bool> source = taskSource ? *taskSource : korv::TaskCompletionSource<bool>();
    task = source.GetTask();
    return std::make_shared<StartActionCheck>(std::move(action), source);
}

}  // namespace tamrows::client
