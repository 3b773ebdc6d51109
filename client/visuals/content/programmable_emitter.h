#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>

#include "client/gui/core/singleton_behaviour.h"
#include "engine/content/field_codec.h"
#include "engine/content/read_context.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/loop/routine_runner.h"
#include "engine/loop/routine_task.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/particles/particle_emitter.h"
#include "engine/render/display.h"

namespace tamrows::client {

// A modifier of one command's emission parameters; the base changes nothing.
class PSPEComponent {
public:
    virtual ~PSPEComponent() = default;
    virtual void Emit(engine::particles::EmissionParameters& parameters) const { (void)parameters; }
};

// Gives each command's particles a start colour drawn from `randomColors` (none: unchanged).
class PSPERandomColor : public PSPEComponent {
public:
    std::vector<engine::math::Color32> randomColors;
    void Emit(engine::particles::EmissionParameters& parameters) const override;
};

// Plays a scripted list of emissions on the particle system of its object: each command emits
// max(count, 1) particles at its position and rotation at its time into a cycle of `period`
// seconds (+∞: the list plays once; a finite period of 0 or less also plays it once), in list
// order or, with `isRandom`, mostly in random order; the modifiers adjust each command's
// parameters. It runs only while a display on its object is visible, pausing the system while
// not, and keeps its place across visibility changes; the first start may skip `warmTime` seconds
// ahead. Main thread.
class ParticleSystemProgrammableEmitter : public engine::core::Component, public engine::render::VisibilityReceiver {
public:
    struct EmitCommand {
        engine::math::Vector3 position{};
        // Degrees.
        float rotation = 0;
        // Seconds into the cycle; the list is in time order.
        float time = 0;
        std::int32_t count = 0;
    };

    float period = std::numeric_limits<float>::infinity();
    float warmTime = 0;
    bool isRandom = false;
    std::vector<std::shared_ptr<PSPEComponent>> components;
    std::vector<EmitCommand> commands;

    // The sequence clock, the next command (−1: never started) and the last random pick.
    float time() const { return time_; }
    int next() const { return next_; }

    // Runs command `next` (or a random pick), then moves on, wrapping into the next cycle.
    void ExecuteNextCommand(bool isLocalMode);
    // Simulates the system through the commands up to `warmTime` (one pass over the list at most).
    void Warmup();

    void OnCreated() override;
    void OnVisibleChanged(bool visible) override;

    BOOST_DESCRIBE_CLASS(ParticleSystemProgrammableEmitter, (), (period, warmTime, isRandom, components, commands), (), ())

private:
    engine::loop::RoutineTask Emission(bool isLocalMode);
    float EffectivePeriod() const;

    engine::core::ObjectRef<engine::particles::ParticleEmitter> ps_;
    engine::loop::RoutineHandle routine_;
    float time_ = 0;
    int next_ = -1;
    int postNum_ = -1;
};

BOOST_DESCRIBE_STRUCT(ParticleSystemProgrammableEmitter::EmitCommand, (), (position, rotation, time, count))

// A named set of particle systems played together on demand (character animation events).
class ParticlesGroup : public engine::core::Component {
public:
    std::string groupName;
    std::vector<engine::core::ObjectRef<engine::particles::ParticleEmitter>> particles;

    // Plays every system of the set that exists.
    void Emit();

    BOOST_DESCRIBE_CLASS(ParticlesGroup, (), (groupName, particles), (), ())
};

// The kinds of screen particles, indexing GlobalParticles::particleSystems.
enum class GlobalParticleType : std::int32_t { None = 0, Blue = 1, Yellow = 2, Type3 = 3, Type4 = 4 };

// The one screen-space particle layer of the UI: reward icons emit coloured particles at an icon's
// screen position. Fills the presentation's screen-particles slot while it exists. Main thread.
class GlobalParticles : public SingletonBehaviour<GlobalParticles> {
public:
    std::vector<engine::core::ObjectRef<engine::particles::ParticleEmitter>> particleSystems;

    // Emits `count` particles of `type` at the target's screen position (x, y, 0), the system's
    // shape applied to it; nothing for None, a type past the list or a missing system.
    void SpawnParticles(GlobalParticleType type, const engine::core::SceneObject& target, std::int32_t count);

    void OnCreated() override;
    void OnDestroying() override;

    BOOST_DESCRIBE_CLASS(GlobalParticles, (), (particleSystems), (), ())
};

// Swings its object about its start rotation by a cheap sine (`maxAngle` degrees times the axis
// weights `rotationQuant`, `frequency` cycles a unit of time after `periodOffset`), updated every
// `updateInterval` seconds while a display on its object is visible. Main thread.
class SwingRotation : public engine::core::Component, public engine::render::VisibilityReceiver {
public:
    float maxAngle = 30;
    float frequency = 1;
    float periodOffset = 0;
    engine::math::Vector3 rotationQuant{1, 0, 0};
    float updateInterval = 0.02f;

    // A polynomial sine: x reduced into [−π, π], then a parabola with a correction (error below 0.001).
    static float Sin(float x);
    // The rotation at time t: startRotation × Euler(rotationQuant × Sin((periodOffset + t) × frequency) × maxAngle).
    void ApplyRotation(float t);
    // Stops the swing and starts it anew at `updateInterval`.
    void RestartRoutine();
    engine::math::Quaternion startRotation() const { return startRotation_; }

    void OnCreated() override;
    void OnEnabled() override;
    void OnVisibleChanged(bool visible) override;

    BOOST_DESCRIBE_CLASS(SwingRotation, (), (maxAngle, frequency, periodOffset, rotationQuant, updateInterval), (), ())

private:
    engine::loop::RoutineTask Swing(float interval);

    engine::math::Quaternion startRotation_{};
    engine::loop::RoutineHandle routine_;
};

}  // namespace tamrows::client

namespace engine::content {
// A modifier as {"type": "PSPERandomColor", "randomColors": [{"r", "g", "b", "a"}, ...]} or
// {"type": "PSPEComponent"}; another type warns and gives none.
template <>
struct FieldCodec<std::shared_ptr<tamrows::client::PSPEComponent>> {
    static void Read(const boost::json::value& json, std::shared_ptr<tamrows::client::PSPEComponent>& out, ReadContext& context);
};
}  // namespace engine::content
