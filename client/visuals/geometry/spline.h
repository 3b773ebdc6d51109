#pragma once

#include <vector>

#include <boost/describe/class.hpp>

#include "client/visuals/geometry/runtime_generated_mesh.h"
#include "engine/math/vector.h"

namespace tamrows::client {

// A ribbon along a chain of cubic Bezier segments, built as a generated mesh in the object's local
// space when the component is created: each control point carries its half-width offset `d` (from
// the centre line to the outer edge) and its two handles. Each segment gives `subdiv` rows of three
// vertices (outer edge, middle, centre line; v = 0, 0.5, 1, u running `tileX` a segment), joined
// into one sub-mesh; the last control point itself gets no row. Main thread.
class Spline : public RuntimeGeneratedMesh {
public:
    struct ControlPoint {
        engine::math::Vector3 p{};
        engine::math::Vector3 d{};
        engine::math::Vector3 c0{};
        engine::math::Vector3 c1{};
    };

    std::vector<ControlPoint> controlPoints;
    float tileX = 1;
    int subdiv = 8;

    Spline() = default;
    // A copy takes the authored values; it builds its own mesh when created.
    Spline(const Spline& other)
        : RuntimeGeneratedMesh(other), controlPoints(other.controlPoints), tileX(other.tileX), subdiv(other.subdiv) {}
    Spline& operator=(const Spline&) = delete;

    // The six vertices of two rows (r: 0, 1, 2; r + 1: 3, 4, 5) as four triangles.
    static constexpr int SegmentIndices[12] = {0, 1, 3, 3, 1, 4, 1, 2, 4, 4, 2, 5};

    // Rebuilds `mesh`: empty for fewer than 2 control points or a `subdiv` below 1.
    void Recalculate() override;

    BOOST_DESCRIBE_CLASS(Spline, (), (controlPoints, tileX, subdiv), (), ())
};

BOOST_DESCRIBE_STRUCT(Spline::ControlPoint, (), (p, d, c0, c1))

}  // namespace tamrows::client
