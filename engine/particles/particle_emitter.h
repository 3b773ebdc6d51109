#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/enabled_set.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/particles/detail/particle_random.h"
#include "engine/render/mesh.h"

namespace engine::particles {

// A start value: a constant (min = max) or a range drawn uniformly per particle.
struct MinMaxFloat {
    float min = 0, max = 0;
    MinMaxFloat() = default;
    MinMaxFloat(float constant) : min(constant), max(constant) {}
    MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
    // The value read as one constant: the upper end of the range.
    float Constant() const { return max; }
};

// A start colour: a constant or a range between two colours, drawn per particle.
struct MinMaxColor {
    math::Color min{1, 1, 1, 1}, max{1, 1, 1, 1};
    MinMaxColor() = default;
    MinMaxColor(math::Color constant) : min(constant), max(constant) {}
    MinMaxColor(math::Color lo, math::Color hi) : min(lo), max(hi) {}
    math::Color Constant() const { return max; }
};

// What a particle starts with: the delay before a cycle's emission begins (drawn once per cycle),
// its lifetime and speed in seconds and units per second, its size (world units across), its
// rotation (degrees about the view axis) and its colour.
struct StartValues {
    MinMaxFloat delay{0};
    MinMaxFloat lifetime{5};
    MinMaxFloat speed{5};
    MinMaxFloat size{1};
    MinMaxFloat rotation{0};
    MinMaxColor color;
};

// Where particles simulate: in the emitter's own space (they move with it) or in the world (they
// stay where they were emitted).
enum class SimulationSpace { Local, World };

// Emission over time while playing.
struct EmissionSettings {
    bool enabled = true;
    float ratePerSecond = 10;
};

// Where a particle starts and which way it moves, in the shape's space (placed in the emitter's by
// position, rotation in Euler degrees and scale): a point moving along +z; a sphere of `radius`
// (a point inside it, moving outwards); a unit box (a point inside it, moving along +z); or a mesh's
// triangles (a point on one, chosen by area, moving along its normal). The mesh must outlive its use.
struct ShapeSettings {
    enum class Kind { Point, Sphere, Box, Mesh };
    Kind kind = Kind::Point;
    math::Vector3 position{};
    math::Vector3 rotation{};
    math::Vector3 scale{1, 1, 1};
    float radius = 1;
    const render::Mesh* mesh = nullptr;
};

// What Emit(parameters, n) sets instead of the start values: a position (in the simulation space;
// with shapeOnPosition the shape's offset is added to it), a rotation and a start colour.
struct EmissionParameters {
    std::optional<math::Vector3> position;
    std::optional<float> rotation;
    std::optional<math::Color32> startColor;
    bool shapeOnPosition = false;
};

// One live particle: position and velocity in the simulation space, age and lifetime in seconds.
struct Particle {
    math::Vector3 position{};
    math::Vector3 velocity{};
    float age = 0;
    float lifetime = 0;
    float size = 1;
    float rotation = 0;
    math::Color32 color{255, 255, 255, 255};
};

// A particle emitter. While playing it runs cycles of `duration` seconds (repeated with `loop`),
// each after its start delay, emitting `emission.ratePerSecond` particles a second when emission is
// enabled (fractions carry over, so 2.5 a second emit 5 every 2 seconds); Emit adds particles at
// once whatever the state. Particles age in scaled time in the particle phase (10, after animation)
// and die at their lifetime; a particle past `limit` (at most kMaxLimit) is dropped. Its random
// stream is seeded from `seed` when given, else from the global random generator, when it is
// created, and again when Advance restarts it, so one seed repeats the same particles. Main thread.
class ParticleEmitter : public core::Component {
public:
    static constexpr int kMaxLimit = 100000;

    float duration = 5;
    bool loop = true;
    StartValues start;
    int limit = 1000;
    SimulationSpace space = SimulationSpace::Local;
    EmissionSettings emission;
    ShapeSettings shape;
    std::optional<std::uint64_t> seed;
    // Plays when the component is created.
    bool playOnAwake = true;

    // Starts a cycle (from its start delay) when none runs; resumes when paused.
    void Play();
    // Ends emission; the particles live on to their lifetime.
    void Stop();
    // Freezes the emitter and its particles (ages, positions, the cycle's time) until Play.
    void Pause();
    // Removes every particle.
    void Clear();
    // A cycle runs and it is not paused.
    bool playing() const { return running_ && !paused_; }
    bool paused() const { return paused_; }
    // A cycle runs or a particle lives; with includeChildren, that or any emitter below it is alive.
    bool Alive(bool includeChildren = true) const;
    // The live particles.
    int Count() const { return static_cast<int>(particles_.size()); }
    std::span<const Particle> Particles() const { return particles_; }
    // The limit in force: `limit` within 0 to kMaxLimit.
    int EffectiveLimit() const;
    // Emits `count` particles at once from the shape with the start values, as many as fit under
    // the limit (nothing for count ≤ 0).
    void Emit(int count);
    // The same with `parameters` in place of the values they set.
    void Emit(const EmissionParameters& parameters, int count);
    // Runs the simulation `seconds` on as if playing (with emission), then leaves it paused; with
    // restart it first clears the particles, starts a new cycle and reseeds its stream; otherwise
    // it continues the current simulation (starting a cycle when none runs). With includeChildren
    // every emitter below it does the same.
    void Advance(float seconds, bool includeChildren = true, bool restart = true);

    // One frame of `seconds` (scaled): nothing while paused. The particle phase calls it.
    void Step(double seconds);

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override { member_.Leave(); }

private:
    void Reseed();
    void StartCycle();
    void Simulate(double seconds);
    // Emits one particle `age` seconds old (born that long before the step's end).
    void EmitOne(float age, const EmissionParameters* parameters);
    void Emit(const EmissionParameters* parameters, int count);
    // A point and direction of the shape in the emitter's space.
    void SampleShape(math::Vector3& point, math::Vector3& direction);
    float Draw(const MinMaxFloat& value);

    std::vector<Particle> particles_;
    detail::ParticleRandom random_;
    bool seeded_ = false;
    bool running_ = false;
    bool paused_ = false;
    double time_ = 0;
    double delayLeft_ = 0;
    double carry_ = 0;
    // The area table of the mesh shape, rebuilt when the mesh changes.
    struct MeshAreas {
        const render::Mesh* mesh = nullptr;
        std::uint64_t version = 0;
        std::size_t indices = 0, vertices = 0;
        std::vector<float> cumulative;
    } areas_;
    core::EnabledSet<ParticleEmitter>::Member member_;
};

}  // namespace engine::particles
