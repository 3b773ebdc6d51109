/*
 * Tests how the preset manager picks a winner among its locality slots and fades the player
 * towards it, and how the player turns a strength into material values. Most tests put presets
 * into slots, advance frames and compare the manager, the player and the pipeline's material; the
 * player tests call SetWeather and SetStrength directly. Further tests cover weather particles,
 * served through a replaced asset loader, and light blobs, counted as pending draws. Expected
 * values come from the Storm and Sun materials of the shared test world, and frame counts assume
 * 60 frames a second.
 */
#include "client/world/scenery/scene_preset_manager.h"

#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "client/visuals/rendering/render_sorting.h"
#include "client/world/scenery/scene_preset_player.h"
#include "client/visuals/rendering/tamrows_render_pipeline.h"
#include "client/visuals/content/global_content.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/world/scenery/tests/support/preset_world.h"
#include "client/world/scenery/weather_zone.h"
#include "client/presentation/main_audio.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "engine/render/pipeline.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"

namespace tamrows::client {
namespace {

using testing::PresetWorld;
using testing::Preset;
using testing::kStormGuid;
using testing::kStormMaterial;
using testing::kSunMaterial;

using engine::math::Color;
using engine::math::Vector4;
using PresetPtr = std::shared_ptr<configs::ScenePreset>;

TEST(ScenePresetManagerTest, TheHighestSetLocalityWinsAndNoneLeavesTheDefaultWeather) {
    PresetWorld w;
    const PresetPtr fallback = Preset("Default"), a = Preset("A", kSunMaterial), b = Preset("B", kStormMaterial);
    auto global = configs::testing::MakeItem<configs::GlobalConfigs>(1, "GlobalConfigs");
    global->defaultWeather = fallback;
    w.world.configs->Reload({w.world.home, w.world.lagoon, global});
    struct Step {
        Locality locality;
        PresetPtr preset;
        const configs::ScenePreset* expected;
    };
    // The steps build on each other, since a slot keeps its preset until a later step sets it to
    // null. Together they rank CutScene over Zone over Scene, with the default used once all three
    // are empty.
    const Step steps[] = {
        {Locality::Scene, a, a.get()},
        {Locality::CutScene, b, b.get()},
        {Locality::Zone, a, b.get()},         // below the cutscene: no change
        {Locality::CutScene, nullptr, a.get()},  // the zone's A now
        {Locality::Zone, nullptr, a.get()},      // the scene's A: the winner stays
        {Locality::Scene, nullptr, fallback.get()},
    };
    for (const Step& step : steps) {
        w.manager.SetPreset(step.locality, step.preset);
        // The player changes preset only part way through a fade, so the fade has to finish before
        // the player can be compared with the manager.
        w.Settle();
        EXPECT_EQ(w.manager.currentPreset().get(), step.expected) << step.expected->assetName;
        EXPECT_EQ(w.player.weather().get(), step.expected) << step.expected->assetName;
    }
}

TEST(ScenePresetManagerTest, AChangeFadesTheOldLookOutAndTheNewOneInAndASameWinnerRestartsNothing) {
    PresetWorld w;
    const PresetPtr sun = Preset("Sun", kSunMaterial), storm = Preset("Storm", kStormMaterial);
    w.manager.SetPreset(Locality::Scene, sun);
    w.Settle();
    ASSERT_FLOAT_EQ(w.player.strength(), 1);
    w.manager.SetPreset(Locality::Temporary, storm);
    // The fade-out takes about a second, so 30 frames bring the strength from 1 to about 0.5.
    w.world.Frames(30);
    // Half a second into the fade-out: the sun still plays, half way towards the storm's look.
    EXPECT_EQ(w.player.weather(), sun);
    EXPECT_NEAR(w.player.strength(), 0.5f, 0.05f);
    // This makes 70 frames in all, just past the switch at about frame 60, so the storm plays but
    // is still in the early part of its fade-in.
    w.world.Frames(40);
    EXPECT_EQ(w.player.weather(), storm);
    EXPECT_LT(w.player.strength(), 0.5f);
    // The same winner set again (from another slot) does not restart the fade.
    const float before = w.player.strength();
    // Storm in the Temporary slot still wins over the sun in the Zone slot. The strength must go
    // on rising; a restarted fade would lower it.
    w.manager.SetPreset(Locality::Zone, sun);
    w.world.Frames(1);
    EXPECT_GT(w.player.strength(), before);
    w.Settle();
    EXPECT_FLOAT_EQ(w.player.strength(), 1);
    EXPECT_EQ(w.Pipeline(), w.player.material());
}

TEST(ScenePresetManagerTest, TheScenesOwnPresetAppliesAtFullStrengthWhileItLoadsAndGoesWithIt) {
    PresetWorld w;
    auto [scene, raw] = w.world.Run(w.world.controller->LoadScene(testing::World::Scene(kStormGuid), nullptr, nullptr, ""));
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->preset, nullptr);
    // Read from the scene file: its post-processing GUID reaches the pipeline through the player.
    EXPECT_EQ(scene->preset->postProcessing.guid(), kStormMaterial);
    EXPECT_EQ(w.manager.slot(Locality::Scene), scene->preset);
    EXPECT_FLOAT_EQ(w.player.strength(), 1);
    ASSERT_NE(w.Pipeline(), nullptr);
    EXPECT_EQ(w.Pipeline(), w.player.material());
    // At strength 1 the blend factor is 1, so the starting look adds nothing and the storm's own
    // gain is expected.
    EXPECT_EQ(w.Pipeline()->GetColor(RenderSorting::Get().ShaderPropertyGain), (Color{0.5f, 0.5f, 0.6f, 1}));
    EXPECT_TRUE(w.player.hasLighting());
    EXPECT_TRUE(w.lighting.enabled());
    // A shaking preset moves the view; the next scene (without a preset) clears the slot while it
    // loads: no preset, no post-processing, no shake left over.
    w.world.Frames(7);
    // The projection controller belongs to the world controller, so the reference stays usable
    // across the next scene load.
    auto& projection = w.world.controller->cameraController.projectionController;
    // The storm shakes at frequency 2, so its sine passes through 0 at every multiple of 0.25 s of
    // clock time. A different frame count above could land on such a moment and read 0.
    EXPECT_NE(projection.offset.y, 0);
    w.world.Run(w.world.controller->LoadScene(*w.world.lagoon, nullptr, ""));
    EXPECT_EQ(w.manager.slot(Locality::Scene), nullptr);
    EXPECT_EQ(w.player.weather(), nullptr);
    EXPECT_EQ(w.Pipeline(), nullptr);
    EXPECT_FALSE(w.player.enabled());
    EXPECT_FALSE(w.lighting.enabled());
    EXPECT_EQ(projection.offset.y, 0);
}

TEST(ScenePresetPlayerTest, StrengthBlendsFromNeutralOrFromTheOtherPresetsLook) {
    PresetWorld w;
    const RenderSorting& s = RenderSorting::Get();
    w.player.SetWeather(Preset("Storm", kStormMaterial), 1);
    // The reference holds for the whole test because SetStrength writes into the same instance;
    // another SetWeather would replace it.
    const engine::render::Material& m = *w.player.material();
    struct Case {
        float s;
        const engine::render::Material* other;
        float weather;
        Color gain;
        float saturation;
        float offsetBlue;
    };
    const engine::render::Material& sun = w.materials.at(kSunMaterial);
    // In the third case s = 0 with the sun gives e = 0.5, so each value is the mean of both looks:
    // weather (0.2 + 0.8) / 2 = 0.5, red gain (1.2 + 0.5) / 2 = 0.85, saturation (1.2 + 0.4) / 2 =
    // 0.8 and blue offset (0 + 0.2) / 2 = 0.1.
    const Case cases[] = {
        // Neutral: weather 0, gain white, offset zero, saturation 1.
        {0, nullptr, 0, {1, 1, 1, 1}, 1, 0},
        {1, nullptr, 0.8f, {0.5f, 0.5f, 0.6f, 1}, 0.4f, 0.2f},
        // From another look: half way at strength 0, the other's own values at −1.
        {0, &sun, 0.5f, {0.85f, 0.8f, 0.8f, 1}, 0.8f, 0.1f},
        {-1, &sun, 0.2f, {1.2f, 1.1f, 1, 1}, 1.2f, 0},
    };
    for (const Case& c : cases) {
        w.player.SetStrength(c.s, c.other);
        const Vector4 params = m.GetVector(s.ShaderPropertyWeatherParams);
        EXPECT_NEAR(params.w, c.weather, 1e-5f) << c.s;
        // The x component is not part of the blend and keeps the material's 0.1 in every case.
        EXPECT_FLOAT_EQ(params.x, 0.1f);
        const Color gain = m.GetColor(s.ShaderPropertyGain);
        EXPECT_NEAR(gain.r, c.gain.r, 1e-5f) << c.s;
        EXPECT_NEAR(gain.g, c.gain.g, 1e-5f) << c.s;
        EXPECT_NEAR(m.GetFloat(s.ShaderPropertySaturation), c.saturation, 1e-5f) << c.s;
        EXPECT_NEAR(m.GetColor(s.ShaderPropertyOffset).b, c.offsetBlue, 1e-5f) << c.s;
        // The shader receives the raw strength, so -1 arrives as -1 although the blend factor is
        // clamped to 0.
        EXPECT_FLOAT_EQ(m.GetFloat(s.ShaderPropertyStrength), c.s);
        // The lighting camera's background follows the gain.
        EXPECT_NEAR(w.lighting.clearColor.r, c.gain.r, 1e-5f) << c.s;
        EXPECT_EQ(w.lighting.clearColor.a, 0);
    }
}

TEST(ScenePresetPlayerTest, APresetWithoutPostProcessingDisablesThePlayerAndDropsThePipelinesMaterial) {
    PresetWorld w;
    w.player.SetWeather(Preset("Storm", kStormMaterial), 1);
    ASSERT_NE(w.Pipeline(), nullptr);
    // Without a material name the reference stays unset and the material lookup gives null, which
    // sends SetWeather down its branch without post-processing.
    const PresetPtr plain = Preset("Plain");
    const auto previous = w.player.SetWeather(plain, 1);
    EXPECT_EQ(previous->assetName, "Storm");
    EXPECT_EQ(w.player.material(), nullptr);
    EXPECT_EQ(w.Pipeline(), nullptr);
    EXPECT_FALSE(w.player.enabled());
    EXPECT_FALSE(w.lighting.enabled());
    // Strength 1 was asked for, but a preset without a material always ends at 0.
    EXPECT_FLOAT_EQ(w.player.strength(), 0);
}

// Weather particle templates served by GUID: an inactive object holding an emitter.
struct ParticleTemplates {
    explicit ParticleTemplates(PresetWorld& w) : w(w) {
        // The loader is global and captures this object, so the destructor has to remove it. It
        // answers with a finished task at once, and an unknown GUID yields a null object instead
        // of a fault.
        AssetLoading::SetLoader([this](const korv::Guid& guid, std::type_index, bool) {
            auto found = templates.find(guid.ToString());
            std::shared_ptr<void> object;
            // The world's object table owns the template, so the shared pointer gets a deleter
            // that does nothing.
            if (found != templates.end()) object = std::shared_ptr<engine::core::SceneObject>(found->second, [](auto*) {});
            return korv::Task<std::shared_ptr<void>>::FromResult(object);
        });
    }
    ~ParticleTemplates() { AssetLoading::SetLoader({}); }
    AssetReference<ObjectTemplate> Add(const char* guid, bool withEmitter = true) {
        engine::core::SceneObject& object = w.world.table().Create(std::string("Template ") + guid);
        object.SetActive(false);
        if (withEmitter) {
            auto& emitter = object.Add<engine::particles::ParticleEmitter>();
            // The expiry test below counts its frames against this lifetime of 2 s.
            emitter.start.lifetime = 2;
            emitter.limit = 50;
        }
        // Parsing and printing the GUID gives the key the same form as the one the loader looks
        // up, however the text was written.
        templates[korv::Guid::Parse(guid).ToString()] = &object;
        return AssetReference<ObjectTemplate>(korv::Guid::Parse(guid));
    }
    PresetWorld& w;
    std::map<std::string, engine::core::SceneObject*> templates;
};

constexpr const char* kRain = "0a1b2c3d-0000-4000-8000-0000000000a1";
constexpr const char* kSnow = "0a1b2c3d-0000-4000-8000-0000000000a2";
constexpr const char* kEmpty = "0a1b2c3d-0000-4000-8000-0000000000a3";

TEST(ScenePresetManagerTest, PresetsSharingAParticleReferenceKeepTheRunningSystem) {
    PresetWorld w;
    ParticleTemplates templates(w);
    const PresetPtr rain = Preset("Rain"), heavyRain = Preset("Heavy rain"), snow = Preset("Snow"), bare = Preset("Bare");
    // Both presets get the same reference, and it is this reference, not the preset, that decides
    // whether the running system stays.
    rain->particleSystem = heavyRain->particleSystem = templates.Add(kRain);
    snow->particleSystem = templates.Add(kSnow);
    bare->particleSystem = templates.Add(kEmpty, false);
    w.manager.SetPreset(Locality::Scene, rain);
    engine::particles::ParticleEmitter* system = w.manager.activeParticleSystem();
    ASSERT_NE(system, nullptr);
    // The manager emits the particles itself.
    EXPECT_FALSE(system->emission.enabled);
    // The object is destroyed later in the test; the reference then reads as null, where a plain
    // pointer would dangle.
    engine::core::ObjectRef<engine::core::SceneObject> first(&system->Owner());
    w.manager.SetPreset(Locality::CutScene, heavyRain);
    EXPECT_EQ(w.manager.activeParticleSystem(), system);
    w.manager.SetPreset(Locality::CutScene, snow);
    ASSERT_NE(w.manager.activeParticleSystem(), nullptr);
    EXPECT_NE(w.manager.activeParticleSystem(), system);
    // The replaced system lives out its particles' lifetime (2 s), then goes.
    w.world.Frames(100);
    // After 100 frames about 1.67 s have passed, less than the 2 s lifetime. The 30 frames that
    // follow bring it to about 2.17 s, so the old system must be gone.
    EXPECT_NE(first.Get(), nullptr);
    w.world.Frames(30);
    EXPECT_EQ(first.Get(), nullptr);
    // A template without a particle system spawns nothing and leaves no copy behind.
    w.manager.SetPreset(Locality::CutScene, bare);
    EXPECT_EQ(w.manager.activeParticleSystem(), nullptr);
    w.world.Frames(1);
    EXPECT_EQ(w.globals.Children().size(), 1u);  // the snow system, still fading out
}

TEST(ScenePresetManagerTest, WeatherParticlesGrowWithTheDensityAndNoDensityEmitsNone) {
    struct Case {
        float density;
        configs::ScenePreset::SpawnMode mode;
        bool emits;
    };
    // Both spawn modes appear once with a positive density and once without, so neither mode may
    // emit at zero or below.
    const Case cases[] = {
        {0.05f, configs::ScenePreset::SpawnMode::Surface, true},
        {0.5f, configs::ScenePreset::SpawnMode::TopEdge, true},
        {0, configs::ScenePreset::SpawnMode::Surface, false},
        {-1, configs::ScenePreset::SpawnMode::TopEdge, false},
    };
    for (const Case& c : cases) {
        PresetWorld w;
        ParticleTemplates templates(w);
        w.globals.Add<MainAudio>();
        w.world.Run(w.world.controller->LoadScene(*w.world.lagoon, nullptr, ""));
        const PresetPtr rain = Preset("Rain");
        rain->particleSystem = templates.Add(kRain);
        rain->particleSystemDensity = c.density;
        rain->particleSpawnMode = c.mode;
        w.manager.SetPreset(Locality::Temporary, rain);
        // Half a second is well under the 2 s lifetime, so particles emitted on the way are still
        // alive to be counted.
        w.world.Frames(30);
        engine::particles::ParticleEmitter* system = w.manager.activeParticleSystem();
        // The system exists even when the density is 0 or negative; only its emission is held
        // back.
        ASSERT_NE(system, nullptr) << c.density;
        EXPECT_EQ(system->Count() > 0, c.emits) << c.density;
        EXPECT_LE(system->Count(), system->EffectiveLimit());
    }
}

TEST(ScenePresetManagerTest, LightBlobsAreDrawnUnderEveryLiveLitGroupOnTheLightingLayer) {
    PresetWorld w;
    auto content = std::make_shared<GlobalContent>();
    engine::render::Material blobMaterial{nullptr, "Blob"};
    // The material lives on the stack, so the shared pointer must not delete it.
    content->BlobLightingMaterial = std::shared_ptr<engine::render::Material>(&blobMaterial, [](auto*) {});
    GlobalContent::Install(content);
    content->blobMesh = std::make_unique<engine::render::Mesh>("blob");
    content->blobMesh->SetPositions({{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}});
    content->blobMesh->SetIndices(0, {0, 1, 2});
    std::vector<RendererGroup*> groups;
    for (int i = 0; i < 3; ++i) groups.push_back(&w.world.table().Create("Lit " + std::to_string(i)).Add<RendererGroup>());
    for (RendererGroup* group : groups) w.manager.AddLitObject(*group);
    // Adding a group a second time must not count or draw it twice, so the total stays at 3.
    w.manager.AddLitObject(*groups[0]);
    EXPECT_EQ(w.manager.litObjectCount(), 3u);
    w.world.table().DestroyNow(&groups[1]->Owner());
    // Draws from elsewhere may already be pending, so only the difference counts. Three groups
    // less the destroyed one leave 2.
    const std::size_t before = engine::render::Draw::Pending();
    w.manager.DrawLightBlobs();
    EXPECT_EQ(engine::render::Draw::Pending() - before, 2u);
    EXPECT_EQ(w.manager.litObjectCount(), 2u);
    // The installed content is global and refers to the local material, so it is removed before
    // the test ends.
    GlobalContent::Install(nullptr);
}

}  // namespace
}  // namespace tamrows::client
