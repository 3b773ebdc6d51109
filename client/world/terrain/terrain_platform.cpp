/*
 * Turns control points into a flat top and a sloping textured wall, then answers height and ray
 * queries from the same outlines. GenerateMesh has to run first: it leaves the rim in
 * internalPoly, the wall's foot in externalPoly and a box around both, which GetFloorHeight and
 * Raycast read without recomputing. The vertices of a wall column and the texture rows in
 * StripCoords are chosen by matching conditions, so the two must change together.
 */
#include "client/world/terrain/terrain_platform.h"

#include <algorithm>
#include <cmath>

#include "client/visuals/geometry/polygon_triangulator.h"
#include "client/visuals/geometry/polygon_utils.h"
#include "client/visuals/geometry/runtime_generated_mesh.h"
#include "client/visuals/math/math_utils.h"
#include "client/visuals/math/mesh_index_factory.h"
#include "client/visuals/rendering/render_sorting.h"
#include "client/world/terrain/terrain_mesh_generator.h"
#include "client/world/terrain/terrain_view.h"
#include "engine/core/log.h"
#include "engine/render/display.h"

namespace tamrows::client {

using engine::math::Color;
using engine::math::Color32;
using engine::math::Vector2;
using engine::math::Vector3;

namespace {

constexpr float kViewRatio = 1.7320508f;

// NaN fails the comparison and becomes 0, and an infinity becomes 0 or 1, so the divisions by H in
// GenerateMesh still give a usable blend for a platform level with its parent.
float Clamp01(float v) { return v > 0 ? std::min(v, 1.0f) : 0.0f; }

Color Lerp(Color a, Color b, float t) { return a + (b - a) * t; }

// The farthest a control point may lie from the platform, and the most points of the smoothed
// outline: the outline is sampled every unit and triangulated by ear clipping (quadratic or worse
// in its points), so a broken far point would take for ever. A platform of a scene has tens.
constexpr float kMaxControlDistance = 10000;
constexpr std::size_t kMaxOutlinePoints = 1024;

// Comparisons with NaN are false, so a NaN coordinate is refused along with infinities and far
// points.
bool Usable(Vector2 p) { return std::abs(p.x) <= kMaxControlDistance && std::abs(p.y) <= kMaxControlDistance; }

bool BoxContains(const engine::math::Box& box, Vector3 p) {
    const Vector3 lo = box.min(), hi = box.max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// The wall's bands as they stand on this platform: the rim (the platform's own edge) and the foot
// (where the wall meets the level below or above).
struct Profile {
    float rimBend = 0, rimEdge = 0, footEdge = 0, footBend = 0;
    bool middle = false;
    bool rimBendOn() const { return rimBend > 0; }
    bool rimEdgeOn() const { return rimEdge > 0; }
    bool footEdgeOn() const { return footEdge > 0; }
    bool footBendOn() const { return footBend > 0; }
};

}  // namespace

std::vector<float>& TerrainPlatform::StripCoords() {
    static std::vector<float> rows;
    return rows;
}

// Example: (0, 0) and (3, 8) are 5 apart, from 3 across and 8 × 0.5 = 4 in depth.
float TerrainPlatform::UvDistance(Vector2 a, Vector2 b) {
    const float dx = a.x - b.x, dy = (a.y - b.y) * 0.5f;
    return std::sqrt(dx * dx + dy * dy);
}

float TerrainPlatform::GetDistanceToEdge(Vector3 pos) const {
    const Vector3 local = Owner().ToLocalPoint(pos);
    const Vector2 point{local.x, local.z};
    return engine::math::Length(PolygonUtils::ClosestPointOnEdge(internalPoly, point) - point);
}

void TerrainPlatform::GenerateMesh(TerrainMeshGenerator& generator) {
    // A platform at local height 2 gets H = -2 and a wall going down; one at -2 gets H = 2 and a
    // wall going up.
    const float H = -Owner().localPosition.y;
    outerHeight = H;
    Color F{1, 1, 1, 1};
    if (engine::core::SceneObject* parent = Owner().Parent()) {
        if (const auto* base = parent->Get<IFloorBase>()) F = base->GetFloorColor();
    }
    if (!std::all_of(control.begin(), control.end(), Usable)) {
        internalPoly.clear();
        return;
    }
    const Vector3 world = Owner().Position();
    internalPoly = PolygonUtils::SmoothPolygon(control, seed, jag, {world.x, world.z + world.y * kViewRatio},
                                               generator.playableRect, 1);
    const std::vector<Vector2>& q = internalPoly;
    const std::size_t n = q.size();
    externalPoly.assign(n, Vector2{});
    polyNormal.assign(n, Vector2{});
    // The closed outline repeats its first point, so the smallest shape with an area, a triangle,
    // has 4 points.
    if (control.size() < 3 || n < 4 || n > kMaxOutlinePoints) return;

    bounds = {{q[0].x, 0, q[0].y}, {}};
    float perimeter = 0;
    for (std::size_t i = 1; i < n; ++i) perimeter += UvDistance(q[i - 1], q[i]);

    const auto* display = Get<engine::render::MeshDisplay>();
    const engine::render::Material* material =
        display != nullptr && !display->materials.empty() ? display->materials.front() : nullptr;
    if (material == nullptr) {
        engine::core::Log::Error("Terrain platform does not have material!");
        return;
    }

    const MaterialProperties& ids = MaterialProperties::Get();
    const float topBendF = material->GetFloat(ids.TopBend), topEdgeF = material->GetFloat(ids.TopEdge);
    const float bottomEdgeF = material->GetFloat(ids.BottomEdge), bottomBendF = material->GetFloat(ids.BottomBend);
    float pixelsPerUnit = material->GetFloat(ids.PixelsPerUnit);
    if (pixelsPerUnit == 0) pixelsPerUnit = 100;
    const engine::render::Texture* mainTexture = material->GetTexture(RenderSorting::Get().ShaderPropertyMainTex);
    const float W = mainTexture != nullptr ? static_cast<float>(mainTexture->Width()) : 0.0f;
    // The length that the whole 0 to 1 range of the bands stands for: 256 texels at 100 per unit
    // give 1.28. With fractions 0.1, 0.3, 0.7 and 0.9 the bands come to 0.128, 0.256, 0.256 and
    // 0.128, and a middle appears once the wall is higher than 0.512.
    const float h = W / 2 / pixelsPerUnit;
    const float topBend = topBendF * h, topEdge = (topEdgeF - topBendF) * h;
    const float bottomEdge = (bottomBendF - bottomEdgeF) * h, bottomBend = (1 - bottomBendF) * h;
    const bool middle = bottomEdgeF > topEdgeF && topEdge + bottomEdge < std::abs(H);

    // The top goes into the ground mesh whatever the wall.
    triangles = PolygonTriangulator::TriangulatePolygon(q);
    std::vector<Vector3> top(n);
    for (std::size_t i = 0; i < n; ++i) top[i] = {q[i].x, 0, q[i].y};
    generator.AddTerrainMesh(top, triangles, Color32::From(tint));

    std::vector<float>& rows = StripCoords();
    // Each condition here has its twin where the columns are written. The fractions 0.1, 0.3, 0.7
    // and 0.9 give six rows from 0 to 1, which the flip turns into 1, 0.9, 0.7, 0.3, 0.1, 0.
    rows.clear();
    if (topBend > 0) rows.push_back(0);
    if (topBend > 0 || topEdge > 0) rows.push_back(topBendF);
    if (topEdge > 0 || middle) rows.push_back(topEdgeF);
    std::size_t rimGroup = rows.size();
    if (middle || bottomEdge > 0) rows.push_back(bottomEdgeF);
    if (bottomEdge > 0 || bottomBend > 0) rows.push_back(bottomBendF);
    if (bottomBend > 0) rows.push_back(1);
    for (float& v : rows) v = 1 - v;

    Profile profile{topBend, topEdge, bottomEdge, bottomBend, middle};
    if (H > 0) {
        // Turned over, so the texture's top bands sit at the wall's upper edge.
        std::reverse(rows.begin(), rows.end());
        rimGroup = rows.size() - rimGroup;
        profile = {bottomBend, bottomEdge, topEdge, topBend, middle};
    }

    std::vector<Vector3> vertices;
    std::vector<Color32> colors;
    std::vector<Vector2> uv;
    std::vector<std::int32_t> indices;
    const std::size_t rowCount = rows.size();
    // A wall without rows, or over a texture without width, has nothing to draw.
    const bool wall = rowCount >= 2 && W > 0 && std::isfinite(h);
    if (wall) {
        // Rounded up to a whole number so the texture meets itself at the seam: a perimeter of 10
        // over a texture 2.56 wide gives 3.9, so 4 repeats and k = 0.4.
        const float repeats = std::ceil(perimeter / (W / pixelsPerUnit));
        const float k = perimeter > 0 ? repeats / perimeter : 0.0f;
        vertices.reserve(rowCount * n);
        colors.reserve(rowCount * n);
        uv.reserve(rowCount * n);
        const auto edgeNormal = [&](std::size_t from, std::size_t to) { return MathUtils::OrthoNormal(q[to] - q[from]); };
        // Column i stands on the point before q[i], so column 0 stands on q[n - 2], the last
        // distinct point, and needs the normal of the edge ending there. The wrap passes over q[n
        // - 1] because it equals q[0] and would give an edge without length.
        Vector2 previousNormal = edgeNormal(n - 3, n - 2);
        float u = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t before = i == 0 ? n - 2 : i - 1;
            const Vector2 P = q[before];
            const Vector2 N = edgeNormal(before, i);
            const Vector2 corner = (previousNormal + N) / 2.0f;
            const Vector3 A{corner.x, 0, corner.y};
            previousNormal = N;
            // One unit of height moves 1 / slope along the normal. With H = -2 and slope 6 the
            // foot lies 2 lower and a third of a unit against the normal; a positive H leans the
            // other way.
            const Vector3 D{N.x / slope, 1, N.y / slope};
            const Vector3 P3{P.x, 0, P.y};
            const Vector3 E = P3 + D * H;
            polyNormal[i] = N;
            // This is the foot of P, so externalPoly[i] belongs to the outline point before q[i],
            // not to q[i] itself.
            externalPoly[i] = {E.x, E.z};
            bounds.Encapsulate(P3);
            bounds.Encapsulate(E);
            // Shades the wall by its facing: a normal of (0, 1) gives 0.1 and (1, 0) gives -0.1,
            // with the sign turned for a wall going up.
            float s = (N.y - N.x) * 0.1f;
            if (H > 0) s = -s;
            // Heights of the two inner band limits, measured from the rim. With H = -2 and both
            // edges 0.256 they are -0.256 and -1.744, so the colours go 12.8% and 87.2% of the way
            // to F.
            const float y3 = H <= 0 ? -profile.rimEdge : profile.rimEdge;
            const float y4 = H <= 0 ? H + profile.footEdge : H - profile.footEdge;
            const Color colorA = Lerp(tint, F, Clamp01(y3 / H));
            const Color colorB = Lerp(tint, F, Clamp01(y4 / H));
            const auto row = [&](Vector3 position, Color color) {
                vertices.push_back(position);
                colors.push_back(Color32::From(color));
            };
            // Rows run from rim to foot in the order of StripCoords and in the same number, since
            // QuadStrip is given only counts and joins vertices by their position in the list.
            if (profile.rimBendOn()) row(P3 + A * profile.rimBend, tint);
            if (profile.rimBendOn() || profile.rimEdgeOn()) row(P3, tint * (1 + s));
            if (profile.rimEdgeOn() || profile.middle) row(P3 + D * y3, colorA * (1 + 2 * s));
            if (profile.footEdgeOn() || profile.middle) row(P3 + D * y4, colorB * (1 + 2 * s));
            if (profile.footEdgeOn() || profile.footBendOn()) row(E, F * (1 + s));
            if (profile.footBendOn()) row(E - A * profile.footBend, F);
            // The last column takes the exact count, because the summed u can miss it by rounding
            // and open the seam.
            const float columnU = i == n - 1 ? repeats : u;
            for (const float v : rows) uv.push_back({columnU, v});
            u += k * UvDistance(P, q[i]);
        }
        const bool rimRow = profile.rimBendOn() || profile.rimEdgeOn();
        const bool footRow = profile.footEdgeOn() || profile.footBendOn();
        const std::int32_t gap = !middle && rimRow && footRow ? static_cast<std::int32_t>(rimGroup) - 2 : -1;
        indices = MeshIndexFactory::QuadStrip(static_cast<std::int32_t>(n - 1), static_cast<std::int32_t>(rowCount - 1), gap);
    }

    // Has to come before the moves below, which give vertices away. Without a wall the lists are
    // empty and the platform's own mesh ends up cleared.
    generator.AddZMesh(vertices, indices);
    engine::render::Mesh& own = mesh();
    RuntimeGeneratedMesh::ClearMesh(own);
    own.SetPositions(std::move(vertices));
    own.SetColors(std::move(colors));
    own.SetUv(0, std::span<const Vector2>(uv));
    own.SetIndices(0, RuntimeGeneratedMesh::ToMeshIndices(indices));
    own.Upload(false);
    // Shifted only now, as the box was gathered in local coordinates; GetFloorHeight compares it
    // relative to the view.
    bounds.centre = bounds.centre + generator.offset;
}

bool TerrainPlatform::GetFloorHeight(Vector2 xy, float& height) {
    const Vector3 world = Owner().Position();
    height = world.y;
    const TerrainView* view = owner();
    const Vector3 origin = view != nullptr ? view->Owner().Position() : Vector3{};
    if (!BoxContains(bounds, Vector3{xy.x, height, xy.y} - origin)) return false;
    return PolygonUtils::Contains(internalPoly, {xy.x - world.x, xy.y - world.z});
}

TerrainRaycastResult TerrainPlatform::Raycast(const engine::math::Ray& ray, Vector3& pos) {
    const Vector3 world = Owner().Position();
    const Vector3 foot{world.x, world.y + outerHeight, world.z};
    Vector3 top{}, bottom{};
    // The top of a raised platform is tried before its foot, so a ray through both counts as Hit;
    // reaching only the foot's outline means the wall is in the way.
    if (outerHeight < 0) {
        if (PolygonUtils::RayIntersectsPolygon(ray, internalPoly, world, top)) {
            pos = top;
            return TerrainRaycastResult::Hit;
        }
        if (PolygonUtils::RayIntersectsPolygon(ray, externalPoly, foot, bottom)) {
            pos = bottom;
            return TerrainRaycastResult::Block;
        }
        return TerrainRaycastResult::Miss;
    }
    // A sunken floor is seen through the opening at the foot's height. A ray has to pass that
    // opening first, and one that then misses the floor has met the wall. On a Miss pos is left
    // untouched.
    if (!PolygonUtils::RayIntersectsPolygon(ray, externalPoly, foot, bottom)) return TerrainRaycastResult::Miss;
    if (!PolygonUtils::RayIntersectsPolygon(ray, internalPoly, world, top)) {
        pos = bottom;
        return TerrainRaycastResult::Block;
    }
    pos = top;
    return TerrainRaycastResult::Hit;
}

}  // namespace tamrows::client
