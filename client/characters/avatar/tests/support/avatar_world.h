#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/avatar/player_avatar.h"
#include "client/visuals/content/global_content.h"
#include "client/world_objects/tests/support/obstacle_world.h"
#include "engine/math/vector.h"
#include "shared/modules/home/scenes.h"
#include "shared/modules/social/roleplaying.h"

namespace tamrows::client::testing {

// The obstacle world over local play with what the avatar needs: three staggered rows of square
// cells (0 to 3, 4 to 6, 7 to 10; 0 to 2 opened, so 4 to 6 are accessible; the start cell 0), the Roleplaying module (a body that
// wears nothing), the avatar's world and world-object services installed, and global content
// whose avatar template (an entity controller with a PlayerAvatar and a skinned display) and
// floating-text template load at once, as do the test's `assets`. Requests are recorded; PlayNext
// plays them on the profile.
class AvatarWorld {
public:
    AvatarWorld();
    ~AvatarWorld();

    // Spawns the avatar as a scene load does and runs frames until it is out of its spawn frame.
    PlayerAvatar& Spawn();
    // The world point at the centre of cell `id`.
    engine::math::Vector3 Cell(std::int32_t id) const;
    // A press and a release at the world point through the world controller, then `frames` frames.
    void TapAt(engine::math::Vector3 point, int frames = 3);
    // Runs frames until `done` holds (at most `maxFrames`); whether it held.
    bool FramesUntil(const std::function<bool()>& done, int maxFrames = 300);
    // The Scenes.Move requests sent, in order.
    std::vector<modules::Scenes::Move*> Moves() const;
    // The texts floated free over the world (their roots under the world UI canvas).
    std::vector<std::string> FreeTexts() const;
    // An excavator double at the origin, for the helper beside the avatar.
    EntityController& Helper() { return obstacles.Character("Helper"); }

    ObstacleWorld obstacles;
    modules::Roleplaying roleplaying;
    engine::core::SceneObject* avatarTemplate = nullptr;
    engine::core::SceneObject* textTemplate = nullptr;
    std::shared_ptr<GlobalContent> content;
    // More assets the loader hands out at once, by GUID text.
    std::map<std::string, std::shared_ptr<void>> assets;
};

}  // namespace tamrows::client::testing
