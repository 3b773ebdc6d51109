#pragma once

#include <boost/describe/class.hpp>

#include "client/visuals/geometry/runtime_generated_mesh.h"
#include "engine/core/object_ref.h"
#include "engine/particles/particle_emitter.h"

namespace tamrows::client {

// A camera-facing beam from the object's origin to the local position of `beamEnd`, with that
// particle effect spread along it: a grid of four columns (the ends and the inner ends of the two
// caps) by three rows across, textured with one repeat every `stretch` units. Drawn on the
// world-UI sorting layer. Main thread.
class BeamBuilder : public RuntimeGeneratedMesh {
public:
    // Authored.
    engine::core::ObjectRef<engine::particles::ParticleEmitter> beamEnd;
    float width = 1;
    float stretch = 5;
    float capLength = 5;
    // The length at the end without particles.
    float particlesOffset = 5;
    float particlesPerUnitLength = 1;

    std::pair<int, int> GetSortingLayerAndOrder() const override;
    // Rebuilds the 12 vertices and the particle shape and rate (nothing but the empty mesh without
    // an end).
    void Recalculate() override;

    BOOST_DESCRIBE_CLASS(BeamBuilder, (), (beamEnd, width, stretch, capLength, particlesOffset, particlesPerUnitLength),
                         (), ())
};

}  // namespace tamrows::client
