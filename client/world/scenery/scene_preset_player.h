#pragma once

#include <functional>
#include <memory>

#include <boost/describe/class.hpp>

#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/loop/routine_runner.h"
#include "engine/loop/routine_task.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/material.h"
#include "engine/view/camera.h"
#include "shared/configs/catalog/world/audio_collections.h"

namespace tamrows::client {

// Plays one scene preset at a strength between 0 (neutral) and 1 (the full preset): its music and
// ambient loop through the main audio, its random one-shot sounds, its post-processing material
// (an instance of its own, handed to the render pipeline as `postprocessMaterial`, with the
// preset's "_WeatherParams", "_Gain", "_Offset" and "_Saturation" blended towards neutral or
// towards another preset's material by the strength) and its camera shake through the world
// camera's projection offset. The preset manager cross-fades by stepping the strength. Main thread.
class ScenePresetPlayer : public engine::core::Component {
public:
    using PresetPtr = std::shared_ptr<const configs::ScenePreset>;
    // Finds the material a preset's `postProcessing` names, or null. By default the bundler's
    // asset when it loads at once; tests and tools replace it (an empty function: the default).
    using MaterialSource = std::function<const engine::render::Material*(const AssetReference<Material>&)>;
    static MaterialSource& materialSource();
    // The material `preset`'s `postProcessing` names through materialSource, or null.
    static const engine::render::Material* PostProcessingOf(const PresetPtr& preset);

    // Receives the instance's lighting colour and its target as "_LightingTexture"; enabled only
    // while the material lights ("_Lighting" ≠ 0).
    engine::core::ObjectRef<engine::view::Camera> lightingCamera;

    ScenePresetPlayer() = default;
    // A copy takes the lighting camera and plays nothing.
    ScenePresetPlayer(const ScenePresetPlayer& other) : Component(other), lightingCamera(other.lightingCamera) {}
    ScenePresetPlayer& operator=(const ScenePresetPlayer&) = delete;

    // Plays `preset` (null: none) at `strength` and returns the preset played before. Restarts
    // the random sounds, hands music and ambient to the main audio, replaces the material
    // instance (blending from the old preset's material) or, without one, drops the pipeline's
    // post-processing and disables the component; a shake running before stops and its offset
    // goes back to 0.
    PresetPtr SetWeather(PresetPtr preset, float strength);
    // Sets the strength and writes the blended values into the instance: from `other`'s values
    // (e = 0.5 + 0.5 × s) or from neutral ones (e = s: weather 0, gain white, offset 0,
    // saturation 1); "_Strength" = s unclamped. Only the strength without an instance.
    void SetStrength(float s, const engine::render::Material* other);

    float strength() const { return strength_; }
    const PresetPtr& weather() const { return weather_; }
    // The instance handed to the pipeline, or null.
    const engine::render::Material* material() const { return material_.get(); }
    bool hasLighting() const { return hasLighting_; }

    void OnDestroying() override;

    BOOST_DESCRIBE_CLASS(ScenePresetPlayer, (), (lightingCamera), (), ())

private:
    void StopShake();
    void DropMaterial();
    engine::loop::RoutineTask Shake();
    engine::loop::RoutineTask RandomSounds(std::shared_ptr<const configs::SoundCollection> sounds, tamrows::FloatRange delay,
                                           bool ambient);

    PresetPtr weather_;
    std::unique_ptr<engine::render::Material> material_;
    engine::math::Vector4 originalWeatherParams_{};
    engine::math::Color originalGain_{1, 1, 1, 1};
    engine::math::Color originalOffset_{0, 0, 0, 0};
    float originalSaturation_ = 1;
    float strength_ = 0;
    bool hasLighting_ = false;
    engine::loop::RoutineHandle weatherUpdate_, randomSoundPlayer_, randomAmbientPlayer_;
};

}  // namespace tamrows::client
