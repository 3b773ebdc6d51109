/*
 * Turns the offset from this object to its end emitter into the box and rate of that emitter's
 * particles and into a flat, camera-facing grid textured along its length. Both come from the same
 * length d and unit direction u, so they follow the end together.
 */
#include "client/visuals/geometry/beam_builder.h"

#include <cmath>

#include "client/visuals/rendering/render_sorting.h"
#include "client/visuals/math/world_utils.h"

namespace tamrows::client {

using engine::math::Vector3;

namespace {

constexpr float kZeroLength = 0.00001f;

// The direction's length-guarded unit vector.
Vector3 UnitOrZero(Vector3 v) {
    const float length = engine::math::Length(v);
    return length > kZeroLength ? v / length : Vector3{};
}

// The Euler angles (degrees, each in [0, 360)) of the rotation that looks along `forward` with the
// world's up: a turn about y towards the direction, then a tilt about x (positive looking down).
Vector3 LookEuler(Vector3 forward) {
    const Vector3 f = UnitOrZero(forward);
    if (f == Vector3{}) return {};
    const double yaw = std::atan2(static_cast<double>(f.x), static_cast<double>(f.z)) * 180.0 / 3.14159265358979323846;
    // Rounding may leave f.y just above 1, where asin gives NaN, hence the clamp. A forward of (1,
    // 0, 0) yields yaw 90, and (0, -1, 0) yields pitch 90.
    const double pitch = -std::asin(std::clamp(static_cast<double>(f.y), -1.0, 1.0)) * 180.0 / 3.14159265358979323846;
    const auto positive = [](double degrees) {
        double d = std::fmod(degrees, 360.0);
        if (d < 0) d += 360.0;
        // A tiny negative angle plus 360 can round to exactly 360, which has to become 0.
        return static_cast<float>(d >= 360.0 ? 0.0 : d);
    };
    return {positive(pitch), positive(yaw), 0};
}

}  // namespace

std::pair<int, int> BeamBuilder::GetSortingLayerAndOrder() const { return {RenderSorting::Get().SortingWorldUI, 0}; }

void BeamBuilder::Recalculate() {
    RuntimeGeneratedMesh::Recalculate();
    engine::particles::ParticleEmitter* end = beamEnd.Get();
    if (end == nullptr) return;
    const Vector3 e = end->Owner().localPosition;
    const float d = engine::math::Length(e);
    const Vector3 u = d > kZeroLength ? e / d : Vector3{};

    end->shape.rotation = LookEuler(e);
    // With d 15 and particlesOffset 5 the centre lies 10 back from the end and the box is 10 long,
    // so it runs from the origin to 5 short of the end.
    end->shape.position = (e + u * particlesOffset) * -0.5f;
    end->shape.scale = {width, width, d - particlesOffset};
    end->emission.ratePerSecond = particlesPerUnitLength * (d - particlesOffset);

    const Vector3 side = UnitOrZero(engine::math::Cross(WorldUtils::CameraForward, e));
    const Vector3 columns[] = {Vector3{}, u * capLength, e - u * capLength, e};
    const Vector3 rows[] = {side * (-width / 2), Vector3{}, side * (width / 2)};
    std::vector<Vector3> vertices =
        GenerateGrid<Vector3>(columns, rows, [](Vector3 column, Vector3 row) { return column + row; });

    // For d 20, capLength 5 and stretch 5 these are 0, 1, 3 and 4.
    const float columnU[] = {0, capLength / stretch, d / stretch - capLength / stretch, d / stretch};
    const float columnW[] = {0, 1, 1, 0};
    const float rowV[] = {0, 0.5f, 1};
    std::vector<Vector3> uv;
    uv.reserve(vertices.size());
    // Entry c * 3 + r must belong to the grid vertex of column c and row r.
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 3; ++r) uv.push_back({columnU[c], rowV[r], columnW[c]});
    }
    mesh_->SetPositions(std::move(vertices));
    mesh_->SetUv(0, std::span<const Vector3>(uv));
    mesh_->SetIndices(0, ToMeshIndices(GenerateGridIndices(4, 3)));
    FinishMesh();
}

}  // namespace tamrows::client
