#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/shapes.h"
#include "engine/math/vector.h"

// Questions about ground outlines and the building of smooth ones. An outline is a sequence of
// 2-D points (world x, world z), closed implicitly: the last point connects back to the first.
// Main thread where noted (the smoothing draws from the global random generator), else any.
namespace tamrows::client::PolygonUtils {

using engine::math::Rect;
using engine::math::Vector2;
using engine::math::Vector3;

// The even-odd rule: false for fewer than 3 points. An edge counts when exactly one of its ends
// lies above point.y (point.y < end.y) and point.x ≤ the edge's x at point.y, so a point on a
// left edge is outside and one on a right edge inside.
bool Contains(std::span<const Vector2> border, Vector2 point);

// Whether the segment p0–p1 properly crosses an edge of the border: the edges' ends lie strictly
// on both sides of the segment's line and the segment's ends strictly on both sides of the edge's
// line (touching counts as not crossing). With `wrap` the closing edge last → first is tested
// too; without it the border is an open polyline.
bool Intersects(std::span<const Vector2> border, Vector2 p0, Vector2 p1, bool wrap);

// The nearest point of the closed border's edges to `target` (the first on equal distances);
// `target` itself for an empty border.
Vector2 ClosestPointOnEdge(std::span<const Vector2> border, Vector2 target);

// `point` when the border contains it, else the nearest border point.
Vector2 Clamp(std::span<const Vector2> border, Vector2 point);

// Intersects the ray with the horizontal plane y = offset.y (a ray parallel to it hits at its
// origin) and writes the hit to `pos`; true when the outline, moved by offset's x and z, contains
// the hit.
bool RayIntersectsPolygon(const engine::math::Ray& ray, std::span<const Vector2> polygon, Vector3 offset,
                          Vector3& pos);

// A jagged natural outline through the control points: a closed centripetal Catmull-Rom curve
// (knots spaced by the square root of the distance), sampled every `subdivision` units along the
// segments with an end inside `playableRect` (once per segment elsewhere), each sample moved
// sideways by (r − 0.5) × jag with r drawn from the global random generator, which is first
// seeded with `seed`, so the same input gives the same outline. The result is explicitly closed
// (its first point repeated at the end); fewer than 3 points come back as they are, closed.
// Main thread.
std::vector<Vector2> SmoothPolygon(std::span<const Vector2> points, std::int32_t seed, float jag, Vector2 offset,
                                   Rect playableRect, float subdivision);

}  // namespace tamrows::client::PolygonUtils
