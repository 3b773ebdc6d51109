/*
 * Cuts an outline into triangles by clipping one corner at a time from a ring of linked vertex
 * records. The constructor links the ring and works out each corner's ear area; Triangulate then
 * tests corners with IsValidEar and removes them with RemoveVertexIndex, which refreshes the two
 * neighbours. Positions in `remainingVertices` shift with each removal, while the vertex numbers
 * in the links, the reflex list and the output stay fixed.
 */
#include "client/visuals/geometry/polygon_triangulator.h"

#include <algorithm>
#include <cstddef>

#include "engine/math/comparison.h"

namespace tamrows::client {

using engine::math::Cross;
using engine::math::Vector2;

std::vector<std::int32_t> PolygonTriangulator::TriangulatePolygon(std::span<const Vector2> vertices) {
    PolygonTriangulator triangulator(vertices);
    triangulator.Triangulate();
    // A member of a local is not moved implicitly on return; without the move the list would be
    // copied.
    return std::move(triangulator.indices);
}

PolygonTriangulator::PolygonTriangulator(std::span<const Vector2> rawVertices) {
    std::size_t n = rawVertices.size();
    if (n >= 2 && engine::math::SquaredLength(rawVertices.front() - rawVertices.back()) < 1e-10f) --n;
    count = static_cast<std::int32_t>(n);
    vertices.resize(n);
    remainingVertices.resize(n);
    for (std::int32_t i = 0; i < count; ++i) {
        vertices[i].position = rawVertices[i];
        vertices[i].prev = i == 0 ? count - 1 : i - 1;
        vertices[i].next = i == count - 1 ? 0 : i + 1;
        remainingVertices[i] = i;
    }
    // Below two points 3 × count − 6 is negative and would turn into a huge size without the max.
    indices.assign(static_cast<std::size_t>(std::max(0, 3 * count - 6)), 0);
    reflexAt_.assign(n, -1);
    // Runs last: an ear area reads both neighbours' positions and links, and SetReflex reads
    // `reflexAt_`.
    for (std::int32_t i = 0; i < count; ++i) UpdateVertexEarArea(i);
}

void PolygonTriangulator::UpdateVertexEarArea(std::int32_t index) {
    TriangulationVertexInfo& v = vertices[index];
    v.earArea = Cross(vertices[v.next].position - v.position, vertices[v.prev].position - v.position);
    SetReflex(index, v.earArea > 0);
}

void PolygonTriangulator::SetReflex(std::int32_t index, bool reflex) {
    std::int32_t& at = reflexAt_[static_cast<std::size_t>(index)];
    if (reflex == (at >= 0)) return;
    if (reflex) {
        at = static_cast<std::int32_t>(reflex_.size());
        reflex_.push_back(index);
        return;
    }
    // Swapped with the last: the order of the list does not matter to IsValidEar.
    const std::int32_t last = reflex_.back();
    // Taking 4 out of {4, 7, 9} gives {9, 7}, and 9's place becomes 0. When the vertex is itself
    // the last, the −1 must be written after these lines, or it would still count as listed.
    reflex_[static_cast<std::size_t>(at)] = last;
    reflexAt_[static_cast<std::size_t>(last)] = at;
    reflex_.pop_back();
    at = -1;
}

bool PolygonTriangulator::IsValidEar(std::int32_t index) const {
    const std::int32_t vi = remainingVertices[index];
    const TriangulationVertexInfo& v = vertices[vi];
    // A corner of zero area passes, so collinear points are clipped as flat triangles.
    if (v.earArea > 0) return false;
    const Vector2 prev = vertices[v.prev].position;
    const Vector2 next = vertices[v.next].position;
    // Only reflex vertices can lie inside a convex corner's triangle: the list holds exactly the
    // remaining ones with a positive ear area.
    for (const std::int32_t wi : reflex_) {
        const TriangulationVertexInfo& w = vertices[wi];
        if (wi == vi || wi == v.prev || wi == v.next) continue;
        if (Cross(w.position - prev, v.position - prev) > 0 && Cross(w.position - v.position, next - v.position) > 0 &&
            Cross(w.position - next, prev - next) > 0) {
            return false;
        }
    }
    return true;
}

void PolygonTriangulator::RemoveVertexIndex(std::int32_t index) {
    const std::int32_t vi = remainingVertices[index];
    remainingVertices.erase(remainingVertices.begin() + index);
    SetReflex(vi, false);
    --count;
    const std::int32_t prev = vertices[vi].prev;
    const std::int32_t next = vertices[vi].next;
    // Needs at least 3 vertices before the decrement. For 5 points the triangles land at 3 × 4 − 6
    // = 6, then 3, then 0.
    const std::size_t slot = static_cast<std::size_t>(3 * count - 6);
    indices[slot] = vi;
    indices[slot + 1] = next;
    indices[slot + 2] = prev;
    vertices[prev].next = next;
    vertices[next].prev = prev;
    UpdateVertexEarArea(prev);
    UpdateVertexEarArea(next);
}

const std::vector<std::int32_t>& PolygonTriangulator::Triangulate() {
    if (count < 3) return indices;
    bool clipped = true;
    while (clipped && count > 2) {
        clipped = false;
        for (std::int32_t k = count - 1; k >= 0;) {
            if (IsValidEar(k)) {
                RemoveVertexIndex(k);
                clipped = true;
                if (count < 3) return indices;
                // The corner at k − 1 has just got a new neighbour and waits for the next pass: a
                // clockwise square clips vertex 3, then vertex 1.
                k -= 2;
            } else {
                k -= 1;
            }
        }
    }
    // No ear in a whole pass: the outline is degenerate or wound the wrong way. Clip the rest
    // untested, from the last position down, so the list is still complete.
    while (count > 2) RemoveVertexIndex(count - 1);
    return indices;
}

}  // namespace tamrows::client
