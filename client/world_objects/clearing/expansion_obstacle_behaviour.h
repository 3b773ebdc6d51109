#pragma once

#include <cstdint>
#include <memory>

#include <boost/describe/class.hpp>

#include "client/world/clouds/cloud_grid_blocker.h"
#include "client/world_objects/clearing/clearable_entity_behaviour.h"
#include "engine/math/shapes.h"
#include "shared/configs/catalog/world/clearables.h"

namespace tamrows::client {

// A rectangular block of the home map that the player buys away: a tap opens the resources-needed
// screen with the current expansion price, and confirming clears the block (the server takes the
// price). While standing it occupies its cells of the home grid, blocks navigation with a box of
// its size and answers the cloud grid's blocking queries. Main thread.
class ExpansionObstacleBehaviour : public ClearableEntityBehaviour, public IEntityTapHandler, public IEntityName, public ICloudGridBlocker {
public:
    // Authored, in declared order: the config (also the entity data), the block's width and depth
    // in grid cells, and the node that must be completed before it can be bought (none: no
    // condition).
    std::shared_ptr<configs::ExpansionObstacleData> config;
    std::int32_t blockX = 6;
    std::int32_t blockY = 6;
    ConfigRef<configs::ExpeditionNode> prerequisite;

    ExpansionObstacleBehaviour() = default;
    ExpansionObstacleBehaviour(const ExpansionObstacleBehaviour& other);

    std::shared_ptr<configs::EntityData> entityData() const override { return config; }
    korv::localization::LStringPtr entityName() const override;

    // Origin: the object's grid position rounded half to even; size (blockX, blockY).
    engine::math::RectInt gridRect() const;
    // The point's grid cell (floored) lies inside gridRect (minimum included, maximum excluded).
    bool OverlapsWorldPoint(engine::math::Vector3 point) const;
    // The point's grid cell lies inside gridRect grown by 3 cells along x only, or along y only
    // (the diagonal corners do not count).
    bool NeighbouringPossible(engine::math::Vector3 from) const;
    // Names the block when the point overlaps it; never blocks (it is cleared, not walled).
    bool IsPointBlocked(engine::math::Vector3 worldPoint, SceneId& obstacle) const override;
    // A path into the block from a cell that is not neighbouring it; the id is left as it is.
    bool IsPathBlocked(engine::math::Vector3 from, engine::math::Vector3 to, SceneId& obstacle) const override;
    // A record with the prerequisite when one is set; none otherwise.
    std::shared_ptr<configs::SceneObjectData> GetSceneData() const override;
    // The new, empty record that marks the object as a home expansion blocker.
    std::shared_ptr<configs::SceneObjectData> GetExpansionBlockerData() const;

    // A box over the block's cells.
    void AddNavigationBlocker() override;
    // Asynchronous; started, not awaited.
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }
    // The prerequisite's text when it is not completed; else, with the entity locked, the
    // resources-needed screen with the next price, and the clear when confirmed.
    korv::Task<void> TapFlow();

    // Occupies the block's cells of the home grid unless cleared.
    void OnAttach(GameScene& scene) override;
    // Frees the cells, then the navigation box.
    void OnDespawn() override;

    BOOST_DESCRIBE_CLASS(ExpansionObstacleBehaviour, (ClearableEntityBehaviour), (blockX, blockY, prerequisite), (), ())

private:
    template <class F>
    void ForEachCell(F&& visit) const;
};

}  // namespace tamrows::client
