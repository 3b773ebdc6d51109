// Reads the bytes as an authored terrain: a view with its splat map, one platform and one water
// surface under it, and a patch painting the water; then builds the ground, samples and paints the
// maps and casts rays. Layout (little-endian, floats as raw bits so NaN and infinities come
// through): a flag byte (bit 0: the ground quad), the platform's local height, slope and jag, a
// 32-bit seed, the wall bands TopBend, TopEdge, BottomEdge, BottomBend and PixelsPerUnit, the
// wall texture's width ÷ 4 (a byte; 0: none), the splat map's sides (16-bit signed each; a side
// past 256 stands for 5,000, which is refused), the material's layer count (a byte), the depth
// map's sides (the same), its corner offset (two floats); then the platform's and the water's
// outlines (a count byte and that many float pairs each), the splat map's channel slots (a count
// byte, then each slot's length as 16 bits and its bytes) and the depth bytes (16-bit length);
// the rest is paint calls of 13 bytes each (x and y as 16-bit signed, a target byte whose low bit
// picks the water and whose other bits give the channel, the value and the previous value).
// Every call must return; mesh indices must name vertices; samples of the stored channels must
// lie in 0 … 1. A crash, sanitizer report or broken check is a finding.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "client/visuals/rendering/render_sorting.h"
#include "client/world/terrain/terrain_patch_behaviour.h"
#include "client/world/terrain/terrain_platform.h"
#include "client/world/terrain/terrain_utility.h"
#include "client/world/terrain/terrain_view.h"
#include "client/world/terrain/terrain_water_surface.h"
#include "engine/core/log.h"
#include "engine/core/object_table.h"
#include "engine/render/display.h"
#include "engine/render/material.h"
#include "fuzz/byte_reader.h"
#include "fuzz/fuzz_check.h"

namespace {

using engine::math::Vector2;
using engine::math::Vector3;
using namespace tamrows::client;

constexpr std::size_t kMaxPaintCalls = 2000;
// The patch's outline is kept within this many units and points, so its raster and its
// triangulation stay small.
constexpr float kPatchExtent = 4;
constexpr std::size_t kPatchPoints = 24;

// The shared reader, with the terrain's own forms: map sides, outlines and byte runs.
struct Reader : fuzz::ByteReader {
    using ByteReader::ByteReader;

    std::int32_t Side() {
        const auto side = static_cast<std::int16_t>(Half());
        return side > 256 ? 5000 : side;
    }
    std::vector<Vector2> Outline() {
        std::vector<Vector2> points(Byte());
        for (Vector2& p : points) p = {Float(), Float()};
        return points;
    }
    std::vector<std::uint8_t> Bytes() {
        std::vector<std::uint8_t> bytes(std::min<std::size_t>(Half(), remaining()));
        for (std::uint8_t& b : bytes) b = Byte();
        return bytes;
    }
};

void CheckMesh(const engine::render::Mesh& mesh) {
    for (int sub = 0; sub < mesh.SubMeshCount(); ++sub) {
        for (const std::uint32_t index : mesh.Indices(sub)) Check(index < mesh.VertexCount());
    }
}

void CheckSamples(const ISplatEditable& splat, std::int32_t channels, bool baseMayDip) {
    const engine::math::RectInt bounds = splat.splatBounds();
    const std::int32_t width = std::clamp(bounds.width, -2, 40), height = std::clamp(bounds.height, -2, 40);
    for (std::int32_t y = -1; y <= height; ++y) {
        for (std::int32_t x = -1; x <= width; ++x) {
            for (std::int32_t c = -1; c <= channels; ++c) {
                const float v = splat.SampleChannel(x, y, c);
                // The base is what the layers leave: broken layers may take more than all.
                if (c == 0 && baseMayDip) {
                    Check(v <= 1);
                } else {
                    Check(v >= 0 && v <= 1);
                }
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto quiet = engine::core::Log::Listen([](engine::core::LogType, const std::string&, const std::string&) {});
    Reader in(data, size);
    const std::uint8_t flags = in.Byte();
    const float localY = in.Float(), slope = in.Float(), jag = in.Float();
    const auto seed = static_cast<std::int32_t>(in.Word());
    const float bands[5] = {in.Float(), in.Float(), in.Float(), in.Float(), in.Float()};
    const int textureWidth = in.Byte() * 4;
    const std::int32_t splatWidth = in.Side(), splatHeight = in.Side();
    const int splatCount = in.Byte();
    const std::int32_t waterWidth = in.Side(), waterHeight = in.Side();
    const Vector2 offset{in.Float(), in.Float()};
    const std::vector<Vector2> platformOutline = in.Outline();
    const std::vector<Vector2> waterOutline = in.Outline();
    std::vector<TextureChannel> channels(in.Byte() % 12);
    for (TextureChannel& channel : channels) channel.data = in.Bytes();
    const std::vector<std::uint8_t> depth = in.Bytes();

    engine::render::Texture wallTexture("wall", std::max(textureWidth, 1), 1);
    engine::render::Material wall(nullptr, "Wall"), ground(nullptr, "Ground");
    const char* names[] = {"TopBend", "TopEdge", "BottomEdge", "BottomBend", "PixelsPerUnit"};
    for (int i = 0; i < 5; ++i) wall.SetFloat(names[i], bands[i]);
    if (textureWidth > 0) wall.SetTexture(RenderSorting::Get().ShaderPropertyMainTex, &wallTexture);
    ground.SetFloat(RenderSorting::Get().ShaderPropertySplatCount, static_cast<float>(splatCount));

    engine::core::ObjectTable table;
    engine::core::SceneObject& viewObject = table.Create("Terrain");
    viewObject.SetActive(false);
    engine::core::SceneObject& platformObject = table.Create("Platform", &viewObject);
    platformObject.localPosition = {1, std::isfinite(localY) ? localY : 0, 1};
    platformObject.Add<engine::render::MeshDisplay>().materials = {&wall};
    TerrainPlatform& platform = platformObject.Add<TerrainPlatform>();
    platform.control = platformOutline;
    platform.slope = slope;
    platform.jag = jag;
    platform.seed = seed;
    engine::core::SceneObject& waterObject = table.Create("Water", &viewObject);
    waterObject.Add<engine::render::MeshDisplay>();
    TerrainWaterSurface& water = waterObject.Add<TerrainWaterSurface>();
    water.control = waterOutline;
    water.currentSize._width = waterWidth;
    water.currentSize._height = waterHeight;
    water.localOffset = offset;
    water.depth = depth;
    engine::core::SceneObject& patchObject = table.Create("Patch", &viewObject);
    TerrainPatchBehaviour& patch = patchObject.Add<TerrainPatchBehaviour>();
    patch.water = &water;
    for (const Vector2 p : waterOutline) {
        if (patch.curve.points.size() == kPatchPoints) break;
        const auto inside = [](float v) { return std::isfinite(v) ? std::clamp(v, -kPatchExtent, kPatchExtent) : 0.0f; };
        patch.curve.points.push_back({{inside(p.x), inside(p.y), 0}, {}, {}});
    }
    patch.curve.isClosed = (flags & 2) != 0;
    viewObject.Add<engine::render::MeshDisplay>().materials = {&ground};
    TerrainView& view = viewObject.Add<TerrainView>();
    view.generateMainQuad = (flags & 1) != 0;
    view.splat.size._width = splatWidth;
    view.splat.size._height = splatHeight;
    view.splat.channels = channels;
    viewObject.SetActive(true);

    CheckMesh(*view.mesh());
    CheckMesh(platform.mesh());
    CheckMesh(water.mesh());
    CheckSamples(view.splat, 3 + view.splat.splatCount, true);
    CheckSamples(water, 2, false);

    std::size_t calls = 0;
    while (in.Has(13) && calls++ < kMaxPaintCalls) {
        const auto x = static_cast<std::int16_t>(in.Half()), y = static_cast<std::int16_t>(in.Half());
        const std::uint8_t target = in.Byte();
        const float value = in.Float(), prev = in.Float();
        ISplatEditable& splat = (target & 1) != 0 ? static_cast<ISplatEditable&>(water) : view.splat;
        splat.SetChannel(x, y, static_cast<std::int8_t>(target) >> 1, value, prev);
    }
    view.splat.UpdateTexture(false);
    water.UpdateTexture(false);
    if (const auto texels = patch.CalculatePatch()) patch.ApplyPartial(*texels, 1, water, false);
    CheckSamples(view.splat, 3 + view.splat.splatCount, true);
    CheckSamples(water, 2, false);

    view.Recalculate();
    CheckMesh(*view.mesh());
    TerrainComponent* floor = nullptr;
    Vector3 pos{};
    for (const Vector3 origin : {Vector3{1, 10, 1}, Vector3{-3, 2, 7}}) {
        (void)TerrainUtility::Raycast(&view, engine::math::Ray(origin, {0.1f, -1, 0.2f}), floor, pos);
        float height = 0;
        (void)view.FindFloor({origin.x, origin.z}, height);
        (void)view.GetMainMaterialAtPos(origin);
        tamrows::SceneId obstacle{};
        (void)water.IsPointBlocked(origin, obstacle);
    }
    (void)view.GetFloorHeight(7);
    return 0;
}
