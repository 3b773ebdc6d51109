/*
 * Lands a moved tile either joint to joint with a tile of its category under the same parent or,
 * failing that, on the ground. The first pair close enough wins, not the nearest.
 */
#include "client/visuals/geometry/auto_tile_node.h"

namespace tamrows::client {

using engine::math::Vector3;

void AutoTileNode::SetPosition(Vector3 worldPos, TerrainComponent*) {
    engine::core::SceneObject* parent = Owner().Parent();
    if (parent == nullptr) return;
    const Vector3 ground{worldPos.x, 0, worldPos.z};
    for (AutoTileNode* node : parent->FindAllInChildren<AutoTileNode>()) {
        if (node == this || node->category != category) continue;
        const Vector3 origin = node->Owner().Position();
        for (const TilePoint& a : points) {
            for (const TilePoint& b : node->points) {
                if (static_cast<std::int32_t>(b.tile) != -static_cast<std::int32_t>(a.tile)) continue;
                // Puts joint a on joint b: with the neighbour at x 4, b.pos.x 1 and a.pos.x -1,
                // the node goes to x 6.
                const Vector3 candidate = origin + b.pos - a.pos;
                if (engine::math::SquaredLength(candidate - ground) < kSnapDistanceSquared) {
                    Owner().SetPosition(candidate);
                    return;
                }
            }
        }
    }
    Owner().SetPosition(ground);
}

}  // namespace tamrows::client
