/*
 * Answers ray and point queries against the shapes of scene objects. A cast walks the enabled
 * shapes, skips those on other layers, asks each for its hit and keeps the nearest ones in order
 * in the caller's span. Solid shapes bring the ray into their own space, where the ray parameter t
 * is unchanged and can be compared with the maximum distance directly. Flat shapes meet the ray
 * with the z plane through their object and then test the point in their own space. A shape whose
 * matrix cannot be inverted is never hit.
 */
#include "engine/physics/shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace engine::physics {
namespace {

using math::Box;
using math::Matrix4x4;
using math::Ray;
using math::Vector2;
using math::Vector3;

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A ray worth testing: finite, with a direction.
bool Usable(const Ray& ray) {
    return Finite(ray.origin()) && Finite(ray.direction()) && !(ray.direction() == Vector3{});
}

// The inverse of an affine matrix (a linear part and a move); none when the linear part is
// singular or not finite (a zero scale).
std::optional<Matrix4x4> AffineInverse(const Matrix4x4& m) {
    // Worked in double, as products of three small scales leave the float range: a scale of 1e-20
    // on each axis gives a determinant of 1e-60, which is 0 as a float.
    const double a = m(0, 0), b = m(0, 1), c = m(0, 2);
    const double d = m(1, 0), e = m(1, 1), f = m(1, 2);
    const double g = m(2, 0), h = m(2, 1), i = m(2, 2);
    const double co00 = e * i - f * h, co01 = f * g - d * i, co02 = d * h - e * g;
    const double det = a * co00 + b * co01 + c * co02;
    // NaN counts as unequal to 0 and passes the first test, so the second one has to refuse it.
    if (!(det != 0) || !std::isfinite(det)) return std::nullopt;
    const double s = 1 / det;
    Matrix4x4 r;
    r(0, 0) = static_cast<float>(co00 * s);
    r(0, 1) = static_cast<float>((c * h - b * i) * s);
    r(0, 2) = static_cast<float>((b * f - c * e) * s);
    r(1, 0) = static_cast<float>(co01 * s);
    r(1, 1) = static_cast<float>((a * i - c * g) * s);
    r(1, 2) = static_cast<float>((c * d - a * f) * s);
    r(2, 0) = static_cast<float>(co02 * s);
    r(2, 1) = static_cast<float>((b * g - a * h) * s);
    r(2, 2) = static_cast<float>((a * e - b * d) * s);
    // Undoing x' = L·x + m gives x = L⁻¹·x' - L⁻¹·m, so the linear part must be filled in first.
    // With scale 2 and move 6 the inverse has 0.5 and -3, and takes 8 back to 1.
    const Vector3 move = r.MapDirection({m(0, 3), m(1, 3), m(2, 3)});
    r(0, 3) = -move.x;
    r(1, 3) = -move.y;
    r(2, 3) = -move.z;
    r(3, 3) = 1;
    return r;
}

// A local normal carried to world space (by the inverse's transpose), unit length.
Vector3 WorldNormal(const Matrix4x4& inverse, Vector3 local) {
    // The matrix itself would tilt normals under uneven scale. Stretching x by 2 turns the edge
    // (1, -1) into (2, -1); the normal (1, 1) becomes (0.5, 1), still at right angles to it.
    return math::Normalized(Vector3{inverse(0, 0) * local.x + inverse(1, 0) * local.y + inverse(2, 0) * local.z,
                                    inverse(0, 1) * local.x + inverse(1, 1) * local.y + inverse(2, 1) * local.z,
                                    inverse(0, 2) * local.x + inverse(1, 2) * local.y + inverse(2, 2) * local.z});
}

float Axis(Vector3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// The world box of the points `local` of an object's space.
template <class Points>
Box BoundsOf(const core::SceneObject& object, const Points& local) {
    const Matrix4x4 world = object.LocalToWorld();
    bool first = true;
    // Without any points the result is this empty box at the object's position.
    Box box{object.Position(), {}};
    for (const Vector3 p : local) {
        const Vector3 w = world.MapPoint(p);
        // The first point replaces the starting box; growing that box instead would pull in the
        // object's position even when the points lie far from it.
        if (first) box = {w, {}};
        else box.Encapsulate(w);
        first = false;
    }
    return box;
}

// Whether hit a goes before hit b: nearer, or as near and made earlier.
template <class Shape>
bool Before(const Hit& a, const Hit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    // Makes the order of equally near hits independent of the order in the set. The downcast holds
    // because one cast compares only hits that came from its own Shape type.
    return static_cast<const Shape*>(a.shape)->CreationNumber() < static_cast<const Shape*>(b.shape)->CreationNumber();
}

template <class Shape>
int CastOver(const Ray& ray, float maxDistance, content::LayerSet mask, std::span<Hit> hits) {
    const int capacity = static_cast<int>(hits.size());
    // Written as a negation so that a NaN distance is refused along with negative ones; infinity
    // is allowed.
    if (capacity == 0 || !Usable(ray) || !(maxDistance >= 0)) return 0;
    int count = 0;
    for (const auto& entry : core::EnabledSet<Shape>::Members()) {
        const Shape& shape = *entry.item;
        if (!mask.Contains(shape.Owner().Layer())) continue;
        const std::optional<Hit> hit = shape.Intersect(ray, maxDistance);
        if (!hit) continue;
        // A full span gives up its last hit only to a better one. With room for two, holding 3 and
        // 7, a hit at 5 overwrites the 7, while one at 9 is skipped.
        if (count == capacity && !Before<Shape>(*hit, hits[count - 1])) continue;
        int at = count < capacity ? count++ : capacity - 1;
        // Moves later hits back one place until the new one fits, so the span is sorted after each
        // insertion.
        for (; at > 0 && Before<Shape>(*hit, hits[at - 1]); --at) hits[at] = hits[at - 1];
        hits[at] = *hit;
    }
    return count;
}

}  // namespace

std::optional<Hit> SolidBox::Intersect(const Ray& ray, float maxDistance) const {
    if (!Usable(ray)) return std::nullopt;
    const std::optional<Matrix4x4> inverse = AffineInverse(Owner().LocalToWorld());
    if (!inverse) return std::nullopt;
    // The box's space maps the ray to o + d·t with the same t, as the map is affine.
    const Vector3 o = inverse->MapPoint(ray.origin());
    const Vector3 d = inverse->MapDirection(ray.direction());
    // The ray is inside the box while it is between both faces on every axis: from the latest
    // entry to the earliest exit. For a box of size 2 at the origin and a ray from z = -5 along
    // +z, these are 4 and 6.
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    int enterAxis = 0;
    for (int axis = 0; axis < 3; ++axis) {
        // A negative size describes the same box as a positive one.
        const float half = std::fabs(Axis(size, axis)) * 0.5f;
        const float lo = Axis(centre, axis) - half, hi = Axis(centre, axis) + half;
        const float oa = Axis(o, axis), da = Axis(d, axis);
        // A ray parallel to these faces never crosses them, and dividing by 0 could give NaN; it
        // only has to start between them, faces included.
        if (da == 0) {
            if (oa < lo || oa > hi) return std::nullopt;
            continue;
        }
        float t1 = (lo - oa) / da, t2 = (hi - oa) / da;
        if (t1 > t2) std::swap(t1, t2);
        // On a tie, where the ray meets an edge, the earlier axis keeps the normal.
        if (t1 > enter) {
            enter = t1;
            enterAxis = axis;
        }
        leave = std::min(leave, t2);
    }
    // A ray starting inside (enter < 0) meets no face on its way in.
    if (!(enter <= leave) || enter < 0 || !(enter <= maxDistance)) return std::nullopt;
    Vector3 local{};
    // The ray enters through the face that looks back at it: travelling towards +z it meets the
    // low face, whose normal is -z.
    const float towards = Axis(d, enterAxis) > 0 ? -1.0f : 1.0f;
    (enterAxis == 0 ? local.x : enterAxis == 1 ? local.y : local.z) = towards;
    return Hit{enter, ray.PointAt(enter), WorldNormal(*inverse, local), const_cast<SolidBox*>(this)};
}

Box SolidBox::WorldBounds() const {
    const Vector3 h{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
    std::vector<Vector3> corners;
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the signs: 5 is binary 101, so x and z are positive and y is
        // negative.
        corners.push_back(centre + Vector3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
    }
    return BoundsOf(Owner(), corners);
}

void SolidMesh::SetTriangles(std::vector<Vector3> vertices, std::vector<int> indices) {
    if (indices.size() % 3 != 0) {
        throw std::invalid_argument("SolidMesh: " + std::to_string(indices.size()) +
                                    " indices do not make whole triangles");
    }
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] < 0 || static_cast<std::size_t>(indices[i]) >= vertices.size()) {
            throw std::invalid_argument("SolidMesh: index " + std::to_string(indices[i]) + " (entry " + std::to_string(i) +
                                        ") is outside the " + std::to_string(vertices.size()) + " vertices");
        }
    }
    // Both lists are replaced only after every check has passed, so a throw keeps the old
    // triangles. Intersect indexes the vertices unchecked and relies on this. Empty lists are
    // accepted and leave nothing to hit.
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
}

std::optional<Hit> SolidMesh::Intersect(const Ray& ray, float maxDistance) const {
    if (!Usable(ray) || indices_.empty()) return std::nullopt;
    const std::optional<Matrix4x4> inverse = AffineInverse(Owner().LocalToWorld());
    if (!inverse) return std::nullopt;
    const Vector3 o = inverse->MapPoint(ray.origin());
    const Vector3 d = inverse->MapDirection(ray.direction());
    float best = std::numeric_limits<float>::infinity();
    bool found = false;
    Vector3 bestNormal{};
    for (std::size_t i = 0; i < indices_.size(); i += 3) {
        const Vector3 a = vertices_[indices_[i]], b = vertices_[indices_[i + 1]], c = vertices_[indices_[i + 2]];
        const Vector3 e1 = b - a, e2 = c - a;
        // Solves o + t·d = a + u·e1 + v·e2 for each triangle. With corners (0,0,0), (1,0,0),
        // (0,1,0) and a ray from (0.25, 0.25, -2) along +z, det is -1, u and v are 0.25 and t is
        // 2.
        const Vector3 p = math::Cross(d, e2);
        const float det = Dot(e1, p);
        // A zero det means that the ray runs parallel to the triangle or the triangle has no area.
        // The sign is not tested, so both sides can be hit.
        if (det == 0 || !std::isfinite(det)) continue;
        const float inv = 1 / det;
        const Vector3 s = o - a;
        const float u = Dot(s, p) * inv;
        if (u < 0 || u > 1) continue;
        const Vector3 q = math::Cross(s, e1);
        const float v = Dot(d, q) * inv;
        if (v < 0 || u + v > 1) continue;
        const float t = Dot(e2, q) * inv;
        if (t < 0 || t >= best) continue;
        best = t;
        found = true;
        bestNormal = math::Cross(e1, e2);
    }
    // Checking the limit once is enough: if the nearest triangle is too far, so are the others.
    if (!found || !(best <= maxDistance)) return std::nullopt;
    Vector3 normal = WorldNormal(*inverse, bestNormal);
    // Turned to face the ray's origin, whatever the winding of the triangle or a mirroring scale.
    if (Dot(normal, ray.direction()) > 0) normal = -normal;
    return Hit{best, ray.PointAt(best), normal, const_cast<SolidMesh*>(this)};
}

Box SolidMesh::WorldBounds() const { return BoundsOf(Owner(), vertices_); }

bool FlatShape::Contains(Vector2 point) const {
    const core::SceneObject& object = Owner();
    const std::optional<Matrix4x4> inverse = AffineInverse(object.LocalToWorld());
    if (!inverse) return false;
    // The point is taken at the object's own depth, and only x and y of the result decide.
    const Vector3 local = inverse->MapPoint({point.x, point.y, object.Position().z});
    return ContainsLocal({local.x, local.y});
}

std::optional<Hit> FlatShape::Intersect(const Ray& ray, float maxDistance) const {
    if (!Usable(ray)) return std::nullopt;
    // The plane faces along world z however the object is rotated; rotation and scale enter only
    // through Contains.
    const math::Plane plane({0, 0, 1}, Owner().Position());
    float t = 0;
    if (!plane.Intersect(ray, t) || !(t <= maxDistance)) return std::nullopt;
    const Vector3 point = ray.PointAt(t);
    if (!Contains({point.x, point.y})) return std::nullopt;
    const Vector3 normal{0, 0, ray.direction().z > 0 ? -1.0f : 1.0f};
    return Hit{t, point, normal, const_cast<FlatShape*>(this)};
}

bool FlatBox::ContainsLocal(Vector2 local) const {
    return std::fabs(local.x - offset.x) <= std::fabs(size.x) * 0.5f &&
           std::fabs(local.y - offset.y) <= std::fabs(size.y) * 0.5f;
}

Box FlatBox::WorldBounds() const {
    const Vector2 h{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    const Vector3 corners[] = {{offset.x - h.x, offset.y - h.y, 0}, {offset.x + h.x, offset.y - h.y, 0},
                               {offset.x - h.x, offset.y + h.y, 0}, {offset.x + h.x, offset.y + h.y, 0}};
    return BoundsOf(Owner(), corners);
}

bool FlatPolygon::ContainsLocal(Vector2 local) const {
    if (points.size() < 3) return false;
    bool inside = false;
    // Counts the polygon's sides to the right of the point; an odd number means inside. j starts
    // at the last point, so the closing side is included.
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vector2 a = points[i], b = points[j];
        // The one-sided comparison of y counts a corner shared by two sides once when the outline
        // passes through it. It also skips horizontal sides, so the division by b.y - a.y never
        // meets 0. In a square from 0 to 2 the point (1, 1) crosses only the side at x = 2, so it
        // is inside.
        if ((a.y > local.y) != (b.y > local.y) && local.x < (b.x - a.x) * (local.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

Box FlatPolygon::WorldBounds() const {
    std::vector<Vector3> local;
    for (const Vector2 p : points) local.push_back({p.x, p.y, 0});
    return BoundsOf(Owner(), local);
}

// Returns how many entries of `hits` were filled, nearest first; entries beyond that count are
// left as they were.
int RayQueries::Cast(const Ray& ray, float maxDistance, content::LayerSet mask, std::span<Hit> hits) {
    return CastOver<SolidShape>(ray, maxDistance, mask, hits);
}

int RayQueries::CastFlat(const Ray& ray, float maxDistance, content::LayerSet mask, std::span<Hit> hits) {
    return CastOver<FlatShape>(ray, maxDistance, mask, hits);
}

}  // namespace engine::physics
