#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <boost/describe/class.hpp>

#include "client/visuals/content/animation_provider.h"
#include "client/visuals/content/obstacle_effect.h"
#include "engine/anim/animation_graph.h"
#include "engine/anim/clip.h"
#include "engine/core/scene_object.h"
#include "engine/loop/routine_task.h"
#include "shared/configs/catalog/progression/characters.h"

namespace tamrows::client {

// The character animation of a character-like object as other components drive it: its
// animations by type, the graph its clip players are made on, and the slot one extra animation
// plays in over its idle blend, with the props, shadow and clip events of that animation. Made by
// the character animation (WorldServices::characterAnimation). Main thread.
class ICharacterAnimationSlot {
public:
    virtual ~ICharacterAnimationSlot() = default;
    // The clip of an animation of `type` of the character, or null when it has none.
    virtual std::shared_ptr<const engine::anim::Clip> ResolveClip(configs::CharacterAnimationType type) = 0;
    // The entry to play for `type`: the character's own choice with its fallbacks, else an entry of
    // the idle clip alone (never fails).
    virtual AnimationData ResolveAnimation(configs::CharacterAnimationType type) = 0;
    // The clip an entry names (null for none or an unknown name).
    virtual std::shared_ptr<const engine::anim::Clip> ClipOf(const std::string& clip) = 0;
    // The graph the character's clip players are made on.
    virtual engine::anim::AnimationGraph graph() const = 0;
    // The engine time in seconds plus the character's own random offset, so that walk clips of
    // several characters do not step in time.
    virtual float time() const = 0;
    // Plays `player` in the slot: at once or blended in (`instant`), and whether chatter may cut it.
    virtual void Attach(const engine::anim::ClipPlayer& player, bool instant, bool interruptibleByChatter) = 0;
    // Copies the prop template under the character (its own object when `root`, else the hold point
    // `propParentIndex`); the copy, or null when there is no character.
    virtual engine::core::SceneObject* AddProp(const engine::core::SceneObject& prop, bool root, ObstacleEffectType effect,
                                               std::int32_t propParentIndex) = 0;
    virtual void RemoveAllProps() = 0;
    // Whether the clip events of the character's animation player stay silent.
    virtual void SuppressEvents(bool suppress) = 0;
    // Fades the ground shadow out until the next attach or finish.
    virtual void HideShadow() = 0;
    // Ends the current action: back to the idle blend, at once (`instant`) or fading.
    virtual void FinishCurrent(bool instant) = 0;
    // Ends what the slot plays: the animation's props go and the character returns to its idle blend.
    virtual void Release() = 0;
};

// Makes a character-like object play its idle action every 10 to 20 seconds for as long as the
// object is active, through its character animation's slot (the action's clip with foot placement,
// blended in, not cut by chatter); without a character animation it only waits. Stopping it
// during an action releases the slot. Main thread; a routine on this component.
class IdleActionPlayer : public engine::core::Component {
public:
    void OnStart() override;

    BOOST_DESCRIBE_CLASS(IdleActionPlayer, (), (), (), ())

private:
    engine::loop::RoutineTask Idle();
};

}  // namespace tamrows::client
