/*
 * Connects world objects to the navigation of their scene and computes the box that covers a block
 * of grid cells. Each register, remove or rebuild call first looks the navigation up through the
 * behaviour's scene and quietly does nothing when there is none. No state is kept here, so a call
 * skipped for that reason is not made up for later.
 */
#include "client/world_objects/clearing/navigation_blockers.h"

#include "client/characters_base/navigation/game_scene_navigation.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/game_scene.h"
#include "client/world/grid/game_scene_cell_grid.h"

#include <cmath>

namespace tamrows::client {

namespace {
// Null both when the behaviour is in no scene and when its scene has no navigation, so callers
// must test the result. Removal depends on this too: once the behaviour has lost its scene,
// nothing is removed.
GameSceneNavigation* NavigationOf(const EntityBehaviour& blocker) {
    const GameScene* scene = blocker.scene();
    return scene != nullptr ? GameSceneNavigation::Of(*scene) : nullptr;
}
}  // namespace

GridBlockBox GridBlockNavigationBox(engine::math::Vector2Int origin, std::int32_t blockX, std::int32_t blockY) {
    GridBlockBox box;
    // The division is done in floats so that odd sizes keep their half cell. Origin (10, 4) with a
    // 6 by 3 block gives the grid centre (13, 5.5); integer division would give 5 and shift the
    // box by half a cell.
    box.center = GameSceneCellGrid::GridToWorld({static_cast<float>(origin.x) + static_cast<float>(blockX) / 2.0f,
                                                 static_cast<float>(origin.y) + static_cast<float>(blockY) / 2.0f});
    // The box's local x axis, turned into the world and read back in grid coordinates: it lies
    // along one grid axis, and that axis's block size is the box's x extent.
    const engine::math::Vector3 localX = GameSceneNavigation::boxRotation * engine::math::Vector3{1, 0, 0};
    const engine::math::Vector2 onGrid = GameSceneCellGrid::WorldToGrid(localX);
    // Magnitudes are compared because the turned axis may point in the negative direction. For a 6
    // by 3 block, sizeX spans 6 cells when the axis runs along grid x and 3 cells otherwise; sizeY
    // takes the other count.
    const bool alongGridX = std::fabs(onGrid.x) >= std::fabs(onGrid.y);
    box.sizeX = static_cast<float>(alongGridX ? blockX : blockY) * GameSceneCellGrid::GRID_CELL_SIZE;
    box.sizeY = static_cast<float>(alongGridX ? blockY : blockX) * GameSceneCellGrid::GRID_CELL_SIZE;
    return box;
}

void AddGridBlockNavigationBlocker(EntityBehaviour& blocker, engine::math::Vector2Int origin, std::int32_t blockX, std::int32_t blockY) {
    GameSceneNavigation* navigation = NavigationOf(blocker);
    if (navigation == nullptr) return;
    const GridBlockBox box = GridBlockNavigationBox(origin, blockX, blockY);
    navigation->AddNavigationBlocker(blocker, box.center, box.sizeX, box.sizeY);
}

void AddBehaviourNavigationBlocker(EntityBehaviour& blocker) {
    if (GameSceneNavigation* navigation = NavigationOf(blocker)) navigation->AddNavigationBlocker(blocker);
}

void RemoveBehaviourNavigationBlocker(EntityBehaviour& blocker) {
    if (GameSceneNavigation* navigation = NavigationOf(blocker)) navigation->RemoveNavigationBlocker(blocker);
}

void AddBehaviourNavigationBox(EntityBehaviour& blocker, engine::math::Vector3 center, float sizeX, float sizeY) {
    if (GameSceneNavigation* navigation = NavigationOf(blocker)) navigation->AddNavigationBlocker(blocker, center, sizeX, sizeY);
}

void AddBehaviourNavigationBlockerList(EntityBehaviour& owner, std::shared_ptr<const std::vector<engine::nav::BuildSource>> list) {
    if (GameSceneNavigation* navigation = NavigationOf(owner)) navigation->AddNavigationBlockerList(std::move(list));
}

void RemoveBehaviourNavigationBlockerList(EntityBehaviour& owner, const std::shared_ptr<const std::vector<engine::nav::BuildSource>>& list) {
    if (GameSceneNavigation* navigation = NavigationOf(owner)) navigation->RemoveNavigationBlockerList(list);
}

void RequestBehaviourNavigationRebuild(EntityBehaviour& owner) {
    // Needed after an owner edits its registered list, because the navigation reads the list only
    // when it rebuilds.
    if (GameSceneNavigation* navigation = NavigationOf(owner)) navigation->Rebuild();
}

}  // namespace tamrows::client
