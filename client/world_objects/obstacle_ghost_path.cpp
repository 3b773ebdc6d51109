/*
 * Picks which obstacle to point the player to once a clear has begun or finished, and opens that
 * obstacle's tooltip. A clear on the active path's cloud starts the tooltip task directly, while
 * the nearby obstacle and the follow-up to a full clear are queued through AutoScreens as shared
 * popup entries. Those entries choose their obstacle only when their ShowScreen runs, so the
 * choice reflects the scene at that time. An empty task means that a cloud had nothing to show,
 * and a completed one that there is nothing to wait for.
 */
#include "client/world_objects/obstacle_ghost_path.h"

#include <vector>

#include "client/visuals/content/game_feel_parameters.h"
#include "client/world/clouds/client_cloud.h"
#include "client/world/clouds/scene_clouds.h"
#include "client/world/game_scene.h"
#include "client/world/guidance/ghost_path.h"
#include "client/world_objects/detail/first_cloud.h"
#include "client/world_objects/detail/loaded_singleton.h"
#include "client/world_objects/obstacle_behaviour.h"
#include "client/world_objects/tooltips/obstacle_tooltip.h"
#include "client/world_objects/world_object_services.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

namespace {

korv::Task<void> ShowTooltipTask(ObstacleBehaviour& obstacle, ShowTooltipMode mode) { (void)co_await obstacle.ShowTooltip(mode); }

}  // namespace

korv::Task<void> ShowNextGhostPathObstacle::ShowScreen() { return TryShowNextGhostPathObstacleNow(); }

// The current fromCloud is passed in as the fallback, which is how it stays unchanged when no
// cloud holds the obstacle.
void ShowNextRandomObstacle::Setup(ObstacleBehaviour& fromObstacle) { fromCloud = detail::FirstCloudHolding(fromObstacle, fromCloud); }

korv::Task<void> ShowNextRandomObstacle::ShowScreen() { return TryShowNextRandomObstacleNow(fromCloud); }

const std::shared_ptr<ShowNextGhostPathObstacle>& showNextGhostPathObstacle() {
    static const auto entry = std::make_shared<ShowNextGhostPathObstacle>();
    return entry;
}

const std::shared_ptr<ShowNextRandomObstacle>& showNextRandomObstacle() {
    static const auto entry = std::make_shared<ShowNextRandomObstacle>();
    return entry;
}

korv::Task<void> TryShowNextGhostPathObstacleNow() {
    const std::vector<ClientCloud*> path = GhostPath::activeGhostPath();
    // Counts down and stops before index 0: a path of 4 clouds is tried as 3, 2, 1, and a path of
    // 0 or 1 clouds is not scanned.
    for (std::size_t i = path.size(); i-- > 1;) {
        ClientCloud* cloud = path[i];
        if (cloud == nullptr || cloud->unlocked) continue;
        korv::Task<void> shown = TryShowNextGhostPathObstacleOnCloud(*cloud);
        // The first locked cloud ends the scan even when it has no obstacle to show. Its empty
        // task is swapped for a completed one, so ShowScreen hands back a valid task.
        return shown.IsValid() ? shown : korv::Task<void>::Completed();
    }
    return korv::Task<void>::Completed();
}

korv::Task<void> TryShowNextGhostPathObstacleOnCloud(ClientCloud& cloud) {
    const GameScene* scene = cloud.clouds != nullptr ? cloud.clouds->scene : nullptr;
    ObstacleBehaviour* obstacle = nullptr;
    // The empty task is a signal that callers test with IsValid before using it; both callers in
    // this code do so.
    if (scene == nullptr || !TryFindBlockingEntityInCloud(*scene, cloud, obstacle)) return {};
    return ShowTooltipTask(*obstacle, ShowTooltipMode::Normal);
}

bool TryFindBlockingEntityInCloud(const GameScene& scene, const ClientCloud& cloud, ObstacleBehaviour*& obstacle) {
    obstacle = nullptr;
    if (cloud.HasBlockingObstacle()) return false;
    for (const SceneId id : cloud.source.obstacles()) {
        EntityController* entity = scene.GetEntity(id);
        if (entity == nullptr || !entity->spawned() || entity->locked()) continue;
        // The cast is made on the entity's tap handler, so an entity whose taps go to some other
        // kind of handler is passed over and the search goes on.
        if (auto* found = dynamic_cast<ObstacleBehaviour*>(entity->GetHandler<IEntityTapHandler>())) {
            obstacle = found;
            return true;
        }
    }
    return false;
}

korv::Task<void> TryShowNextRandomObstacleNow(ClientCloud* fromCloud) {
    // The score is the negated energy cost, so the cheaper obstacle has the higher score: costs of
    // 5 and 20 become -5 and -20.
    ObstacleBehaviour* found = GhostPath::GetObjectNearby<ObstacleBehaviour>(
        fromCloud, true, [](ObstacleBehaviour& obstacle) { return obstacle.data ? -obstacle.data->energyCost : 0; });
    if (found == nullptr) return korv::Task<void>::Completed();
    return ShowTooltipTask(*found, ShowTooltipMode::NoCameraScroll);
}

std::shared_ptr<IShowLaterScreen> ShowNextObstacleAround(ObstacleBehaviour& obstacle) {
    // The cloud has to be set before the entry is queued, because ShowScreen takes no argument and
    // reads fromCloud. With one shared entry, a later Setup also redirects a popup that is still
    // waiting.
    showNextRandomObstacle()->Setup(obstacle);
    return showNextRandomObstacle();
}

void PointOnAfterClearStart(ObstacleBehaviour& obstacle) {
    EntityController* entity = obstacle.controller();
    if (entity == nullptr) return;
    if (ClientCloud* cloud = GhostPath::GetActiveGhostPathCloud(*entity)) {
        if (korv::Task<void> shown = TryShowNextGhostPathObstacleOnCloud(*cloud); shown.IsValid()) AwaitableExtensions::Eat(shown);
        // Returns even when the cloud gave no tooltip, so an obstacle on the active path never
        // leads to the nearby-obstacle popup.
        return;
    }
    const auto parameters = detail::LoadedSingleton<GameFeelParameters>();
    if (parameters &&
        parameters->obstacleClearConfig.ShouldPointOnNearbyObstacle(WorldObjectServices::Current().nearbyObstacleStepAllows())) {
        AutoScreens::ShowLater(ShowNextObstacleAround(obstacle), true, false);
    }
}

void PointOnAfterFullClear(ObstacleBehaviour& obstacle) {
    EntityController* entity = obstacle.controller();
    if (entity == nullptr) return;
    ClientCloud* cloud = GhostPath::GetActiveGhostPathCloud(*entity);
    // While the cloud is still locked nothing is queued here; ShowScreen later looks for the next
    // locked cloud on the path.
    if (cloud != nullptr && cloud->unlocked) AutoScreens::ShowLater(showNextGhostPathObstacle(), true, false);
}

}  // namespace tamrows::client
