#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/kernel/lock_instance.h"
#include "engine/core/object_ref.h"
#include "shared/modules/home/scenes.h"

namespace tamrows::client {
class EntityController;
class GameScene;
class ObstacleBehaviour;
}

namespace tamrows::client::detail {

// The steps both dynamite kinds share: the preview's marks on obstacles, the obstacle locks of a
// blast, and the rewards of the blasted objects. A destroyed obstacle is skipped everywhere. Main
// thread.

// The preview's highlight: the obstacle's renderer group takes the game-feel selection tint and,
// when its object is active and shows no obstacle effect yet, the global dynamite effect plays
// under it (rotation reset).
void MarkObstacle(ObstacleBehaviour* obstacle);
// Takes the tint off and stops the obstacle effect among its children (inactive ones included).
void UnmarkObstacle(ObstacleBehaviour* obstacle);

// Holds the screen lock of a blast until it ends, on every path.
struct ScreenLockHold {
    std::shared_ptr<LockInstance> lock;
    ~ScreenLockHold() {
        if (lock) lock->Dispose();
    }
};

// The entity locks of a blast (lock counter only, the world tooltip stays interactive); Release
// unlocks each obstacle once, skipping those destroyed meanwhile, and is safe to call again.
class ObstacleLocks {
public:
    ObstacleLocks() = default;
    ObstacleLocks(const ObstacleLocks&) = delete;
    ObstacleLocks& operator=(const ObstacleLocks&) = delete;
    ~ObstacleLocks() { Release(); }

    void Lock(const std::vector<engine::core::ObjectRef<ObstacleBehaviour>>& obstacles);
    void Release();

private:
    struct Held {
        engine::core::ObjectRef<EntityController> entity;
        std::shared_ptr<LockInstance> lock;
    };
    std::vector<Held> held_;
};

// For each (scene id, stacks) of the answer in its order: the entity of the scene refreshes its
// state with animation, drops its stacks and, when it is clearable, reacts as cleared
// (NotifyCleared(false)). An id naming no entity of the scene is skipped.
void DropEntityRewards(GameScene* scene, const modules::Scenes::RewardsPerObjectResponse& answer);

// Plays one clip of a clip list of the global sounds (GUID texts) as a UI sound; nothing for an
// empty list.
void PlayBlastSound(const std::vector<std::string>& clips);

// Empties the excavation queue when there is one.
void ClearExcavationQueue();

}  // namespace tamrows::client::detail
