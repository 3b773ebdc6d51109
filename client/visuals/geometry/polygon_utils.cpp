/*
 * Answers point, segment and ray questions about outlines and builds smoothed ones, with free
 * functions that keep no state of their own. The containment and nearest-point loops start with
 * the last point as the previous one, so the closing edge needs no special case. Clamp and the ray
 * test rest on the float Contains and inherit its edge rule. SmoothPolygon reseeds the global
 * random generator, which changes what its other users draw next.
 */
#include "client/visuals/geometry/polygon_utils.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "client/visuals/math/math_utils.h"
#include "engine/math/global_random.h"
#include "shared/framework/core/arithmetic.h"

namespace tamrows::client::PolygonUtils {

namespace {

using engine::math::Cross;

// Orientation of q relative to the directed line a → b: true when strictly to its left.
bool LeftOf(Vector2 a, Vector2 b, Vector2 q) { return Cross(b - a, q - a) > 0; }

bool Crosses(Vector2 p0, Vector2 p1, Vector2 prev, Vector2 cur) {
    // LeftOf is strict, so a point on the line counts as not left; segments lying on one line give
    // four equal answers and no crossing.
    return LeftOf(p0, p1, cur) != LeftOf(p0, p1, prev) && LeftOf(prev, cur, p0) != LeftOf(prev, cur, p1);
}

// The nearest point of the segment a–b to p (a for a zero-length segment).
Vector2 ClosestOnSegment(Vector2 a, Vector2 b, Vector2 p) {
    const Vector2 d = b - a;
    const float lengthSq = engine::math::SquaredLength(d);
    // The zero test avoids 0 ÷ 0. For a = (0, 0), b = (4, 0), p = (6, 3), t is 24 ÷ 16 = 1.5 and
    // is clamped to 1, which gives b.
    float t = lengthSq == 0 ? 0 : engine::math::Dot(p - a, d) / lengthSq;
    if (t < 0) t = 0;
    if (t > 1) t = 1;
    return a + d * t;
}

// The Barry–Goldman form of the Catmull-Rom point at t between knots tB and tC.
Vector2 CatmullRom(Vector2 a, Vector2 b, Vector2 c, Vector2 d, float tA, float tB, float tC, float tD, float t) {
    // Three rounds of linear blending, which need tA < tB < tC < tD, as each gap is a divisor. At
    // t = tB, a1, a2 and so b1 all equal b, and b2 has weight 0: the curve passes through b.
    const Vector2 a1 = a * ((tB - t) / (tB - tA)) + b * ((t - tA) / (tB - tA));
    const Vector2 a2 = b * ((tC - t) / (tC - tB)) + c * ((t - tB) / (tC - tB));
    const Vector2 a3 = c * ((tD - t) / (tD - tC)) + d * ((t - tC) / (tD - tC));
    const Vector2 b1 = a1 * ((tC - t) / (tC - tA)) + a2 * ((t - tA) / (tC - tA));
    const Vector2 b2 = a2 * ((tD - t) / (tD - tB)) + a3 * ((t - tB) / (tD - tB));
    return b1 * ((tC - t) / (tC - tB)) + b2 * ((t - tB) / (tC - tB));
}

}  // namespace

float GetDelta(Vector2 a, Vector2 b) { return std::sqrt(engine::math::Distance(a, b)); }

bool Contains(std::span<const Vector2Int> border, Vector2Int point) {
    if (border.size() < 3) return false;
    using Wide = __int128;
    bool inside = false;
    Vector2Int previous = border.back();
    for (const Vector2Int current : border) {
        // Widened before subtracting, so that the difference of two far-apart coordinates cannot
        // overflow; the products go to 128 bits for the same reason.
        const std::int64_t cx = current.x, cy = current.y, px = previous.x, py = previous.y;
        const std::int64_t x = point.x, y = point.y;
        // Any point of the edge, its ends included, is inside: a test of the segment itself, so
        // that a top corner between two falling edges is found as well as a horizontal edge.
        const Wide cross = Wide{px - cx} * (y - cy) - Wide{py - cy} * (x - cx);
        // A zero cross product alone means only the same line: for the edge (0, 0)–(4, 4) both (2,
        // 2) and (6, 6) give 0, and the range test rejects the second.
        if (cross == 0 && x >= std::min(cx, px) && x <= std::max(cx, px) && y >= std::min(cy, py) &&
            y <= std::max(cy, py))
            return true;
        // Half-open in y, so a corner shared by two edges is not counted twice on the way up. A
        // horizontal edge never passes, which keeps `den` from being 0.
        if ((y < cy) != (y < py)) {
            // Strictly left of the crossing at x = cx + (y − cy)(px − cx) ÷ (py − cy), exactly.
            const std::int64_t den = py - cy;
            const Wide lhs = Wide{x - cx} * den, rhs = Wide{y - cy} * (px - cx);
            // Multiplying by a negative `den` turns the comparison round. With current (0, 0),
            // previous (4, 4) and point (1, 2), 1 × 4 < 2 × 4 holds, so the edge toggles: the
            // crossing is at x = 2.
            if (den > 0 ? lhs < rhs : lhs > rhs) inside = !inside;
        }
        previous = current;
    }
    return inside;
}

float CalculateLength(std::span<const Vector2> polygon, bool loop) {
    if (polygon.size() < 2) return 0;
    double length = 0;
    for (std::size_t i = 1; i < polygon.size(); ++i) length += engine::math::Distance(polygon[i - 1], polygon[i]);
    // Two points count their one segment twice: (0, 0) and (3, 4) give 10 with `loop`.
    if (loop) length += engine::math::Distance(polygon.back(), polygon.front());
    return static_cast<float>(length);
}

Rect CalculateBounds(std::span<const Vector2> border) {
    Rect bounds{};
    for (std::size_t i = 0; i < border.size(); ++i) bounds = MathUtils::Encapsulate(bounds, border[i], i == 0);
    return bounds;
}

std::vector<Vector2> Extrude(std::span<const Vector2> original, float distance) {
    std::vector<Vector2> result(original.begin(), original.end());
    const std::size_t n = original.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Neighbours come from `original`, not `result`, so points already moved do not bend later
        // ones. Adding n before subtracting 1 keeps the unsigned index from wrapping below 0.
        const Vector2 prev = original[(i + n - 1) % n], next = original[(i + 1) % n];
        // No mitre is added: the corner (1, 0) between (0, 0) and (1, 1) moves by `distance` along
        // (−0.71, 0.71), so its two edges shift by only 0.71 × distance.
        result[i] = original[i] + engine::math::Normalized(Vector2{prev.y - next.y, next.x - prev.x}) * distance;
    }
    return result;
}

Vector2 ClosestCornder(std::span<const Vector2> corners, Vector2 point) {
    Vector2 best{};
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Vector2 corner : corners) {
        const float distance = engine::math::SquaredLength(corner - point);
        // A NaN distance fails this test, so such a corner is passed over.
        if (distance < bestDistance) {
            best = corner;
            bestDistance = distance;
        }
    }
    return best;
}

bool Contains(std::span<const Vector2> border, Vector2 point) {
    if (border.size() < 3) return false;
    bool inside = false;
    Vector2 prev = border.back();
    for (const Vector2 cur : border) {
        // The y test comes first because it rules out prev.y = cur.y, the divisor below. In the
        // unit square, (1, 0.5) toggles at the right edge alone and is inside; (0, 0.5) toggles at
        // both sides and is outside.
        if ((point.y < cur.y) != (point.y < prev.y) &&
            point.x <= (prev.x - cur.x) * (point.y - cur.y) / (prev.y - cur.y) + cur.x) {
            inside = !inside;
        }
        prev = cur;
    }
    return inside;
}

bool Intersects(std::span<const Vector2> border, Vector2 p0, Vector2 p1, bool wrap) {
    if (border.empty()) return false;
    if (wrap && Crosses(p0, p1, border.back(), border.front())) return true;
    for (std::size_t i = 1; i < border.size(); ++i) {
        if (Crosses(p0, p1, border[i - 1], border[i])) return true;
    }
    return false;
}

Vector2 ClosestPointOnEdge(std::span<const Vector2> border, Vector2 target) {
    Vector2 best = target;
    float bestDistance = std::numeric_limits<float>::infinity();
    Vector2 prev = border.empty() ? target : border.back();
    for (const Vector2 cur : border) {
        const Vector2 candidate = ClosestOnSegment(prev, cur, target);
        const float distance = engine::math::SquaredLength(candidate - target);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
        prev = cur;
    }
    return best;
}

Vector2 Clamp(std::span<const Vector2> border, Vector2 point) {
    // Fewer than 3 points contain nothing, so the result then lies on the single segment or point,
    // or is `point` itself for an empty border.
    return Contains(border, point) ? point : ClosestPointOnEdge(border, point);
}

bool RayIntersectsPolygon(const engine::math::Ray& ray, std::span<const Vector2> polygon, Vector3 offset,
                          Vector3& pos) {
    const engine::math::Plane ground({0, 1, 0}, offset);
    float distance = 0;
    // The hit counts behind the origin too; a parallel ray leaves the distance 0.
    (void)ground.Intersect(ray, distance);
    pos = ray.PointAt(distance);
    // The outline is relative to `offset`, so the hit is moved back first, with z taking the place
    // of y. `pos` is written even when the answer is false.
    return Contains(polygon, {pos.x - offset.x, pos.z - offset.z});
}

std::vector<Vector2> SmoothPolygon(std::span<const Vector2> points, std::int32_t seed, float jag, Vector2 offset,
                                   Rect playableRect, float subdivision) {
    // Happens before the size check, so even an outline too short to smooth resets the generator.
    engine::math::GlobalRandom::Seed(static_cast<std::uint32_t>(seed));
    std::vector<Vector2> expanded;
    const std::size_t n = points.size();
    if (n < 3) {
        expanded.assign(points.begin(), points.end());
        if (!expanded.empty()) expanded.push_back(expanded.front());
        return expanded;
    }
    // The point `back` places before i. `back` goes up to 3, so the sum stays non-negative only
    // because n is at least 3 here.
    const auto at = [&](std::size_t i, std::size_t back) { return points[(i + n - back) % n]; };
    float tA = 0, tB = 0, tC = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 a = at(i, 3), b = at(i, 2), c = at(i, 1), d = at(i, 0);
        if (i == 0) {
            // The first segment runs from points[n − 2] to points[n − 1], with points[0] as its
            // far neighbour. Points 4 units apart get knots 2 apart.
            tB = GetDelta(a, b);
            tC = tB + GetDelta(b, c);
        }
        const float tD = tC + GetDelta(c, d);
        const bool inPlay = playableRect.Contains(b + offset) || playableRect.Contains(c + offset);
        // Ceiling with the runtime's conversion: a non-finite count samples nothing.
        const std::int32_t samples =
            inPlay ? korv::TruncToInt32(std::ceil(static_cast<double>(engine::math::Distance(b, c) / subdivision))) : 1;
        // Square to the straight line b → c, not to the curve, and pointing to its right. With jag
        // 2 and r = 0.75 a sample moves 0.5 that way.
        const Vector2 normal = engine::math::Normalized(Vector2{c.y - b.y, b.x - c.x});
        for (std::int32_t j = 0; j < samples; ++j) {
            // t stops short of tC, since the next segment samples that point as its own j = 0.
            const float t = tB + static_cast<float>(j) * (tC - tB) / static_cast<float>(samples);
            // One draw per sample, in order: a different `subdivision` or `playableRect` changes
            // the number of draws and so the jag of later samples, even with the same seed.
            const float r = engine::math::GlobalRandom::Value();
            expanded.push_back(CatmullRom(a, b, c, d, tA, tB, tC, tD, t) + normal * (r - 0.5f) * jag);
        }
        tA = tB;
        tB = tC;
        tC = tD;
    }
    if (!expanded.empty()) expanded.push_back(expanded.front());
    return expanded;
}

}  // namespace tamrows::client::PolygonUtils
