/*
 * Builds a waterfall sheet mesh along a sampled curve, plus two strip meshes that give particle
 * emitters their shape. The public Recalculate drives it: the base class samples the curve into
 * points and calls the protected overload for the sheet, then InitMesh attaches the emitter meshes
 * and FillEmitter lays strips over the same points. The order matters, because FillEmitter reads
 * the points that the base step leaves behind. The emitter meshes are owned here while the
 * emitters hold raw pointers, so OnDestroying detaches them before they are freed.
 */
#include "client/visuals/geometry/effect_waterfall_creator.h"

#include <algorithm>

#include "engine/math/quaternion.h"

namespace tamrows::client {

using engine::math::Vector2;
using engine::math::Vector3;

namespace {

constexpr Vector3 kUp{0, 1, 0};

}  // namespace

// The two emitter meshes are left out, so a copy starts with none and InitMesh makes its own. A
// new authored field must be added to this list by hand, or copies silently fall back to its
// default.
EffectWaterfallCreator::EffectWaterfallCreator(const EffectWaterfallCreator& other)
    : EffectGeneratedMeshOnCurve(other), height(other.height), bottomOffset(other.bottomOffset), profile(other.profile),
      profileMult(other.profileMult), pathFormTop(other.pathFormTop), pathFormBottom(other.pathFormBottom),
      pathFormTopMult(other.pathFormTopMult), pathFormBottomMult(other.pathFormBottomMult),
      PolygonsPerUVTile(other.PolygonsPerUVTile), relaxUV(other.relaxUV), colorVertex(other.colorVertex),
      colorVertexBorderMult(other.colorVertexBorderMult), splashesPosition(other.splashesPosition),
      splashesOffset(other.splashesOffset), splashesEmiterSize(other.splashesEmiterSize),
      splashesEmitterRoll(other.splashesEmitterRoll), streamsPosition(other.streamsPosition),
      streamsOffset(other.streamsOffset), streamsEmitterSize(other.streamsEmitterSize),
      streamsEmitterRoll(other.streamsEmitterRoll), particleSystemSplashes(other.particleSystemSplashes),
      particleSystemStreams(other.particleSystemStreams) {}

EffectWaterfallCreator::~EffectWaterfallCreator() = default;

// Vertices are stored column by column in blocks of K rows; a seam copy is a second block straight
// after its column. Needs at least 2 samples, since n − 1 is unsigned here and the curve fraction
// divides by it.
void EffectWaterfallCreator::Recalculate(const std::vector<Vector3>& sampled, bool isClosed) {
    const std::vector<engine::math::CurveKey>& keys = profile.keys();
    const std::size_t k = keys.size();
    // The rows divide by K − 1.
    if (k < 2) return;
    const std::size_t n = sampled.size();
    // At least 1, because the tile size is used as a divisor and a modulus below.
    const std::size_t tile = static_cast<std::size_t>(std::max(1, PolygonsPerUVTile));
    const auto rowFraction = [k](std::size_t j) { return static_cast<float>(j) / static_cast<float>(k - 1); };
    // Whether column i has a seam copy, and whether that copy starts the next tile.
    const auto hasSeam = [&](std::size_t i) {
        const bool interior = i > 0 && i + 1 < n;
        if (i % tile == 0 && interior) return true;
        return isClosed && (i == 0 || (i + 1 == n && (n - 1) % tile == 0));
    };
    const auto startsTile = [&](std::size_t i) { return (i % tile == 0 && i > 0 && i + 1 < n) || (isClosed && i == 0); };
    // Example: K = 3, n = 6, tile = 2 on an open curve has seams at columns 2 and 4, so 3 × (6 +
    // 2) = 24 vertices.
    const std::size_t vertexCount = k * (n + (n - 1) / tile + (isClosed ? 1 : 0));
    std::vector<Vector3> vertices(vertexCount), normals(vertexCount);
    std::vector<Vector2> uv(vertexCount);
    std::vector<engine::math::Color32> colors(vertexCount, engine::math::Color32{255, 255, 255, 255});
    std::vector<std::size_t> bases(n);
    std::size_t base = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // A column that starts a tile takes two blocks, so the next one begins 2K later. In the
        // example above the bases are 0, 3, 6, 12, 15 and 21.
        if (i > 0) base += k * (startsTile(i - 1) ? 2 : 1);
        bases[i] = base;
        const Vector3 normal = GetNormal(i);
        const float t = Fraction(i, n);
        const float top = pathFormTop.Evaluate(t) * pathFormTopMult;
        const float bottom = pathFormBottom.Evaluate(t) * pathFormBottomMult;
        // Only an open curve has border columns; there the border colour replaces the gradient.
        const bool border = !isClosed && (i == 0 || i + 1 == n);
        float u = 0.001f + 0.998f * static_cast<float>(i % tile) / static_cast<float>(tile);
        // A column on a tile boundary ends the previous tile at 0.999 and its seam copy starts the
        // next at 0.001. With tile = 4, column 3 has u = 0.7495, column 4 has 0.999 and 0.001, and
        // column 5 has 0.2505. With one shared vertex the texture would run backwards between
        // columns 4 and 5.
        if (i % tile == 0) u = i == 0 ? 0.001f : 0.999f;
        for (std::size_t j = 0; j < k; ++j) {
            const float tau = keys[j].time, value = keys[j].value;
            // The sign of the key's value picks the path form: positive offsets use the bottom
            // one, the rest the top one. Key time sets the height between bottomOffset and height:
            // with 2 and 10, time 0.25 gives 4.
            const Vector3 position = sampled[i] + normal * ((value > 0 ? bottom : top) * profileMult * value) +
                                     kUp * (bottomOffset + (height - bottomOffset) * std::clamp(tau, 0.0f, 1.0f));
            // Keys at times 0, 0.2 and 1 give v = 0, 0.2, 1 when relaxed, which follows the
            // height, and 0, 0.5, 1 otherwise, which gives each row an equal share of the texture.
            const float v = relaxUV ? tau : rowFraction(j);
            const engine::math::Color32 gradient = engine::math::Color32::From(colorVertex.Evaluate(rowFraction(j)));
            const std::size_t at = base + j;
            if (at >= vertexCount) continue;
            vertices[at] = position;
            normals[at] = normal;
            colors[at] = border ? engine::math::Color32::From(colorVertexBorderMult) : gradient;
            uv[at] = {u, v};
            if (hasSeam(i) && at + k < vertexCount) {
                vertices[at + k] = position;
                normals[at + k] = normal;
                colors[at + k] = gradient;
                uv[at + k] = {0.001f, v};
            }
        }
    }
    std::vector<std::uint32_t> indices;
    const std::size_t columns = isClosed ? n : n - 1;
    for (std::size_t i = 0; i < columns; ++i) {
        // The left edge of a quad uses the seam copy and the right edge the first block, so no
        // quad spans two tiles at an inner seam. In the example, the quad from column 2 to 3 joins
        // blocks 9 and 12.
        const std::size_t left = bases[i] + (startsTile(i) ? k : 0);
        // The modulo joins the last column of a closed curve back to column 0.
        const std::size_t right = bases[(i + 1) % n] % vertexCount;
        for (std::size_t j = 0; j + 1 < k; ++j) {
            for (std::size_t index : {left + j, right + j, left + j + 1, left + j + 1, right + j, right + j + 1}) {
                indices.push_back(static_cast<std::uint32_t>(index % vertexCount));
            }
        }
    }
    mesh_->SetPositions(std::move(vertices));
    mesh_->SetNormals(std::move(normals));
    mesh_->SetUv(0, uv);
    mesh_->SetColors(std::move(colors));
    mesh_->SetIndices(0, std::move(indices));
}

// Lays a two-vertex-wide strip along the points: the inner edge sits `offset` along the side
// direction, the outer edge a further `size` along that direction after the roll. With fewer than
// 2 points the target stays cleared.
void EffectWaterfallCreator::FillEmitter(engine::render::Mesh& target, float position, float size, float roll,
                                         float offset) const {
    ClearMesh(target);
    const std::size_t n = points.size();
    if (n < 2) return;
    std::vector<Vector3> vertices, normals;
    std::vector<engine::math::Color32> colors;
    // The same height mapping as the sheet's rows, so a position matches a profile key time: 0.5
    // between 2 and 10 gives 6.
    const float lift = bottomOffset + std::clamp(position, 0.0f, 1.0f) * (height - bottomOffset);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 normal = GetNormal(i);
        const Vector3 cross = engine::math::Cross(normal, kUp);
        const float length = engine::math::Length(normal);
        // Where the curve has no side direction the axis stays zero, and both vertices of the pair
        // coincide.
        const Vector3 axis = length >= 1e-5f ? engine::math::Normalized(cross) : Vector3{};
        const engine::math::Quaternion rotation = engine::math::Quaternion::FromAxisAngle(axis, roll);
        const Vector3 d = rotation * normal;
        const bool end = !curve.isClosed && (i == 0 || i + 1 == n);
        // Inner vertex at 2i, outer at 2i + 1: the layout StripIndices relies on.
        for (int side = 0; side < 2; ++side) {
            vertices.push_back(points[i] + normal * offset + d * (static_cast<float>(side) * size) + kUp * lift);
            normals.push_back(rotation * Vector3{0, -1, 0});
            colors.push_back(end ? engine::math::Color32{0, 0, 0, 0} : engine::math::Color32{255, 255, 255, 255});
        }
    }
    target.SetPositions(std::move(vertices));
    target.SetColors(std::move(colors));
    target.SetNormals(std::move(normals));
    target.SetIndices(0, StripIndices(n, curve.isClosed));
}

void EffectWaterfallCreator::InitMesh() {
    const auto make = [](const engine::core::ObjectRef<engine::particles::ParticleEmitter>& system,
                         std::unique_ptr<engine::render::Mesh>& mesh, const char* name) {
        engine::particles::ParticleEmitter* emitter = system.Get();
        // An unassigned emitter gets no mesh, and a mesh that exists is kept, so every Recalculate
        // can call this.
        if (emitter == nullptr || mesh) return;
        mesh = std::make_unique<engine::render::Mesh>(name);
        emitter->shape.kind = engine::particles::ShapeSettings::Kind::Mesh;
        // The emitter only borrows the mesh; the unique_ptr here stays the owner.
        emitter->shape.mesh = mesh.get();
    };
    make(particleSystemSplashes, combMeshPartSplashesEmitter_, "SplashesEmitter");
    make(particleSystemStreams, combMeshPartStreamsEmitter_, "StreamsEmitter");
}

void EffectWaterfallCreator::Recalculate() {
    // Must come first: it refreshes the points and, through the protected overload, the sheet.
    EffectGeneratedMeshOnCurve::Recalculate();
    InitMesh();
    if (combMeshPartSplashesEmitter_) {
        FillEmitter(*combMeshPartSplashesEmitter_, splashesPosition, splashesEmiterSize, splashesEmitterRoll, splashesOffset);
    }
    if (combMeshPartStreamsEmitter_) {
        FillEmitter(*combMeshPartStreamsEmitter_, streamsPosition, streamsEmitterSize, streamsEmitterRoll, streamsOffset);
    }
}

void EffectWaterfallCreator::DropEmitterMeshes() {
    const auto drop = [](const engine::core::ObjectRef<engine::particles::ParticleEmitter>& system,
                         std::unique_ptr<engine::render::Mesh>& mesh) {
        engine::particles::ParticleEmitter* emitter = system.Get();
        // Detached before the reset, or the emitter would keep a dangling pointer. An emitter that
        // has since been given another mesh keeps it.
        if (emitter != nullptr && emitter->shape.mesh == mesh.get()) emitter->shape.mesh = nullptr;
        mesh.reset();
    };
    drop(particleSystemSplashes, combMeshPartSplashesEmitter_);
    drop(particleSystemStreams, combMeshPartStreamsEmitter_);
}

void EffectWaterfallCreator::OnDestroying() {
    DropEmitterMeshes();
    EffectGeneratedMeshOnCurve::OnDestroying();
}

}  // namespace tamrows::client
