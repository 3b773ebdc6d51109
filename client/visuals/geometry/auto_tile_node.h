#pragma once

#include <cstdint>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "engine/core/scene_object.h"
#include "engine/math/vector.h"

namespace tamrows::client {

class TerrainComponent;

// A placed object that the map editing tools move: `SetPosition` takes the released world point
// and the floor it was released on. Main thread.
class IEditorToolBehaviour {
public:
    virtual ~IEditorToolBehaviour() = default;
    virtual void SetPosition(engine::math::Vector3 worldPos, TerrainComponent* plane) = 0;
};

// A placed tile (a fence piece) whose joints snap onto the matching joints of its neighbours of
// the same category when moved. Main thread.
class AutoTileNode : public engine::core::Component, public IEditorToolBehaviour {
public:
    enum class TileCategory : std::int32_t { Fence = 0 };
    BOOST_DESCRIBE_NESTED_ENUM(TileCategory, Fence)
    // A type and its negation are the two ends that join.
    enum class TileType : std::int32_t { RightUp = 1, LeftDown = -1, LeftUp = 2, RightDown = -2 };
    BOOST_DESCRIBE_NESTED_ENUM(TileType, RightUp, LeftDown, LeftUp, RightDown)
    // One joint: its offset from the node and its kind.
    struct TilePoint {
        engine::math::Vector3 pos{};
        TileType tile = TileType::RightUp;
    };

    // Authored.
    TileCategory category = TileCategory::Fence;
    std::vector<TilePoint> points;

    // The squared distance below which a released node snaps onto a neighbour's joint.
    static constexpr float kSnapDistanceSquared = 0.04f;

    // Without a parent object nothing happens. Otherwise the first joint pair with a node of the
    // same category below the parent object (this node left out) whose matching position lies
    // within 0.2 of the released ground point (worldPos.x, 0, worldPos.z) places the node there (at
    // the neighbour's height); without one the node goes to the ground point. `plane` plays no part.
    void SetPosition(engine::math::Vector3 worldPos, TerrainComponent* plane) override;

    BOOST_DESCRIBE_CLASS(AutoTileNode, (), (category, points), (), ())
};

BOOST_DESCRIBE_STRUCT(AutoTileNode::TilePoint, (), (pos, tile))

// The authoring markers of a fence: the builder (which the editor previews and names as a scene
// node) and the description of its segments. Neither does anything at run time; scene files may
// hold them.
class FenceBuilder : public engine::core::Component {
public:
    BOOST_DESCRIBE_CLASS(FenceBuilder, (), (), (), ())
};

class FenceDescription : public engine::core::Component {
public:
    // How a segment is turned when placed.
    enum class SegmentRotationType : std::int32_t { Fixed = 0, Flip = 1, Rotate = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(SegmentRotationType, Fixed, Flip, Rotate)

    BOOST_DESCRIBE_CLASS(FenceDescription, (), (), (), ())
};

}  // namespace tamrows::client
