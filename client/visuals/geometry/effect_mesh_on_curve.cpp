/*
 * Samples a curve into points and lays a strip of two vertices per sample along it. The base
 * Recalculate() stores the samples, then calls the subclass's overload, which shapes the strip
 * from the direction at each sample and joins it through StripIndices. The fog runs from the curve
 * to one side and fades out, while the rainbow spreads to both sides with a texture and vertex
 * colours.
 */
#include "client/visuals/geometry/effect_mesh_on_curve.h"

#include <cmath>

#include "client/visuals/geometry/polygon_triangulator.h"
#include "client/visuals/math/world_utils.h"
#include "engine/math/quaternion.h"

namespace tamrows::client {

using engine::math::Vector2;
using engine::math::Vector3;

namespace {

constexpr Vector3 kUp{0, 1, 0};

Vector3 NormalizedOrZero(Vector3 v) {
    const float length = engine::math::Length(v);
    return length > 1e-5f ? v / length : Vector3{};
}

}  // namespace

void EffectGeneratedMeshOnCurve::Recalculate() {
    RuntimeGeneratedMesh::Recalculate();
    // Has to be stored before the overload runs, because GetForward and GetNormal read this member
    // and not the list passed to the overload.
    points = curve.CalculateEvenlySpacedPoints(WorldUtils::MatrixRotationUp(), lengthSpacing, snapToEndPoint);
    // The generators divide by n − 1.
    if (points.size() < 2) return;
    Recalculate(points, curve.isClosed);
    FinishMesh();
}

Vector3 EffectGeneratedMeshOnCurve::GetForward(std::size_t i) const {
    const std::size_t n = points.size();
    if (n < 2) return {};
    const bool closed = curve.isClosed;
    const Vector3 f = closed || i + 1 < n ? points[(i + 1) % n] - points[i] : Vector3{};
    // Adding n before subtracting 1 keeps the unsigned index from wrapping at i 0; on a closed
    // curve sample 0 then takes the last sample as its predecessor.
    const Vector3 b = closed || i > 0 ? points[i] - points[(i + n - 1) % n] : Vector3{};
    Vector3 sum;
    if (closed || (i > 0 && i + 1 < n)) {
        // The segments are added at their full lengths, so the longer one pulls the direction
        // more. Steps of (1, 0, 0) and (0, 0, 1) give about (0.71, 0, 0.71).
        sum = b + f;
    } else if (i == 0) {
        sum = f * 2;
    } else {
        sum = b * 2;
    }
    return NormalizedOrZero(sum);
}

// Horizontal by construction, and zero where the curve runs straight up or down. A forward of +z
// gives -x.
Vector3 EffectGeneratedMeshOnCurve::GetNormal(std::size_t i) const { return NormalizedOrZero(engine::math::Cross(GetForward(i), kUp)); }

std::vector<std::uint32_t> EffectGeneratedMeshOnCurve::StripIndices(std::size_t n, bool isClosed) {
    std::vector<std::uint32_t> indices;
    const auto count = static_cast<std::uint32_t>(2 * n);
    const std::size_t quads = isClosed ? n : n - 1;
    indices.reserve(6 * quads);
    for (std::size_t q = 0; q < quads; ++q) {
        const auto i = static_cast<std::uint32_t>(q);
        // The modulo only acts on the closing quad: with n 4 the last one is 6, 8, 7, 7, 8, 9 and
        // becomes 6, 0, 7, 7, 0, 1. An open strip ends at 2n - 1.
        for (std::uint32_t k : {2 * i, 2 * i + 2, 2 * i + 1, 2 * i + 1, 2 * i + 2, 2 * i + 3}) indices.push_back(k % count);
    }
    return indices;
}

float EffectGeneratedMeshOnCurve::Fraction(std::size_t i, std::size_t n) {
    // Needs n of at least 2; the first sample gives 0 and the last 1.
    return static_cast<float>(i) / static_cast<float>(n - 1);
}

void EffectFogCreator::Recalculate(const std::vector<Vector3>& sampled, bool isClosed) {
    const std::size_t n = sampled.size();
    std::vector<Vector3> vertices;
    std::vector<engine::math::Color32> colors;
    vertices.reserve(2 * n);
    colors.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 normal = GetNormal(i);
        // This is the horizontal part of the forward direction, reversed, so roll tips the strip
        // about the line of travel.
        const Vector3 axis = engine::math::Cross(normal, kUp);
        const Vector3 d = engine::math::Quaternion::FromAxisAngle(axis, roll) * normal;
        vertices.push_back(sampled[i]);
        vertices.push_back(sampled[i] - d * (profileMult * profile.Evaluate(Fraction(i, n))));
        // Opaque white on the curve and fully transparent at the outer edge give the fade.
        colors.push_back({255, 255, 255, 255});
        colors.push_back({0, 0, 0, 0});
    }
    std::vector<std::uint32_t> indices = StripIndices(n, isClosed);
    if (isClosed) {
        std::vector<Vector2> outline;
        outline.reserve(n);
        for (const Vector3& p : sampled) outline.push_back({p.x, p.z});
        // Fills the inside of the loop. The curve's own vertices are the even ones, so outline
        // corner 3 is vertex 6.
        for (std::int32_t corner : PolygonTriangulator::TriangulatePolygon(outline)) indices.push_back(2 * static_cast<std::uint32_t>(corner));
    }
    mesh_->SetPositions(std::move(vertices));
    mesh_->SetColors(std::move(colors));
    mesh_->SetIndices(0, std::move(indices));
}

void EffectRainbowCreator::Recalculate(const std::vector<Vector3>& sampled, bool isClosed) {
    const std::size_t n = sampled.size();
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<engine::math::Color32> colors;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 forward = GetForward(i);
        const Vector3 side = NormalizedOrZero(engine::math::Cross(forward, kUp));
        const Vector3 d = engine::math::Quaternion::FromAxisAngle(forward, roll) * side;
        const float t = Fraction(i, n);
        const float w = profileMult * profile.Evaluate(t);
        // The profile gives half the width, as the strip reaches w to each side.
        vertices.push_back(sampled[i] + d * w);
        vertices.push_back(sampled[i] - d * w);
        // With textureUTiling 4 and five samples, u runs 0, 1, 2, 3, 4. It follows the sample
        // index, not the measured distance.
        uv.push_back({textureUTiling * t, 0});
        uv.push_back({textureUTiling * t, 1});
        const engine::math::Color32 color = engine::math::Color32::From(colorVertex.Evaluate(t));
        colors.push_back(color);
        colors.push_back(color);
    }
    mesh_->SetPositions(std::move(vertices));
    mesh_->SetUv(0, uv);
    mesh_->SetColors(std::move(colors));
    mesh_->SetIndices(0, StripIndices(n, isClosed));
}

}  // namespace tamrows::client
