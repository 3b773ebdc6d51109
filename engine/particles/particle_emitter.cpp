/*
 * Runs one emitter's particles: a cycle with a delay and a duration, emission at a steady rate,
 * and the ageing and moving of what lives. Step and Advance both go through Simulate, and it and
 * the Emit calls create particles in EmitOne, which takes its place and direction from
 * SampleShape. Random values come from the emitter's own stream, which must be seeded before the
 * first draw; seeded_ records that. Running and paused are separate states, so particles can
 * outlive the cycle that made them.
 */
#include "engine/particles/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/math/global_random.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/particles/particle_phase.h"

namespace engine::particles {

namespace {

constexpr float kTwoPi = 6.2831855f;

math::Color Lerp(math::Color a, math::Color b, float t) { return a + (b - a) * t; }

}  // namespace

void ParticleEmitter::Reseed() {
    if (seed.has_value()) {
        random_.Seed(*seed);
    } else {
        // 48 bits from the global stream: a fresh sequence per emitter that still repeats under
        // the host's seed.
        const auto high = static_cast<std::uint64_t>(math::GlobalRandom::Value() * 16777216.0f);
        const auto low = static_cast<std::uint64_t>(math::GlobalRandom::Value() * 16777216.0f);
        random_.Seed((high << 24) | low);
    }
    seeded_ = true;
}

void ParticleEmitter::OnCreated() {
    // Play or Emit may have seeded the stream already; seeding again would restart it.
    if (!seeded_) Reseed();
    if (playOnAwake) Play();
}

void ParticleEmitter::OnEnabled() {
    member_.Join(*this);
    ParticlePhase::WakeAll();
}

// A negative limit becomes 0, which lets no particle live.
int ParticleEmitter::EffectiveLimit() const { return std::clamp(limit, 0, kMaxLimit); }

// Takes one value from the stream even when min equals max, so changing a range does not shift
// later draws.
float ParticleEmitter::Draw(const MinMaxFloat& value) {
    const float t = random_.Value();
    return value.min + (value.max - value.min) * t;
}

void ParticleEmitter::StartCycle() {
    if (!seeded_) Reseed();
    running_ = true;
    time_ = 0;
    carry_ = 0;
    // The delay is drawn once per start. A looping emitter wraps its time in Simulate without
    // coming back here, so the delay does not repeat.
    delayLeft_ = std::max(0.0f, Draw(start.delay));
}

void ParticleEmitter::Play() {
    // A paused emitter is still running, so Play resumes its cycle where it stood.
    if (!running_) StartCycle();
    paused_ = false;
}

// Ends emission only: live particles keep ageing, and the pause is lifted so that they can.
void ParticleEmitter::Stop() {
    running_ = false;
    paused_ = false;
}

void ParticleEmitter::Pause() { paused_ = true; }

void ParticleEmitter::Clear() { particles_.clear(); }

bool ParticleEmitter::Alive(bool includeChildren) const {
    if (running_ || !particles_.empty()) return true;
    if (!includeChildren) return false;
    for (const ParticleEmitter* child : FindAllInChildren<ParticleEmitter>()) {
        if (child != this && (child->running_ || !child->particles_.empty())) return true;
    }
    return false;
}

void ParticleEmitter::Emit(int count) { Emit(nullptr, count); }

void ParticleEmitter::Emit(const EmissionParameters& parameters, int count) { Emit(&parameters, count); }

void ParticleEmitter::Emit(const EmissionParameters* parameters, int count) {
    if (!seeded_) Reseed();
    // Only what fits under the limit is drawn, so a huge count costs no more than a full emitter.
    const int room = std::max(0, EffectiveLimit() - Count());
    // With a limit of 100 and 98 alive, a count of 1000 makes two particles. A count of zero or
    // less makes none.
    for (int i = 0; i < std::min(count, room); ++i) EmitOne(0, parameters);
}

void ParticleEmitter::Advance(float seconds, bool includeChildren, bool restart) {
    std::vector<ParticleEmitter*> emitters{this};
    if (includeChildren) {
        for (ParticleEmitter* child : FindAllInChildren<ParticleEmitter>()) {
            if (child != this) emitters.push_back(child);
        }
    }
    for (ParticleEmitter* emitter : emitters) {
        if (restart) {
            emitter->particles_.clear();
            emitter->Reseed();
            // Makes the next line start a new cycle, whose delay is then the first draw of the
            // fresh stream.
            emitter->running_ = false;
        }
        if (!emitter->running_) emitter->StartCycle();
        if (seconds > 0) emitter->Simulate(seconds);
        // Left paused at the time reached, so Step does nothing until Play is called.
        emitter->paused_ = true;
    }
}

void ParticleEmitter::Step(double seconds) {
    if (paused_ || seconds <= 0) return;
    Simulate(seconds);
}

void ParticleEmitter::Simulate(double seconds) {
    const auto dt = static_cast<float>(seconds);
    // Age and move what lives, dropping what reaches its lifetime (the last one fills the gap).
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.position = p.position + p.velocity * dt;
        ++i;
    }
    // Living particles were handled above, so they go on after the cycle has ended. New ones come
    // later and carry their own age, so they are not aged twice.
    if (!running_) return;
    double elapsed = 0;
    if (delayLeft_ > 0) {
        // Only the rest of the step can emit: with 0.03 of delay left and a step of 0.05, 0.02
        // remains.
        elapsed = std::min(delayLeft_, seconds);
        delayLeft_ -= elapsed;
        if (delayLeft_ > 0) return;
    }
    const double length = std::max(0.0, static_cast<double>(duration));
    // Without looping, emission is cut off at the duration, even inside one long step.
    const double span = loop ? seconds - elapsed : std::min(seconds - elapsed, length - time_);
    if (span > 0 && emission.enabled && emission.ratePerSecond > 0) {
        const double rate = emission.ratePerSecond;
        // At 10 per second with 0.2 carried, a step of 0.25 gives 2.7: two particles, born at 0.08
        // and 0.18 and so aged 0.17 and 0.07, with 0.7 carried on.
        const double total = carry_ + rate * span;
        const auto count = static_cast<std::int64_t>(std::floor(total));
        // Each particle is born when the carried count reaches its whole number and has aged
        // the rest of the step, so one long step emits what many short ones do.
        for (std::int64_t k = 1; k <= count; ++k) {
            const double born = elapsed + (static_cast<double>(k) - carry_) / rate;
            EmitOne(static_cast<float>(seconds - born), nullptr);
        }
        carry_ = total - static_cast<double>(count);
    }
    time_ += std::max(0.0, span);
    if (loop) {
        if (length > 0) time_ = std::fmod(time_, length);
    } else if (time_ >= length) {
        running_ = false;
    }
}

void ParticleEmitter::SampleShape(math::Vector3& point, math::Vector3& direction) {
    // Three draws whatever the shape, so the start values draw the same numbers in every shape.
    const float a = random_.Value(), b = random_.Value(), c = random_.Value();
    switch (shape.kind) {
        case ShapeSettings::Kind::Point:
            point = {};
            direction = {0, 0, 1};
            break;
        case ShapeSettings::Kind::Sphere: {
            // An even z and an even angle spread directions evenly over the sphere.
            const float z = 2 * a - 1;
            const float ring = std::sqrt(std::max(0.0f, 1 - z * z));
            const float angle = kTwoPi * b;
            direction = {ring * std::cos(angle), ring * std::sin(angle), z};
            // The cube root fills the volume evenly: c = 0.125 gives half the radius, within which
            // an eighth of the volume lies.
            point = direction * (shape.radius * std::cbrt(c));
            break;
        }
        case ShapeSettings::Kind::Box:
            // A cube of side 1 round the origin; the shape's scale gives it its size below.
            point = {a - 0.5f, b - 0.5f, c - 0.5f};
            direction = {0, 0, 1};
            break;
        case ShapeSettings::Kind::Mesh: {
            const render::Mesh* mesh = shape.mesh;
            point = {};
            direction = {0, 0, 1};
            if (mesh == nullptr) break;
            const std::vector<math::Vector3>& positions = mesh->DrawingPositions();
            const std::vector<std::uint32_t>& indices = mesh->DrawingIndices(0);
            if (mesh->TopologyOf(0) != render::Topology::Triangles || indices.size() < 3) break;
            // The running sums of the triangle areas are kept until the mesh, its uploaded version
            // or its counts change.
            if (areas_.mesh != mesh || areas_.version != mesh->UploadedVersion() || areas_.indices != indices.size() ||
                areas_.vertices != positions.size()) {
                areas_ = {mesh, mesh->UploadedVersion(), indices.size(), positions.size(), {}};
                float sum = 0;
                for (std::size_t f = 0; f + 2 < indices.size(); f += 3) {
                    const math::Vector3 p0 = positions[indices[f]];
                    sum += 0.5f * math::Length(math::Cross(positions[indices[f + 1]] - p0, positions[indices[f + 2]] - p0));
                    areas_.cumulative.push_back(sum);
                }
            }
            const std::vector<float>& cumulative = areas_.cumulative;
            if (cumulative.back() <= 0) break;
            // Picks a triangle in proportion to its area. With areas 1 and 3 the sums are 1 and 4:
            // a = 0.2 looks for 0.8 and finds the first, a = 0.25 looks for 1 and finds the
            // second. A triangle of no area adds nothing to the sum and is passed over.
            const auto found = std::upper_bound(cumulative.begin(), cumulative.end(), a * cumulative.back());
            const std::size_t face = std::min<std::size_t>(static_cast<std::size_t>(found - cumulative.begin()), cumulative.size() - 1);
            const math::Vector3 p0 = positions[indices[3 * face]], p1 = positions[indices[3 * face + 1]],
                                p2 = positions[indices[3 * face + 2]];
            // A uniform point of the triangle: fold the far half of the unit square back onto it.
            float u = b, v = c;
            if (u + v > 1) u = 1 - u, v = 1 - v;
            point = p0 + (p1 - p0) * u + (p2 - p0) * v;
            const math::Vector3 normal = math::Normalized(math::Cross(p1 - p0, p2 - p0));
            if (math::SquaredLength(normal) > 0) direction = normal;
            break;
        }
    }
    const math::Matrix4x4 placement = math::Matrix4x4::Compose(
        shape.position, math::Quaternion::FromEuler(shape.rotation.x, shape.rotation.y, shape.rotation.z), shape.scale);
    point = placement.MapPoint(point);
    const math::Vector3 turned = math::Normalized(placement.MapDirection(direction));
    // A scale of zero can leave no direction, so +z stands in.
    direction = math::SquaredLength(turned) > 0 ? turned : math::Vector3{0, 0, 1};
}

void ParticleEmitter::EmitOne(float age, const EmissionParameters* parameters) {
    // Every draw is taken even for a particle that is dropped, so the stream does not depend on
    // the limit or on how the time was cut into steps.
    math::Vector3 point, direction;
    SampleShape(point, direction);
    Particle p;
    p.lifetime = Draw(start.lifetime);
    const float speed = Draw(start.speed);
    p.size = Draw(start.size);
    p.rotation = Draw(start.rotation);
    // One draw for the whole colour, so its channels move together between the two ends.
    const float tint = random_.Value();
    p.color = math::Color32::From(Lerp(start.color.min, start.color.max, tint));
    // A particle born early in a long step may already have outlived its lifetime.
    if (static_cast<int>(particles_.size()) >= EffectiveLimit() || age >= p.lifetime) return;

    math::Vector3 offset = point;
    if (space == SimulationSpace::World) {
        const math::Matrix4x4 pose = Owner().LocalToWorld();
        offset = pose.MapPoint(point);
        direction = math::Normalized(pose.MapDirection(direction));
        // With a position given, the shape's point is only turned and scaled, so the object's own
        // position is not added on top.
        if (parameters != nullptr && parameters->position.has_value()) offset = pose.MapDirection(point);
    }
    if (parameters != nullptr && parameters->position.has_value()) {
        p.position = *parameters->position + (parameters->shapeOnPosition ? offset : math::Vector3{});
    } else {
        p.position = offset;
    }
    // Given values replace drawn ones after the draws, which keeps the stream the same either way.
    if (parameters != nullptr && parameters->rotation.has_value()) p.rotation = *parameters->rotation;
    if (parameters != nullptr && parameters->startColor.has_value()) p.color = *parameters->startColor;
    p.velocity = direction * speed;
    p.age = age;
    // Moves the particle to where it would be had it been flying since its birth within the step.
    p.position = p.position + p.velocity * age;
    particles_.push_back(p);
}

}  // namespace engine::particles
