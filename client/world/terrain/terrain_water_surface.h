#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/presentation/water_audio.h"
#include "client/world/terrain/splat_interfaces.h"
#include "client/world/terrain/terrain_component.h"
#include "client/world/terrain/value_map_2d.h"
#include "client/world/clouds/cloud_grid_blocker.h"
#include "client/world/world_input.h"
#include "engine/core/object_ref.h"
#include "engine/render/texture.h"
#include "shared/profile/scene_id.h"
#include "shared/profile/value_range.h"

namespace tamrows::client {

// A body of water: a flat polygon (the outline used as authored, point (x, y) standing for local
// (x, 0, y)) drawn with the water material, and a one-channel depth map over it, paintable like
// the ground's splat map (channels 0 "No water", 1 "Water"; 4 texels a unit from `localOffset`).
// Deep water blocks cloud-grid cells; the surface is never a floor, so floor queries and ray
// casts pass through it; taps on it do nothing. While its sound is set it is registered with the
// water-sound player. Drawn on the background layer at the water's order. Main thread.
class TerrainWaterSurface : public TerrainComponent,
                            public ISplatOwner,
                            public ISplatEditable,
                            public IDefaultTapHandler,
                            public ICloudGridBlocker {
public:
    // Authored.
    std::vector<engine::math::Vector2> control{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    ValueMap2d currentSize;
    // The local position of the depth map's texel (0, 0) corner.
    engine::math::Vector2 localOffset{};
    std::vector<std::uint8_t> depth;
    // The looping sound's clip (its GUID text; empty: none) and the seconds between occasional
    // sounds.
    std::string sound;
    tamrows::FloatRange randomSoundDelay{3, 9};
    bool editable = false;

    // The occasional sounds (none: only the looping sound).
    std::shared_ptr<const configs::SoundCollection> randomSounds;
    // The authored listening point; nothing at run time reads it (the water sounds follow the
    // camera's focus).
    engine::core::ObjectRef<engine::core::SceneObject> listener;

    static constexpr std::int32_t kMaxSide = 4096;

    TerrainWaterSurface();
    TerrainWaterSurface(const TerrainWaterSurface& other);
    ~TerrainWaterSurface() override;

    // Registers with the water-sound player when the sound is set.
    void OnCreated() override;
    // Frees the depth texture and unregisters.
    void OnDestroying() override;

    // Uploads the depth map and rebuilds the surface's own mesh (texture coordinates in depth-map
    // texels); writes nothing into the generator. A control point that is not finite leaves the
    // mesh empty.
    void GenerateMesh(TerrainMeshGenerator& generator) override;
    // Never a floor: false with height 0.
    bool GetFloorHeight(engine::math::Vector2 xy, float& height) override;
    // Always Miss, at (0, 0, 0).
    TerrainRaycastResult Raycast(const engine::math::Ray& ray, engine::math::Vector3& pos) override;

    // ISplatOwner: the surface itself.
    ISplatEditable* GetSplat() override { return this; }
    engine::core::SceneObject& transform() override { return Owner(); }
    engine::core::Component& component() override { return *this; }
    // Where the ray meets the surface's horizontal plane ahead of its origin, relative to the
    // depth map's corner in world units; (+∞, +∞) otherwise.
    engine::math::Vector2 GetVirtualPlaneHit(const engine::math::Ray& ray) override;

    // ISplatEditable over the depth map.
    float pixelsPerUnit() const override { return 4; }
    // The depth byte d (0 outside the map or the stored bytes): channel 0 gives (255 − d) ÷ 255,
    // any other d ÷ 255.
    float SampleChannel(std::int32_t x, std::int32_t y, std::int32_t channel) const override;
    // Inside the map: b = value × 255 rounded (halves to even) and clamped; stores 255 − b for
    // channel 0, b for any other. `prev` plays no part.
    void SetChannel(std::int32_t x, std::int32_t y, std::int32_t channel, float value, float prev) override;
    // Uploads the depth map into a one-channel texture and gives it to the surface's display. A map
    // with a side below 1 or above 4,096 texels is refused, logged with the object's path.
    void UpdateTexture(bool markNotReadable) override;
    engine::math::RectInt splatBounds() const override { return {0, 0, currentSize.width(), currentSize.height()}; }
    ISplatOwner* owner() const override { return const_cast<TerrainWaterSurface*>(this); }
    // Texels from the corner; true inside the outline and the map (far edges excluded).
    bool WorldPosToSplatPos(engine::math::Vector3 worldPos, engine::math::Vector2& position) const override;
    static std::vector<std::string> channelNames() { return {"No water", "Water"}; }

    // The cloud grid's blocker questions: a point is blocked over water deeper than 0.1; paths
    // never are. `obstacle` is not changed.
    bool IsPointBlocked(engine::math::Vector3 worldPos, SceneId& obstacle) const override;
    bool IsPathBlocked(engine::math::Vector3 from, engine::math::Vector3 to, SceneId& obstacle) const override;
    // Authoring growth of the map; changes nothing at run time.
    engine::math::Vector3 Expand(std::int32_t, std::int32_t, std::int32_t, std::int32_t) { return {}; }

    // Taps on water do nothing, at the lowest priority.
    std::shared_ptr<IGestureControl> GetOverrideTapGestureControl(engine::math::Vector2) override { return nullptr; }
    void TapInactive(engine::ui::PointerData*) override {}
    void Tap(engine::ui::PointerData*) override {}
    void LongTap(engine::ui::PointerData*) override {}
    std::int32_t tapPriority() const override { return -1000; }
    engine::core::SceneObject& tapObject() const override { return Owner(); }
    bool spawned() const override { return true; }

    // The depth texture (null until uploaded).
    const engine::render::Texture* texture() const { return texture_.get(); }

    BOOST_DESCRIBE_CLASS(TerrainWaterSurface, (), (control, currentSize, localOffset, depth, sound, randomSoundDelay, editable,
                                                     randomSounds, listener),
                         (), ())

private:
    // The surface as the water-sound player reads it.
    class Sound final : public IWaterSurface {
    public:
        explicit Sound(TerrainWaterSurface& surface) : surface_(surface) {}
        const std::vector<engine::math::Vector3>& control() const override;
        AssetReference<AudioClip> sound() const override;
        const configs::SoundCollection* randomSounds() const override { return surface_.randomSounds.get(); }
        tamrows::FloatRange randomSoundDelay() const override { return surface_.randomSoundDelay; }

    private:
        TerrainWaterSurface& surface_;
        mutable std::vector<engine::math::Vector3> world_;
    };

    std::int64_t DepthIndex(std::int32_t x, std::int32_t y) const;
    bool SizeAccepted() const;

    std::unique_ptr<engine::render::Texture> texture_;
    std::unique_ptr<Sound> sound_;
    engine::core::ObjectRef<WaterAudio> registeredWith_;
};

}  // namespace tamrows::client
