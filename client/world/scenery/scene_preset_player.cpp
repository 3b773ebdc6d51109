/*
 * Carries one scene preset into sound, post-processing and camera shake. SetWeather is the entry
 * point: it ends the routines of the old preset, starts those of the new one, and replaces a
 * private copy of the preset's material that the render pipeline points to. SetStrength then
 * writes blended values into that copy, always working from the original values SetWeather stored,
 * and the Shake routine reads the same strength each frame. The pipeline holds the copy as a raw
 * pointer, so DropMaterial has to clear it before the copy is freed.
 */
#include "client/world/scenery/scene_preset_player.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <typeindex>

#include "client/gui/core/gui_context.h"
#include "client/presentation/main_audio.h"
#include "client/visuals/rendering/render_sorting.h"
#include "client/visuals/rendering/tamrows_render_pipeline.h"
#include "client/world/world_controller.h"
#include "engine/math/global_random.h"
#include "shared/profile/asset_reference.h"

namespace tamrows::client {

using engine::math::Color;
using engine::math::Vector4;

namespace {

// A load that is still pending counts as no material, because the caller needs an answer in the
// same call and does not wait for it.
const engine::render::Material* LoadedMaterial(const AssetReference<Material>& reference) {
    if (!reference.IsSet()) return nullptr;
    auto load = AssetLoading::Load(reference.assetGuid, std::type_index(typeid(engine::render::Material*)), true);
    if (!load.IsCompleted() || load.IsFaulted()) return nullptr;
    return static_cast<const engine::render::Material*>(load.GetResult().get());
}

Color LerpColor(Color a, Color b, float t) { return a + (b - a) * t; }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

float RandomIn(tamrows::FloatRange range) { return range.min + engine::math::GlobalRandom::Value() * (range.max - range.min); }

engine::loop::RoutineRunner* Routines() {
    GuiContext* context = GuiContext::Existing();
    return context != nullptr ? &context->routines() : nullptr;
}

// Overwrites the whole projection offset, so x and z become 0 along with the new y.
void SetShakeOffset(float y) {
    if (WorldController* world = WorldController::Instance()) world->cameraController.projectionController.SetOffset(0, y, 0);
}

}  // namespace

ScenePresetPlayer::MaterialSource& ScenePresetPlayer::materialSource() {
    static MaterialSource source;
    return source;
}

const engine::render::Material* ScenePresetPlayer::PostProcessingOf(const PresetPtr& preset) {
    if (!preset) return nullptr;
    const MaterialSource& source = materialSource();
    return source ? source(preset->postProcessing) : LoadedMaterial(preset->postProcessing);
}

// The handle doubles as the sign that a shake was started; without one the projection offset is
// left alone.
void ScenePresetPlayer::StopShake() {
    if (!weatherUpdate_) return;
    if (engine::loop::RoutineRunner* routines = Routines()) routines->Stop(weatherUpdate_);
    weatherUpdate_ = {};
    // A preset without shake must not leave the view where the last shaking frame put it.
    SetShakeOffset(0);
}

void ScenePresetPlayer::DropMaterial() {
    if (!material_) return;
    // The pipeline's pointer is cleared only if it still refers to this instance, so a material
    // installed by someone else stays in place.
    if (TamrowsRenderPipelineAsset* asset = TamrowsRenderPipelineAsset::Instance();
        asset != nullptr && asset->postprocessMaterial == material_.get()) {
        asset->postprocessMaterial = nullptr;
    }
    material_.reset();
}

ScenePresetPlayer::PresetPtr ScenePresetPlayer::SetWeather(PresetPtr preset, float strength) {
    // The old preset is kept in a local until the end, since its material is still needed as the
    // starting look of the blend and the caller gets it back.
    PresetPtr previous = std::move(weather_);
    weather_ = std::move(preset);
    StopShake();
    engine::loop::RoutineRunner* routines = Routines();
    // Both sound routines restart on every call, even when the same preset is set again.
    for (auto* handle : {&randomSoundPlayer_, &randomAmbientPlayer_}) {
        if (routines != nullptr && *handle) routines->Stop(*handle);
        *handle = {};
    }
    if (weather_ && routines != nullptr) {
        if (weather_->randomSounds) randomSoundPlayer_ = routines->Start(*this, RandomSounds(weather_->randomSounds, weather_->randomDelay, false));
        if (weather_->randomAmbientSounds) {
            randomAmbientPlayer_ = routines->Start(*this, RandomSounds(weather_->randomAmbientSounds, weather_->randomAmbientDelay, true));
        }
    }
    if (MainAudio* audio = MainAudio::Instance()) {
        audio->SetMusic(weather_ ? weather_->music : AssetReference<AudioClip>{});
        audio->SetAmbient(weather_ ? weather_->ambient : AssetReference<AudioClip>{});
    }
    const RenderSorting& sorting = RenderSorting::Get();
    if (const engine::render::Material* source = PostProcessingOf(weather_)) {
        SetEnabled(true);
        DropMaterial();
        // Blending writes into this copy, so the source material keeps its authored values.
        material_ = std::make_unique<engine::render::Material>(*source);
        // These values must be read before SetStrength first writes to the copy. Reading them
        // later would take blended values for the originals, and each step would drift further.
        hasLighting_ = material_->GetFloat(sorting.ShaderPropertyLighting) != 0;
        originalWeatherParams_ = material_->GetVector(sorting.ShaderPropertyWeatherParams);
        originalGain_ = material_->GetColor(sorting.ShaderPropertyGain);
        originalOffset_ = material_->GetColor(sorting.ShaderPropertyOffset);
        originalSaturation_ = material_->GetFloat(sorting.ShaderPropertySaturation);
        if (TamrowsRenderPipelineAsset* asset = TamrowsRenderPipelineAsset::Instance()) asset->postprocessMaterial = material_.get();
        if (weather_->shakeAmplitude != 0 && routines != nullptr) weatherUpdate_ = routines->Start(*this, Shake());
        // A previous preset without a material gives null here, and the blend then starts from the
        // neutral look.
        SetStrength(strength, PostProcessingOf(previous));
    } else {
        DropMaterial();
        hasLighting_ = false;
        // With the material already dropped this only records strength 0, whatever strength the
        // caller asked for.
        SetStrength(0, nullptr);
        SetEnabled(false);
    }
    if (engine::view::Camera* camera = lightingCamera.Get()) camera->SetEnabled(hasLighting_);
    return previous;
}

void ScenePresetPlayer::SetStrength(float s, const engine::render::Material* other) {
    strength_ = s;
    if (!material_) return;
    const RenderSorting& sorting = RenderSorting::Get();
    float e = std::clamp(s, 0.0f, 1.0f);
    float weather = 0, saturation = 1;
    Color gain{1, 1, 1, 1}, offset{0, 0, 0, 0};
    if (other != nullptr) {
        // With another look the range is stretched so that two players of the fade can meet half
        // way: s = 1 gives e = 1, s = 0 gives 0.5 and s = -1 gives 0, which is the other look
        // alone.
        e = std::clamp(0.5f + 0.5f * s, 0.0f, 1.0f);
        weather = other->GetVector(sorting.ShaderPropertyWeatherParams).w;
        gain = other->GetColor(sorting.ShaderPropertyGain);
        offset = other->GetColor(sorting.ShaderPropertyOffset);
        saturation = other->GetFloat(sorting.ShaderPropertySaturation);
    }
    const Vector4 stored = originalWeatherParams_;
    const Color newGain = LerpColor(gain, originalGain_, e);
    // Only w is blended; x, y and z keep the preset's own values at any strength.
    material_->SetVector(sorting.ShaderPropertyWeatherParams, {stored.x, stored.y, stored.z, Lerp(weather, stored.w, e)});
    material_->SetColor(sorting.ShaderPropertyGain, newGain);
    material_->SetColor(sorting.ShaderPropertyOffset, LerpColor(offset, originalOffset_, e));
    material_->SetFloat(sorting.ShaderPropertyStrength, s);
    material_->SetFloat(sorting.ShaderPropertySaturation, Lerp(saturation, originalSaturation_, e));
    if (hasLighting_) {
        if (engine::view::Camera* camera = lightingCamera.Get()) camera->clearColor = {newGain.r, newGain.g, newGain.b, 0};
    }
}

// Strength and preset are read anew each frame, so a fade also scales the shake. With strength 1,
// amplitude 0.5 and frequency 2, the phase at 0.125 s is π/2 and the offset reaches 0.5.
engine::loop::RoutineTask ScenePresetPlayer::Shake() {
    while (weather_) {
        const GuiContext* context = GuiContext::Existing();
        const double now = context != nullptr ? context->clock().frameTimeDouble : 0;
        const float phase = static_cast<float>(2 * std::numbers::pi * weather_->shakeFrequency * now);
        SetShakeOffset(strength_ * weather_->shakeAmplitude * std::sin(phase));
        co_yield engine::loop::NextFrame{};
    }
}

// The collection is taken by value because the coroutine outlives the call; its frame then shares
// ownership while it sleeps.
engine::loop::RoutineTask ScenePresetPlayer::RandomSounds(std::shared_ptr<const configs::SoundCollection> sounds,
                                                          tamrows::FloatRange delay, bool ambient) {
    double lastLength = 0;
    while (true) {
        // Adding the last clip's length makes the delay count from the end of that clip: a delay
        // of 5 s after a 3 s clip waits 8 s.
        co_yield engine::loop::Seconds(static_cast<double>(RandomIn(delay)) + lastLength);
        const AssetReference<AudioClip> clip = sounds->GetClip(configs::AvatarBody::Gender::Any);
        if (!clip.IsSet()) continue;
        korv::Task<std::shared_ptr<AudioClip>> load = clip.Load(false);
        while (!load.IsCompleted()) co_yield engine::loop::NextFrame{};
        if (load.IsFaulted() || !load.GetResult()) continue;
        const std::shared_ptr<const AudioClip> loaded = load.GetResult();
        lastLength = loaded->length();
        if (MainAudio* audio = MainAudio::Instance()) audio->PlayRandom(loaded, *sounds, ambient);
    }
}

// The offset belongs to the world's camera, which can outlive this component, so a running shake
// must hand it back at 0.
void ScenePresetPlayer::OnDestroying() {
    if (weatherUpdate_) SetShakeOffset(0);
    DropMaterial();
}

}  // namespace tamrows::client
