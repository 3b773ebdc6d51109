#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/particles/particle_emitter.h"

namespace tamrows::client {

enum class ObstacleEffectType : std::int32_t { None = 0, Stone = 1, Ice = 2, Ground = 3, Wood = 4 };
BOOST_DESCRIBE_ENUM(ObstacleEffectType, None, Stone, Ice, Ground, Wood)

// The effect of clearing an obstacle: the particle emitters below its object. A played copy
// destroys its object once none of them has a live particle. Main thread.
class ObstacleEffect : public engine::core::Component {
public:
    ObstacleEffectType type = ObstacleEffectType::None;
    // Gathered when created (inactive ones included).
    std::vector<engine::core::ObjectRef<engine::particles::ParticleEmitter>> particles;

    // Plays every emitter and watches them; Stop stops them all.
    void Play();
    void Stop();
    bool playing() const { return playing_; }

    void OnCreated() override;
    void OnFrame() override;

    BOOST_DESCRIBE_CLASS(ObstacleEffect, (), (type), (), ())

private:
    bool playing_ = false;
};

// A prop that characters use: where its effect plays, which effect, and the character holding it
// (whose heading turns the effect). Main thread.
class CharacterProp : public engine::core::Component {
public:
    // The point the effect plays at (none: the prop itself).
    engine::core::ObjectRef<engine::core::SceneObject> interactPoint;
    ObstacleEffectType defaultEffect = ObstacleEffectType::None;
    engine::core::ObjectRef<engine::core::SceneObject> owner;

    // A non-None `effect` replaces defaultEffect; keeps the owner.
    void Init(ObstacleEffectType effect, engine::core::SceneObject* newOwner);
    // Plays defaultEffect through the global content's effects, turned by the owner's heading.
    void PlayEffect();
    // The heading the effect plays at for an owner facing `yaw` degrees (0 to 360): within 45° of
    // straight ahead or behind it is pushed to the nearest diagonal, otherwise kept.
    static float EffectYaw(float yaw);

    BOOST_DESCRIBE_CLASS(CharacterProp, (), (interactPoint, defaultEffect), (), ())
};

}  // namespace tamrows::client
