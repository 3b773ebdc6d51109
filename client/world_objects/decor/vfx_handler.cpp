/*
 * Gathers the particle emitters below its object once, at creation, and later starts or stops that
 * same set; emitters added afterwards are not picked up.
 */
#include "client/world_objects/decor/vfx_handler.h"

#include "client/presentation/audio_utils.h"

namespace tamrows::client {

void VFXHandler::OnCreated() {
    particles_.clear();
    for (engine::particles::ParticleEmitter* system : Owner().FindAllInChildren<engine::particles::ParticleEmitter>(true)) {
        particles_.emplace_back(system);
    }
}

void VFXHandler::PlayEffect() {
    for (const auto& ref : particles_) {
        engine::particles::ParticleEmitter* system = ref.Get();
        // Destroyed emitters read as null and are skipped. ActiveSelf ignores the parents, so an
        // inactive parent does not exclude an emitter.
        if (system != nullptr && system->Owner().ActiveSelf()) system->Play();
    }
    if (audio.IsSet()) AudioUtils::PlayWorld(audio, Owner().Position(), false);
}

void VFXHandler::StopEffect() {
    for (const auto& ref : particles_) {
        engine::particles::ParticleEmitter* system = ref.Get();
        if (system != nullptr && system->Owner().ActiveSelf()) system->Stop();
    }
}

}  // namespace tamrows::client
