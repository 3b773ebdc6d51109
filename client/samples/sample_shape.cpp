/*
 * Generates simple flat-shaded meshes from a shape kind, a size, a count and two colours.
 * Recalculate limits the inputs, lets a local Builder collect triangles for the chosen kind, then
 * moves the finished arrays into the mesh and calls FinishMesh. Larger forms all reduce to
 * Builder::Triangle, which does the shading and keeps the arrays in step. Shapes stand on y = 0
 * and are centred on x and z.
 */
#include "client/samples/sample_shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "client/visuals/rendering/render_sorting.h"

namespace tamrows::client {

using engine::math::Color;
using engine::math::Vector3;

namespace {

// Counts beyond this would only make a sample slow to build.
constexpr std::int32_t kMostParts = 64;

// Flat-shaded triangles: every triangle its own three vertices, coloured by how much its face
// looks up and towards the camera (which looks along +z from above).
class Builder {
public:
    // The order of the corners matters: the cross product of b - a and c - a must point out of the
    // solid, or the face is shaded as if it looked the other way.
    void Triangle(Vector3 a, Vector3 b, Vector3 c, Color color) {
        const Vector3 n = engine::math::Normalized(engine::math::Cross(b - a, c - a));
        // Up faces full, faces towards the camera (−z) a little darker, the sides darker still.
        const float light = std::clamp(0.55f + 0.45f * n.y + 0.25f * std::max(-n.z, 0.0f), 0.35f, 1.0f);
        // An upward face gets 0.55 + 0.45 = 1, one facing -z gets 0.8, a side gets 0.55, and a
        // downward one is raised from 0.1 to 0.35. Alpha is left unscaled.
        const engine::math::Color32 shaded =
            engine::math::Color32::From(Color{color.r * light, color.g * light, color.b * light, color.a});
        for (const Vector3& p : {a, b, c}) {
            indices.push_back(static_cast<std::uint32_t>(positions.size()));
            positions.push_back(p);
            colors.push_back(shaded);
        }
    }
    // Splits along the a-c diagonal, so the corners must go round the outline in order.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color) {
        Triangle(a, b, c, color);
        Triangle(a, c, d, color);
    }
    // An axis-aligned box from `low` to `high`, its top in `top`.
    void Box(Vector3 low, Vector3 high, Color sides, Color top) {
        // Five faces are built: the underside is left out, and `low` must be below `high` on each
        // axis for the faces to point outwards.
        const float x0 = low.x, y0 = low.y, z0 = low.z, x1 = high.x, y1 = high.y, z1 = high.z;
        Quad({x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, top);
        Quad({x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, sides);
        Quad({x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}, sides);
        Quad({x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}, sides);
        Quad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, sides);
    }
    // A half ellipsoid of radii `r` standing on `base`.
    void Dome(Vector3 base, Vector3 r, Color color) {
        constexpr int kSegments = 12, kRings = 5;
        const auto at = [&](int segment, int ring) {
            // Segments step 30 degrees around and rings 18 degrees up, from the rim at ring 0 to
            // the apex at ring 5.
            const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(segment) / kSegments;
            const float e = 0.5f * std::numbers::pi_v<float> * static_cast<float>(ring) / kRings;
            return Vector3{base.x + r.x * std::cos(e) * std::cos(a), base.y + r.y * std::sin(e),
                           base.z + r.z * std::cos(e) * std::sin(a)};
        };
        for (int ring = 0; ring < kRings; ++ring) {
            for (int s = 0; s < kSegments; ++s) {
                const Vector3 p00 = at(s, ring), p10 = at(s + 1, ring), p01 = at(s, ring + 1), p11 = at(s + 1, ring + 1);
                Triangle(p00, p01, p10, color);
                // In the last ring p01 and p11 both fall on the apex, so the second triangle would
                // have no area. One dome is thus 4 * 24 + 12 = 108 triangles.
                if (ring + 1 < kRings) Triangle(p10, p01, p11, color);
            }
        }
    }
    // A four-sided blade from the square of half-width `half` at `base` up to `tip`.
    void Blade(Vector3 base, float half, Vector3 tip, Color color) {
        const Vector3 c[4] = {{base.x - half, base.y, base.z - half},
                              {base.x + half, base.y, base.z - half},
                              {base.x + half, base.y, base.z + half},
                              {base.x - half, base.y, base.z + half}};
        // The modulo closes the loop from the last corner back to the first; the base square stays
        // open.
        for (int i = 0; i < 4; ++i) Triangle(c[i], tip, c[(i + 1) % 4], color);
    }

    // Positions and colours grow together, one entry per vertex, and the indices simply count up
    // because no vertex is shared.
    std::vector<Vector3> positions;
    std::vector<engine::math::Color32> colors;
    std::vector<std::uint32_t> indices;
};

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

std::pair<int, int> SampleShape::GetSortingLayerAndOrder() const { return {RenderSorting::Get().SortingDefault, 0}; }

void SampleShape::Recalculate() {
    RuntimeGeneratedMesh::Recalculate();
    // A zero or negative size is raised to 0.01, which keeps every shape from collapsing or
    // turning inside out.
    const Vector3 s{std::max(size.x, 0.01f), std::max(size.y, 0.01f), std::max(size.z, 0.01f)};
    const std::int32_t parts = std::clamp(count, 1, kMostParts);
    const float hx = s.x / 2, hz = s.z / 2;
    Builder b;
    switch (shape) {
        case SampleShapeKind::Box:
            b.Box({-hx, 0, -hz}, {hx, s.y * 0.75f, hz}, color, color);
            // The lid takes the top quarter of the height and sticks out 5% beyond the body on
            // each side. With a height of 2, the body ends at 1.5.
            b.Box({-hx * 1.05f, s.y * 0.75f, -hz * 1.05f}, {hx * 1.05f, s.y, hz * 1.05f}, accent, accent);
            break;
        case SampleShapeKind::Dome:
            b.Dome({0, 0, 0}, {hx, s.y, hz}, color);
            for (std::int32_t i = 0; i < parts; ++i) {
                const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(parts);
                // The bumps start at 0.8 of the height, below the dome's surface at that radius,
                // and reach 1.02, so they poke out without a gap.
                const Vector3 at{hx * 0.45f * std::cos(a), s.y * 0.8f, hz * 0.45f * std::sin(a)};
                b.Dome(at, {hx * 0.18f, s.y * 0.22f, hz * 0.18f}, accent);
            }
            break;
        case SampleShapeKind::Tufts:
            for (std::int32_t i = 0; i < parts; ++i) {
                // A golden-angle spread keeps the blades apart whatever their count.
                const float a = static_cast<float>(i) * 2.39996f;
                // The square root spreads the blades evenly over the area instead of crowding the
                // middle: four parts give about 0.35, 0.61, 0.79 and 0.94.
                const float d = std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(parts));
                const Vector3 base{hx * 0.85f * d * std::cos(a), 0, hz * 0.85f * d * std::sin(a)};
                // Heights cycle through 0.6, 0.8, 1.0, 0.7 and 0.9 of the full height, so
                // neighbours differ yet each rebuild gives the same result.
                const float height = s.y * (0.6f + 0.4f * static_cast<float>((i * 7) % 5) / 4.0f);
                const Vector3 tip{base.x + 0.15f * std::cos(a), height, base.z + 0.15f * std::sin(a)};
                b.Blade(base, std::min(hx, hz) * 0.12f, tip, Mix(color, accent, static_cast<float>(i % 3) / 2.0f));
            }
            break;
        case SampleShapeKind::Field: {
            b.Box({-hx, 0, -hz}, {hx, s.y * 0.5f, hz}, color, color);
            const float width = s.z / static_cast<float>(parts);
            // Only even strips get a ridge, leaving the odd ones as furrows: five parts make
            // ridges at 0, 2 and 4. The 15% inset on both sides leaves a ridge 70% of a strip
            // wide.
            for (std::int32_t i = 0; i < parts; i += 2) {
                const float z0 = -hz + width * static_cast<float>(i), z1 = std::min(z0 + width, hz);
                b.Box({-hx * 0.9f, s.y * 0.5f, z0 + width * 0.15f}, {hx * 0.9f, s.y, z1 - width * 0.15f}, accent, accent);
            }
            break;
        }
    }
    // The builder's arrays are moved out, so `b` must not be used for geometry after this.
    mesh_->SetPositions(std::move(b.positions));
    mesh_->SetColors(std::move(b.colors));
    mesh_->SetIndices(0, std::move(b.indices));
    FinishMesh();
}

void RegisterSampleShapeTypes(engine::content::ContentTypes& types) { types.Component<SampleShape>("SampleShape"); }

}  // namespace tamrows::client
