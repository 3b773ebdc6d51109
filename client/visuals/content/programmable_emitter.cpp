/*
 * Drives particle emitters from code: timed lists of emission commands, bursts at a target's
 * screen position, and a swinging rotation beside them. The programmable emitter keeps its place
 * in next_ and its clock in time_, which the warm-up and the coroutine both advance through
 * ExecuteNextCommand. Visibility starts and stops the coroutines on the GUI context's runner, and
 * without a context none is started. The codec at the end builds the emission modifiers from JSON.
 */
#include "client/visuals/content/programmable_emitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "client/gui/core/gui_context.h"
#include "client/presentation/presentation_services.h"
#include "client/kernel/random_choice.h"
#include "client/scene/scene_utils.h"
#include "engine/content/field_reader.h"

namespace tamrows::client {

using engine::math::Vector3;

namespace {

engine::loop::RoutineRunner* Routines() {
    GuiContext* context = GuiContext::Existing();
    return context != nullptr ? &context->routines() : nullptr;
}

// Clears the handle even when there is no runner, so calling it again does nothing.
void StopRoutine(engine::loop::RoutineHandle& handle) {
    if (engine::loop::RoutineRunner* routines = Routines(); routines != nullptr && handle) routines->Stop(handle);
    handle = {};
}

float FrameDuration() {
    const GuiContext* context = GuiContext::Existing();
    return context != nullptr ? context->clock().frameDuration : 0;
}

// A command within this many seconds is waited for frame by frame, a later one with one timed wait.
constexpr float kFrameStepWindow = 0.3f;

}  // namespace

void PSPERandomColor::Emit(engine::particles::EmissionParameters& parameters) const {
    if (randomColors.empty()) return;
    parameters.startColor = Random(std::span<const engine::math::Color32>(randomColors));
}

// An infinite result drives time_ to minus infinity after the last command, which OnVisibleChanged
// takes as finished.
float ParticleSystemProgrammableEmitter::EffectivePeriod() const {
    // A finite period of 0 or less would never move the clock back past the commands: play once.
    if (std::isfinite(period) && period <= 0) return std::numeric_limits<float>::infinity();
    return period;
}

void ParticleSystemProgrammableEmitter::ExecuteNextCommand(bool isLocalMode) {
    engine::particles::ParticleEmitter* system = ps_.Get();
    if (system == nullptr || commands.empty() || next_ < 0) return;
    const int count = static_cast<int>(commands.size());
    int r = 0;
    // Draws from 0 to count - 2: with 4 commands a draw of 0.7 gives 2. A draw equal to the
    // previous one falls back to the command at next_.
    if (count > 1) r = std::min(static_cast<int>(Engine::RandomValue() * static_cast<float>(count - 1)), count - 2);
    const int used = isRandom && r != postNum_ ? r : next_;
    postNum_ = r;
    const EmitCommand& command = commands[static_cast<std::size_t>(used)];
    engine::particles::EmissionParameters parameters;
    if (isLocalMode) {
        // In local space the position stays relative to the emitter and needs just its scale;
        // otherwise it becomes a world point.
        const Vector3 scale = system->Owner().LossyScale();
        parameters.position = Vector3{command.position.x * scale.x, command.position.y * scale.y, command.position.z * scale.z};
    } else {
        parameters.position = system->Owner().ToWorldPoint(command.position);
    }
    parameters.rotation = command.rotation;
    for (const auto& component : components) {
        if (component) component->Emit(parameters);
    }
    // A count of zero or less still emits one particle.
    system->Emit(parameters, std::max(command.count, 1));
    // next_ advances in order even when a random command was used, so it alone sets the timing.
    // Taking off the period keeps any overshoot: at 1.5 with a period of 2 the clock becomes -0.5,
    // and a command at 0 follows half a second later.
    if (++next_ >= count) {
        next_ = 0;
        time_ -= EffectivePeriod();
    }
}

// Simulates at most one pass of the list. With warmTime 1 and commands at 0, 0.4 and 2, it emits,
// advances 0.4, emits, advances 0.6 and stops before the third. A command exactly at warmTime is
// left to Emission.
void ParticleSystemProgrammableEmitter::Warmup() {
    engine::particles::ParticleEmitter* system = ps_.Get();
    if (system == nullptr || commands.empty()) return;
    const bool local = system->space == engine::particles::SimulationSpace::Local;
    float simulated = 0;
    do {
        const float m = std::min(warmTime, commands[static_cast<std::size_t>(next_)].time);
        if (m > simulated) {
            system->Advance(m - simulated, true, false);
            simulated = m;
        }
        if (m >= warmTime) break;
        ExecuteNextCommand(local);
    } while (next_ > 0);
}

engine::loop::RoutineTask ParticleSystemProgrammableEmitter::Emission(bool isLocalMode) {
    while (true) {
        // Catches up on every command already due, which may be several after a long frame.
        while (time_ >= commands[static_cast<std::size_t>(next_)].time) {
            ExecuteNextCommand(isLocalMode);
            // A period of minus infinity means one command for each start of the coroutine.
            if (period == -std::numeric_limits<float>::infinity()) co_return;
        }
        const float target = commands[static_cast<std::size_t>(next_)].time;
        const float d = target - time_;
        // From 0, a command at 1.0 gets one timed wait, and one at 1.2 after it is approached by
        // frames. time_ changes after the wait, so a timed wait cut short by hiding begins again
        // in full.
        if (d > kFrameStepWindow) {
            co_yield engine::loop::Seconds(d);
            time_ = target;
        } else {
            co_yield engine::loop::NextFrame{};
            time_ += FrameDuration();
        }
    }
}

void ParticleSystemProgrammableEmitter::OnCreated() {
    ps_ = Owner().Get<engine::particles::ParticleEmitter>();
    if (engine::particles::ParticleEmitter* system = ps_.Get()) system->Pause();
}

void ParticleSystemProgrammableEmitter::OnVisibleChanged(bool visible) {
    engine::particles::ParticleEmitter* system = ps_.Get();
    if (!visible) {
        StopRoutine(routine_);
        if (system != nullptr) system->Pause();
        return;
    }
    if (system == nullptr || commands.empty() || time_ == -std::numeric_limits<float>::infinity()) return;
    // A negative next_ marks an emitter not yet started; later showings resume where it left off.
    // time_ must be set before Warmup, because a wrap inside it subtracts the period.
    if (next_ < 0) {
        next_ = 0;
        time_ = warmTime;
        if (warmTime > 0) Warmup();
    }
    StopRoutine(routine_);
    if (engine::loop::RoutineRunner* routines = Routines()) {
        routine_ = routines->Start(*this, Emission(system->space == engine::particles::SimulationSpace::Local));
    }
    system->Play();
}

void ParticlesGroup::Emit() {
    for (const auto& system : particles) {
        if (engine::particles::ParticleEmitter* ps = system.Get()) ps->Play();
    }
}

void GlobalParticles::SpawnParticles(GlobalParticleType type, const engine::core::SceneObject& target, std::int32_t count) {
    // The type's number is the slot, so particleSystems must be ordered like the enum.
    const auto index = static_cast<std::size_t>(type);
    if (type == GlobalParticleType::None || static_cast<std::int32_t>(type) < 0 || index >= particleSystems.size()) return;
    engine::particles::ParticleEmitter* system = particleSystems[index].Get();
    if (system == nullptr) return;
    const engine::math::Vector2 screen = SceneUtils::GetScreenPos(target);
    engine::particles::EmissionParameters parameters;
    parameters.position = Vector3{screen.x, screen.y, 0};
    parameters.shapeOnPosition = true;
    system->Emit(parameters, count);
}

void GlobalParticles::OnCreated() {
    SingletonBehaviour::OnCreated();
    // Looks up the instance at each call, so the stored function holds no pointer to this object.
    PresentationServices::Current().spawnParticles = [](std::int32_t type, engine::core::SceneObject& at, std::int32_t count) {
        if (GlobalParticles* particles = Instance()) particles->SpawnParticles(static_cast<GlobalParticleType>(type), at, count);
    };
}

void GlobalParticles::OnDestroying() {
    SingletonBehaviour::OnDestroying();
    // Leaves a function that does nothing, so the service stays callable after destruction.
    PresentationServices::Current().spawnParticles = [](std::int32_t, engine::core::SceneObject&, std::int32_t) {};
}

// Approximates sine by a parabola that holds from -π to π, hence the wrapping first. The last line
// corrects it: for π/6 the parabola gives about 0.556 and the correction brings it to 0.5.
float SwingRotation::Sin(float x) {
    constexpr float kTwoPi = 6.2831855f;
    constexpr float kPi = 3.1415927f;
    x = std::fmod(x, kTwoPi);
    if (x > kPi) x -= kTwoPi;
    if (x < -kPi) x += kTwoPi;
    const float s = 1.2732395f * x - 0.4052847f * x * std::abs(x);
    return s + 0.225f * (s * std::abs(s) - s);
}

// Turns from the stored start rotation rather than the current one, so steps don't add up.
void SwingRotation::ApplyRotation(float t) {
    const float a = Sin((periodOffset + t) * frequency) * maxAngle;
    Owner().localRotation =
        startRotation_ * engine::math::Quaternion::FromEuler(rotationQuant.x * a, rotationQuant.y * a, rotationQuant.z * a);
}

engine::loop::RoutineTask SwingRotation::Swing(float interval) {
    while (true) {
        const GuiContext* context = GuiContext::Existing();
        // Uses the clock's time, not a sum of intervals, so a pause or another interval leaves the
        // phase unchanged.
        ApplyRotation(context != nullptr ? context->clock().frameTime : 0);
        co_yield engine::loop::Seconds(interval);
    }
}

// Stops the old routine first, since enabling and becoming visible both come here and two would
// run side by side.
void SwingRotation::RestartRoutine() {
    StopRoutine(routine_);
    if (engine::loop::RoutineRunner* routines = Routines(); routines != nullptr && Owner().ActiveInHierarchy()) {
        routine_ = routines->Start(*this, Swing(updateInterval));
    }
}

void SwingRotation::OnCreated() { startRotation_ = Owner().localRotation; }

void SwingRotation::OnEnabled() { RestartRoutine(); }

void SwingRotation::OnVisibleChanged(bool visible) {
    // Returns to the rest pose both ways, so a hidden object isn't left mid-swing.
    Owner().localRotation = startRotation_;
    if (visible) {
        RestartRoutine();
    } else {
        StopRoutine(routine_);
    }
}

}  // namespace tamrows::client

namespace engine::content {

namespace {
// One flat form for both modifier kinds; randomColors matters just for PSPERandomColor.
struct ModifierForm {
    std::string type;
    std::vector<math::Color> randomColors;
};
BOOST_DESCRIBE_STRUCT(ModifierForm, (), (type, randomColors))
}  // namespace

void FieldCodec<std::shared_ptr<tamrows::client::PSPEComponent>>::Read(const boost::json::value& json,
                                                                      std::shared_ptr<tamrows::client::PSPEComponent>& out,
                                                                      ReadContext& context) {
    ModifierForm form;
    ReadValue(json, form, context);
    if (form.type == "PSPERandomColor") {
        auto random = std::make_shared<tamrows::client::PSPERandomColor>();
        for (const math::Color& color : form.randomColors) random->randomColors.push_back(math::Color32::From(color));
        out = std::move(random);
    } else if (form.type == "PSPEComponent") {
        out = std::make_shared<tamrows::client::PSPEComponent>();
    } else {
        // Leaves a null modifier, which ExecuteNextCommand skips, so an unknown type doesn't stop
        // the emitter from working.
        context.Warn("unknown modifier type; none taken");
        out.reset();
    }
}

}  // namespace engine::content
