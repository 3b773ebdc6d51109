#pragma once

#include <cstdint>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/visuals/geometry/poly_bezier.h"
#include "client/visuals/geometry/runtime_generated_mesh.h"
#include "engine/math/color.h"
#include "engine/math/color_gradient.h"
#include "engine/math/curve.h"
#include "engine/math/vector.h"

namespace tamrows::client {

// The base of the effect meshes drawn along a scene artist's Bezier curve: it samples the curve,
// laid on the ground (WorldUtils::MatrixRotationUp), into points `lengthSpacing` apart and hands
// them to the concrete generator; fewer than 2 points give an empty mesh. Built when the
// component is created and by Recalculate. Main thread.
class EffectGeneratedMeshOnCurve : public RuntimeGeneratedMesh {
public:
    PolyBezier curve;
    // The sampled points of the last Recalculate.
    std::vector<engine::math::Vector3> points;
    bool snapToEndPoint = true;
    float lengthSpacing = 0.1f;

    // Clears the mesh, samples the curve and runs the generator.
    void Recalculate() override;
    // The direction of travel at point i (both neighbouring segments inside and on a closed curve,
    // the one segment at an open end), normalised; zero when shorter than 1e-5.
    engine::math::Vector3 GetForward(std::size_t i) const;
    // The horizontal side direction at point i: forward × up, normalised (zero when short).
    engine::math::Vector3 GetNormal(std::size_t i) const;

    BOOST_DESCRIBE_CLASS(EffectGeneratedMeshOnCurve, (), (curve, snapToEndPoint, lengthSpacing), (), ())

protected:
    EffectGeneratedMeshOnCurve() = default;
    EffectGeneratedMeshOnCurve(const EffectGeneratedMeshOnCurve& other)
        : RuntimeGeneratedMesh(other), curve(other.curve), snapToEndPoint(other.snapToEndPoint), lengthSpacing(other.lengthSpacing) {}
    EffectGeneratedMeshOnCurve& operator=(const EffectGeneratedMeshOnCurve&) = delete;

    // Fills the mesh from at least 2 points.
    virtual void Recalculate(const std::vector<engine::math::Vector3>& sampled, bool isClosed) = 0;
    // Six indices per point with a successor (every point of a closed curve): 2i, 2i+2, 2i+1,
    // 2i+1, 2i+2, 2i+3 modulo 2n.
    static std::vector<std::uint32_t> StripIndices(std::size_t n, bool isClosed);
    // t(i) = i ÷ (n − 1).
    static float Fraction(std::size_t i, std::size_t n);
};

// A fog skirt: a strip from each point (white) to a point pushed out sideways and rolled (clear),
// its width `profileMult` × `profile`(t); a closed curve also gets a filled cap.
class EffectFogCreator : public EffectGeneratedMeshOnCurve {
public:
    using EffectGeneratedMeshOnCurve::Recalculate;
    float roll = 0;
    engine::math::Curve profile = engine::math::Curve::Constant(1);
    float profileMult = 1;

    EffectFogCreator() = default;
    EffectFogCreator(const EffectFogCreator& other)
        : EffectGeneratedMeshOnCurve(other), roll(other.roll), profile(other.profile), profileMult(other.profileMult) {}

    BOOST_DESCRIBE_CLASS(EffectFogCreator, (EffectGeneratedMeshOnCurve), (roll, profile, profileMult), (), ())

protected:
    void Recalculate(const std::vector<engine::math::Vector3>& sampled, bool isClosed) override;
};

// A rainbow band centred on the curve, `profileMult` × `profile`(t) wide on each side, rolled about
// the direction of travel, u running `textureUTiling` along it and the colour `colorVertex`(t).
class EffectRainbowCreator : public EffectGeneratedMeshOnCurve {
public:
    using EffectGeneratedMeshOnCurve::Recalculate;
    float roll = 0;
    engine::math::Curve profile = engine::math::Curve::Constant(1);
    float profileMult = 1;
    float textureUTiling = 1;
    engine::math::ColorGradient colorVertex;

    EffectRainbowCreator() = default;
    EffectRainbowCreator(const EffectRainbowCreator& other)
        : EffectGeneratedMeshOnCurve(other), roll(other.roll), profile(other.profile), profileMult(other.profileMult),
          textureUTiling(other.textureUTiling), colorVertex(other.colorVertex) {}

    BOOST_DESCRIBE_CLASS(EffectRainbowCreator, (EffectGeneratedMeshOnCurve),
                         (roll, profile, profileMult, textureUTiling, colorVertex), (), ())

protected:
    void Recalculate(const std::vector<engine::math::Vector3>& sampled, bool isClosed) override;
};

}  // namespace tamrows::client
