#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include <boost/describe/class.hpp>
#include <vector>

#include "client/gui/core/singleton_behaviour.h"
#include "client/world/scenery/scene_preset_player.h"
#include "engine/core/object_ref.h"
#include "engine/loop/routine_runner.h"
#include "engine/loop/routine_task.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/particles/particle_emitter.h"
#include "shared/configs/catalog/world/audio_collections.h"

namespace tamrows::client {

class CloudsView;
class GameScene;
class RendererGroup;
class WeatherZone;

// Who asks for a preset; the set slot of the highest locality wins.
enum class Locality : std::int32_t { Scene = 0, Zone = 1, Temporary = 2, CutScene = 3 };

// Decides the scene preset in force and plays it through its player: one slot per locality (the
// loaded world scene's own preset, the weather zone holding the camera's focus, a conditional
// weather component, a cutscene or the clearing mini-game), the highest set one winning and the
// global balance's default weather applying when none is set. A change cross-fades (the old look
// fades out in its strength's seconds, the new one in within a second), at once at full strength
// while the world loads a scene. While a preset is in force it emits the preset's weather
// particles around the camera one by one, hands the cloud cover to the audio mix and draws a
// light blob under every lit renderer group on the "Lighting" layer. Lives with the client's
// global objects; its slots outlive scenes. Main thread.
class ScenePresetManager : public SingletonBehaviour<ScenePresetManager> {
public:
    using PresetPtr = std::shared_ptr<const configs::ScenePreset>;
    static constexpr int kLocalities = 4;

    // The player the presets go through (set in the scene; none: presets are only recorded).
    engine::core::ObjectRef<ScenePresetPlayer> player;

    ScenePresetManager() = default;
    // A copy takes the player; its slots start empty.
    ScenePresetManager(const ScenePresetManager& other) : SingletonBehaviour(other), player(other.player) {}
    ScenePresetManager& operator=(const ScenePresetManager&) = delete;

    // The preset in force: the set slot of the highest locality, else GlobalConfigs'
    // defaultWeather (null without configs).
    PresetPtr weather() const;
    const PresetPtr& currentPreset() const { return currentPreset_; }
    const PresetPtr& slot(Locality locality) const { return definitionByLocality_[static_cast<std::size_t>(locality)]; }

    // Fills or clears one slot and applies the winner when it changed.
    void SetPreset(Locality locality, PresetPtr preset);
    // The world scene's preset after it loaded, none when it goes (the `Scene` slot); takes the
    // scene's cloud view for the audio mix (none without a scene).
    void SetScenePreset(const GameScene* scene);
    void SetCutScenePreset(PresetPtr preset) { SetPreset(Locality::CutScene, std::move(preset)); }
    void SetTempPreset(PresetPtr preset) { SetPreset(Locality::Temporary, std::move(preset)); }

    // The zone whose preset fills the `Zone` slot, or null.
    WeatherZone* weatherZone() const;
    void SetWeatherZone(WeatherZone* zone);
    // Zones in registration order; removing the active one also clears the `Zone` slot.
    void RegisterWeatherZone(WeatherZone& zone);
    void RemoveWeatherZone(WeatherZone& zone);
    const std::vector<engine::core::ObjectRef<WeatherZone>>& weatherZones() const { return weatherZones_; }

    // Renderer groups drawn with a light blob (no duplicates); destroyed ones are dropped. A blob
    // is placed under its group's bounds again when the scene tree changed or the group's own pose
    // did.
    void AddLitObject(RendererGroup& group);
    void RemoveLitObject(RendererGroup& group);
    std::size_t litObjectCount() const { return litRenderers_.size(); }

    // The manager's instance of the preset's particle system, or null.
    engine::particles::ParticleEmitter* activeParticleSystem() const { return activeParticleSystem_.Get(); }

    // The per-frame step: the zone under the camera's focus, the weather particles, the audio mix
    // and the light blobs; nothing while the world loads or without the main audio.
    void OnFrame() override;
    // Draws the light blobs of this frame (part of OnFrame; the bench calls it alone).
    void DrawLightBlobs();

    BOOST_DESCRIBE_CLASS(ScenePresetManager, (), (player), (), ())

private:
    void ApplyWeather(const PresetPtr& preset);
    void ApplyPs(const AssetReference<ObjectTemplate>& reference);
    void SelectZone();
    void EmitWeatherParticles();
    engine::loop::RoutineTask CrossFade(PresetPtr preset);
    engine::loop::RoutineTask DestroyAfter(engine::core::ObjectRef<engine::core::SceneObject> object, double seconds);

    std::array<PresetPtr, kLocalities> definitionByLocality_{};
    PresetPtr currentPreset_;
    engine::loop::RoutineHandle fade_;
    std::vector<engine::core::ObjectRef<WeatherZone>> weatherZones_;
    engine::core::ObjectRef<WeatherZone> weatherZoneInternal_;
    engine::core::ObjectRef<CloudsView> cloudsView_;
    engine::core::ObjectRef<engine::particles::ParticleEmitter> activeParticleSystem_;
    // Counts particle loads, so a load that finishes after a later one began is dropped.
    std::uint64_t particleLoads_ = 0;
    double psNextSpawn_ = 0;
    // A lit group and its blob's placement, kept while neither the scene tree nor the group's own
    // pose changes (measuring a group's bounds walks its tree).
    struct LitObject {
        // The group, valid while `alive` (a typed reference would cast on every read).
        RendererGroup* group = nullptr;
        engine::core::ObjectRef<engine::core::TableEntry> alive;
        std::uint64_t treeVersion = 0;
        engine::math::Vector3 position{}, scale{};
        engine::math::Quaternion rotation{};
        engine::math::Matrix4x4 placement{};
        bool placed = false;
    };
    std::vector<LitObject> litRenderers_;
};

}  // namespace tamrows::client
