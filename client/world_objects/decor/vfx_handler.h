#pragma once

#include <vector>

#include <boost/describe/class.hpp>

#include "client/presentation/audio_clip.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/particles/particle_emitter.h"
#include "shared/profile/asset_reference.h"

namespace tamrows::client {

// A decoration's effect: the particle systems under the handler's object (inactive ones included,
// gathered when the handler is created) and a sound played at the handler's position. Main thread.
class VFXHandler : public engine::core::Component {
public:
    AssetReference<AudioClip> audio;

    VFXHandler() = default;
    VFXHandler(const VFXHandler& other) : Component(other), audio(other.audio) {}

    // Starts every gathered system whose own object is active, then plays `audio` as a world sound
    // at the handler's position (silent while sounds are off or the position is not visible).
    void PlayEffect();
    // Stops every gathered system whose own object is active.
    void StopEffect();
    const std::vector<engine::core::ObjectRef<engine::particles::ParticleEmitter>>& particles() const { return particles_; }

    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(VFXHandler, (), (audio), (), ())

private:
    std::vector<engine::core::ObjectRef<engine::particles::ParticleEmitter>> particles_;
};

}  // namespace tamrows::client
