#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/vector.h"
#include "engine/nav/nav.h"

namespace tamrows::client {

class EntityBehaviour;

// The navigation box over a block of home-grid cells: its world centre and the box's two sizes
// (its local x and z), each taken along the grid axis the navigation's box rotation turns it onto
// (GameSceneCellGrid::GridToWorld), so the box covers exactly the block's cells whatever its shape.
struct GridBlockBox {
    engine::math::Vector3 center{};
    float sizeX = 0;
    float sizeY = 0;
};
// The box of a block whose lower-left cell is `origin`, `blockX` cells along the grid's x axis and
// `blockY` along its y axis.
GridBlockBox GridBlockNavigationBox(engine::math::Vector2Int origin, std::int32_t blockX, std::int32_t blockY);
// Registers that box as the behaviour's rectangle blocker (nothing while the scene has no
// navigation).
void AddGridBlockNavigationBlocker(EntityBehaviour& blocker, engine::math::Vector2Int origin, std::int32_t blockX, std::int32_t blockY);

// The one place where world objects register with and leave their scene's navigation mesh: a box
// blocker taken from the behaviour's collider. Nothing while the scene has no navigation.
void AddBehaviourNavigationBlocker(EntityBehaviour& blocker);
void RemoveBehaviourNavigationBlocker(EntityBehaviour& blocker);
// A box blocker of `sizeX` along the box's local x and `sizeY` along its local z (the navigation's
// rectangle turn), centred at `center`; it replaces the behaviour's earlier blocker.
void AddBehaviourNavigationBox(EntityBehaviour& blocker, engine::math::Vector3 center, float sizeX, float sizeY);

// A source list the behaviour keeps and changes itself (read at every rebuild): registered with
// and taken out of the scene's navigation, and a rebuild requested after the list changed. Nothing
// while the scene has no navigation.
void AddBehaviourNavigationBlockerList(EntityBehaviour& owner, std::shared_ptr<const std::vector<engine::nav::BuildSource>> list);
void RemoveBehaviourNavigationBlockerList(EntityBehaviour& owner, const std::shared_ptr<const std::vector<engine::nav::BuildSource>>& list);
void RequestBehaviourNavigationRebuild(EntityBehaviour& owner);

}  // namespace tamrows::client
