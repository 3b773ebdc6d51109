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
using engine::math::Vector2Int;
using engine::math::Vector3;

// The even-odd rule: false for fewer than 3 points. An edge counts when exactly one of its ends
// lies above point.y (point.y < end.y) and point.x ≤ the edge's x at point.y, so a point on a
// left edge is outside and one on a right edge inside.
bool Contains(std::span<const Vector2> border, Vector2 point);

// The grid form: false for fewer than 3 points; every point of the border (edges and corners)
// is inside, the rest follows the even-odd rule. Exact in integers.
bool Contains(std::span<const Vector2Int> border, Vector2Int point);

// The sum of the segment lengths (in double precision), with the closing segment last → first
// when `loop`; 0 for fewer than two points.
float CalculateLength(std::span<const Vector2> polygon, bool loop);

// The rectangle started at the first point and grown to each further one; the zero rectangle for
// an empty border.
Rect CalculateBounds(std::span<const Vector2> border);

// √|a − b|: the knot spacing of SmoothPolygon.
float GetDelta(Vector2 a, Vector2 b);

// Each point moved by `distance` along the normalised (prev.y − next.y, next.x − prev.x) of its
// neighbours (wrapping): to the left of prev → next, so a positive distance shrinks a
// counter-clockwise outline and grows a clockwise one. A point whose neighbours coincide stays.
std::vector<Vector2> Extrude(std::span<const Vector2> original, float distance);

// The corner nearest to point (the first on ties); (0, 0) for none. (The name keeps its
// historical spelling, which callers use.)
Vector2 ClosestCornder(std::span<const Vector2> corners, Vector2 point);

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
