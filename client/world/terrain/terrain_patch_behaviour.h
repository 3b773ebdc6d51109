#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/visuals/geometry/poly_bezier.h"
#include "client/world/terrain/splat_interfaces.h"
#include "engine/core/object_ref.h"
#include "engine/loop/routine_runner.h"
#include "engine/loop/routine_task.h"
#include "engine/math/vector.h"

namespace tamrows::client {

class EmbeddedSplat;

class TerrainWaterSurface;

// Something whose outline curve the editing tools change.
class IPolyBezierEdit {
public:
    virtual ~IPolyBezierEdit() = default;
    virtual PolyBezier& GetCurve() = 0;
    virtual void Recalculate() = 0;
};

// One texel of a patch and the strength painted there.
struct PatchTexel {
    std::int32_t x = 0;
    std::int32_t y = 0;
    float value = 0;
};

// Paints one channel of the ground's splat map (or of a water surface's depth map) inside a
// closed curve in the object's local horizontal plane (curve point (x, y, ·) standing for local
// (x, 0, y)), with a soft, noisy border of width `size` on the side of the curve's normal.
// Painting only raises the channel. When enabled in a running game it waits a frame, rasterises
// the patch once and applies it: growing in over `duration` seconds when its game scene has
// finished initialising, at once while the scene still loads. Main thread.
class TerrainPatchBehaviour : public engine::core::Component, public IPolyBezierEdit {
public:
    // Authored.
    PolyBezier curve;
    engine::core::ObjectRef<TerrainWaterSurface> water;
    std::int32_t channel = 2;
    float size = 0.6f;
    float duration = 0.5f;
    float noiseScale = 0.21f, noiseOffset = 0.6f, noiseStrength = 0.8f;
    float animationInitialStrength = 0.5f;
    bool cutout = true;
    std::int32_t exceptChannel = -1;

    // Run time: the map being painted.
    ISplatEditable* targetSplat = nullptr;

    PolyBezier& GetCurve() override { return curve; }
    void Recalculate() override {}

    // The water surface when set, else the splat map of the terrain view of the game scene among
    // the parents, else none.
    ISplatEditable* GetSplat();
    // The texel of the local point (x, 0, y), rounded (halves to even).
    engine::math::Vector2Int LocalPosToSplatPos(engine::math::Vector2 localPos) const;
    // Every texel the patch covers with its strength (the largest seen), or none without a target.
    std::optional<std::vector<PatchTexel>> CalculatePatch();
    // Raises the channel at each texel to its value × strength (sharpened when `cutout`, weakened
    // by `exceptChannel`), then uploads the map.
    void ApplyPartial(const std::vector<PatchTexel>& values, float strength, ISplatEditable& splat, bool markNotReadable) const;

    void OnEnabled() override;
    void OnDisabled() override;

    BOOST_DESCRIBE_CLASS(TerrainPatchBehaviour, (), (curve, water, channel, size, duration, noiseScale, noiseOffset,
                                                     noiseStrength, animationInitialStrength, cutout, exceptChannel),
                         (), ())

private:
    engine::loop::RoutineTask Apply();
    // ApplyPartial's painting, through the map's calls and (false when the channels are not plain
    // slots of the map) straight on its bytes.
    void RaiseTexels(const std::vector<PatchTexel>& values, float strength, ISplatEditable& splat) const;
    bool RaiseBytes(const std::vector<PatchTexel>& values, float strength, EmbeddedSplat& splat) const;
    engine::loop::RoutineHandle routine_;
};

}  // namespace tamrows::client
