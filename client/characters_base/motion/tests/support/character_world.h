#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "client/characters_base/motion/character_animation.h"
#include "client/world/entity/tests/support/entity_world.h"
#include "engine/anim/animation_player.h"
#include "engine/anim/clip.h"

namespace tamrows::client::testing {

// The character animation of test characters: the character services installed, clips found by
// name through the GUI context, and a CharacterAnimation put on a character's object with an
// animation player and a child "Bone" whose x position every test clip sets to the clip's own
// value, so a pose shows the blend. Made after the world it serves (its services are reset when it
// goes). Main thread.
class CharacterAnimations {
public:
    CharacterAnimations();
    ~CharacterAnimations();
    CharacterAnimations(const CharacterAnimations&) = delete;
    CharacterAnimations& operator=(const CharacterAnimations&) = delete;

    // A clip named `name` of `length` seconds that holds Bone's x at `value`; findable by its name.
    std::shared_ptr<const engine::anim::Clip> Clip(const std::string& name, float value, float length = 1, bool loop = false);
    // An entry of `type` playing the clip `clip`.
    static AnimationData Entry(configs::CharacterAnimationType type, const std::string& clip, float duration = 0);
    // Gives `object` its Bone, an animation player and a CharacterAnimation whose idle is the
    // looping clip "idle" (Bone x 0).
    CharacterAnimation& Animate(engine::core::SceneObject& object);

    std::map<std::string, std::shared_ptr<const engine::anim::Clip>> clips;

private:
    std::function<std::shared_ptr<const engine::anim::Clip>(const engine::content::AssetReference&)> previousClip_;
};

// An entity world with one animated character, "Helper" (scene id 7): a controller and the test
// character animation on its object. The character is attached by Spawn. Main thread.
class CharacterWorld {
public:
    CharacterWorld();

    std::shared_ptr<const engine::anim::Clip> Clip(const std::string& name, float value, float length = 1, bool loop = false) {
        return animations.Clip(name, value, length, loop);
    }
    static AnimationData Entry(configs::CharacterAnimationType type, const std::string& clip, float duration = 0) {
        return CharacterAnimations::Entry(type, clip, duration);
    }
    // Attaches the character to the scene (it becomes active) and, unless `skipMode`, leaves the
    // spawn's skip mode.
    void Spawn(bool skipMode = false);
    // The Bone's x as the player poses it now.
    float PoseNow();

    EntityWorld w;
    CharacterAnimations animations;
    EntityController* entity = nullptr;
    CharacterAnimation* animation = nullptr;
    engine::anim::AnimationPlayer* player = nullptr;
    engine::core::SceneObject* bone = nullptr;
    const std::map<std::string, std::shared_ptr<const engine::anim::Clip>>& clips = animations.clips;
};

}  // namespace tamrows::client::testing
