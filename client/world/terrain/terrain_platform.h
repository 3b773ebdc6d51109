#pragma once

#include <cstdint>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/world/terrain/terrain_component.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace tamrows::client {

// A raised or sunken piece of ground: a smoothed, slightly jagged outline (in the object's local
// horizontal plane, point (x, y) standing for local (x, 0, y)) with a flat top and a textured side
// wall down (or up) to its parent's level. The top goes into the view's ground mesh as coloured
// triangles; the wall is the platform's own mesh, drawn with its display's material (the bands
// TopBend, TopEdge, BottomEdge, BottomBend over the main texture, PixelsPerUnit), and its triangles
// also go into the depth-only sub-mesh. Lengths along the outline count depth half
// (UvDistance). Main thread.
class TerrainPlatform : public TerrainComponent, public IFloorBase {
public:
    // Authored.
    std::vector<engine::math::Vector2> control{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    engine::math::Color tint{1, 1, 1, 1};
    // The wall's horizontal run is its height ÷ slope.
    float slope = 6;
    // The strength of the outline's jitter.
    float jag = 0.5f;
    // Seeds the jitter, so the outline repeats on every run.
    std::int32_t seed = 0;

    // Computed by GenerateMesh: the wall foot's height relative to the platform (negative for a
    // raised platform), the closed smoothed outline (its last point repeats the first), one wall
    // foot and one edge normal per outline point, and the top's triangles.
    float outerHeight = 0;
    std::vector<engine::math::Vector2> internalPoly;
    std::vector<engine::math::Vector2> externalPoly;
    std::vector<engine::math::Vector2> polyNormal;
    std::vector<std::int32_t> triangles;

    // The texture rows of the wall being built, shared by every platform.
    static std::vector<float>& StripCoords();

    engine::math::Color GetFloorColor() const override { return tint; }

    // √((a.x − b.x)² + ((a.y − b.y) × 0.5)²).
    static float UvDistance(engine::math::Vector2 a, engine::math::Vector2 b);
    // The distance in the local horizontal plane from a world point to the nearest point on the
    // outline's edges.
    float GetDistanceToEdge(engine::math::Vector3 pos) const;

    // Builds the outline, the top (into the generator) and the wall (its own mesh and the
    // generator's depth list). Nothing is written for fewer than 3 control points, a control point
    // that is not finite or lies over 10,000 units out, or a smoothed outline of over 1,024 points; a platform whose display has no material logs "Terrain platform
    // does not have material!" and writes nothing; a wall without rows or over a texture of width
    // 0 writes the top but no wall.
    void GenerateMesh(TerrainMeshGenerator& generator) override;
    // The platform's world height; true when the point lies in the bounds (taken relative to the
    // terrain view, as they are kept) and inside the outline.
    bool GetFloorHeight(engine::math::Vector2 xy, float& height) override;
    // Raised: the top's hit (Hit), else the wall foot's outline (Block), else Miss. Sunken or level:
    // Miss without a hit on the foot's outline, Block with the foot's point when the top is missed,
    // else Hit with the top's point.
    TerrainRaycastResult Raycast(const engine::math::Ray& ray, engine::math::Vector3& pos) override;

    BOOST_DESCRIBE_CLASS(TerrainPlatform, (), (control, tint, slope, jag, seed), (), ())
};

}  // namespace tamrows::client
