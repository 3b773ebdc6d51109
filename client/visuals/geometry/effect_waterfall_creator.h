#pragma once

#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/visuals/geometry/effect_mesh_on_curve.h"
#include "engine/core/object_ref.h"
#include "engine/particles/particle_emitter.h"

namespace tamrows::client {

// A waterfall sheet along the curve: one column per sampled point and one row per key of
// `profile` (time: the height fraction, value: the sideways offset, scaled by the top or bottom
// path form), the texture tiling every `PolygonsPerUVTile` columns through seam copies of the
// column that starts a tile; and the mesh shapes of its splash and stream emitters ("SplashesEmitter",
// "StreamsEmitter", the component's own, taken off the emitters when it goes), strips along the
// curve at their heights whose open ends are black so no particle starts there. A profile of fewer
// than 2 keys gives an empty sheet. Main thread.
class EffectWaterfallCreator : public EffectGeneratedMeshOnCurve {
public:
    float height = 1;
    float bottomOffset = 0;
    engine::math::Curve profile{std::vector<engine::math::CurveKey>{{0, 0, 0, 0}, {1, 0, 0, 0}}};
    float profileMult = 1;
    engine::math::Curve pathFormTop = engine::math::Curve::Constant(1);
    engine::math::Curve pathFormBottom = engine::math::Curve::Constant(1);
    float pathFormTopMult = 1;
    float pathFormBottomMult = 1;
    int PolygonsPerUVTile = 1;
    bool relaxUV = false;
    engine::math::ColorGradient colorVertex;
    engine::math::Color colorVertexBorderMult{1, 1, 1, 1};

    float splashesPosition = 0, splashesOffset = 0, splashesEmiterSize = 1, splashesEmitterRoll = 0;
    float streamsPosition = 0, streamsOffset = 0, streamsEmitterSize = 1, streamsEmitterRoll = 0;
    engine::core::ObjectRef<engine::particles::ParticleEmitter> particleSystemSplashes, particleSystemStreams;

    EffectWaterfallCreator() = default;
    EffectWaterfallCreator(const EffectWaterfallCreator& other);
    ~EffectWaterfallCreator() override;

    // The sheet, then the emitter meshes (made when missing) filled with their strips.
    void Recalculate() override;
    // Makes the missing emitter meshes and hands them to the emitters' mesh shapes.
    void InitMesh();
    const engine::render::Mesh* splashesMesh() const { return combMeshPartSplashesEmitter_.get(); }
    const engine::render::Mesh* streamsMesh() const { return combMeshPartStreamsEmitter_.get(); }

    void OnDestroying() override;

    BOOST_DESCRIBE_CLASS(EffectWaterfallCreator, (EffectGeneratedMeshOnCurve),
                         (height, bottomOffset, profile, profileMult, pathFormTop, pathFormBottom, pathFormTopMult,
                          pathFormBottomMult, PolygonsPerUVTile, relaxUV, colorVertex, colorVertexBorderMult,
                          splashesPosition, splashesOffset, splashesEmiterSize, splashesEmitterRoll, streamsPosition,
                          streamsOffset, streamsEmitterSize, streamsEmitterRoll, particleSystemSplashes,
                          particleSystemStreams),
                         (), ())

protected:
    void Recalculate(const std::vector<engine::math::Vector3>& sampled, bool isClosed) override;

private:
    void FillEmitter(engine::render::Mesh& target, float position, float size, float roll, float offset) const;
    void DropEmitterMeshes();

    std::unique_ptr<engine::render::Mesh> combMeshPartSplashesEmitter_, combMeshPartStreamsEmitter_;
};

}  // namespace tamrows::client
