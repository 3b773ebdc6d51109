/*
 * Registers each living phase in a shared list and drives the enabled emitters from the frame
 * loop: a wake lets Run fire, Run steps the set by the frame's duration, and once the set is empty
 * it puts its own phase back to sleep.
 */
#include "engine/particles/particle_phase.h"

#include <algorithm>
#include <vector>

#include "engine/core/object_ref.h"
#include "engine/particles/particle_emitter.h"

namespace engine::particles {

namespace {

std::vector<ParticlePhase*>& Phases() {
    static std::vector<ParticlePhase*> phases;
    return phases;
}

}  // namespace

ParticlePhase::ParticlePhase(loop::FrameLoop& loop)
    : loop_(loop), phase_(loop.AttachAsleep(loop::Phase::Animation, [this] { Run(); })) {
    Phases().push_back(this);
    // Emitters enabled before this phase joined the list could not have woken it.
    if (!core::EnabledSet<ParticleEmitter>::Members().empty()) phase_.Wake();
}

ParticlePhase::~ParticlePhase() { std::erase(Phases(), this); }

void ParticlePhase::WakeAll() {
    for (ParticlePhase* phase : Phases()) phase->phase_.Wake();
}

void ParticlePhase::StepAll(double seconds) {
    // Emitters do not call out while stepping, so the set stays as it is during the pass.
    for (const auto& entry : core::EnabledSet<ParticleEmitter>::Members()) entry.item->Step(seconds);
}

void ParticlePhase::Run() {
    if (core::EnabledSet<ParticleEmitter>::Members().empty()) {
        phase_.Sleep();
        return;
    }
    StepAll(loop_.clock.frameDuration);
}

}  // namespace engine::particles
