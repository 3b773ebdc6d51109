#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <boost/describe/class.hpp>

#include "engine/content/asset_reference.h"
#include "engine/core/enabled_set.h"
#include "engine/core/scene_object.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"

namespace engine::physics {

// Where a ray met a shape.
struct Hit {
    // Along the ray, in world units.
    float distance = 0;
    math::Vector3 point;
    // The surface's world normal, facing the ray's origin.
    math::Vector3 normal;
    // The shape met (a SolidShape or a FlatShape).
    core::Component* shape = nullptr;
};

// A 3-D shape in its object's space (moved, turned and scaled with it) that rays can meet. Main
// thread.
class SolidShape : public core::Component {
public:
    // Where `ray` first meets the surface within `maxDistance` (∞ allowed); none for a ray that
    // starts inside, misses, or is not finite.
    virtual std::optional<Hit> Intersect(const math::Ray& ray, float maxDistance) const = 0;
    // The world box holding the whole shape.
    virtual math::Box WorldBounds() const = 0;

    // Its place among the shapes made so far (ties between equal distances go to the earlier).
    std::uint64_t CreationNumber() const { return order_.Value(); }

    void OnEnabled() override { member_.Join(*this); }
    void OnDisabled() override { member_.Leave(); }

private:
    core::CreationOrder order_;
    core::EnabledSet<SolidShape>::Member member_;
};

// A box: `centre` and `size` in its object's space.
class SolidBox final : public SolidShape {
public:
    math::Vector3 centre{};
    math::Vector3 size{1, 1, 1};

    std::optional<Hit> Intersect(const math::Ray& ray, float maxDistance) const override;
    math::Box WorldBounds() const override;
};

// Triangles set by code, in its object's space; a ray meets either side of a triangle.
class SolidMesh final : public SolidShape {
public:
    // Sets the triangles: each three entries of `indices` name the corners in `vertices`. Throws
    // std::invalid_argument naming the entry (and keeps the old triangles) when an index is outside
    // the vertices or the count is not a multiple of three.
    void SetTriangles(std::vector<math::Vector3> vertices, std::vector<int> indices);
    const std::vector<math::Vector3>& Vertices() const { return vertices_; }
    const std::vector<int>& Indices() const { return indices_; }

    std::optional<Hit> Intersect(const math::Ray& ray, float maxDistance) const override;
    // The world box of the vertices; a zero box at the object's position without any.
    math::Box WorldBounds() const override;

private:
    std::vector<math::Vector3> vertices_;
    std::vector<int> indices_;
};

// A 2-D shape in the x–y plane at its object's world z: its points are in the object's space
// (moved, turned about z and scaled with it). Main thread.
class FlatShape : public core::Component {
public:
    // Whether the world point (x, y) at the object's z lies inside.
    bool Contains(math::Vector2 point) const;
    // Where `ray` meets the plane z = the object's world z within `maxDistance` (∞ allowed), when
    // the shape contains that point; none when the ray is parallel to the plane, meets it behind
    // its origin or is not finite.
    std::optional<Hit> Intersect(const math::Ray& ray, float maxDistance) const;
    // The world box holding the whole shape (no depth).
    virtual math::Box WorldBounds() const = 0;

    std::uint64_t CreationNumber() const { return order_.Value(); }

    void OnEnabled() override { member_.Join(*this); }
    void OnDisabled() override { member_.Leave(); }

protected:
    // Whether the point (x, y) of the object's space lies inside.
    virtual bool ContainsLocal(math::Vector2 local) const = 0;

private:
    core::CreationOrder order_;
    core::EnabledSet<FlatShape>::Member member_;
};

// A rectangle: `offset` (its centre) and `size` in its object's space.
class FlatBox final : public FlatShape {
public:
    math::Vector2 offset{};
    math::Vector2 size{1, 1};

    math::Box WorldBounds() const override;

protected:
    bool ContainsLocal(math::Vector2 local) const override;

public:
    BOOST_DESCRIBE_CLASS(FlatBox, (), (offset, size), (), ())
};

// A polygon through `points` in its object's space (closed from the last back to the first;
// inside by the even-odd rule). Under three points it contains nothing.
class FlatPolygon final : public FlatShape {
public:
    std::vector<math::Vector2> points;

    math::Box WorldBounds() const override;

protected:
    bool ContainsLocal(math::Vector2 local) const override;
};

// Ray casts against the enabled shapes on active objects. Main thread.
class RayQueries {
public:
    // Fills `hits` with the solid shapes on layers in `mask` that `ray` meets within `maxDistance`
    // (∞ allowed), nearest first (equal distances in creation order), at most hits.size() of them;
    // returns how many. A ray that is not finite meets nothing.
    static int Cast(const math::Ray& ray, float maxDistance, content::LayerSet mask, std::span<Hit> hits);
    // The same over the flat shapes.
    static int CastFlat(const math::Ray& ray, float maxDistance, content::LayerSet mask, std::span<Hit> hits);
};

}  // namespace engine::physics
