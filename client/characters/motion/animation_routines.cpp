/*
 * Builds the routines that play, fade, hide and lock a character as coroutines, which the
 * character's runner advances step by step. The public functions at the end only wrap the
 * coroutine bodies above them, and no body runs before its first MoveNext. State to be undone
 * lives in guard locals (OnExit, SlotRelease), so a normal end and a disposal in mid-wait take the
 * same clean-up path. The bodies share the character's animation slot, looked up through
 * WorldServices, and nest in each other by yielding routines. They hold the character by
 * reference, so it must outlive the routine.
 */
#include "client/characters/motion/animation_routines.h"

#include <algorithm>
#include <utility>

#include "client/characters/motion/animation_coroutine.h"
#include "client/kernel/coroutine_block_with_exit_guard.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/frame_schedule.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/idle_action_player.h"
#include "client/world/entity/object_sounds.h"
#include "client/world/world_services.h"
#include "engine/anim/animation_player.h"
#include "engine/core/object_ref.h"
#include "engine/physics/shapes.h"

namespace tamrows::client {

namespace {

using ClipPtr = std::shared_ptr<const engine::anim::Clip>;

// Looked up on each call and possibly null, so callers test the pointer before use, and the
// graph's validity before they attach a clip.
std::shared_ptr<ICharacterAnimationSlot> SlotOf(IEntityActionScope& character) {
    return WorldServices::Current().characterAnimation(character.entity().Owner());
}

// Runs `action` when it goes out of scope: at a routine's end and when the routine is disposed.
template <class F>
class OnExit {
public:
    explicit OnExit(F action) : action_(std::move(action)) {}
    // A copy would run the action a second time, so the guard stays where it was constructed.
    OnExit(const OnExit&) = delete;
    OnExit& operator=(const OnExit&) = delete;
    ~OnExit() {
        // Destructors are noexcept by default, so an exception leaving the action would end the
        // program; it is logged here instead. The rest of that action is skipped, but guards
        // further out still run.
        try {
            action_();
        } catch (...) {
            FrameSchedule::LogCurrentException();
        }
    }

private:
    F action_;
};

// Releases the slot (back to idle) once, now or at the end of the routine.
class SlotRelease {
public:
    explicit SlotRelease(std::shared_ptr<ICharacterAnimationSlot> slot) : slot_(std::move(slot)) {}
    SlotRelease(const SlotRelease&) = delete;
    SlotRelease& operator=(const SlotRelease&) = delete;
    ~SlotRelease() { Release(); }
    void Release() {
        // The member is emptied before the call, so a second Release, such as the destructor's
        // after an explicit one, finds null and does nothing. A slot taken over by a later
        // animation is therefore not released again by this routine.
        if (auto slot = std::exchange(slot_, nullptr)) slot->Release();
    }

private:
    std::shared_ptr<ICharacterAnimationSlot> slot_;
};

// The graph must be valid here, as callers check first. `instant` and `interruptible` go straight
// to the slot: the first decides whether the clip blends in, the second whether chatter may cut
// it.
engine::anim::ClipPlayer AttachClip(ICharacterAnimationSlot& slot, const ClipPtr& clip, bool instant, bool interruptible) {
    const engine::anim::ClipPlayer player = engine::anim::ClipPlayer::Create(slot.graph(), clip);
    player.SetFootPlacement(true);
    slot.Attach(player, instant, interruptible);
    return player;
}

void Complete(const std::optional<korv::TaskCompletionSource<bool>>& onComplete) {
    if (onComplete) onComplete->SetResult(true);
}

// Walks one timeline of prop appearance, reported duration, prop removal and end, sleeping each
// time for what is left until the next mark. With propAppear 0.5, propDisappear 1.5, a 2 s clip
// that does not loop and no `onComplete`, the waits are 0.5, 1.0 and 0.5 s.
AnimationCoroutine RawAnimationByType(IEntityActionScope& character, configs::CharacterAnimationType animation,
                                      std::optional<korv::TaskCompletionSource<bool>> onComplete, ObstacleEffectType effect,
                                      float maxDuration) {
    const std::shared_ptr<ICharacterAnimationSlot> slot = SlotOf(character);
    // Type None with a slot present still releases it, so asking for None sends the character back
    // to idle. The waiting caller is told first, as no later step would do it.
    if (animation == configs::CharacterAnimationType::None || !slot || !slot->graph().IsValid()) {
        Complete(onComplete);
        if (slot) slot->Release();
        co_return;
    }
    const AnimationData entry = slot->ResolveAnimation(animation);
    const ClipPtr clip = slot->ClipOf(entry.clip);
    if (!clip) {
        Complete(onComplete);
        slot->Release();
        co_return;
    }
    // Constructed before the clip is attached, so a disposal during any wait below gives the slot
    // back.
    SlotRelease release(slot);
    const engine::anim::ClipPlayer player = engine::anim::ClipPlayer::Create(slot->graph(), clip);
    // Just before the start, so the clip's first events fire.
    player.SetTime(-0.01f);
    player.SetFootPlacement(true);
    // The clip starts at full weight in skip mode and blends in otherwise. Of all types only
    // IdleAction may be cut by chatter.
    slot->Attach(player, character.behaviourSkipMode(), animation == configs::CharacterAnimationType::IdleAction);
    if (entry.HasFlag(AnimationFlags::HideShadow)) slot->HideShadow();

    // Seconds of the entry's timeline already waited for; each later wait subtracts it, and a mark
    // that has been passed is not waited for.
    float elapsed = 0;
    const bool hasProp = entry.prop.IsSet();
    if (hasProp) {
        // Loading begins before the wait for propAppear so that the two overlap; the loop after it
        // costs extra frames only when the load is slower than that delay.
        korv::Task<std::shared_ptr<engine::core::SceneObject>> load = entry.prop.Load(true);
        if (entry.propAppear > 0) {
            co_yield WaitSeconds{entry.propAppear};
            elapsed = entry.propAppear;
        }
        while (!load.IsCompleted()) co_yield {};
        // GetResult rethrows a failed load. It is logged and the animation goes on without its
        // prop, just as it does when the load gives null.
        try {
            if (const std::shared_ptr<engine::core::SceneObject> prop = load.GetResult()) {
                slot->AddProp(*prop, entry.HasFlag(AnimationFlags::SpawnPropInRoot), effect, entry.propHoldIndex);
            }
        } catch (...) {
            FrameSchedule::LogCurrentException();
        }
    }
    // Without a listener the duration is not waited for at all, and the clip's length or
    // `maxDuration` alone decides the end.
    if (onComplete) {
        if (elapsed < entry.duration) {
            co_yield WaitSeconds{entry.duration - elapsed};
            elapsed = entry.duration;
        }
        Complete(onComplete);
    }
    // A looping clip has no last moment to tie the removal to, so its prop stays while the loop
    // plays.
    if (hasProp && !clip->loop) {
        if (elapsed < entry.propDisappear) {
            co_yield WaitSeconds{entry.propDisappear - elapsed};
            elapsed = entry.propDisappear;
        }
        slot->RemoveAllProps();
    }
    // With kForever the difference is still infinite, so a loop ends only by disposal. With a
    // `maxDuration` of 10 and 1.5 s elapsed it plays for another 8.5 s.
    if (clip->loop) {
        co_yield WaitSeconds{maxDuration - elapsed};
    } else if (elapsed < clip->length) {
        co_yield WaitSeconds{std::min(clip->length - elapsed, maxDuration - elapsed)};
    }
    release.Release();
    Complete(onComplete);
}

// `prop` is a plain pointer read in the first step only, so it has to stay valid until the runner
// has started the routine. With nothing to play the routine ends in that step and leaves the slot
// untouched.
AnimationCoroutine RawAnimationOfClip(IEntityActionScope& character, ClipPtr clip, const engine::core::SceneObject* prop,
                                      float maxDuration) {
    const std::shared_ptr<ICharacterAnimationSlot> slot = SlotOf(character);
    if (!slot || !slot->graph().IsValid() || !clip) co_return;
    SlotRelease release(slot);
    AttachClip(*slot, clip, character.behaviourSkipMode(), false);
    if (prop != nullptr) slot->AddProp(*prop, false, ObstacleEffectType::None, 0);
    co_yield WaitSeconds{clip->loop ? maxDuration : std::min(clip->length, maxDuration)};
}

// The stages run strictly in turn, each yielded routine finishing before the next one starts. The
// source is shared by the guard, the nested animation and the last line, and the first result set
// is the one that stands.
AnimationCoroutine MoveAndPlayBody(IEntityActionScope& character, std::shared_ptr<IRoutine> moveThere,
                                   std::shared_ptr<IRoutine> faceCamera, configs::CharacterAnimationType animation,
                                   std::optional<korv::TaskCompletionSource<bool>> onComplete, ObstacleEffectType effect) {
    // Set first: an exit at any point reports failure unless success was reported already.
    const OnExit failed([onComplete] {
        if (onComplete) onComplete->SetResult(false);
    });
    if (moveThere) co_yield std::move(moveThere);
    if (faceCamera) co_yield std::move(faceCamera);
    // No time limit is passed, so a looping entry stays in this yield until the runner exits; the
    // nested routine reports true from inside it.
    co_yield CharacterAnimationRoutines::RawAnimation(character, animation, onComplete, effect, CharacterAnimationRoutines::kForever);
    // Must come before the guard `failed` goes out of scope, whose false then no longer changes
    // the result.
    Complete(onComplete);
}

// Starts from the opposite end whatever alpha the group has now: a fade-in jumps to 0 first. The
// group is fetched again for each use and may be absent, in which case the timing stays the same.
AnimationCoroutine FadeBody(IEntityActionScope& scope, bool fadeIn) {
    const float target = fadeIn ? 1.0f : 0.0f;
    const OnExit end([&scope, target] {
        if (RendererGroup* group = scope.rendererGroup()) group->setAlpha(target);
        scope.entity().UpdateState();
    });
    // The guard already exists, so leaving here still sets the end alpha and refreshes the entity,
    // within the first step.
    if (scope.behaviourSkipMode()) co_return;
    float alpha = 1.0f - target;
    if (RendererGroup* group = scope.rendererGroup()) group->setAlpha(alpha);
    // The exact float comparison ends reliably because min and max clamp alpha to `target` itself.
    while (alpha != target) {
        co_yield {};
        // Two alpha units a second give the half second: at 60 frames a second a step is about
        // 0.033, so some 30 frames.
        const float step = 2.0f * Engine::Clock().frameDuration();
        alpha = fadeIn ? std::min(target, alpha + step) : std::max(target, alpha - step);
        if (RendererGroup* group = scope.rendererGroup()) group->setAlpha(alpha);
    }
}

// The parts are looked up once, on the group's owner or, without a group, on the entity's owner. A
// part that is missing is skipped both when hiding and when restoring.
AnimationCoroutine HideForeverBody(IEntityActionScope& scope) {
    RendererGroup* group = scope.rendererGroup();
    engine::core::SceneObject& object = group != nullptr ? group->Owner() : scope.entity().Owner();
    const engine::core::ObjectRef<engine::physics::SolidShape> shape(object.Get<engine::physics::SolidShape>());
    const engine::core::ObjectRef<engine::anim::AnimationPlayer> player(object.FindInChildren<engine::anim::AnimationPlayer>(true));
    const engine::core::ObjectRef<ObjectSounds> sounds(object.Get<ObjectSounds>());
    const engine::core::ObjectRef<RendererGroup> groupRef(group);
    // Set up first, so an exit during the fade-out brings the character back as well.
    const OnExit restore([&scope, shape, player, sounds, groupRef] {
        if (shape) shape->SetEnabled(true);
        if (player) player->SetEnabled(true);
        if (sounds) sounds->SetEnabled(true);
        if (groupRef) {
            groupRef->setAlpha(1);
            groupRef->SetVisible(true);
        }
        scope.setBehaviourSkipMode(true);
    });
    co_yield std::shared_ptr<IRoutine>(CharacterAnimationRoutines::Fade(scope, false));
    // Hiding and switching off wait until the fade is over, so the character keeps animating while
    // it can still be seen.
    if (groupRef) groupRef->SetVisible(false);
    if (shape) shape->SetEnabled(false);
    if (player) player->SetEnabled(false);
    if (sounds) sounds->SetEnabled(false);
    // Never resumes by itself, so the guard's restoring runs when the routine is disposed.
    co_yield WaitSeconds::Forever();
}

AnimationCoroutine LockInPositionBody(IEntityActionScope& scope, engine::math::Vector3 position, float rotation, ClipPtr lockClip,
                                      std::shared_ptr<IRoutine> exit) {
    // Read in the first step, before any move, so an exit during the fade-out writes back the
    // place the character still has.
    const engine::math::Vector3 previous = scope.position();
    const std::shared_ptr<ICharacterAnimationSlot> slot = SlotOf(scope);
    // Kept as a flag because `exit` is moved from further down, after which it could no longer
    // tell the guard which ending applies.
    const bool hasExit = exit != nullptr;
    const OnExit end([&scope, slot, previous, hasExit] {
        if (slot) {
            slot->Release();
            // Release alone would let the lock clip blend out; finishing the current one drops it
            // at once, in step with the jump back.
            slot->FinishCurrent(true);
        }
        if (!hasExit) scope.setPosition(previous);
        if (RendererGroup* group = scope.rendererGroup()) group->setAlpha(hasExit ? 0.0f : 1.0f);
    });
    co_yield std::shared_ptr<IRoutine>(CharacterAnimationRoutines::Fade(scope, false));
    // Position, rotation and clip change between the two fades, at alpha 0, so neither the jump
    // nor the clip's instant start is seen.
    scope.setPosition(position);
    scope.setRotation(rotation);
    if (lockClip && slot && slot->graph().IsValid()) AttachClip(*slot, lockClip, true, false);
    co_yield std::shared_ptr<IRoutine>(CharacterAnimationRoutines::Fade(scope, true));
    if (hasExit) {
        co_yield std::shared_ptr<IRoutine>(std::make_shared<CoroutineBlockWithExitGuard>(std::move(exit)));
    } else {
        co_yield WaitSeconds::Forever();
    }
}

}  // namespace

// make_shared moves the returned coroutine into shared storage, which empties the temporary's
// handle, so the frame has one owner. By-value arguments live in that frame until disposal.
std::shared_ptr<IRoutine> CharacterAnimationRoutines::RawAnimation(IEntityActionScope& character,
                                                                   configs::CharacterAnimationType animation,
                                                                   std::optional<korv::TaskCompletionSource<bool>> onComplete,
                                                                   ObstacleEffectType effect, float maxDuration) {
    return std::make_shared<AnimationCoroutine>(RawAnimationByType(character, animation, std::move(onComplete), effect, maxDuration));
}

std::shared_ptr<IRoutine> CharacterAnimationRoutines::RawAnimation(IEntityActionScope& character, ClipPtr clip,
                                                                   const engine::core::SceneObject* prop, float maxDuration) {
    return std::make_shared<AnimationCoroutine>(RawAnimationOfClip(character, std::move(clip), prop, maxDuration));
}

std::shared_ptr<IRoutine> CharacterAnimationRoutines::MoveAndPlayAnimation(
    IEntityActionScope& character, std::shared_ptr<IRoutine> moveThere, std::shared_ptr<IRoutine> faceCamera,
    configs::CharacterAnimationType animation, std::optional<korv::TaskCompletionSource<bool>> onComplete, ObstacleEffectType effect) {
    return std::make_shared<AnimationCoroutine>(
        MoveAndPlayBody(character, std::move(moveThere), std::move(faceCamera), animation, std::move(onComplete), effect));
}

// Also yielded by the hide and lock bodies above, which rely on its end alpha being set before
// they continue.
std::shared_ptr<IRoutine> CharacterAnimationRoutines::Fade(IEntityActionScope& scope, bool fadeIn) {
    return std::make_shared<AnimationCoroutine>(FadeBody(scope, fadeIn));
}

std::shared_ptr<IRoutine> CharacterAnimationRoutines::HideForever(IEntityActionScope& scope) {
    return std::make_shared<AnimationCoroutine>(HideForeverBody(scope));
}

std::shared_ptr<IRoutine> CharacterAnimationRoutines::LockInPosition(IEntityActionScope& scope, engine::math::Vector3 position,
                                                                     float rotation, ClipPtr lockClip,
                                                                     std::shared_ptr<IRoutine> exit) {
    return std::make_shared<AnimationCoroutine>(LockInPositionBody(scope, position, rotation, std::move(lockClip), std::move(exit)));
}

}  // namespace tamrows::client
