#pragma once

#include <cstdint>

namespace tamrows::client {

class GameScene;

// A fingerprint of a loaded world scene's entities: two scenes with the same entities in the same
// places, with the same configs and scene data, give the same number. Main thread.
class SceneHasher {
public:
    // Starts at 1; for each entry of the scene's entity table in order whose controller is alive:
    // its scene id, its world position (x, y, z), then for each entity behaviour on the object and
    // its active descendants, in order: an obstacle's config, the entity config a behaviour carries
    // as its scene data, and the scene-object record it carries (when set) hashing itself.
    static std::int32_t GetSceneHash(const GameScene& scene);
};

}  // namespace tamrows::client
