/*
 * Drives the scripted emitter, the screen particle layer and the swing on a test stage and checks
 * particle counts and angles. The emitter tests share a fixture whose system emits nothing by
 * itself and whose particles outlive the test, so the count is the running total of what the
 * commands emitted. Visibility is switched by calling the callback directly.
 */
#include "client/visuals/content/programmable_emitter.h"

#include <cmath>
#include <limits>
#include <numbers>

#include <gtest/gtest.h>

#include "client/presentation/presentation_services.h"
#include "client/visuals/rendering/tests/support/visuals_stage.h"

namespace tamrows::client {
namespace {

using Command = ParticleSystemProgrammableEmitter::EmitCommand;

// `elapsed` grows only in CountAt, so frames run directly on the stage while the emitter is hidden
// do not count as visible time. The times passed to CountAt are totals since the start, not steps.
struct EmitterFixture {
    EmitterFixture() {
        system.start.lifetime = 1000;
        system.emission.enabled = false;
        system.limit = 10000;
    }
    // Frames of 1/60 s until `seconds` of visible time have passed; the particle count then.
    int CountAt(float seconds) {
        // The margin absorbs the rounding of the summed 1/60 s steps, so that a target of 0.5
        // stops after 30 frames and not 31.
        while (elapsed + 1e-4f < seconds) {
            stage.gui.Frames(1);
            elapsed += 1.0f / 60;
        }
        return system.Count();
    }

    // The order of these members matters: the object is made on the stage, both components are
    // added to the object, and the particle system is there before the emitter.
    testing::VisualsStage stage;
    engine::core::SceneObject& object = stage.gui.Object("Fountain");
    engine::particles::ParticleEmitter& system = object.Add<engine::particles::ParticleEmitter>();
    ParticleSystemProgrammableEmitter& emitter = object.Add<ParticleSystemProgrammableEmitter>();
    float elapsed = 0;
};

TEST(ProgrammableEmitterTest, TheCommandListRepeatsEveryPeriodOfVisibleTime) {
    EmitterFixture f;
    f.emitter.period = 2;
    f.emitter.commands = {Command{{}, 0, 0, 1}, Command{{}, 0, 0.5f, 1}, Command{{}, 0, 1, 1}};
    f.emitter.OnVisibleChanged(true);
    // Emissions at 0, 0.5, 1, 2, 2.5, 3 seconds.
    const std::pair<float, int> expected[] = {{0.01f, 1}, {0.45f, 1}, {0.55f, 2}, {1.05f, 3}, {1.95f, 3},
                                              {2.05f, 4}, {2.55f, 5}, {3.05f, 6}};
    for (const auto& [at, count] : expected) EXPECT_EQ(f.CountAt(at), count) << at;
    // Hidden, the sequence pauses where it is (a second before the next cycle) and resumes on showing.
    f.emitter.OnVisibleChanged(false);
    EXPECT_TRUE(f.system.paused());
    f.stage.gui.Frames(120);
    EXPECT_EQ(f.system.Count(), 6);
    f.emitter.OnVisibleChanged(true);
    // Visible time still stands at about 3.05 s after the 120 hidden frames. The third cycle
    // begins at 4 s, so the count is still 6 at 3.95 s and becomes 7 by 4.1 s.
    EXPECT_EQ(f.CountAt(3.95f), 6);
    EXPECT_EQ(f.CountAt(4.1f), 7);
}

TEST(ProgrammableEmitterTest, AListWithoutARepeatingPeriodPlaysOnceAndAZeroCountEmitsOne) {
    for (const float period : {std::numeric_limits<float>::infinity(), 0.0f, -1.0f}) {
        EmitterFixture f;
        f.emitter.period = period;
        f.emitter.commands = {Command{{}, 0, 0, 0}, Command{{}, 0, 0.1f, 3}};
        f.emitter.OnVisibleChanged(true);
        // The zero count emits one particle and the second command three, which makes 4; a repeat
        // would raise the later counts.
        EXPECT_EQ(f.CountAt(0.5f), 4) << period;
        EXPECT_EQ(f.CountAt(2), 4) << period;
        // Showing it again later does not replay the list.
        f.emitter.OnVisibleChanged(false);
        f.emitter.OnVisibleChanged(true);
        EXPECT_EQ(f.CountAt(3), 4) << period;
    }
}

TEST(ProgrammableEmitterTest, CommandsEmitAtTheirPlaceWithTheModifiersColours) {
    EmitterFixture f;
    f.system.space = engine::particles::SimulationSpace::World;
    f.object.localPosition = {10, 0, 0};
    auto colours = std::make_shared<PSPERandomColor>();
    colours->randomColors = {{200, 10, 10, 255}};
    // The null entry checks that an empty modifier slot is passed over.
    f.emitter.components = {colours, nullptr};
    f.emitter.commands = {Command{{1, 2, 3}, 45, 0, 1}};
    f.emitter.OnVisibleChanged(true);
    // The command is due at time 0, so it has been emitted before a single frame runs.
    ASSERT_EQ(f.system.Count(), 1);
    const engine::particles::Particle& p = f.system.Particles()[0];
    // In world space the object's place is added to the command's: x is 10 + 1 and z is 0 + 3.
    EXPECT_NEAR(p.position.x, 11, 1e-4f);
    EXPECT_NEAR(p.position.z, 3, 1e-4f);
    EXPECT_FLOAT_EQ(p.rotation, 45);
    EXPECT_EQ(p.color, (engine::math::Color32{200, 10, 10, 255}));
}

TEST(ProgrammableEmitterTest, AWarmUpRunsTheCommandsBeforeTheWarmTimeOnceOnTheFirstStart) {
    EmitterFixture f;
    f.emitter.period = 10;
    f.emitter.warmTime = 0.75f;
    f.emitter.commands = {Command{{}, 0, 0, 1}, Command{{}, 0, 0.5f, 1}, Command{{}, 0, 1, 1}};
    f.emitter.OnVisibleChanged(true);
    // The 0.75 s of warm-up cover the commands at 0 and 0.5 s, so index 2 is next. It is due at 1
    // s, 0.25 s after the start, which the 0.27 s below just reach.
    EXPECT_EQ(f.system.Count(), 2);
    EXPECT_EQ(f.emitter.next(), 2);
    EXPECT_EQ(f.CountAt(0.27f), 3);
}

TEST(GlobalParticlesTest, ATypeWithoutASystemSpawnsNothing) {
    testing::VisualsStage stage;
    engine::core::SceneObject& holder = stage.gui.Object("Global particles");
    holder.SetActive(false);
    GlobalParticles& particles = holder.Add<GlobalParticles>();
    auto& blue = stage.gui.Object("Blue").Add<engine::particles::ParticleEmitter>();
    blue.emission.enabled = false;
    particles.particleSystems = {nullptr, &blue, nullptr};
    holder.SetActive(true);
    engine::core::SceneObject& icon = stage.gui.Object("Icon");
    struct Case {
        std::int32_t type;
        int blueCount;
    };
    // The rows are None, an empty slot, a type past the list, a negative type and the one with a
    // system. Counts add up across rows, so the row that emits comes last.
    const Case cases[] = {{0, 0}, {2, 0}, {7, 0}, {-1, 0}, {1, 5}};
    for (const Case& c : cases) {
        PresentationServices::Current().spawnParticles(c.type, icon, 5);
        EXPECT_EQ(blue.Count(), c.blueCount) << c.type;
    }
    stage.host.Table().DestroyNow(&holder);
    // With the layer destroyed the call must still be possible and must emit nothing more.
    PresentationServices::Current().spawnParticles(1, icon, 5);
    EXPECT_EQ(blue.Count(), 5);
}

TEST(SwingRotationTest, ThePolynomialSineIsCloseAndTheSwingPeaksAtTheMaximumAngle) {
    // 7 and −20 lie outside [−π, π] and so exercise the reduction of the argument.
    for (const float x : {std::numbers::pi_v<float> / 2, -std::numbers::pi_v<float> / 2, 0.3f, 2.5f, 7.0f, -20.0f}) {
        EXPECT_NEAR(SwingRotation::Sin(x), std::sin(x), 0.0011f) << x;
    }
    EXPECT_NEAR(SwingRotation::Sin(std::numbers::pi_v<float> / 2), 1, 1e-5f);

    testing::VisualsStage stage;
    engine::core::SceneObject& prop = stage.gui.Object("Lantern");
    SwingRotation& swing = prop.Add<SwingRotation>();
    // A quarter period of frequency 1 is t = π/2: the peak.
    swing.ApplyRotation(std::numbers::pi_v<float> / 2);
    EXPECT_NEAR(prop.localRotation.ToEuler().x, 30, 1e-3f);
    swing.ApplyRotation(-std::numbers::pi_v<float> / 2);
    // The opposite peak is −30 degrees, which reads back as 330.
    EXPECT_NEAR(prop.localRotation.ToEuler().x, 330, 1e-3f);
    // Hidden: back to its start rotation, and it stays there.
    swing.OnVisibleChanged(false);
    stage.gui.Frames(10);
    EXPECT_NEAR(prop.localRotation.w, 1, 1e-6f);
}

}  // namespace
}  // namespace tamrows::client
