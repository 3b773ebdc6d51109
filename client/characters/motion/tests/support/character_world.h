#pragma once

#include <map>
#include <memory>
#include <string>

#include "client/characters/motion/character_animation.h"
#include "client/world/entity/tests/support/entity_world.h"
#include "engine/anim/animation_player.h"
#include "engine/anim/clip.h"

namespace tamrows::client::testing {

// An entity world with one character, "Helper" (scene id 7): a controller, an animation player and
// a CharacterAnimation on its object, and a child "Bone" whose x position every test clip sets to
// the clip's own value, so a pose shows the blend. Clips are found by name through the GUI
// context; the character services are installed. The character is attached by Spawn. Main thread.
class CharacterWorld {
public:
    CharacterWorld();
    ~CharacterWorld();

    // A clip named `name` of `length` seconds that holds Bone's x at `value`; findable by its name.
    std::shared_ptr<const engine::anim::Clip> Clip(const std::string& name, float value, float length = 1, bool loop = false);
    // An entry of `type` playing the clip `clip`.
    static AnimationData Entry(configs::CharacterAnimationType type, const std::string& clip, float duration = 0);
    // Attaches the character to the scene (it becomes active) and, unless `skipMode`, leaves the
    // spawn's skip mode.
    void Spawn(bool skipMode = false);
    // The Bone's x as the player poses it now.
    float PoseNow();

    EntityWorld w;
    EntityController* entity = nullptr;
    CharacterAnimation* animation = nullptr;
    engine::anim::AnimationPlayer* player = nullptr;
    engine::core::SceneObject* bone = nullptr;
    std::map<std::string, std::shared_ptr<const engine::anim::Clip>> clips;

private:
    std::function<std::shared_ptr<const engine::anim::Clip>(const engine::content::AssetReference&)> previousClip_;
};

}  // namespace tamrows::client::testing
