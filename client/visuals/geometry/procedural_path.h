#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/visuals/geometry/runtime_generated_mesh.h"
#include "client/visuals/geometry/spline_utils.h"
#include "engine/math/vector.h"
#include "engine/render/material.h"

namespace tamrows::client {

// A path of a world scene built from a small graph in the object's horizontal plane (a 2-D point
// (x, y) is the local point (x, 0, y)): nodes are polygons whose edges may bulge into arcs, and
// connections join an edge of one node to an edge of another with an arc, a straight and an arc.
// The generated mesh has two sub-meshes: 0 the border strips (along every free node edge with a
// material and along both sides of every connection, v = 0 at the edge and 1 outside, the texture
// repeating a whole number of 1 / `borderSplitSegments` along each node border) and 1 the surfaces
// (planar coordinates). Built when the component is created and by Recalculate; a connection that
// names a missing node or port is skipped with a warning. Main thread.
class ProceduralPath : public RuntimeGeneratedMesh {
public:
    struct NodePort {
        // Relative to the node's position.
        engine::math::Vector2 corner{};
        // The bulge of the edge ending at this port's corner: 0 straight, the sign picks the side.
        float radius = 0;
        // Negative: the edge has no border.
        int material = 0;
    };

    // A polygon: port i's edge runs from the corner of port i − 1 (port −1 is the last) to port i's.
    struct Node {
        engine::math::Vector2 position{};
        std::vector<NodePort> ports;

        // The port at `index`, a negative index counting from the end. Requires a valid index.
        const NodePort& GetPort(int index) const;
        // Whether `index` names a port (from either end).
        bool HasPort(int index) const;
        // The arc of port `index`'s edge through both corners with the port's bulge at its middle;
        // false (and a zero segment) for a straight edge.
        bool GetEdgeArc(int index, SplineUtils::DubinsPathSegment& segment) const;
    };

    struct NodeConnection {
        int node0 = 0, port0 = 0, node1 = 0, port1 = 0;
    };

    // What a connection is built from, in path coordinates.
    struct ConnectionInfo {
        engine::math::Vector2 p00{}, p01{}, p10{}, p11{};
        SplineUtils::DubinsPathSegment from, to;
        float minR0 = 0, minR1 = 0;
        float s0() const { return engine::math::Length(p00 - p01) / 2; }
        float s1() const { return engine::math::Length(p10 - p11) / 2; }
    };

    float pixelsPerUnit = 100;
    int borderSplitSegments = 8;
    float borderSize = 0.2f;
    float borderCornerExtra = 1;
    std::vector<NodeConnection> connections;
    std::vector<Node> nodes;

    ProceduralPath() = default;
    // A copy takes the authored values; it builds its own mesh when created.
    ProceduralPath(const ProceduralPath& other)
        : RuntimeGeneratedMesh(other), pixelsPerUnit(other.pixelsPerUnit), borderSplitSegments(other.borderSplitSegments),
          borderSize(other.borderSize), borderCornerExtra(other.borderCornerExtra), connections(other.connections),
          nodes(other.nodes) {}
    ProceduralPath& operator=(const ProceduralPath&) = delete;

    // The texture scales of material 0 and 1 (set by Recalculate).
    engine::math::Vector2 surfaceScale{1, 1};
    engine::math::Vector2 borderScale{1, 1};

    // Rebuilds the mesh from the nodes and connections, the texture scales from the mesh
    // display's materials (none: 1 × 1).
    void Recalculate() override;
    // (`RenderSorting::SortingBackground`, `RenderSorting::OrderBackgroundPatches`).
    std::pair<int, int> GetSortingLayerAndOrder() const override;
    // The texture scale of the material at `index` (the last one past the end): (pixelsPerUnit ÷
    // width, pixelsPerUnit × 0.5 ÷ height) of its "_MainTex"; (1, 1) without one.
    engine::math::Vector2 GetMaterialScale(const std::vector<const engine::render::Material*>& materials,
                                           std::size_t index) const;
    BOOST_DESCRIBE_CLASS(ProceduralPath, (),
                         (pixelsPerUnit, borderSplitSegments, borderSize, borderCornerExtra, connections, nodes), (), ())
};

BOOST_DESCRIBE_STRUCT(ProceduralPath::NodePort, (), (corner, radius, material))
BOOST_DESCRIBE_STRUCT(ProceduralPath::Node, (), (position, ports))
BOOST_DESCRIBE_STRUCT(ProceduralPath::NodeConnection, (), (node0, port0, node1, port1))

}  // namespace tamrows::client
