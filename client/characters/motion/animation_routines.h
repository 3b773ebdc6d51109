#pragma once

#include <limits>
#include <memory>
#include <optional>

#include "client/kernel/routine.h"
#include "client/visuals/content/obstacle_effect.h"
#include "client/world/entity/entity_handlers.h"
#include "engine/anim/clip.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// The animation, fade, hide and lock routines of characters, run by the character's action runner
// one step per frame. A routine that attaches a clip holds the character's animation slot and
// releases it (back to idle) when it ends or is disposed. The slot is the character animation that
// WorldServices::characterAnimation finds on the scope's entity. Main thread.
struct CharacterAnimationRoutines {
    static constexpr float kForever = std::numeric_limits<float>::infinity();

    // Plays the character's entry of type `animation`: `onComplete` (optional) is set true once the
    // entry's `duration` has passed, or at once when nothing can be played (type None, no slot or
    // graph, an entry without clip); disposal leaves it as it is. The entry's prop appears at its
    // `propAppear` and, on a clip that does not loop, goes at its `propDisappear`; `effect` goes to the
    // prop. A looping clip plays until `maxDuration`, another to its end or `maxDuration`.
    static std::shared_ptr<IRoutine> RawAnimation(IEntityActionScope& character, configs::CharacterAnimationType animation,
                                                  std::optional<korv::TaskCompletionSource<bool>> onComplete,
                                                  ObstacleEffectType effect, float maxDuration);
    // Plays `clip` (not cut by chatter), with a copy of `prop` on the first hold point when given,
    // for `maxDuration` when it loops, else to its end or `maxDuration`.
    static std::shared_ptr<IRoutine> RawAnimation(IEntityActionScope& character, std::shared_ptr<const engine::anim::Clip> clip,
                                                  const engine::core::SceneObject* prop, float maxDuration);
    // Runs `moveThere` (the walk to the destination), then `faceCamera` when given, then the entry
    // of type `animation` as RawAnimation does with no time limit, and completes `onComplete` with
    // true; an exit before that completes it with false. A looping entry so plays on until the
    // runner exits, `onComplete` having reported success after the entry's `duration`. The caller
    // gives the movement routines (a path-find move, a turn to 180 degrees).
    static std::shared_ptr<IRoutine> MoveAndPlayAnimation(IEntityActionScope& character, std::shared_ptr<IRoutine> moveThere,
                                                          std::shared_ptr<IRoutine> faceCamera,
                                                          configs::CharacterAnimationType animation,
                                                          std::optional<korv::TaskCompletionSource<bool>> onComplete,
                                                          ObstacleEffectType effect);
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
};

}  // namespace tamrows::client
