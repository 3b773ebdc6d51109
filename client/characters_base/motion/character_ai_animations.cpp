/*
 * Runs a character's animations and visibility changes as coroutines that wait across frames. The
 * CharacterAiRoutines functions wrap file-local coroutines, which work on the character's
 * animation slot, yield timed waits or nested routines, and so build longer sequences such as
 * walking and then playing, or fading around a move. Cleanup that must happen even when a routine
 * is stopped early sits in ScopeExit guards set up before the first wait. The scope is held by
 * reference throughout, so it must stay valid while a routine runs, and the guards that touch it
 * ask TornDown first.
 */
#include <algorithm>
#include <utility>

#include "client/characters_base/motion/character_ai_routines.h"
#include "client/kernel/coroutine_block_with_exit_guard.h"
#include "client/kernel/frame_schedule.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/object_sounds.h"
#include "engine/anim/animation_player.h"
#include "engine/core/object_ref.h"
#include "engine/physics/shapes.h"

// The routines that play the character's animation, fade it, hide it and lock it in place.
namespace tamrows::client {

namespace {

using ClipPtr = std::shared_ptr<const engine::anim::Clip>;
using routine_support::AttachClip;
using routine_support::SetAlpha;
using routine_support::SlotHold;
using routine_support::SlotOf;
using routine_support::TornDown;

// May be called more than once for the same source: the routines here rely on the first reported
// result standing and later ones being ignored.
void Complete(const std::optional<korv::TaskCompletionSource<bool>>& onComplete) {
    if (onComplete) onComplete->SetResult(true);
}

// Plays the clip that the slot resolves for an animation type, along the timeline of its
// AnimationData entry: the prop appears, success is reported, the prop disappears, the clip ends.
// With no animation, slot, valid graph or clip there is nothing to wait for, so success is
// reported at once and a waiter does not hang. An exit during a wait before entry.duration reports
// nothing here; MoveAndPlay's guard covers that case.
RoutineCoroutine RawAnimationByType(IEntityActionScope& character, configs::CharacterAnimationType animation,
                                    std::optional<korv::TaskCompletionSource<bool>> onComplete, ObstacleEffectType effect,
                                    float maxDuration) {
    SlotHold playing(SlotOf(character));
    if (animation == configs::CharacterAnimationType::None || !playing || !playing->graph().IsValid()) {
        Complete(onComplete);
        co_return;
    }
    const AnimationData entry = playing->ResolveAnimation(animation);
    const ClipPtr clip = playing->ClipOf(entry.clip);
    if (!clip) {
        Complete(onComplete);
        co_return;
    }
    const engine::anim::ClipPlayer player = engine::anim::ClipPlayer::Create(playing->graph(), clip);
    // Just before the start, so the clip's first events fire.
    player.SetTime(-0.01f);
    player.SetFootPlacement(true);
    playing->Attach(player, character.behaviourSkipMode(), animation == configs::CharacterAnimationType::IdleAction);
    if (entry.HasFlag(AnimationFlags::HideShadow)) playing->HideShadow();

    // Position on the entry's timeline, so that each wait lasts only for what is left. With
    // propAppear 0.5, duration 2, propDisappear 3 and a one-shot clip of length 4, the waits are
    // 0.5, 1.5, 1 and 1 seconds.
    float elapsed = 0;
    const bool hasProp = entry.prop.IsSet();
    if (hasProp) {
        // Loading starts before the propAppear wait, so that wait also serves as loading time; the
        // loop below waits on only if the prop is still not there.
        korv::Task<std::shared_ptr<engine::core::SceneObject>> load = entry.prop.Load(true);
        if (entry.propAppear > 0) {
            co_yield RoutineYield(WaitSeconds{entry.propAppear});
            elapsed = entry.propAppear;
        }
        while (!load.IsCompleted()) co_yield RoutineYield{};
        // A failed load is rethrown by GetResult. It is logged and the animation goes on without
        // its prop, so the completion below is still reported.
        try {
            if (const std::shared_ptr<engine::core::SceneObject> prop = load.GetResult()) {
                playing->AddProp(*prop, entry.HasFlag(AnimationFlags::SpawnPropInRoot), effect, entry.propHoldIndex);
            }
        } catch (...) {
            FrameSchedule::LogCurrentException();
        }
    }
    // Success is reported at entry.duration, which may come well before the clip ends; the rest of
    // the clip plays on after the waiter has its answer. If propAppear already reached the
    // duration, the report comes without a further wait.
    if (onComplete) {
        if (elapsed < entry.duration) {
            co_yield RoutineYield(WaitSeconds{entry.duration - elapsed});
            elapsed = entry.duration;
        }
        Complete(onComplete);
    }
    // Only a one-shot clip drops its props at propDisappear. A looping clip has no single end to
    // measure that time against, so its props stay through the loop.
    if (hasProp && !clip->loop) {
        if (elapsed < entry.propDisappear) {
            co_yield RoutineYield(WaitSeconds{entry.propDisappear - elapsed});
            elapsed = entry.propDisappear;
        }
        playing->RemoveAllProps();
    }
    // A loop runs until maxDuration is used up. A one-shot clip ends at its length or at
    // maxDuration, whichever comes first: length 4, maxDuration 3 and 1 second elapsed give a wait
    // of 2.
    if (clip->loop) {
        co_yield RoutineYield(WaitSeconds{maxDuration - elapsed});
    } else if (elapsed < clip->length) {
        co_yield RoutineYield(WaitSeconds{std::min(clip->length - elapsed, maxDuration - elapsed)});
    }
    playing.Release();
    Complete(onComplete);
}

// Plays a given clip without an AnimationData entry, so it has no completion to report and no
// timed prop. The raw prop pointer is used before the first wait and not after it, while the clip
// is kept alive by its shared pointer.
RoutineCoroutine RawAnimationOfClip(IEntityActionScope& character, ClipPtr clip, const engine::core::SceneObject* prop,
                                    float maxDuration) {
    const SlotHold playing(SlotOf(character));
    if (!playing || !playing->graph().IsValid() || !clip) co_return;
    AttachClip(*playing.slot(), clip, character.behaviourSkipMode(), false);
    if (prop != nullptr) playing->AddProp(*prop, false, ObstacleEffectType::None, 0);
    // A one-shot clip of length 2 with maxDuration 5 waits 2 seconds; a looping one waits the full
    // 5.
    co_yield RoutineYield(WaitSeconds{clip->loop ? maxDuration : std::min(clip->length, maxDuration)});
}

// Walks to the destination, optionally turns to the camera, then plays the animation. A step whose
// factory returns null has nothing to run over frames and is skipped, so the animation may start
// at once.
RoutineCoroutine MoveAndPlay(IEntityActionScope& character, PathDestination destination, float maxPathDistance,
                             configs::CharacterAnimationType animation, std::optional<korv::TaskCompletionSource<bool>> onComplete,
                             ObstacleEffectType effect, bool lookAtCamera, configs::CharacterAnimationType moveAnimation) {
    // Set first: an exit at any point reports failure unless success was reported already.
    const ScopeExit failed([onComplete] {
        // This also runs after a normal end, where success has been reported before it and stands.
        if (onComplete) onComplete->SetResult(false);
    });
    if (auto walk = CharacterAiRoutines::PathFindMove(character, destination, maxPathDistance, moveAnimation, 0)) {
        co_yield RoutineYield(std::move(walk));
    }
    if (lookAtCamera) {
        if (auto turn = CharacterAiRoutines::LookAtCamera(character)) co_yield RoutineYield(std::move(turn));
    }
    // The animation gets a copy of onComplete and reports success at its entry's duration. The
    // routine itself lasts until the animation ends, which for a looping clip means until it is
    // stopped.
    co_yield RoutineYield(
        CharacterAiRoutines::RawAnimation(character, animation, onComplete, effect, CharacterAiRoutines::kForever));
    Complete(onComplete);
}

RoutineCoroutine FadeBody(IEntityActionScope& scope, bool fadeIn) {
    const float target = fadeIn ? 1.0f : 0.0f;
    // Puts the body at the target alpha even if the fade is cut short, so it is not left half
    // transparent. The skip-mode return below relies on this guard to apply the target without a
    // fade.
    const ScopeExit end([&scope, target] {
        if (TornDown(scope)) return;
        SetAlpha(scope, target);
        scope.entity().UpdateState();
    });
    if (scope.behaviourSkipMode()) co_return;
    // The fade starts from the opposite end, whatever the alpha was before, and moves by 2 per
    // second, so it takes about half a second. With frames of 0.25 seconds a fade-out shows 1, 0.5
    // and 0.
    float alpha = 1.0f - target;
    SetAlpha(scope, alpha);
    while (alpha != target) {
        co_yield RoutineYield{};
        const float step = 2.0f * routine_support::DeltaTime();
        // Clamping lands exactly on the target, which the loop's inequality test needs in order to
        // end.
        alpha = fadeIn ? std::min(target, alpha + step) : std::max(target, alpha - step);
        SetAlpha(scope, alpha);
    }
}

// Fades the character out, then switches off its renderers, collision shape, animation and sounds
// until the routine is stopped. The components are kept as ObjectRefs because they may be
// destroyed during the endless wait; a missing one is passed over.
RoutineCoroutine HideForeverBody(IEntityActionScope& scope) {
    RendererGroup* group = scope.rendererGroup();
    engine::core::SceneObject& object = group != nullptr ? group->Owner() : scope.entity().Owner();
    const engine::core::ObjectRef<engine::physics::SolidShape> shape(object.Get<engine::physics::SolidShape>());
    const engine::core::ObjectRef<engine::anim::AnimationPlayer> player(object.FindInChildren<engine::anim::AnimationPlayer>(true));
    const engine::core::ObjectRef<ObjectSounds> sounds(object.Get<ObjectSounds>());
    const engine::core::ObjectRef<RendererGroup> groupRef(group);
    // Set up first, so an exit during the fade-out brings the character back as well.
    const ScopeExit restore([&scope, shape, player, sounds, groupRef] {
        if (TornDown(scope)) return;
        if (shape) shape->SetEnabled(true);
        if (player) player->SetEnabled(true);
        if (sounds) sounds->SetEnabled(true);
        if (groupRef) {
            groupRef->setAlpha(1);
            groupRef->SetVisible(true);
        }
        // Leaves skip mode on for what runs next: a fade then jumps to its target, and Teleport
        // starts invisible at the new place instead of fading out at the old one.
        scope.setBehaviourSkipMode(true);
    });
    co_yield RoutineYield(CharacterAiRoutines::Fade(scope, false));
    // Switched off only after the fade, so the character still moves and sounds while it can be
    // seen.
    if (groupRef) groupRef->SetVisible(false);
    if (shape) shape->SetEnabled(false);
    if (player) player->SetEnabled(false);
    if (sounds) sounds->SetEnabled(false);
    co_yield RoutineYield(WaitSeconds::Forever());
}

// Fades the character out, moves it while it cannot be seen, and fades it in again playing
// lockClip if there is one. It then runs the exit routine, or without one stays locked until it is
// stopped.
RoutineCoroutine LockInPositionBody(IEntityActionScope& scope, engine::math::Vector3 position, float rotation, ClipPtr lockClip,
                                    std::shared_ptr<IRoutine> exit) {
    const engine::math::Vector3 previous = scope.position();
    const std::shared_ptr<ICharacterAnimationSlot> slot = SlotOf(scope);
    // Read before exit is moved into its block below, since the guard needs to know afterwards
    // whether there was one.
    const bool hasExit = exit != nullptr;
    // The slot is shared, so it is released even when the scope is torn down. Without an exit
    // routine the character returns to its previous position, fully visible. With one it stays
    // where it is, at alpha 0, and whatever follows has to show it again.
    const ScopeExit end([&scope, slot, previous, hasExit] {
        if (slot) {
            slot->Release();
            slot->FinishCurrent(true);
        }
        if (TornDown(scope)) return;
        if (!hasExit) scope.setPosition(previous);
        SetAlpha(scope, hasExit ? 0.0f : 1.0f);
    });
    co_yield RoutineYield(CharacterAiRoutines::Fade(scope, false));
    scope.setPosition(position);
    scope.setRotation(rotation);
    if (lockClip && slot && slot->graph().IsValid()) AttachClip(*slot, lockClip, true, false);
    co_yield RoutineYield(CharacterAiRoutines::Fade(scope, true));
    if (hasExit) {
        co_yield RoutineYield(std::make_shared<CoroutineBlockWithExitGuard>(std::move(exit)));
    } else {
        co_yield RoutineYield(WaitSeconds::Forever());
    }
}

}  // namespace

std::shared_ptr<IRoutine> CharacterAiRoutines::RawAnimation(IEntityActionScope& character, configs::CharacterAnimationType animation,
                                                            std::optional<korv::TaskCompletionSource<bool>> onComplete,
                                                            ObstacleEffectType effect, float maxDuration) {
    return RoutineCoroutine::Share(RawAnimationByType(character, animation, std::move(onComplete), effect, maxDuration));
}

std::shared_ptr<IRoutine> CharacterAiRoutines::RawAnimation(IEntityActionScope& character, ClipPtr clip,
                                                            const engine::core::SceneObject* prop, float maxDuration) {
    return RoutineCoroutine::Share(RawAnimationOfClip(character, std::move(clip), prop, maxDuration));
}

std::shared_ptr<IRoutine> CharacterAiRoutines::MoveAndPlayAnimation(IEntityActionScope& character, const PathDestination& destination,
                                                                    float maxPathDistance, configs::CharacterAnimationType animation,
                                                                    std::optional<korv::TaskCompletionSource<bool>> onComplete,
                                                                    ObstacleEffectType effect, bool lookAtCamera,
                                                                    configs::CharacterAnimationType moveAnimation) {
    // The coroutine takes the destination by value, so the caller's reference need not outlive
    // this call; the character's must last as long as the routine.
    return RoutineCoroutine::Share(MoveAndPlay(character, destination, maxPathDistance, animation, std::move(onComplete), effect,
                                               lookAtCamera, moveAnimation));
}

std::shared_ptr<IRoutine> CharacterAiRoutines::Fade(IEntityActionScope& scope, bool fadeIn) {
    return RoutineCoroutine::Share(FadeBody(scope, fadeIn));
}

std::shared_ptr<IRoutine> CharacterAiRoutines::HideForever(IEntityActionScope& scope) {
    return RoutineCoroutine::Share(HideForeverBody(scope));
}

std::shared_ptr<IRoutine> CharacterAiRoutines::LockInPosition(IEntityActionScope& scope, engine::math::Vector3 position,
                                                              float rotation, ClipPtr lockClip, std::shared_ptr<IRoutine> exit) {
    return RoutineCoroutine::Share(LockInPositionBody(scope, position, rotation, std::move(lockClip), std::move(exit)));
}

}  // namespace tamrows::client
