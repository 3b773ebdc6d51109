/*
 * Keeps one preset slot per locality and turns the winning preset into a fade, a particle system
 * and per-frame effects. Slot changes go through SetPreset, which compares the winner with
 * currentPreset_, then calls ApplyWeather and, for a different particle reference, ApplyPs. Both
 * may finish in later frames, so the fade fetches its player again after each wait and the
 * particle load checks that its result is still wanted. OnFrame selects the zone before it emits,
 * so a zone just entered already sets the density in that frame.
 */
#include "client/world/scenery/scene_preset_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/gui_context.h"
#include "client/presentation/main_audio.h"
#include "client/visuals/content/global_content.h"
#include "client/visuals/rendering/render_sorting.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/world/scenery/weather_zone.h"
#include "client/visuals/rendering/world_view.h"
#include "client/world/clouds/clouds_view.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "client/visuals/math/world_utils.h"
#include "engine/math/global_random.h"
#include "engine/render/pipeline.h"
#include "shared/configs/catalog/core/global_configs.h"

namespace tamrows::client {

using engine::math::Vector2;
using engine::math::Vector3;

namespace {

// The clock psNextSpawn_ is measured on; 0 without a GUI context.
double Now() {
    const GuiContext* context = GuiContext::Existing();
    return context != nullptr ? context->clock().frameTimeDouble : 0;
}

float FrameDuration() {
    const GuiContext* context = GuiContext::Existing();
    return context != nullptr ? context->clock().frameDuration : 0;
}

float RandomIn(tamrows::FloatRange range) { return range.min + engine::math::GlobalRandom::Value() * (range.max - range.min); }

// The static empty reference gives the no-preset case something to return that outlives the call.
const AssetReference<ObjectTemplate>& ParticlesOf(const ScenePresetManager::PresetPtr& preset) {
    static const AssetReference<ObjectTemplate> none;
    return preset ? preset->particleSystem : none;
}

// Exact comparison: q and −q are the same rotation but count as different, which costs only a
// fresh placement.
bool SameRotation(engine::math::Quaternion a, engine::math::Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

}  // namespace

ScenePresetManager::PresetPtr ScenePresetManager::weather() const {
    // From the highest locality down: with Scene (0) and Temporary (2) set, Temporary is met first
    // and wins.
    for (auto slot = definitionByLocality_.rbegin(); slot != definitionByLocality_.rend(); ++slot) {
        if (*slot) return *slot;
    }
    const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance();
    return global != nullptr ? global->defaultWeather : nullptr;
}

void ScenePresetManager::SetPreset(Locality locality, PresetPtr preset) {
    definitionByLocality_[static_cast<std::size_t>(locality)] = std::move(preset);
    PresetPtr winner = weather();
    // A change below a set higher slot ends here, so a running fade is not restarted.
    if (winner == currentPreset_) return;
    // A copy, since ParticlesOf returns a reference into the preset and the assignment below may
    // release that preset.
    const AssetReference<ObjectTemplate> oldParticles = ParticlesOf(currentPreset_);
    currentPreset_ = winner;
    ApplyWeather(winner);
    // Two presets with the same particle reference keep the running system and its live particles.
    if (!(ParticlesOf(winner) == oldParticles)) ApplyPs(ParticlesOf(winner));
}

void ScenePresetManager::ApplyWeather(const PresetPtr& preset) {
    GuiContext* context = GuiContext::Existing();
    // Two fades would both move the player's strength, so the old one stops before another begins.
    if (fade_ && context != nullptr) context->routines().Stop(fade_);
    fade_ = {};
    ScenePresetPlayer* target = player.Get();
    if (target == nullptr) return;
    // Without a context there is no runner to step a fade, so the preset is applied at full
    // strength.
    if (WorldController::loading() || context == nullptr) {
        target->SetWeather(preset, 1);
        return;
    }
    fade_ = context->routines().Start(*this, CrossFade(preset));
}

// Takes the preset by value: the coroutine keeps its own copy, whereas a reference could dangle
// after the first yield.
engine::loop::RoutineTask ScenePresetManager::CrossFade(PresetPtr preset) {
    ScenePresetPlayer* target = player.Get();
    if (target == nullptr) co_return;
    const engine::render::Material* towards = ScenePresetPlayer::PostProcessingOf(preset);
    if (!target->enabled()) {
        target->SetStrength(0, nullptr);
    } else {
        // The strength falls by 1 a second, so a fade interrupted at 0.4 needs about 0.4 s to go
        // out, not a full second.
        while (target->strength() > 0) {
            target->SetStrength(target->strength() - FrameDuration(), towards);
            co_yield engine::loop::NextFrame{};
            // The player may be destroyed between frames, so its pointer is fetched again after
            // each yield.
            if ((target = player.Get()) == nullptr) co_return;
        }
    }
    // The presets are exchanged with the strength run down. `previous` stays in the coroutine
    // until the fade-in ends, so the old preset is alive while `from` is in use.
    const PresetPtr previous = target->SetWeather(preset, 0);
    const engine::render::Material* from = ScenePresetPlayer::PostProcessingOf(previous);
    while (target->strength() < 1) {
        co_yield engine::loop::NextFrame{};
        if ((target = player.Get()) == nullptr) co_return;
        // The clamp makes the last step land on 1: from 0.98, a frame of 0.03 s gives 1 and not
        // 1.01.
        target->SetStrength(std::clamp(target->strength() + FrameDuration(), 0.0f, 1.0f), from);
    }
}

void ScenePresetManager::SetScenePreset(const GameScene* scene) {
    cloudsView_ = scene != nullptr ? scene->clouds().view : nullptr;
    SetPreset(Locality::Scene, scene != nullptr ? scene->preset : nullptr);
}

WeatherZone* ScenePresetManager::weatherZone() const { return weatherZoneInternal_.Get(); }

void ScenePresetManager::SetWeatherZone(WeatherZone* zone) {
    weatherZoneInternal_ = zone;
    SetPreset(Locality::Zone, zone != nullptr ? zone->weather : nullptr);
}

void ScenePresetManager::RegisterWeatherZone(WeatherZone& zone) {
    // Drops references to destroyed zones before adding one, so they do not pile up as scenes come
    // and go.
    std::erase_if(weatherZones_, [](const auto& ref) { return ref.Get() == nullptr; });
    weatherZones_.emplace_back(&zone);
}

void ScenePresetManager::RemoveWeatherZone(WeatherZone& zone) {
    std::erase_if(weatherZones_, [&zone](const auto& ref) { return ref.Get() == nullptr || ref.Get() == &zone; });
    if (weatherZoneInternal_.Get() == &zone) SetWeatherZone(nullptr);
}

void ScenePresetManager::AddLitObject(RendererGroup& group) {
    for (const LitObject& lit : litRenderers_) {
        // Both tests are needed: a new group may get the address of a destroyed one, whose entry
        // then matches by pointer but is no longer alive.
        if (lit.group == &group && lit.alive.Get() != nullptr) return;
    }
    litRenderers_.push_back({&group, engine::core::ObjectRef<engine::core::TableEntry>(&group)});
}

void ScenePresetManager::RemoveLitObject(RendererGroup& group) {
    std::erase_if(litRenderers_, [&group](const LitObject& lit) { return lit.group == &group || lit.alive.Get() == nullptr; });
}

void ScenePresetManager::ApplyPs(const AssetReference<ObjectTemplate>& reference) {
    GuiContext* context = GuiContext::Existing();
    if (engine::particles::ParticleEmitter* old = activeParticleSystem_.Get()) {
        // The old particles live out their lifetime before their system goes.
        if (context != nullptr) {
            context->routines().Start(*this, DestroyAfter(&old->Owner(), old->start.lifetime.Constant()));
        }
        activeParticleSystem_ = nullptr;
    }
    // Counted even when the new preset has no particles, so a load still running for the former
    // preset finds another number and drops its result.
    const std::uint64_t load = ++particleLoads_;
    if (!reference.IsSet()) return;
    // The manager may be gone when the load completes, so the callback holds a reference it can
    // test instead of `this`.
    engine::core::ObjectRef<ScenePresetManager> self(this);
    korv::Task<engine::core::SceneObject*> instantiate =
        BundlerImageUtils::InstantiateAsync(ObjectTemplateReference(reference.assetGuid), &Owner());
    instantiate.OnCompleted([instantiate, self, load, reference] {
        engine::core::SceneObject* object = instantiate.IsFaulted() ? nullptr : instantiate.GetResult();
        if (object == nullptr) return;
        ScenePresetManager* manager = self.Get();
        auto* system = object->FindInChildren<engine::particles::ParticleEmitter>(true);
        const bool current = manager != nullptr && load == manager->particleLoads_ && manager->currentPreset_ &&
                             ParticlesOf(manager->currentPreset_) == reference;
        // An instance that came too late, or one without an emitter, is destroyed here because no
        // member will refer to it.
        if (system == nullptr || !current) {
            if (GuiContext* ctx = GuiContext::Existing()) ctx->table().Destroy(object);
            return;
        }
        // Spawn times count from now; an older value would make EmitWeatherParticles catch up the
        // whole gap in one frame.
        manager->psNextSpawn_ = Now();
        // Emission is left to EmitWeatherParticles, which calls Emit itself.
        system->emission.enabled = false;
        manager->activeParticleSystem_ = system;
    });
}

engine::loop::RoutineTask ScenePresetManager::DestroyAfter(engine::core::ObjectRef<engine::core::SceneObject> object,
                                                           double seconds) {
    co_yield engine::loop::Seconds(seconds);
    // The object may have been destroyed during the wait, so the reference is resolved only now.
    if (engine::core::SceneObject* alive = object.Get()) {
        if (GuiContext* context = GuiContext::Existing()) context->table().Destroy(alive);
    }
}

void ScenePresetManager::SelectZone() {
    WorldController* world = WorldController::Instance();
    if (world == nullptr) return;
    const Vector2 focus = world->cameraController.worldFocus();
    WeatherZone* active = weatherZoneInternal_.Get();
    // The active zone stays while the focus is inside it, even where a zone registered earlier
    // overlaps it. The list is searched only once the focus has left, and the first match in
    // registration order wins. This avoids switching back and forth inside an overlap.
    if (active == nullptr || !active->CheckInside(focus)) {
        active = nullptr;
        for (const auto& ref : weatherZones_) {
            if (WeatherZone* zone = ref.Get(); zone != nullptr && zone->CheckInside(focus)) {
                active = zone;
                break;
            }
        }
    }
    if (active != weatherZoneInternal_.Get()) SetWeatherZone(active);
}

void ScenePresetManager::EmitWeatherParticles() {
    engine::particles::ParticleEmitter* system = activeParticleSystem_.Get();
    if (system == nullptr || !currentPreset_) return;
    const configs::ScenePreset& preset = *currentPreset_;
    // No density (or a negative one) emits nothing: the step would never move the next spawn on.
    if (!(preset.particleSystemDensity > 0)) return;
    WorldController* world = WorldController::Instance();
    GameScene* scene = world != nullptr ? world->currentScene() : nullptr;
    engine::view::Camera* camera = WorldView::Current().mainCamera();
    if (scene == nullptr || camera == nullptr) return;
    const float size = WorldView::Current().projectionSize();
    const bool surface = preset.particleSpawnMode == configs::ScenePreset::SpawnMode::Surface;
    // Seconds between two particles. With size 10 and density 0.5, Surface gives 1 / (10 × 0.5 ×
    // 10) = 0.02, or 50 a second; otherwise 1 / (10 × 0.5) = 0.2, or 5 a second.
    const float step = surface ? 1 / (size * preset.particleSystemDensity * size) : 1 / (size * preset.particleSystemDensity);
    // A size of 0 makes the step infinite, which would push the next spawn out of reach for good;
    // a step of 0 would keep the loop below from ending.
    if (!(step > 0) || !std::isfinite(step)) return;
    const double now = Now();
    engine::particles::EmissionParameters parameters;
    while (psNextSpawn_ < now) {
        // Time moves on before the limit is tested, so a full system skips its spawns instead of
        // saving them up, and the loop still ends.
        psNextSpawn_ += static_cast<double>(step);
        if (system->Count() >= system->EffectiveLimit()) continue;
        // Surface picks a point anywhere in the view. Otherwise only x varies and y stays 1, so
        // particles start along one edge, which is why that step divides by the size once.
        const Vector2 viewport{engine::math::GlobalRandom::Value(), surface ? engine::math::GlobalRandom::Value() : 1.0f};
        const Vector3 local = scene->SurfaceCast(camera->ViewportToRay(viewport), nullptr);
        const Vector3 ground = scene->Owner().ToWorldPoint(local);
        const Vector3 world = ground - WorldUtils::CameraForwardY1 * RandomIn(preset.particleHeight);
        // A system simulated in local space takes positions relative to its owner, another one
        // takes world positions.
        parameters.position = system->space == engine::particles::SimulationSpace::Local ? system->Owner().ToLocalPoint(world) : world;
        system->Emit(parameters, 1);
    }
}

void ScenePresetManager::DrawLightBlobs() {
    if (litRenderers_.empty()) return;
    const GlobalContent* content = GlobalContent::Loaded();
    const engine::render::Material* material = content != nullptr ? content->BlobLightingMaterial.get() : nullptr;
    if (content == nullptr || material == nullptr || content->blobMesh == nullptr) return;
    const int layer = RenderSorting::Get().RenderLighting;
    const engine::math::Quaternion rotation = WorldUtils::RotationUp();
    const std::uint64_t tree = engine::core::SceneObject::TreeVersion();
    // Runs backwards, so erasing an entry shifts only those already handled and skips none.
    for (std::size_t i = litRenderers_.size(); i-- > 0;) {
        LitObject& lit = litRenderers_[i];
        RendererGroup* group = lit.alive.Get() != nullptr ? lit.group : nullptr;
        if (group == nullptr) {
            litRenderers_.erase(litRenderers_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const engine::core::SceneObject& owner = group->Owner();
        // `placed` covers a new entry, whose initial fields could happen to equal the real pose
        // and tree version.
        if (!lit.placed || lit.treeVersion != tree || !(lit.position == owner.localPosition) ||
            !(lit.scale == owner.localScale) || !SameRotation(lit.rotation, owner.localRotation)) {
            const engine::math::Box bounds = group->GetBounds(std::numeric_limits<float>::infinity());
            const Vector3 half = bounds.extents;
            // The factors apply to half extents, so the blob is 1.5 times as wide as the bounds:
            // extents (1, 0.5, 0.5) give the scale (3, 5, 1).
            lit.placement = engine::math::Matrix4x4::Compose(bounds.centre, rotation, {3 * half.x, 5 * (half.y + half.z), 1});
            lit.treeVersion = tree;
            lit.position = owner.localPosition;
            lit.scale = owner.localScale;
            lit.rotation = owner.localRotation;
            lit.placed = true;
        }
        engine::render::Draw::Mesh(*content->blobMesh, lit.placement, *material, layer, nullptr, 0,
                                   content->blobMaterialBlock.get());
    }
}

void ScenePresetManager::OnFrame() {
    if (MainAudio::Instance() == nullptr || WorldController::loading()) return;
    SelectZone();
    EmitWeatherParticles();
    // Without a scene cloud view the mix gets no cover at the default distance.
    const CloudsView* clouds = cloudsView_.Get();
    MainAudio::Instance()->UpdateWorldSnapshot(clouds != nullptr ? clouds->cloudRatio() : 0, clouds != nullptr ? clouds->distance() : 5);
    DrawLightBlobs();
}

}  // namespace tamrows::client
