#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/vector.h"
#include "shared/profile/object_with_group.h"

namespace tamrows::client {

class ClientCloud;
class GameScene;
class ObstacleBehaviour;

// The one source of blast previews and blast lists of both dynamite kinds. Stateless: every call
// copies what it needs from the scene's progress and leaves the scene, its progress and its
// obstacles untouched. Main thread, within one frame.
//
// The blast list is a contract with the server, which replays it with its own energy accounting:
// entries are applied in order, an obstacle entry (non-zero id) is valid only when its group is
// reachable after the entries before it, and an entry with id 0 opens that group. Candidates at
// equal distance come in scene-id order, so the same scene always yields the same list.
class ExplosionCalculator {
public:
    // One obstacle within reach of a blast: the obstacle, the distance from the blast centre to its
    // edge (negative when the centre lies inside it) and its playable cloud groups (null when it
    // has none; such an obstacle is never reachable).
    struct Candidate {
        ObstacleBehaviour* obstacle = nullptr;
        float distance = 0;
        const std::vector<ClientCloud*>* groups = nullptr;
    };

    ExplosionCalculator() = delete;

    // The uncleared obstacles of the scene's registry whose edge lies within `radius` of
    // `position`, nearest first (scene id order on equal distances). Entities farther than
    // radius + 5 from the centre are skipped before anything else is looked at; obstacles with an
    // unmet scene prerequisite are left out.
    static std::vector<Candidate> GetExplosionCandidates(const GameScene& scene, engine::math::Vector3 position, float radius);
    // The aiming preview: the spawned, uncleared candidates in distance order, each paying what it
    // still costs, up to and including the one that exhausts `energy`. Ignores the fog.
    static std::vector<ObstacleBehaviour*> GetExplosionPrediction(const GameScene& scene, engine::math::Vector3 position, float radius,
                                                                  std::int32_t energy);
    // The blast list the clearing request carries: pass by pass, the obstacles reachable through
    // an open group (or one next to an open group) in distance order, each with the group it is
    // reached through, then the groups flooded open behind fully cleared obstacles (id 0); ends
    // when the energy is spent or a pass opens nothing. Empty for energy below 1.
    static std::vector<ObjectWithGroup> CalculateExplosion(const GameScene& scene, engine::math::Vector3 position, float radius,
                                                           std::int32_t energy);
};

}  // namespace tamrows::client
