#pragma once

#include <boost/describe/class.hpp>

#include <string>
#include <vector>

#include "engine/anim/clip_events.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/particles/particle_emitter.h"

namespace tamrows::client {

// A named group of particle effects below an animated object (the scene visuals implement it).
class IParticlesGroup {
public:
    virtual ~IParticlesGroup() = default;
    virtual const std::string& groupName() const = 0;
    virtual void Emit() = 0;
};

// Turns the animation events of its object into sounds and particles: footsteps on the terrain,
// sounds (UI or world, by the object's root), the particle emitters and named particle groups below
// it (found when it is enabled). Main thread, from the animation phase.
class AnimationEventHandler final : public engine::core::Component {
public:
    // A muted handler plays no sounds.
    bool IsMuted = false;

    // A step: a clip of the footstep collection the event names (else the global content's
    // default footsteps) for the terrain material ahead of the object, with a footprint when the
    // variant asks for one. Nothing when the object has no enclosing world scene.
    void EmitFootstep(const engine::anim::ClipEvent& animationEvent);
    // A sound collection (by the character's gender) or a plain clip the event names: a UI sound
    // when the object's root is a UI rectangle, else a world sound at the object. Nothing while
    // muted or while the character above switches animation sounds off.
    void EmitSound(const engine::anim::ClipEvent& sound);
    // Plays every cached particle emitter.
    void EmitParticles(const engine::anim::ClipEvent& event);
    // Emits every cached group of that name.
    void EmitParticlesGroup(const std::string& groupName);

    void OnEnabled() override;

    // Registers the four clip-event handlers ("EmitFootstep", "EmitSound", "EmitParticles",
    // "EmitParticlesGroup"). Start-up, once per process.
    static void RegisterClipEvents();

private:
    bool ForUi() const;

    std::vector<engine::core::ObjectRef<engine::particles::ParticleEmitter>> particles_;
    std::vector<engine::core::ObjectRef<engine::core::Component>> groups_;
};

BOOST_DESCRIBE_STRUCT(AnimationEventHandler, (), (IsMuted))

}  // namespace tamrows::client
