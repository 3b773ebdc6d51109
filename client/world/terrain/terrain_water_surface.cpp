/*
 * Builds a flat water polygon, uploads its depth bytes as the texture drawn on it, and answers
 * painting, picking and cloud-grid queries. GenerateMesh uploads the depth map first, then
 * rebuilds the mesh and hands the same triangles to the physics shape. Painting through SetChannel
 * changes `depth` alone, so the drawn water follows at the next UpdateTexture. OnCreated and
 * OnDestroying bracket the registration of `sound_`, the view through which the water-sound player
 * reads the outline and the clip.
 */
#include "client/world/terrain/terrain_water_surface.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "client/presentation/main_audio.h"
#include "client/visuals/geometry/polygon_triangulator.h"
#include "client/visuals/geometry/polygon_utils.h"
#include "client/visuals/geometry/runtime_generated_mesh.h"
#include "client/visuals/math/math_utils.h"
#include "client/visuals/rendering/render_sorting.h"
#include "client/visuals/rendering/visual_utils.h"
#include "client/world/terrain/embedded_splat.h"
#include "engine/core/log.h"
#include "engine/physics/shapes.h"
#include "engine/render/display.h"

namespace tamrows::client {

using engine::math::Vector2;
using engine::math::Vector3;

TerrainWaterSurface::TerrainWaterSurface() : sound_(std::make_unique<Sound>(*this)) {}

// Copies the authored fields only: the texture and the registration start out empty. `sound_` is
// built anew because a Sound holds a reference to its surface, and a shared one would report the
// other surface's outline.
TerrainWaterSurface::TerrainWaterSurface(const TerrainWaterSurface& other)
    : TerrainComponent(other), ISplatOwner(other), ISplatEditable(other), IDefaultTapHandler(other), ICloudGridBlocker(other),
      control(other.control),
      currentSize(other.currentSize), localOffset(other.localOffset), depth(other.depth), sound(other.sound),
      randomSoundDelay(other.randomSoundDelay), editable(other.editable), randomSounds(other.randomSounds),
      listener(other.listener),
      sound_(std::make_unique<Sound>(*this)) {}

TerrainWaterSurface::~TerrainWaterSurface() {
    // Covers a surface destroyed while still registered; after OnDestroying the reference is null
    // and nothing happens here. `sound_` is still alive, as members are destroyed after this body.
    if (WaterAudio* audio = registeredWith_.Get()) audio->UnregisterWater(*sound_);
}

void TerrainWaterSurface::OnCreated() {
    if (sound.empty()) return;
    MainAudio* main = MainAudio::Instance();
    WaterAudio* audio = main != nullptr ? main->waterAudio.Get() : nullptr;
    if (audio == nullptr) return;
    audio->RegisterWater(*sound_);
    // Remembered so that removal goes to the player that took the registration, whatever
    // MainAudio::Instance() gives by then.
    registeredWith_ = audio;
}

void TerrainWaterSurface::OnDestroying() {
    // The block was given the bare texture pointer, so an empty block replaces it before the
    // texture is freed.
    if (auto* display = Get<engine::render::MeshDisplay>()) display->SetPropertyBlock(engine::render::PropertyBlock{});
    texture_.reset();
    if (WaterAudio* audio = registeredWith_.Get()) audio->UnregisterWater(*sound_);
    registeredWith_ = nullptr;
    TerrainComponent::OnDestroying();
}

void TerrainWaterSurface::GenerateMesh(TerrainMeshGenerator&) {
    UpdateTexture(true);
    engine::render::Mesh& own = mesh();
    RuntimeGeneratedMesh::ClearMesh(own);
    const bool finite = std::all_of(control.begin(), control.end(),
                                    [](Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); });
    // With a NaN or infinite point the mesh stays cleared, yet the display and the physics shape
    // below are still updated.
    if (finite) {
        std::vector<Vector3> vertices;
        std::vector<Vector2> uv;
        for (const Vector2 p : control) {
            vertices.push_back({p.x, 0, p.y});
            // Four texels a unit: with `localOffset` (-1, -1) the point (1, 1) gets (8, 8).
            uv.push_back((p - localOffset) * 4.0f);
        }
        own.SetPositions(std::move(vertices));
        own.SetUv(0, std::span<const Vector2>(uv));
        own.SetIndices(0, RuntimeGeneratedMesh::ToMeshIndices(PolygonTriangulator::TriangulatePolygon(control)));
    }
    own.Upload(false);
    if (auto* display = Get<engine::render::MeshDisplay>()) {
        display->sortingLayer = RenderSorting::Get().SortingBackground;
        display->sortingOrder = RenderSorting::OrderBackgroundWater;
    }
    if (auto* solid = Get<engine::physics::SolidMesh>()) {
        std::vector<int> triangles;
        for (const std::uint32_t index : own.Indices(0)) triangles.push_back(static_cast<int>(index));
        solid->SetTriangles(own.Positions(), std::move(triangles));
    }
}

bool TerrainWaterSurface::GetFloorHeight(Vector2, float& height) {
    height = 0;
    return false;
}

TerrainRaycastResult TerrainWaterSurface::Raycast(const engine::math::Ray&, Vector3& pos) {
    pos = {};
    return TerrainRaycastResult::Miss;
}

Vector2 TerrainWaterSurface::GetVirtualPlaneHit(const engine::math::Ray& ray) {
    const Vector3 world = Owner().Position();
    const engine::math::Plane plane({0, 1, 0}, world);
    float distance = 0;
    if (!plane.Intersect(ray, distance)) {
        constexpr float inf = std::numeric_limits<float>::infinity();
        return {inf, inf};
    }
    const Vector3 hit = ray.PointAt(distance);
    // With the object at x 10 and `localOffset.x` -1, a hit at world x 10 gives 10 + 1 - 10 = 1,
    // one unit from the corner.
    return Vector2{hit.x, hit.z} - localOffset - Vector2{world.x, world.z};
}

std::int64_t TerrainWaterSurface::DepthIndex(std::int32_t x, std::int32_t y) const {
    const std::int64_t index = currentSize.GetIndex(x, y);
    // `depth` is authored apart from the size and may be shorter: on a 4 x 4 map with 10 bytes,
    // texel (3, 2) has index 11 and gives -1.
    return index >= 0 && static_cast<std::size_t>(index) < depth.size() ? index : -1;
}

float TerrainWaterSurface::SampleChannel(std::int32_t x, std::int32_t y, std::int32_t channel) const {
    const std::int64_t index = DepthIndex(x, y);
    // A missing texel counts as depth 0, so channel 0 reads 1 there and the others 0.
    const float d = index >= 0 ? depth[static_cast<std::size_t>(index)] : 0;
    return channel == 0 ? (255 - d) / 255.0f : d / 255.0f;
}

void TerrainWaterSurface::SetChannel(std::int32_t x, std::int32_t y, std::int32_t channel, float value, float) {
    const std::int64_t index = DepthIndex(x, y);
    if (index < 0) return;
    const float rounded = std::nearbyint(value * 255);
    // NaN fails the comparison and becomes 0 before the cast, which is undefined for values a byte
    // cannot hold. A value of 0.5 gives 127.5, rounded to 128; channel 0 then stores 127.
    const auto b = static_cast<std::uint8_t>(rounded > 0 ? std::min(rounded, 255.0f) : 0.0f);
    depth[static_cast<std::size_t>(index)] = channel == 0 ? static_cast<std::uint8_t>(255 - b) : b;
}

bool TerrainWaterSurface::SizeAccepted() const {
    return currentSize.width() >= 1 && currentSize.height() >= 1 && currentSize.width() <= kMaxSide &&
           currentSize.height() <= kMaxSide;
}

void TerrainWaterSurface::UpdateTexture(bool markNotReadable) {
    // A refusal leaves the earlier texture and the display's block as they were.
    if (!SizeAccepted()) {
        engine::core::Log::Error("[TerrainWaterSurface] A depth map of " + std::to_string(currentSize.width()) + " x " +
                                 std::to_string(currentSize.height()) + " texels is refused: " + Owner().Path());
        return;
    }
    const std::vector<std::uint8_t>* singleChannelSegment[] = {&depth};
    EmbeddedSplat::GetOrUpdateChannels(currentSize, texture_, singleChannelSegment, markNotReadable);
    if (auto* display = Get<engine::render::MeshDisplay>()) {
        engine::render::PropertyBlock block;
        VisualUtils::SetMainTex(block, texture_.get());
        display->SetPropertyBlock(block);
    }
}

bool TerrainWaterSurface::WorldPosToSplatPos(Vector3 worldPos, Vector2& position) const {
    const Vector3 local = Owner().ToLocalPoint(worldPos);
    const Vector2 p{local.x, local.z};
    // Written even when the result is false, so a caller must test the result before using it.
    position = (p - localOffset) * 4.0f;
    return PolygonUtils::Contains(control, p) && position.x >= 0 && position.x < static_cast<float>(currentSize.width()) &&
           position.y >= 0 && position.y < static_cast<float>(currentSize.height());
}

bool TerrainWaterSurface::IsPointBlocked(Vector3 worldPos, SceneId&) const {
    Vector2 position{};
    if (!WorldPosToSplatPos(worldPos, position)) return false;
    const engine::math::Vector2Int texel = MathUtils::Round(position);
    // Byte 25 gives 0.098 and leaves the point open; 26 gives 0.102 and blocks it.
    return SampleChannel(texel.x, texel.y, 1) > 0.1f;
}

bool TerrainWaterSurface::IsPathBlocked(Vector3, Vector3, SceneId&) const { return false; }

const std::vector<Vector3>& TerrainWaterSurface::Sound::control() const {
    // Rebuilt on each call so the outline follows a moved object. The returned reference is to
    // this one buffer, which the next call overwrites.
    world_.clear();
    for (const Vector2 p : surface_.control) world_.push_back(surface_.Owner().ToWorldPoint({p.x, 0, p.y}));
    return world_;
}

AssetReference<AudioClip> TerrainWaterSurface::Sound::sound() const { return AudioClipByGuid(surface_.sound); }

}  // namespace tamrows::client
