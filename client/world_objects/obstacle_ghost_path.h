#pragma once

#include <memory>

#include "client/gui/core/auto_screens.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

class ClientCloud;
class GameScene;
class ObstacleBehaviour;

// The obstacle side of the ghost path: after a clear the player is handed on to the next obstacle
// to clear on the active path, or to the cheapest obstacle nearby. Main thread.

// Popup entry: the tooltip of the next obstacle on the active ghost path.
class ShowNextGhostPathObstacle final : public IShowLaterScreen {
public:
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return 0; }
};

// Popup entry: the tooltip of the cheapest obstacle near `fromCloud`.
class ShowNextRandomObstacle final : public IShowLaterScreen {
public:
    ClientCloud* fromCloud = nullptr;
    // fromCloud = the first cloud holding the obstacle; unchanged when none does.
    void Setup(ObstacleBehaviour& fromObstacle);
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return 0; }
};

// The shared entries (one instance each).
const std::shared_ptr<ShowNextGhostPathObstacle>& showNextGhostPathObstacle();
const std::shared_ptr<ShowNextRandomObstacle>& showNextRandomObstacle();

// With an active path: scans it from its last cloud down to its second and, at the first cloud
// not unlocked, shows that cloud's blocking obstacle. A finished task otherwise.
korv::Task<void> TryShowNextGhostPathObstacleNow();
// The tooltip task of the cloud's blocking obstacle; an empty task when there is none.
korv::Task<void> TryShowNextGhostPathObstacleOnCloud(ClientCloud& cloud);
// False when the cloud holds an obstacle behind an unmet prerequisite; else the first obstacle of
// the cloud that exists in `scene`, is spawned and not locked and whose tap handler is an obstacle.
bool TryFindBlockingEntityInCloud(const GameScene& scene, const ClientCloud& cloud, ObstacleBehaviour*& obstacle);
// The cheapest obstacle near the cloud: its tooltip without a camera move; a finished task when
// none is found.
korv::Task<void> TryShowNextRandomObstacleNow(ClientCloud* fromCloud);
// Sets up and returns the shared nearby-obstacle entry.
std::shared_ptr<IShowLaterScreen> ShowNextObstacleAround(ObstacleBehaviour& obstacle);

// After a clear step started: the blocking obstacle of the active path's cloud, when the obstacle
// lies on it; else, when the new-player step allows it, the nearby obstacle popup.
void PointOnAfterClearStart(ObstacleBehaviour& obstacle);
// After a full clear: the next ghost-path obstacle popup when the obstacle's path cloud is now
// unlocked.
void PointOnAfterFullClear(ObstacleBehaviour& obstacle);

}  // namespace tamrows::client
