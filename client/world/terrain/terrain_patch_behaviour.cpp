/*
 * Paints a curve-bounded area into one channel of the ground's or a water surface's map. Enabling
 * starts a routine that rasters the curve once into a list of texels with strengths, then paints
 * that list frame by frame with rising strength and a last time at full. A texel is written only
 * when the new value exceeds the map's, so repeated passes over the same list don't add up.
 * GetSplat must have found a map before positions are converted, since the conversion goes through
 * targetSplat.
 */
#include "client/world/terrain/terrain_patch_behaviour.h"

#include <cmath>
#include <span>
#include <unordered_map>

#include "client/gui/core/gui_context.h"
#include "client/visuals/geometry/polygon_triangulator.h"
#include "client/visuals/geometry/raster_utils.h"
#include "client/visuals/math/math_utils.h"
#include "client/world/terrain/terrain_view.h"
#include "client/world/terrain/terrain_water_surface.h"
#include "client/world/game_scene.h"
#include "engine/math/noise.h"

namespace tamrows::client {

using engine::math::Vector2;
using engine::math::Vector2Int;
using engine::math::Vector3;
using RasterUtils::RasterPoint;

namespace {

// The most steps one curve segment is cut into (a broken length would never end).
constexpr float kMaxSegmentSteps = 65536;

Vector2 Plane(Vector3 v) { return {v.x, v.y}; }

}  // namespace

// Water takes precedence over the scene's ground. The target is cleared first, so a failed lookup
// leaves null and not the map of an earlier call.
ISplatEditable* TerrainPatchBehaviour::GetSplat() {
    targetSplat = nullptr;
    if (TerrainWaterSurface* surface = water.Get()) {
        targetSplat = surface;
    } else if (GameScene* scene = FindInParents<GameScene>(true)) {
        if (TerrainView* view = scene->terrain.Get()) targetSplat = &view->splat;
    }
    return targetSplat;
}

Vector2Int TerrainPatchBehaviour::LocalPosToSplatPos(Vector2 localPos) const {
    // The curve is flat: its second coordinate becomes local z, at height 0.
    Vector2 splatPos{};
    (void)targetSplat->WorldPosToSplatPos(Owner().ToWorldPoint({localPos.x, 0, localPos.y}), splatPos);
    return MathUtils::Round(splatPos);
}

std::optional<std::vector<PatchTexel>> TerrainPatchBehaviour::CalculatePatch() {
    // No map gives nullopt, which ends the routine; an empty list means there is a map but nothing
    // to paint.
    if (GetSplat() == nullptr) return std::nullopt;
    std::vector<PatchTexel> texels;
    std::unordered_map<std::uint64_t, std::size_t> at;
    const auto raster = [&](const RasterPoint& p) {
        const float noise = engine::math::Perlin2D(noiseScale * static_cast<float>(p.x), noiseScale * static_cast<float>(p.y));
        // With noiseOffset 0.5, noiseStrength 0.5, noise 0.4 and a raster value of 0.5, s is (0.5
        // + 0.2) * 0.5 = 0.35.
        const float s = (noiseOffset + noise * noiseStrength) * p.value;
        // Both halves pass through uint32 so that a negative y can't spread its sign bits over x:
        // (-1, 2) becomes 0xFFFFFFFF00000002.
        const std::uint64_t key = (std::uint64_t{static_cast<std::uint32_t>(p.x)} << 32) | static_cast<std::uint32_t>(p.y);
        const auto [found, added] = at.try_emplace(key, texels.size());
        if (added) {
            // A texel met by several quads or triangles keeps one entry with its strongest value,
            // whatever the order: 0.35 and then 0.7 leaves 0.7.
            texels.push_back({p.x, p.y, s});
        } else if (s > texels[found->second].value) {
            texels[found->second].value = s;
        }
    };
    if (curve.points.empty()) return texels;
    const auto normalOf = [](Vector3 tangent) { return MathUtils::OrthoNormal(Plane(tangent)); };
    const Vector2 start = Plane(curve.points.front().pos);
    Vector2 n = normalOf(curve.points.front().tangent());
    // The border strip runs from 1 on the curve to 0 at `size` along the normal, which makes the
    // soft edge.
    RasterPoint inner(LocalPosToSplatPos(start), 1), outer(LocalPosToSplatPos(start + n * size), 0);
    std::vector<Vector2> outline;
    for (std::size_t i = 0; i < curve.segmentCount(); ++i) {
        const BezierCurveDescription segment = curve.CalculateSegment(i);
        const float length = segment.EstimateLength();
        const float steps = std::ceil(length);
        // Written negated so a NaN length is skipped along with a zero one. A length of 3.2 gives
        // 4 steps.
        if (!(steps >= 1)) continue;
        const auto m = static_cast<std::int32_t>(std::min(steps, kMaxSegmentSteps));
        for (std::int32_t j = 1; j <= m; ++j) {
            Vector3 q{}, tangent{};
            segment.Evaluate(static_cast<float>(j) / static_cast<float>(m), q, tangent);
            // The segment's end takes the curve point's own tangent, as the start did.
            if (j == m) tangent = curve.GetPoint(i + 1).tangent();
            n = normalOf(tangent);
            const Vector2 point = Plane(q);
            outline.push_back(point);
            const RasterPoint newInner(LocalPosToSplatPos(point), 1), newOuter(LocalPosToSplatPos(point + n * size), 0);
            RasterUtils::RasterQuad(inner, outer, newInner, newOuter, raster);
            // The next quad starts on this one's far edge, so the strip has no gaps between steps.
            inner = newInner;
            outer = newOuter;
        }
    }
    // The inside of the outline is filled at raster value 1, joining the strip's inner edge.
    const std::vector<std::int32_t> triangles = PolygonTriangulator::TriangulatePolygon(outline);
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const auto corner = [&](std::size_t k) {
            return RasterPoint(LocalPosToSplatPos(outline[static_cast<std::size_t>(triangles[t + k])]), 1);
        };
        RasterUtils::RasterTriangle(corner(0), corner(1), corner(2), raster);
    }
    return texels;
}

// The general path, through the map's virtual calls, for water and for channels that RaiseBytes
// declines.
void TerrainPatchBehaviour::RaiseTexels(const std::vector<PatchTexel>& values, float strength, ISplatEditable& splat) const {
    for (const PatchTexel& p : values) {
        const float current = splat.SampleChannel(p.x, p.y, channel);
        float c = p.value * strength;
        if (cutout) {
            if (c < 0.9f) continue;
            // Stretches 0.9 … 1 over 0 … 1 for a harder edge: 0.95 becomes 0.5, and anything below
            // 0.9 paints nothing.
            c = (c - 0.9f) * 10;
        }
        // Paint gives way where the excepted channel is strong: 0.8 over an excepted 0.25 becomes
        // 0.6. A negative exceptChannel means none.
        if (exceptChannel >= 0) c *= 1 - splat.SampleChannel(p.x, p.y, exceptChannel);
        if (current < c) splat.SetChannel(p.x, p.y, channel, c, current);
    }
}

bool TerrainPatchBehaviour::RaiseBytes(const std::vector<PatchTexel>& values, float strength, EmbeddedSplat& splat) const {
    // The same steps as RaiseTexels on the bytes themselves, when the channel (and the excepted
    // one) are plain slots of the map.
    const std::optional<std::span<std::uint8_t>> target = splat.SlotBytes(channel);
    // Both refusals come before the first write, so the caller can start over with RaiseTexels on
    // an untouched map.
    if (!target) return false;
    std::optional<std::span<std::uint8_t>> except;
    if (exceptChannel >= 0 && !(except = splat.SlotBytes(exceptChannel))) return false;
    const auto sample = [](std::span<const std::uint8_t> bytes, std::size_t i) {
        // Bytes missing at the end of a slot read as 0, and the write below skips them too.
        return i < bytes.size() ? EmbeddedSplat::kByteValues[bytes[i]] : 0.0f;
    };
    // Held in locals: the byte writes could alias the members for all the compiler knows.
    const std::span<std::uint8_t> bytes = *target;
    const std::span<const std::uint8_t> excepted = except ? *except : std::span<std::uint8_t>();
    const bool sharpen = cutout, weaken = except.has_value();
    const ValueMap2d size = splat.size;
    for (const PatchTexel& p : values) {
        // Off the map a texel reads 0 and takes no paint.
        const std::int64_t index = size.GetIndex(p.x, p.y);
        if (index < 0) continue;
        const auto i = static_cast<std::size_t>(index);
        const float current = sample(bytes, i);
        float c = p.value * strength;
        if (sharpen) {
            if (c < 0.9f) continue;
            c = (c - 0.9f) * 10;
        }
        if (weaken) c *= 1 - sample(excepted, i);
        if (current < c && i < bytes.size()) bytes[i] = EmbeddedSplat::ToByte(c * 256);
    }
    return true;
}

void TerrainPatchBehaviour::ApplyPartial(const std::vector<PatchTexel>& values, float strength, ISplatEditable& splat,
                                         bool markNotReadable) const {
    auto* ground = dynamic_cast<EmbeddedSplat*>(&splat);
    // RaiseBytes does the painting inside the condition; RaiseTexels runs only when the map isn't
    // the ground's or the bytes weren't available.
    if (ground == nullptr || !RaiseBytes(values, strength, *ground)) RaiseTexels(values, strength, splat);
    splat.UpdateTexture(markNotReadable);
}

void TerrainPatchBehaviour::OnEnabled() {
    GuiContext* context = GuiContext::Existing();
    if (context == nullptr) return;
    // The handle is kept so that disabling can stop a fade still under way.
    routine_ = context->routines().Start(*this, Apply());
}

void TerrainPatchBehaviour::OnDisabled() {
    if (GuiContext* context = GuiContext::Existing(); context != nullptr && routine_) context->routines().Stop(routine_);
    routine_ = {};
}

engine::loop::RoutineTask TerrainPatchBehaviour::Apply() {
    co_yield engine::loop::NextFrame{};
    const std::optional<std::vector<PatchTexel>> patch = CalculatePatch();
    if (!patch) co_return;
    const GameScene* scene = FindInParents<GameScene>(true);
    // Before the scene has finished initializing the fade is skipped and the patch goes straight
    // to full strength.
    if (scene != nullptr && scene->initializationComplete()) {
        float t = 0;
        // A duration of 0 never enters the loop, so the division below can't meet it.
        while (t < duration) {
            // Looked up again after each yield, because the map may have gone between frames.
            ISplatEditable* splat = GetSplat();
            if (splat == nullptr) co_return;
            // With an initial strength of 0.2, half the duration gives 0.2 + 0.5 * 0.8 = 0.6. The
            // textures stay readable, as further passes follow.
            ApplyPartial(*patch, animationInitialStrength + t / duration * (1 - animationInitialStrength), *splat, false);
            co_yield engine::loop::NextFrame{};
            const GuiContext* context = GuiContext::Existing();
            // Without a context there is no clock, so t jumps by the whole duration and the loop
            // ends.
            t += context != nullptr ? context->clock().frameDuration : duration;
        }
    }
    // The loop stops short of strength 1, so this pass completes the patch and lets the textures
    // become unreadable.
    if (ISplatEditable* splat = GetSplat()) ApplyPartial(*patch, 1, *splat, true);
}

}  // namespace tamrows::client
