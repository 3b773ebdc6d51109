/*
 * Turns an emitter's particles into one mesh of quads that face a given camera. PrepareFor passes
 * the camera's right and up axes to Build, which refills the reused buffers in the object's own
 * space. DrawnMesh reads the flag Build leaves behind, so there is no mesh until a Build has found
 * a particle.
 */
#include "engine/particles/particle_display.h"

#include <cmath>

#include "engine/math/matrix4x4.h"
#include "engine/particles/particle_emitter.h"
#include "engine/view/camera.h"

namespace engine::particles {

namespace {

constexpr float kDegrees = 0.017453292f;

}  // namespace

const render::Mesh* ParticleDisplay::DrawnMesh() const { return any_ ? &quads_ : nullptr; }

void ParticleDisplay::PrepareFor(const view::Camera& camera) {
    const math::Quaternion turn = camera.Owner().Rotation();
    Build(turn * math::Vector3{1, 0, 0}, turn * math::Vector3{0, 1, 0});
}

void ParticleDisplay::Build(math::Vector3 right, math::Vector3 up) {
    const ParticleEmitter* emitter = Get<ParticleEmitter>();
    any_ = emitter != nullptr && emitter->Count() > 0;
    if (!any_) return;
    // The quads are drawn through the object's pose: world-space particles and the camera's
    // directions are brought into its space first.
    const math::Matrix4x4 inverse = Owner().LocalToWorld().Inverse();
    const bool world = emitter->space == SimulationSpace::World;
    const math::Vector3 localRight = inverse.MapDirection(right), localUp = inverse.MapDirection(up);
    positions_.clear();
    colors_.clear();
    uv_.clear();
    indices_.clear();
    for (const Particle& p : emitter->Particles()) {
        const math::Vector3 centre = world ? inverse.MapPoint(p.position) : p.position;
        const float half = p.size * 0.5f;
        const float c = std::cos(p.rotation * kDegrees), s = std::sin(p.rotation * kDegrees);
        const math::Vector3 r = (localRight * c + localUp * s) * half;
        const math::Vector3 u = (localUp * c - localRight * s) * half;
        const auto base = static_cast<std::uint32_t>(positions_.size());
        // Lower left, upper left, upper right, lower right, the order the uv values follow. Each
        // particle adds four vertices, so particle n starts at vertex 4n.
        positions_.insert(positions_.end(), {centre - r - u, centre - r + u, centre + r + u, centre + r - u});
        colors_.insert(colors_.end(), 4, p.color);
        uv_.insert(uv_.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
    }
    // Empties the indices before the positions change, as the last build may have had more
    // particles: ten quads use indices up to 39, while three new ones bring just 12 vertices.
    quads_.SetIndices(0, {});
    quads_.SetPositions(positions_);
    quads_.SetColors(colors_);
    quads_.SetUv(0, uv_);
    quads_.SetIndices(0, indices_);
    quads_.Upload(false);
}

}  // namespace engine::particles
