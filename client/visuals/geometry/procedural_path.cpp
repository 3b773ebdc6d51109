/*
 * Builds the mesh of a path network: a filled polygon for each node, a curved band for each
 * connection, and textured borders along both. Recalculate drives it: it works out the texture
 * scales, clears the shared buffers, drops invalid connections and marks the ports that the others
 * use, then lets PathBuilder emit the connections and after them the nodes. The marks must be
 * complete before a node is built, because a marked edge gets no border. PathBuilder collects
 * cross-sections in strips and then copies these into one vertex list, which the border and
 * surface indices share.
 */
#include "client/visuals/geometry/procedural_path.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>

#include "client/visuals/rendering/render_sorting.h"
#include "engine/render/display.h"
#include "engine/render/texture.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

using engine::math::Vector2;
using engine::math::Vector3;
using SplineUtils::DubinsPathSegment;

namespace {

// The largest turn between two cross-sections of an arc: a quarter circle, 1.571 ÷ 0.2 = 7.9,
// takes 8 steps and so 9 cross-sections.
constexpr float kRadiansPerStep = 0.2f;

// A quarter turn clockwise: (0, 1) becomes (1, 0).
Vector2 Ortho(Vector2 v) { return {v.y, -v.x}; }
Vector2 Direction(float angle) { return {std::cos(angle), std::sin(angle)}; }
Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

// Samples of an arc: ⌈Δ ÷ 0.2⌉ steps, at least one cross-section (a zero sweep gives k = 0).
int ArcSteps(float delta) { return std::max(0, static_cast<int>(std::ceil(delta / kRadiansPerStep))); }
// With k = 0 the loops still run once, for j = 0; the test avoids 0 ÷ 0 there.
float StepFraction(int j, int k) { return k == 0 ? 0.0f : static_cast<float>(j) / static_cast<float>(k); }

// One end of a cross-section. For a node border `u` is the distance along the strip, scaled when
// it is copied; for a connection it is already the texture coordinate.
struct StripEntry {
    Vector2 point;
    float u;
};

// The buffers every path's rebuild reuses (main thread).
struct Buffers {
    // `vertices` and `uv` must grow together, as one index addresses both.
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<std::int32_t> surfaceIndices, borderIndices;
    std::vector<std::vector<bool>> connectedPorts;
    // A connection fills all four, from side A to side B: outer border edge, surface edge, surface
    // edge, outer border edge. A node uses the first two, as surface edge and outer edge.
    std::vector<StripEntry> strips[4];
    std::vector<Vector2> outline;

    // Leaves `connectedPorts` alone; Recalculate resets the entries it is going to use. The
    // vectors are emptied rather than replaced so that their storage can serve the next rebuild.
    void Clear() {
        vertices.clear();
        uv.clear();
        surfaceIndices.clear();
        borderIndices.clear();
        for (auto& strip : strips) strip.clear();
        outline.clear();
    }
};

// One static instance for every path, so a rebuild must finish with the buffers before another one
// starts.
Buffers& SharedBuffers() {
    static Buffers buffers;
    return buffers;
}

class PathBuilder {
public:
    PathBuilder(const ProceduralPath& path, Buffers& buffers) : path_(path), b_(buffers) {}

    // Adding to both strips at once keeps them equally long, which CopyPair and Join count on.
    void AddStripPair(int index, Vector2 a, Vector2 c, float u) {
        b_.strips[index].push_back({a, u});
        b_.strips[index + 1].push_back({c, u});
    }

    // Appends strip `index`'s entries first … last (a negative last counts from the end; at most
    // the last entry) as vertices; v = −∞ gives planar coordinates. Returns the first vertex.
    std::int32_t CopyStrip(int index, float v, Vector2 offset, float uscale, int first, int last) {
        const auto start = static_cast<std::int32_t>(b_.vertices.size());
        const auto& strip = b_.strips[index];
        const int count = static_cast<int>(strip.size());
        // For 9 entries, −1 becomes 8. An empty strip keeps −1, and the loop copies nothing.
        if (last < 0) last += count;
        last = std::min(last, count - 1);
        for (int i = std::max(first, 0); i <= last; ++i) {
            const StripEntry& entry = strip[static_cast<std::size_t>(i)];
            b_.vertices.push_back({offset.x + entry.point.x, 0, offset.y + entry.point.y});
            if (v == -std::numeric_limits<float>::infinity()) {
                b_.uv.push_back(Scale(entry.point, path_.borderScale));
            } else {
                b_.uv.push_back({entry.u * uscale, v});
            }
        }
        return start;
    }

    // Joins two copied runs of `count` vertices each into quads.
    static void Join(std::vector<std::int32_t>& indices, std::int32_t left, std::int32_t right, std::int32_t count) {
        // n cross-sections give n − 1 quads; a run of 0 or 1 gives none.
        for (std::int32_t k = 0; k + 1 < count; ++k) {
            RuntimeGeneratedMesh::AddStripQuad(indices, left + k, left + k + 1, right + k, right + k + 1);
        }
    }

    // Copies strips a and b over the same entry range and joins them.
    void CopyPair(std::vector<std::int32_t>& indices, int a, float va, int c, float vc, Vector2 offset, float uscale,
                  int first, int last) {
        // The first run's length is read off the growing vertex list before the second run is
        // appended; both strips must hold the same entries for it to fit the second too.
        const std::int32_t left = CopyStrip(a, va, offset, uscale, first, last);
        const auto count = static_cast<std::int32_t>(b_.vertices.size()) - left;
        const std::int32_t right = CopyStrip(c, vc, offset, uscale, first, last);
        Join(indices, left, right, count);
    }

    void AddSurfaceVertex(Vector2 pos) {
        b_.vertices.push_back({pos.x, 0, pos.y});
        b_.uv.push_back(Scale(pos, path_.borderScale));
    }

    // Starts a border strip at the cross-section p0 → p1: after a previous border ending at `cap`
    // the strip begins that far back (times borderCornerExtra), overlapping it, at u = 0.
    float BeginStrip(Vector2 p0, Vector2 p1, const std::optional<Vector2>& cap) {
        // Returning 0 without adding a pair lets the caller's own first cross-section start the
        // strip.
        if (!cap || path_.borderCornerExtra == 0) return 0;
        const Vector2 line = p1 - p0;
        const float length = engine::math::Length(line);
        if (!(length > 0)) return 0;
        // The cross product over the length is the distance of `cap` from the line through the
        // cross-section. For p0 = (0, 0), p1 = (0, 1), cap = (−0.5, 1) and borderCornerExtra 1 it
        // is 0.5, and the strip begins at x = −0.5.
        const float distance = std::abs(engine::math::Cross(line, *cap - p0)) / length * path_.borderCornerExtra;
        // Written as a negation so that NaN is turned away as well as a negative distance.
        if (!(distance >= 0)) return 0;
        const Vector2 n = Vector2{line.y, -line.x} / length;
        AddStripPair(0, p0 - n * distance, p1 - n * distance, 0);
        // The caller adds this to its own lengths, so that u keeps measuring from the strip's real
        // start.
        return distance;
    }

    void BuildBorderStripAndClear(const ProceduralPath::Node& node) {
        const float total = b_.strips[0].empty() ? 0.0f : b_.strips[0].back().u;
        // A border of no length has no u scale: it is left out.
        if (total > 0 && std::isfinite(total)) {
            const float segments = static_cast<float>(path_.borderSplitSegments);
            // Rounds the border's texture length to whole 1 ÷ borderSplitSegments parts, so that
            // it ends on a part's boundary. For total 6, scale 0.2 and 4 segments, 4.8 becomes 5:
            // u ends at 1.25 and uscale is 1.25 ÷ 6. At least one part is kept, or a short border
            // would have the same u throughout.
            float m = std::nearbyint(total * path_.surfaceScale.x * segments);
            if (m == 0) m = 1;
            const float uscale = m / segments / total;
            CopyPair(b_.borderIndices, 0, 0, 1, 1, node.position, uscale, 0, -1);
        }
        // Emptied even when nothing was copied, otherwise the next edge would continue this strip.
        b_.strips[0].clear();
        b_.strips[1].clear();
    }

    // Walks the edges in port order, edge i running from corner i − 1 to corner i, and collects
    // the surface outline on the way. An edge used by a connection is left open. Borders lie to
    // the left of the walking direction, which is the outside when the corners run clockwise.
    // Corners are relative to the node until they are copied.
    void BuildNode(const ProceduralPath::Node& node, const std::vector<bool>& mask) {
        for (auto& strip : b_.strips) strip.clear();
        b_.outline.clear();
        const int count = static_cast<int>(node.ports.size());
        if (count == 0) return;
        const auto connected = [&](int i) { return static_cast<std::size_t>(i) < mask.size() && mask[static_cast<std::size_t>(i)]; };
        std::optional<Vector2> cap;
        Vector2 previous = node.GetPort(-1).corner;
        for (int i = 0; i < count; ++i) {
            const ProceduralPath::NodePort& port = node.ports[static_cast<std::size_t>(i)];
            const Vector2 corner = port.corner;
            const Vector2 d = engine::math::Normalized(corner - previous);
            if (connected(i)) {
                // The start is enough: the edge's end is added as the start of the next one.
                b_.outline.push_back(previous);
                cap.reset();
            } else {
                // The last edge's border is built at the end of the walk, so its cap is not known
                // yet when edge 0 needs it. A point one border width behind the start stands in,
                // which on a straight edge gives an overlap of borderSize × borderCornerExtra.
                if (i == 0 && !connected(count - 1) && node.GetPort(-1).material >= 0) cap = previous - d * path_.borderSize;
                DubinsPathSegment arc;
                if (node.GetEdgeArc(i, arc)) {
                    const float delta = arc.deltaAngle();
                    const float length = arc.Length();
                    const int k = ArcSteps(delta);
                    const float r = arc.circle.r;
                    // GetEdgeArc stores the angle of corner i as the start and that of corner i −
                    // 1 as the end, so the walk begins at endAngle and goes backwards.
                    const float sweep = r < 0 ? -delta : delta;
                    float u0 = 0;
                    for (int j = 0; j <= k; ++j) {
                        const float t = StepFraction(j, k);
                        const Vector2 e = Direction(arc.endAngle - sweep * t);
                        const Vector2 p = arc.circle.center + e * r;
                        if (port.material >= 0) {
                            // Adding borderSize to the signed radius keeps the border on the same
                            // side of the edge: further from the centre when r is positive, nearer
                            // to it when r is negative.
                            const Vector2 q = arc.circle.center + e * (r + path_.borderSize);
                            // Done once, at the first cross-section, because the lead-in pair has
                            // to precede all others in the strip.
                            if (j == 0) u0 = BeginStrip(p, q, cap);
                            AddStripPair(0, p, q, length * t + u0);
                        }
                        b_.outline.push_back(p);
                    }
                } else {
                    if (port.material >= 0) {
                        const Vector2 o = Vector2{-d.y, d.x} * path_.borderSize;
                        const float u0 = BeginStrip(previous, previous + o, cap);
                        AddStripPair(0, previous, previous + o, u0);
                        AddStripPair(0, corner, corner + o, engine::math::Length(corner - previous) + u0);
                    }
                    b_.outline.push_back(previous);
                }
                if (port.material < 0) {
                    cap.reset();
                } else {
                    // Must be read before the call below, which empties the strip.
                    cap = b_.strips[1].empty() ? std::optional<Vector2>{} : std::optional<Vector2>{b_.strips[1].back().point};
                    BuildBorderStripAndClear(node);
                }
            }
            previous = corner;
        }
        // The centre vertex goes in first and the outline directly after it, so the ring starts at
        // centre + 1. Adding the node's position before scaling puts the texture in the same
        // coordinates as the connections' surfaces, so it runs on across the joint.
        const auto centre = static_cast<std::int32_t>(b_.vertices.size());
        AddSurfaceVertex(node.position);
        for (const Vector2& p : b_.outline) AddSurfaceVertex(p + node.position);
        RuntimeGeneratedMesh::AddStarPolygon(b_.surfaceIndices, centre, centre + 1, static_cast<std::int32_t>(b_.outline.size()));
    }

    // Appends the cross-sections of one arc of a connection; returns whether sides A and B keep
    // the arc's turning direction (do not fold through its centre).
    std::pair<bool, bool> BuildArcSegment(const DubinsPathSegment& segment, engine::math::Vector4 start,
                                          engine::math::Vector4 end) {
        const float r = segment.circle.r;
        // Side A lies at r + x and side B at r − z, and a side folds when that sum changes sign
        // against r. With r = −3, a width of 2 gives −1 and is fine; a width of 4 gives 1 and is
        // not. The widths tested are those at the arc's end.
        const bool okA = r > 0 || r < -end.x;
        const bool okB = r < 0 || r > end.z;
        const float delta = segment.deltaAngle();
        const int k = ArcSteps(delta);
        for (int j = 0; j <= k; ++j) {
            const float t = StepFraction(j, k);
            const Vector2 e = Direction(segment.startAngle + (r < 0 ? -delta : delta) * t);
            // x and z carry the widths of sides A and B, y and w their texture coordinates; all
            // four change evenly along the arc.
            const engine::math::Vector4 at = engine::math::Lerp(start, end, t);
            const float rA = r + at.x;
            AddStripPair(0, segment.circle.center + e * (rA + path_.borderSize), segment.circle.center + e * rA, at.y);
            const float rB = r - at.z;
            AddStripPair(2, segment.circle.center + e * rB, segment.circle.center + e * (rB - path_.borderSize), at.w);
        }
        return {okA, okB};
    }

    void BuildConnection(const ProceduralPath::NodeConnection& connection) {
        const ProceduralPath::Node& n0 = path_.nodes[static_cast<std::size_t>(connection.node0)];
        const ProceduralPath::Node& n1 = path_.nodes[static_cast<std::size_t>(connection.node1)];
        ProceduralPath::ConnectionInfo info;
        // Both nodes run round the same way, so facing edges run in opposite directions. Taking
        // the corners of node1 in reverse order puts p00 and p10 on the same side of the band;
        // otherwise it would twist.
        info.p00 = n0.position + n0.GetPort(connection.port0 - 1).corner;
        info.p01 = n0.position + n0.GetPort(connection.port0).corner;
        info.p10 = n1.position + n1.GetPort(connection.port1).corner;
        info.p11 = n1.position + n1.GetPort(connection.port1 - 1).corner;
        info.minR0 = info.s0();
        info.minR1 = info.s1();
        // The path starts in the middle of the edge, square to it and heading away from the node.
        // Raising the radius to at least minR0 keeps a side offset by that much from passing the
        // turn's centre.
        const SplineUtils::DubinsEndpointInput start((info.p00 + info.p01) / 2, Ortho(info.p00 - info.p01),
                                                     std::max(info.minR0, n0.GetPort(connection.port0).radius));
        const SplineUtils::DubinsEndpointInput end((info.p10 + info.p11) / 2, Ortho(info.p10 - info.p11),
                                                   std::max(info.minR1, n1.GetPort(connection.port1).radius));
        SplineUtils::GenerateDubinsPathParameters(start, end, info.from, info.to, false);

        const float s0 = info.s0(), s1 = info.s1();
        const float straight = engine::math::Length(info.to.startPostition() - info.from.endPosition());
        const float dFrom = info.from.deltaAngle(), dTo = info.to.deltaAngle();
        const float rFrom = info.from.circle.r, rTo = info.to.circle.r;
        // An offset side is longer or shorter than the centre line in a turn: with rFrom = 3, s0 =
        // 1 and a turn of 1 radian, side A covers 4 and side B 2.
        const float aFrom = std::abs(s0 + rFrom) * dFrom, aTo = std::abs(s1 + rTo) * dTo;
        const float lengthA = straight + aFrom + aTo;
        const float bFrom = std::abs(rFrom - s0) * dFrom, bTo = std::abs(rTo - s1) * dTo;
        const float lengthB = straight + bFrom + bTo;
        const float segments = static_cast<float>(path_.borderSplitSegments);
        // Each side is rounded separately to whole parts, so both borders end on a part's boundary
        // although their lengths differ.
        const float uA = std::nearbyint(path_.surfaceScale.x * lengthA * segments) / segments;
        const float uB = std::nearbyint(path_.surfaceScale.x * lengthB * segments) / segments;
        // Fractions of each side's length taken by the arcs (0 for a side of no length).
        const auto part = [](float a, float total) { return total > 0 ? a / total : 0.0f; };
        // Arc lengths of 2 and 3 with a straight 5 between them give 0.2 and 0.7: the first arc
        // covers 0 to 0.2 of the side and the second 0.7 to 1. Width and u are blended by these
        // fractions. The straight part needs no samples, as one quad joins the two arcs.
        const float fA1 = part(aFrom, lengthA), fB1 = part(bFrom, lengthB);
        const float fA2 = 1 - part(aTo, lengthA), fB2 = 1 - part(bTo, lengthB);

        for (auto& strip : b_.strips) strip.clear();
        const auto [okA1, okB1] = BuildArcSegment(info.from, {s0, 0, s0, 0},
                                                  {s0 + (s1 - s0) * fA1, uA * fA1, s0 + (s1 - s0) * fB1, uB * fB1});
        // The number of cross-sections in the first arc, and so also the index of the second arc's
        // first one.
        const int k = static_cast<int>(b_.strips[0].size());
        const auto [okA2, okB2] = BuildArcSegment(info.to, {s0 + (s1 - s0) * fA2, uA * fA2, s0 + (s1 - s0) * fB2, uB * fB2},
                                                  {s1, uA, s1, uB});
        // A folded arc loses its border on that side, but the straight part keeps it. With k = 9
        // and both arcs folded, entries 8 to 9 remain, one quad. The points already include the
        // node positions and u is final, hence the empty offset and the scale 1.
        CopyPair(b_.borderIndices, 0, 1, 1, 0, {}, 1, okA1 ? 0 : k - 1, okA2 ? -1 : k);
        // The surface takes the full range even where a border was cut short, so the band stays
        // joined to both nodes.
        CopyPair(b_.surfaceIndices, 1, -std::numeric_limits<float>::infinity(), 2, -std::numeric_limits<float>::infinity(), {}, 1,
                 0, -1);
        CopyPair(b_.borderIndices, 2, 0, 3, 1, {}, 1, okB1 ? 0 : k - 1, okB2 ? -1 : k);
    }

private:
    const ProceduralPath& path_;
    Buffers& b_;
};

// Negative ports are refused although HasPort accepts them, because Recalculate uses the port
// directly as an index into the marks. Port 0 is fine: the one before it, −1, wraps to the last.
bool ValidConnection(const ProceduralPath& path, const ProceduralPath::NodeConnection& c) {
    const auto nodeCount = static_cast<int>(path.nodes.size());
    if (c.node0 < 0 || c.node0 >= nodeCount || c.node1 < 0 || c.node1 >= nodeCount) return false;
    const ProceduralPath::Node& n0 = path.nodes[static_cast<std::size_t>(c.node0)];
    const ProceduralPath::Node& n1 = path.nodes[static_cast<std::size_t>(c.node1)];
    // The connection reads its port and the one before: both must exist.
    return c.port0 >= 0 && n0.HasPort(c.port0) && n0.HasPort(c.port0 - 1) && c.port1 >= 0 && n1.HasPort(c.port1) &&
           n1.HasPort(c.port1 - 1);
}

}  // namespace

// Accepts one wrap below zero, as GetPort does: with 4 ports, −4 to 3.
bool ProceduralPath::Node::HasPort(int index) const {
    const auto count = static_cast<int>(ports.size());
    return index < count && index >= -count;
}

const ProceduralPath::NodePort& ProceduralPath::Node::GetPort(int index) const {
    const auto count = static_cast<int>(ports.size());
    // An index further out makes `at` throw std::out_of_range, so callers with unchecked indices
    // should ask HasPort first.
    return ports.at(static_cast<std::size_t>(index < 0 ? index + count : index));
}

bool ProceduralPath::Node::GetEdgeArc(int index, DubinsPathSegment& segment) const {
    const float r = GetPort(index).radius;
    // Reset first, so that a false result leaves a default segment and nothing from an earlier
    // edge.
    segment = DubinsPathSegment{};
    // The relative term cannot exceed |r|, so in effect only a radius next to zero is refused.
    // That means a straight edge, and l is a divisor further down.
    if (std::abs(r) < std::max(0.000001f * std::abs(r), 8 * std::numeric_limits<float>::min())) return false;
    const Vector2 a = GetPort(index).corner;
    const Vector2 b = GetPort(index - 1).corner;
    const float g = engine::math::Length(b - a);
    if (!(g > 0)) return false;
    const float h = g / 2;
    // The port's radius is used as the height of the arc over its chord, limited to a half circle
    // outwards and a quarter of the chord inwards. With a chord of 4 (h = 2) and r = 1, the radius
    // is (1 + 4) ÷ 2 = 2.5 and the centre lies 1.5 inside the edge.
    const float l = std::clamp(r, -h / 2, h);
    const float radius = (l + h * h / l) / 2;
    const Vector2 centre = (a + b) / 2 - Ortho(b - a) * ((radius - l) / g);
    segment.circle = SplineUtils::DirectedCircle(centre, radius);
    // A negative radius flips centre + e × r to the far side; the half turn cancels that, so both
    // angles still lead to the corners.
    const float turn = r < 0 ? std::numbers::pi_v<float> : 0.0f;
    segment.startAngle = std::atan2(a.y - centre.y, a.x - centre.x) + turn;
    segment.endAngle = std::atan2(b.y - centre.y, b.x - centre.x) + turn;
    return true;
}

std::pair<int, int> ProceduralPath::GetSortingLayerAndOrder() const {
    return {RenderSorting::Get().SortingBackground, RenderSorting::OrderBackgroundPatches};
}

Vector2 ProceduralPath::GetMaterialScale(const std::vector<const engine::render::Material*>& materials,
                                         std::size_t index) const {
    if (materials.empty()) return {1, 1};
    // A missing slot falls back to the last material, so a single material serves both scales.
    const engine::render::Material* material = materials[std::min(index, materials.size() - 1)];
    const engine::render::Texture* texture = material != nullptr ? material->GetTexture("_MainTex") : nullptr;
    if (texture == nullptr || texture->Width() <= 0 || texture->Height() <= 0) return {1, 1};
    // The vertical scale is halved: at 100 pixels per unit a 512 × 256 texture gets about 0.195 in
    // both directions.
    return {pixelsPerUnit / static_cast<float>(texture->Width()), pixelsPerUnit * 0.5f / static_cast<float>(texture->Height())};
}

void ProceduralPath::Recalculate() {
    RuntimeGeneratedMesh::Recalculate();
    static const std::vector<const engine::render::Material*> kNoMaterials;
    const auto* display = Owner().Get<engine::render::MeshDisplay>();
    const auto& materials = display != nullptr ? display->materials : kNoMaterials;
    // Must precede the builder, which reads both. Slot 0's scale sets the u of the borders and
    // slot 1's the surface coordinates, in line with the submesh order used at the end.
    surfaceScale = GetMaterialScale(materials, 0);
    borderScale = GetMaterialScale(materials, 1);

    Buffers& buffers = SharedBuffers();
    buffers.Clear();
    // Grows but never shrinks. `assign` then clears the marks that an earlier rebuild, perhaps of
    // another path, left behind.
    if (buffers.connectedPorts.size() < nodes.size()) buffers.connectedPorts.resize(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) buffers.connectedPorts[i].assign(nodes[i].ports.size(), false);
    std::vector<const NodeConnection*> valid;
    valid.reserve(connections.size());
    for (const NodeConnection& c : connections) {
        // A skipped connection leaves its ports unmarked, so those edges are closed with a border
        // like any other.
        if (!ValidConnection(*this, c)) {
            korv::Logger::Current().LogWarning("[ProceduralPath] " + Owner().Path() + ": connection " + std::to_string(c.node0) +
                                               "." + std::to_string(c.port0) + " - " + std::to_string(c.node1) + "." +
                                               std::to_string(c.port1) + " names a missing node or port; skipped");
            continue;
        }
        // Pointers are enough, as `connections` does not change during the rebuild.
        valid.push_back(&c);
        buffers.connectedPorts[static_cast<std::size_t>(c.node0)][static_cast<std::size_t>(c.port0)] = true;
        buffers.connectedPorts[static_cast<std::size_t>(c.node1)][static_cast<std::size_t>(c.port1)] = true;
    }
    PathBuilder builder(*this, buffers);
    for (const NodeConnection* c : valid) builder.BuildConnection(*c);
    for (std::size_t i = 0; i < nodes.size(); ++i) builder.BuildNode(nodes[i], buffers.connectedPorts[i]);

    mesh_->SetPositions(buffers.vertices);
    mesh_->SetUv(0, buffers.uv);
    mesh_->SetSubMeshCount(2);
    // Both index lists point into the one vertex list set above; submesh 0 holds the borders and
    // submesh 1 the surfaces.
    mesh_->SetIndices(0, ToMeshIndices(buffers.borderIndices));
    mesh_->SetIndices(1, ToMeshIndices(buffers.surfaceIndices));
    FinishMesh();
}

}  // namespace tamrows::client
