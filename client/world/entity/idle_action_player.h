#pragma once

#include <memory>

#include <boost/describe/class.hpp>

#include "engine/anim/animation_graph.h"
#include "engine/anim/clip.h"
#include "engine/core/scene_object.h"
#include "engine/loop/routine_task.h"
#include "shared/configs/catalog/progression/characters.h"

namespace tamrows::client {

// The character animation of a character-like object as other components drive it: its
// animations by type, the graph its clip players are made on, and the slot one extra animation
// plays in over its idle blend. Made by the character animation (WorldServices::characterAnimation).
class ICharacterAnimationSlot {
public:
    virtual ~ICharacterAnimationSlot() = default;
    // The clip of an animation of `type` of the character, or null when it has none.
    virtual std::shared_ptr<const engine::anim::Clip> ResolveClip(configs::CharacterAnimationType type) = 0;
    // The graph the character's clip players are made on.
    virtual engine::anim::AnimationGraph graph() const = 0;
    // Plays `player` in the slot: at once or blended in (`instant`), and whether chatter may cut it.
    virtual void Attach(const engine::anim::ClipPlayer& player, bool instant, bool interruptibleByChatter) = 0;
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
