#pragma once

#include <cstdint>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/framework/core/enum_utils.h"
#include "shared/profile/cloud_id.h"
#include "shared/profile/scene_id.h"

namespace tamrows::configs {

// The flags of one cloud cell: its connections to its six neighbours and its marks.
enum class BasicCloudFlags : std::int32_t {
    ConnectUpLeft = 1,
    ConnectUpRight = 2,
    ConnectRight = 4,
    ConnectDownRight = 8,
    ConnectDownLeft = 16,
    ConnectLeft = 32,
    Playable = 64,
    HasGateway = 128,
    OnPlane = 256,
    ContainsObject = 512,
    InRoom = 1024,
    Golden = 2048,
    PropagatePartialVisibiliy = 4096,
    NeighboursHex = 63,
    NeighboursQuad = 27,
};
BOOST_DESCRIBE_ENUM(BasicCloudFlags, ConnectUpLeft, ConnectUpRight, ConnectRight, ConnectDownRight, ConnectDownLeft,
                    ConnectLeft, Playable, HasGateway, OnPlane, ContainsObject, InRoom, Golden, PropagatePartialVisibiliy,
                    NeighboursHex, NeighboursQuad)

// Whether every bit of `bits` is set in `flags`.
constexpr bool HasFlags(BasicCloudFlags flags, BasicCloudFlags bits) noexcept {
    return (static_cast<std::int32_t>(flags) & static_cast<std::int32_t>(bits)) == static_cast<std::int32_t>(bits);
}

// The floor a cloud cell lies on; Main (-1) is the ground.
enum class PlaneId : std::int32_t { Main = -1 };
BOOST_DESCRIBE_ENUM(PlaneId, Main)

// One cell of a cloud grid: its height, floor, flags and the scene objects under it, obstacles first.
struct BasicCloudData {
    float h = 0.0f;
    PlaneId plane = PlaneId::Main;
    BasicCloudFlags flags{};
    // How many of the first entries of objects are obstacles.
    std::int32_t lastObstacle = 0;
    std::vector<SceneId> objects;

    bool playable() const noexcept { return HasFlags(flags, BasicCloudFlags::Playable); }
    bool containsObject() const noexcept { return HasFlags(flags, BasicCloudFlags::ContainsObject); }
    bool golden() const noexcept { return HasFlags(flags, BasicCloudFlags::Golden); }

    BOOST_DESCRIBE_CLASS(BasicCloudData, (), (h, plane, flags, lastObstacle, objects), (), ())
};

// An undirected extra link (a gateway) between two cells.
struct CloudLinkData {
    CloudId p0 = CloudId::None;
    CloudId p1 = CloudId::None;
    BOOST_DESCRIBE_CLASS(CloudLinkData, (), (p0, p1), (), ())
};

// The cloud (fog) grid of a scene: staggered rows of cells from (offsetX, offsetY), one record per
// cell indexed by its id. Read-only once loaded.
class CloudGrid {
public:
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    // Cells of a long row, and the number of rows.
    std::int32_t countX = 0;
    std::int32_t countY = 0;
    // False for the six-neighbour layout, true for the four-neighbour one.
    bool squareTopology = false;
    std::vector<BasicCloudData> clouds;
    std::vector<CloudLinkData> links;
    // The cloud groups open at the start.
    std::vector<CloudId> initialGroups;
    // The cell where the avatar is placed by default.
    CloudId avatarSpawn = CloudId::None;

    // An empty grid (no cells), shared.
    static const CloudGrid& Empty();

    BOOST_DESCRIBE_CLASS(CloudGrid, (), (offsetX, offsetY, countX, countY, squareTopology, clouds, links, initialGroups, avatarSpawn),
                         (), ())
};

}  // namespace tamrows::configs

template <>
struct korv::EnumTraits<tamrows::configs::BasicCloudFlags> {
    static constexpr bool isFlags = true;
    static const char* InspectorName(tamrows::configs::BasicCloudFlags) { return nullptr; }
};
