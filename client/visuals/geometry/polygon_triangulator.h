#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/vector.h"

namespace tamrows::client {

// Ear clipping of an outline into a triangle list. The outline must be wound so that its convex
// corners have a non-positive ear area: clockwise with x right and y up. A closing point equal to
// the first is dropped. An outline on which a pass finds no ear (wrongly wound, collinear or
// broken by NaN) is finished as a fan, so every outline of n points gives n − 2 triangles; the
// triangles fill the list from its end towards its start. Any thread.
class PolygonTriangulator {
public:
    // One vertex of the remaining polygon.
    struct TriangulationVertexInfo {
        engine::math::Vector2 position;
        // The neighbour vertices (indices into `vertices`) in the remaining polygon.
        std::int32_t prev = 0;
        std::int32_t next = 0;
        // (next − position) × (prev − position): positive at a reflex corner.
        float earArea = 0;
    };

    // The triangle indices into `vertices` (3 per triangle; empty for fewer than 3 points).
    static std::vector<std::int32_t> TriangulatePolygon(std::span<const engine::math::Vector2> vertices);

    // Prepares the vertex records, the remaining list and room for count − 2 triangles.
    explicit PolygonTriangulator(std::span<const engine::math::Vector2> rawVertices);

    // Clips ears until two vertices remain and returns the index list.
    const std::vector<std::int32_t>& Triangulate();
    // Whether the vertex at position `index` of the remaining list is an ear: a convex corner whose
    // triangle holds no other remaining reflex vertex strictly inside.
    bool IsValidEar(std::int32_t index) const;
    // Clips the vertex at position `index` of the remaining list: writes its triangle (v, next,
    // prev), links its neighbours and updates their ear areas.
    void RemoveVertexIndex(std::int32_t index);
    // Recomputes the ear area of vertex `index` (an index into `vertices`).
    void UpdateVertexEarArea(std::int32_t index);

    // One record per input point (a closing point equal to the first left out).
    std::vector<TriangulationVertexInfo> vertices;
    // The vertices not yet clipped, in input order.
    std::vector<std::int32_t> remainingVertices;
    // The triangle list being filled, from its end towards its start.
    std::vector<std::int32_t> indices;
    // How many vertices remain.
    std::int32_t count = 0;

private:
    // Adds vertex `index` to the reflex list or takes it out.
    void SetReflex(std::int32_t index, bool reflex);
    // The remaining vertices with a positive ear area (in no particular order), and each vertex's
    // place in that list (−1: not in it).
    std::vector<std::int32_t> reflex_;
    std::vector<std::int32_t> reflexAt_;
};

}  // namespace tamrows::client
