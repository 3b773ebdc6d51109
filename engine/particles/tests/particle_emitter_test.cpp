/*
 * Drives the emitter and its display through a test host, mostly by stepping whole frames, and
 * compares particle counts, ages, positions and recorded draws with values worked out by hand.
 * Stage supplies emitters that are silent until told otherwise, so a test emits a known number or
 * switches emission on and runs a known time. Settings are changed after the component exists; a
 * seed set that late takes effect only when Advance restarts the emitter, which is why the seeded
 * tests begin with a restart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/host/test_world.h"
#include "engine/particles/particle_display.h"
#include "engine/particles/particle_emitter.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/view/camera.h"

namespace engine::particles {
namespace {

using math::Vector3;

// A world whose frames take 1/60 s, stepped past its first frame (which takes no time).
struct Stage {
    // Must be declared before host, which is bound to it during initialisation.
    host::testing::World world;
    host::Host& host = world.host();
    Stage() { host.Step(); }

    // An emitter that does not play by itself, emits nothing over time and keeps its particles
    // where they start, on an object of its own (under `parent` when given).
    ParticleEmitter& Add(const std::string& name, core::SceneObject* parent = nullptr) {
        // An object without a parent goes through the overload that takes the name alone, so null
        // is never passed on.
        core::SceneObject& object = parent != nullptr ? host.Table().Create(name, parent) : host.Table().Create(name);
        auto& emitter = object.Add<ParticleEmitter>();
        emitter.playOnAwake = false;
        emitter.emission.enabled = false;
        emitter.start.speed = 0;
        emitter.start.lifetime = 1;
        // The component was created while playOnAwake still held its default of true, so clearing
        // the flag above comes too late to prevent a cycle; Stop ends it.
        emitter.Stop();
        return emitter;
    }
    // Runs frames for `seconds` of scaled time (whole frames).
    void Run(double seconds) { host.Step(static_cast<std::uint64_t>(std::lround(seconds * 60))); }
};

// Copies the particles, so the result stays valid while the emitter goes on changing, and orders
// them youngest first, so comparisons do not depend on storage order. Particles of equal age may
// come out in either order.
std::vector<Particle> ByAge(std::span<const Particle> particles) {
    std::vector<Particle> sorted(particles.begin(), particles.end());
    std::sort(sorted.begin(), sorted.end(), [](const Particle& a, const Particle& b) { return a.age < b.age; });
    return sorted;
}

TEST(ParticleEmitterTest, EmittedParticlesLiveTheirLifetimeInScaledTimeAndANegativeCountEmitsNothing) {
    Stage stage;
    ParticleEmitter& sparks = stage.Add("Sparks");
    sparks.Emit(10);
    EXPECT_EQ(sparks.Count(), 10);
    sparks.Emit(-3);
    sparks.Emit(0);
    EXPECT_EQ(sparks.Count(), 10);
    // At half speed a second of frames is half a second of particle life.
    stage.host.Loop().clock.SetTimeScale(0.5f);
    stage.Run(1.0);
    EXPECT_EQ(sparks.Count(), 10);
    EXPECT_NEAR(sparks.Particles()[0].age, 0.5f, 1e-4f);
    EXPECT_TRUE(sparks.Alive(false));
    stage.host.Loop().clock.SetTimeScale(1);
    // The particles are 0.5 s old here; 33 frames at full speed bring them to 1.05 s, just past
    // their lifetime of 1 s.
    stage.Run(0.55);
    EXPECT_EQ(sparks.Count(), 0);
    EXPECT_FALSE(sparks.Alive(false));
}

TEST(ParticleEmitterTest, EmissionParametersKeepTheirRotationStartColourAndPosition) {
    Stage stage;
    ParticleEmitter& footprints = stage.Add("Footprints");
    // The wide rotation and colour ranges make it very unlikely that a drawn value would match the
    // exact ones below by chance.
    footprints.start.rotation = {0, 360};
    footprints.start.color = {{1, 0, 0, 1}, {0, 0, 1, 1}};
    footprints.shape.kind = ShapeSettings::Kind::Box;
    footprints.shape.scale = {2, 2, 2};
    // A footprint's strength 0.4 is white at alpha 102 (0.4 × 255 rounded).
    const math::Color32 white{255, 255, 255, math::Color32::From({0, 0, 0, 0.4f}).a};
    EmissionParameters exact;
    exact.position = Vector3{3, 0, 4};
    exact.rotation = 135;
    exact.startColor = white;
    footprints.Emit(exact, 1);
    EmissionParameters shaped = exact;
    shaped.shapeOnPosition = true;
    footprints.Emit(shaped, 1);
    ASSERT_EQ(footprints.Count(), 2);
    // This refers into the emitter's own storage, which a later emission may move, so it is read
    // before the next Emit.
    const Particle& placed = footprints.Particles()[0];
    EXPECT_EQ(placed.position, (Vector3{3, 0, 4}));
    EXPECT_EQ(placed.rotation, 135);
    EXPECT_EQ(placed.color, white);
    EXPECT_EQ(white.a, 102);
    // With the shape on the position it lands somewhere in the 2-unit box around it.
    const Vector3 offset = footprints.Particles()[1].position - Vector3{3, 0, 4};
    // The unit box reaches 0.5 from its centre on each axis; scaled by 2 that becomes 1.
    EXPECT_LE(std::max({std::abs(offset.x), std::abs(offset.y), std::abs(offset.z)}), 1.0f);
    // A zero offset would mean that the shape had been left out; a random point exactly at the
    // centre is practically impossible.
    EXPECT_GT(math::SquaredLength(offset), 0.0f);
    // Without parameters the start values are drawn from their ranges.
    footprints.Emit(1);
    const Particle& drawn = footprints.Particles()[2];
    EXPECT_EQ(drawn.color.g, 0);
    // One draw blends the whole colour from red to blue, so what red loses blue gains: a quarter
    // of the way gives 191 and 64, together 255. Separate draws per channel would break this sum.
    EXPECT_EQ(drawn.color.r + drawn.color.b, 255);
}

TEST(ParticleEmitterTest, CountsNeverPassTheLimitWhichItselfStopsAtOneHundredThousand) {
    Stage stage;
    ParticleEmitter& weather = stage.Add("Weather");
    weather.limit = 5;
    weather.Emit(8);
    EXPECT_EQ(weather.Count(), 5);
    // Emission over time stops at the limit too.
    weather.Clear();
    weather.emission.enabled = true;
    // Half a second at this rate asks for 300 particles, and none reaches its 1 s lifetime
    // meanwhile, so only the limit can hold the count at 5.
    weather.emission.ratePerSecond = 600;
    weather.Play();
    stage.Run(0.5);
    EXPECT_EQ(weather.Count(), 5);

    weather.Stop();
    weather.Clear();
    weather.limit = 1000000;
    EXPECT_EQ(weather.EffectiveLimit(), ParticleEmitter::kMaxLimit);
    weather.Emit(150000);
    EXPECT_EQ(weather.Count(), 100000);
    // A count far past the limit does not draw a particle per unit of it.
    weather.Clear();
    weather.Emit(2147483647);
    EXPECT_EQ(weather.Count(), 100000);
    // A negative limit counts as 0, so nothing fits.
    weather.limit = -4;
    weather.Clear();
    weather.Emit(3);
    EXPECT_EQ(weather.Count(), 0);
}

TEST(ParticleEmitterTest, WithItsOwnEmissionOffARateEmitsNothingWhileScriptedEmissionGoesOn) {
    Stage stage;
    ParticleEmitter& rain = stage.Add("Rain");
    rain.emission.ratePerSecond = 100;
    // Longer than the 3 s this test runs, so no death disturbs the counts.
    rain.start.lifetime = 10;
    rain.Play();
    stage.Run(1.0);
    EXPECT_TRUE(rain.playing());
    EXPECT_EQ(rain.Count(), 0);
    rain.Emit(1);
    EXPECT_EQ(rain.Count(), 1);
    // Switched on, the rate emits with fractions carried: 2.5 a second make 5 in two seconds.
    rain.emission.enabled = true;
    rain.emission.ratePerSecond = 2.5f;
    stage.Run(2.0);
    // One scripted particle plus 2.5 × 2 = 5 from the rate. The first second, spent with emission
    // off, leaves no backlog to be emitted now.
    EXPECT_EQ(rain.Count(), 6);
}

TEST(ParticleEmitterTest, PauseKeepsTheAgesSoTheSequenceResumesWhereItStopped) {
    Stage stage;
    ParticleEmitter& fountain = stage.Add("Fountain");
    fountain.emission.enabled = true;
    fountain.emission.ratePerSecond = 20;
    fountain.start.lifetime = 10;
    fountain.start.speed = 1;
    fountain.Play();
    stage.Run(0.5);
    fountain.Pause();
    EXPECT_TRUE(fountain.paused());
    EXPECT_FALSE(fountain.playing());
    const std::vector<Particle> before = ByAge(fountain.Particles());
    // 20 a second for 0.5 s.
    ASSERT_EQ(before.size(), 10u);
    stage.Run(2.0);
    const std::vector<Particle> during = ByAge(fountain.Particles());
    ASSERT_EQ(during.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        // Exact equality is intended: a paused emitter must not touch its particles at all, not
        // even by a rounding error.
        EXPECT_EQ(during[i].age, before[i].age);
        EXPECT_EQ(during[i].position, before[i].position);
    }
    fountain.Play();
    stage.Run(0.5);
    // Another 10 join the first 10; the 2 s spent paused add none.
    EXPECT_EQ(fountain.Count(), 20);
    EXPECT_NEAR(ByAge(fountain.Particles()).back().age, before.back().age + 0.5f, 1e-4f);
    // Stop ends emission; what was emitted lives on.
    fountain.Stop();
    stage.Run(0.5);
    EXPECT_EQ(fountain.Count(), 20);
    // No cycle runs any more, so the living particles alone make it alive.
    EXPECT_TRUE(fountain.Alive(false));
}

TEST(ParticleEmitterTest, AdvanceContinuingTheSimulationMatchesSteppingFrames) {
    Stage stage;
    const auto setUp = [](ParticleEmitter& e) {
        e.seed = 7;
        e.emission.enabled = true;
        e.emission.ratePerSecond = 30;
        e.start.lifetime = {0.3f, 0.8f};
        e.start.speed = {1, 3};
        e.start.delay = 0.11f;
        e.shape.kind = ShapeSettings::Kind::Sphere;
        // With the 0.11 s delay a cycle ends at 0.81 s and the next begins to emit at 0.92 s, so
        // the one-second run also covers the change of cycle and its second delay.
        e.duration = 0.7f;
    };
    ParticleEmitter& framed = stage.Add("Framed");
    ParticleEmitter& advanced = stage.Add("Advanced");
    setUp(framed);
    setUp(advanced);
    // A restart of zero length seeds the stream with 7 and starts a new cycle without moving time.
    // It leaves the emitter paused, so Play must follow.
    framed.Advance(0, false, true);
    framed.Play();
    // The other emitter has no cycle and no particles yet, so these frames pass it by.
    stage.Run(1.0);
    // In two pieces, the second continuing the first.
    advanced.Advance(0.35f, false, true);
    // Without restart the cycle's time, the carried fraction and the random stream must all carry
    // over from the first piece; losing one of them would shift the particles that follow.
    advanced.Advance(0.65f, false, false);
    EXPECT_TRUE(advanced.paused());
    const std::vector<Particle> a = ByAge(framed.Particles()), b = ByAge(advanced.Particles());
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(a.size(), 5u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        // Ages and positions are sums over steps of different lengths and may differ by rounding;
        // the lifetime is drawn once and never summed, so it must match exactly.
        EXPECT_NEAR(a[i].age, b[i].age, 1e-4f);
        EXPECT_NEAR(a[i].position.x, b[i].position.x, 1e-4f);
        EXPECT_NEAR(a[i].position.y, b[i].position.y, 1e-4f);
        EXPECT_NEAR(a[i].position.z, b[i].position.z, 1e-4f);
        EXPECT_EQ(a[i].lifetime, b[i].lifetime);
    }
    // Restarting starts over: the same seed, the same first second.
    advanced.Advance(1.0f, false, true);
    const std::vector<Particle> c = ByAge(advanced.Particles());
    ASSERT_EQ(c.size(), b.size());
    for (std::size_t i = 0; i < c.size(); ++i) EXPECT_NEAR(c[i].age, b[i].age, 1e-4f);
}

TEST(ParticleEmitterTest, AliveWithChildrenCountsTheEmittersBelowAndAdvanceTakesThemAlong) {
    Stage stage;
    ParticleEmitter& effect = stage.Add("Effect");
    ParticleEmitter& dust = stage.Add("Dust", &effect.Owner());
    dust.Emit(2);
    // The parent has neither a cycle nor particles, so only the child can make this true.
    EXPECT_TRUE(effect.Alive(true));
    EXPECT_FALSE(effect.Alive(false));
    stage.Run(1.1);
    EXPECT_FALSE(effect.Alive(true));

    dust.emission.enabled = true;
    effect.Advance(0.5f, true, true);
    // The child emits at the default rate: 10 a second for 0.5 s. The parent's own emission is
    // still off.
    EXPECT_EQ(dust.Count(), 5);
    EXPECT_TRUE(dust.paused());
    effect.Advance(0.5f, false, true);
    EXPECT_EQ(dust.Count(), 5);
}

TEST(ParticleEmitterTest, AMeshShapeEmitsOnItsTrianglesByAreaAlongTheirNormals) {
    Stage stage;
    // Two triangles in the plane z = 2: a large one at x ≥ 0 and one of a quarter its area at x < 0.
    render::Mesh waterfall("waterfall emitter");
    // The areas are 2 and 0.5. The order of the corners makes the first normal point along -z and
    // the second along +z.
    waterfall.SetPositions({{0, 0, 2}, {0, 2, 2}, {2, 0, 2}, {-1, 0, 2}, {-1, 1, 2}, {-2, 0, 2}});
    waterfall.SetIndices(0, {0, 1, 2, 3, 4, 5});
    ParticleEmitter& splashes = stage.Add("Splashes");
    // The default limit of 1000 would drop half of the particles emitted below.
    splashes.limit = 5000;
    splashes.start.speed = 1;
    splashes.shape.kind = ShapeSettings::Kind::Mesh;
    splashes.shape.mesh = &waterfall;
    splashes.Emit(2000);
    int small = 0;
    for (const Particle& p : splashes.Particles()) {
        ASSERT_NEAR(p.position.z, 2, 1e-5f);
        if (p.position.x < 0) {
            ++small;
            // The slanted side of the small triangle is y = x + 2: at x = -1.5 a point may reach y
            // = 0.5.
            EXPECT_LE(p.position.y, 1 - std::abs(p.position.x + 1) + 1e-5f);
            EXPECT_NEAR(p.velocity.z, 1, 1e-5f);  // wound the other way round
        } else {
            EXPECT_LE(p.position.x + p.position.y, 2 + 1e-5f);
            EXPECT_GE(p.position.y, 0);
            EXPECT_NEAR(p.velocity.z, -1, 1e-5f);
        }
    }
    // The small triangle has 0.5 of the total area 2.5, a share of 0.2. With 2000 draws the
    // standard deviation is about 0.009, so the tolerance spans more than four of them.
    EXPECT_NEAR(small / 2000.0, 0.2, 0.04);
}

TEST(ParticleEmitterTest, AWorldSpaceEmitterLeavesItsParticlesWhereALocalOneCarriesThem) {
    Stage stage;
    struct Case {
        SimulationSpace space;
        Vector3 expected;
    };
    const Case cases[] = {{SimulationSpace::World, {1, 0, 0}}, {SimulationSpace::Local, {11, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.space == SimulationSpace::World ? "world" : "local");
        ParticleEmitter& smoke = stage.Add("Smoke");
        smoke.space = c.space;
        smoke.shape.position = {1, 0, 0};
        auto& display = smoke.Owner().Add<ParticleDisplay>();
        smoke.Emit(1);
        // The move comes after the emission: the particle was born at world x = 1, and only the
        // local one is carried on to 11.
        smoke.Owner().localPosition = {10, 0, 0};
        stage.Run(0.1);
        display.Build({1, 0, 0}, {0, 1, 0});
        ASSERT_NE(display.DrawnMesh(), nullptr);
        const auto& corners = display.DrawnMesh()->Positions();
        ASSERT_EQ(corners.size(), 4u);
        // Opposite corners of a quad average to its centre. The mesh is in the owner's space in
        // both cases, so the owner's matrix brings the centre to the world.
        const Vector3 centre = smoke.Owner().LocalToWorld().MapPoint((corners[0] + corners[2]) * 0.5f);
        EXPECT_NEAR(centre.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(centre.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(centre.z, c.expected.z, 1e-5f);
    }
}

TEST(ParticleEmitterTest, OneSeedRepeatsTheParticlesAndAnotherChangesThem) {
    Stage stage;
    std::vector<std::vector<Particle>> runs;
    for (const std::uint64_t seed : {42u, 42u, 43u}) {
        ParticleEmitter& sparks = stage.Add("Sparks");
        sparks.seed = seed;
        // The stream was seeded when the component was created, before the seed was set; the
        // restart seeds it again. Emission is off, so this adds no particles, and Emit works
        // although the emitter is left paused.
        sparks.Advance(0, false, true);
        sparks.shape.kind = ShapeSettings::Kind::Sphere;
        sparks.start.size = {0.5f, 2};
        sparks.start.speed = {1, 4};
        sparks.Emit(20);
        // Copied, as each pass uses an emitter of its own and the runs are compared after the
        // loop.
        runs.emplace_back(sparks.Particles().begin(), sparks.Particles().end());
    }
    for (std::size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(runs[0][i].position, runs[1][i].position);
        EXPECT_EQ(runs[0][i].size, runs[1][i].size);
    }
    EXPECT_NE(runs[0][0].position, runs[2][0].position);
}

TEST(ParticleDisplayTest, ACameraDrawsTheParticlesAsQuadsFacingItWithTheDisplaysMaterial) {
    Stage stage;
    core::SceneObject& eye = stage.host.Table().Create("Main");
    eye.localPosition = {0, 5, -10};
    eye.localRotation = math::Quaternion::FromEuler(30, 0, 0);
    eye.Add<view::Camera>();
    ParticleEmitter& glow = stage.Add("Glow");
    glow.start.size = 2;
    glow.start.rotation = 30;
    glow.start.lifetime = 100;
    glow.shape.kind = ShapeSettings::Kind::Sphere;
    const render::Material material(nullptr, "Glow material");
    auto& display = glow.Owner().Add<ParticleDisplay>();
    display.materials = {&material};
    display.sortingOrder = 5;
    stage.host.Step();
    int drawn = 0;
    for (const host::RecordedDraw& draw : stage.host.LastRecord().draws) drawn += draw.kind == "draw";
    // With no particles alive the display must not submit even an empty draw.
    EXPECT_EQ(drawn, 0);
    glow.Emit(3);
    stage.host.Step();
    std::vector<host::RecordedDraw> draws;
    for (const host::RecordedDraw& draw : stage.host.LastRecord().draws) {
        if (draw.kind == "draw") draws.push_back(draw);
    }
    // The three particles share one mesh and one draw, with four corners each.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].material, "Glow material");
    EXPECT_EQ(draws[0].sortingOrder, 5);
    const auto& corners = display.DrawnMesh()->Positions();
    ASSERT_EQ(corners.size(), 12u);
    // The camera is pitched by 30 degrees, so quads merely facing along the world's z axis would
    // fail the checks below.
    const Vector3 forward = eye.Rotation() * Vector3{0, 0, 1};
    for (std::size_t q = 0; q < 3; ++q) {
        const Vector3 a = corners[4 * q], b = corners[4 * q + 1], c = corners[4 * q + 2];
        // Two edges at right angles to the view direction put the whole quad in a plane facing the
        // camera. The 30-degree particle rotation turns it within that plane and leaves its side
        // length at 2.
        EXPECT_NEAR(math::Dot(b - a, forward), 0, 1e-5f);
        EXPECT_NEAR(math::Dot(c - a, forward), 0, 1e-5f);
        EXPECT_NEAR(math::Length(b - a), 2, 1e-5f);
    }
    EXPECT_EQ(display.DrawnMesh()->Colors()[0], (math::Color32{255, 255, 255, 255}));
}

}  // namespace
}  // namespace engine::particles
