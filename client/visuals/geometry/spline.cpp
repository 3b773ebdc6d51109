/*
 * Turns a chain of control points into a ribbon mesh by sampling two cubic curves in each segment,
 * the centre line and the outer edge, and joining neighbouring rows of samples with triangles.
 */
#include "client/visuals/geometry/spline.h"

#include <cstdint>


namespace tamrows::client {

using engine::math::Vector2;
using engine::math::Vector3;

namespace {

Vector3 Bezier(Vector3 a, Vector3 b, Vector3 c, Vector3 d, float t) {
    const float s = 1 - t;
    return a * (s * s * s) + b * (3 * t * s * s) + c * (3 * t * t * s) + d * (t * t * t);
}

}  // namespace

void Spline::Recalculate() {
    RuntimeGeneratedMesh::Recalculate();
    // Past this check `rows` is at least 1; with too few points or steps `rows - 1` below would
    // wrap to a huge size.
    if (controlPoints.size() < 2 || subdiv < 1) return;
    const std::size_t rows = static_cast<std::size_t>(subdiv) * (controlPoints.size() - 1);
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    vertices.reserve(3 * rows);
    uv.reserve(3 * rows);
    for (std::size_t s = 0; s + 1 < controlPoints.size(); ++s) {
        const ControlPoint& a = controlPoints[s];
        const ControlPoint& b = controlPoints[s + 1];
        for (int k = 0; k < subdiv; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(subdiv);
            const Vector3 centre = Bezier(a.p, a.p + a.c0, b.p + b.c1, b.p, t);
            // Handles are offsets from their point, so the edge uses the same two after `d` moves
            // each end.
            const Vector3 edge = Bezier(a.p + a.d, a.p + a.d + a.c0, b.p + b.d + b.c1, b.p + b.d, t);
            const float u = static_cast<float>(s) + t * tileX;
            vertices.insert(vertices.end(), {edge, (edge + centre) / 2, centre});
            uv.insert(uv.end(), {Vector2{u, 0}, Vector2{u, 0.5f}, Vector2{u, 1}});
        }
    }
    std::vector<std::uint32_t> indices;
    indices.reserve(12 * (rows - 1));
    // Rows are numbered across the whole chain, so segments join without a gap; row 1 starts with
    // the triangle 3, 4, 6.
    for (std::uint32_t r = 0; r + 1 < rows; ++r) {
        for (int j : SegmentIndices) indices.push_back(3 * r + static_cast<std::uint32_t>(j));
    }
    mesh_->SetPositions(std::move(vertices));
    mesh_->SetUv(0, uv);
    mesh_->SetIndices(0, std::move(indices));
    FinishMesh();
}

}  // namespace tamrows::client
