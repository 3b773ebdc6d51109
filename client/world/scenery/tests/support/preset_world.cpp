/*
 * Builds the small world the scenery tests share: a storm scene, two weather materials, and a
 * preset manager, player and lighting camera wired together. The constructor replaces the player's
 * material source with a lookup in its own materials and installs a pipeline asset; the destructor
 * undoes both, since they reach beyond this object.
 */
#include "client/world/scenery/tests/support/preset_world.h"

#include "client/visuals/rendering/render_sorting.h"
#include "client/visuals/rendering/tamrows_render_pipeline.h"
#include "engine/render/pipeline.h"

namespace tamrows::client::testing {

namespace {

using engine::math::Color;

// A scene whose GameScene authors its own preset with a post-processing material.
engine::assets::BundleContents::Scene StormScene() {
    // The preset names the storm material by the same GUID the material table uses, so loading
    // this scene leads to that material. Amplitude and frequency are both non-zero, which gives a
    // visible shake.
    return {"Scenes/" + World::GuidText(kStormGuid) + ".scene",
            R"({"objects":[{"id":1,"name":"Storm","active":true,"components":[{"type":"GameScene","id":2,"fields":{)"
            R"("attachedSceneData":12295,"preset":{"assetName":"Storm","postProcessing":")" +
                std::string(kStormMaterial) + R"(","shakeAmplitude":0.5,"shakeFrequency":2}}}]}]})"};
}

// A post-processing material with distinct values of every blended property.
engine::render::Material WeatherMaterial(const char* name, float weather, Color gain, Color offset, float saturation,
                                         float lighting) {
    const RenderSorting& s = RenderSorting::Get();
    engine::render::Material material{nullptr, name};
    // Only the fourth component differs between materials; the first three are fixed and non-zero,
    // so a test can tell that blending leaves them alone.
    material.SetVector(s.ShaderPropertyWeatherParams, {0.1f, 0.2f, 0.3f, weather});
    material.SetColor(s.ShaderPropertyGain, gain);
    material.SetColor(s.ShaderPropertyOffset, offset);
    material.SetFloat(s.ShaderPropertySaturation, saturation);
    material.SetFloat(s.ShaderPropertyLighting, lighting);
    return material;
}

}  // namespace

std::shared_ptr<configs::ScenePreset> Preset(const char* name, const char* material) {
    auto preset = std::make_shared<configs::ScenePreset>();
    preset->assetName = name;
    // With null the reference stays unset and the preset has no post-processing.
    if (material != nullptr) preset->postProcessing = AssetReference<Material>(korv::Guid::Parse(material));
    return preset;
}

PresetWorld::PresetWorld()
    : world({StormScene()}),
      materials{
          {kStormMaterial, WeatherMaterial("Storm", 0.8f, {0.5f, 0.5f, 0.6f, 1}, {0.1f, 0.1f, 0.2f, 0}, 0.4f, 1)},
          {kSunMaterial, WeatherMaterial("Sun", 0.2f, {1.2f, 1.1f, 1, 1}, {0, 0, 0, 0}, 1.2f, 0)},
      },
      globals(world.table().Create("Weather")),
      player(globals.Add<ScenePresetPlayer>()),
      manager(globals.Add<ScenePresetManager>()),
      lighting(world.table().Create("Lighting camera").Add<engine::view::Camera>()) {
    world.provider->guids.push_back(kStormGuid);
    world.host().Rendering().UseSettings(std::make_unique<TamrowsRenderPipelineAsset>());
    // The source hands out pointers into this world's materials, so presets must not be played
    // through it once the world is gone.
    ScenePresetPlayer::materialSource() = [this](const AssetReference<Material>& reference) -> const engine::render::Material* {
        auto found = materials.find(reference.guid());
        return found != materials.end() ? &found->second : nullptr;
    };
    manager.player = &player;
    player.lightingCamera = &lighting;
}

PresetWorld::~PresetWorld() {
    // An empty function brings back the default lookup and drops the captured pointer to this
    // world.
    ScenePresetPlayer::materialSource() = {};
    world.host().Rendering().UseSettings(nullptr);
}

const engine::render::Material* PresetWorld::Pipeline() const {
    // Reads what the pipeline holds at this moment, so a test can compare it with the player's own
    // instance.
    return TamrowsRenderPipelineAsset::Instance()->postprocessMaterial;
}

}  // namespace tamrows::client::testing
