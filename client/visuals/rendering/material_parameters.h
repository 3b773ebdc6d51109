#pragma once

#include <boost/describe/class.hpp>

#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/display.h"
#include "engine/render/material.h"

namespace tamrows::client {

// One renderer's animated-shader parameters, written into the block of the renderer on the same
// object once when created (and on demand). Kinds say what they write.
class MaterialParameters : public engine::core::Component {
public:
    // Loads the renderer's block, lets the kind write into it and stores it back; nothing without
    // a renderer.
    void ApplyProperties();
    void ForceApplyProperties() { ApplyProperties(); }
    void OnCreated() override { ApplyProperties(); }

protected:
    virtual void ApplyProperties(engine::render::PropertyBlock& block, const engine::render::Display& renderer) = 0;
};

// "_UVCenter", "_Color2", "_Properties" (frequency, both size differences) and "_PeriodOffset".
class BlinkingParameters final : public MaterialParameters {
public:
    using MaterialParameters::ApplyProperties;
    engine::math::Vector2 pivot{0.5f, 0.5f};
    engine::math::Color secondaryColor{1, 1, 1, 1};
    float sizeDiff0 = 0, sizeDiff1 = 0.05f, frequency = 4, periodOffset = 0;
    BOOST_DESCRIBE_CLASS(BlinkingParameters, (), (pivot, secondaryColor, sizeDiff0, sizeDiff1, frequency, periodOffset), (), ())

protected:
    void ApplyProperties(engine::render::PropertyBlock& block, const engine::render::Display& renderer) override;
};

// "_Strength", "_Speed" and "_UseMask".
class DistortionParameters final : public MaterialParameters {
public:
    using MaterialParameters::ApplyProperties;
    float distortionStrength = 0.02f;
    engine::math::Vector2 distortionSpeed{0.1f, 0.1f};
    bool useMask = false;
    BOOST_DESCRIBE_CLASS(DistortionParameters, (), (distortionStrength, distortionSpeed, useMask), (), ())

protected:
    void ApplyProperties(engine::render::PropertyBlock& block, const engine::render::Display& renderer) override;
};

// "_Color2", "_Properties" (the glare's direction over its size) and "_Properties2" (its timing).
class GlareParameters final : public MaterialParameters {
public:
    using MaterialParameters::ApplyProperties;
    engine::math::Color glareColor{1, 1, 1, 1};
    // Degrees.
    float angle = -45, size = 0.5f, glareSpeed = 3, glarePeriod = 2, periodOffset = 0;
    BOOST_DESCRIBE_CLASS(GlareParameters, (), (glareColor, angle, size, glareSpeed, glarePeriod, periodOffset), (), ())

protected:
    void ApplyProperties(engine::render::PropertyBlock& block, const engine::render::Display& renderer) override;
};

// The shader property ids of the wave-lit sprites' parameters, taken once.
struct UVPointDataProperties {
    int PointDark, PointLight, PointDark2, PointLight2, WaveSpeed, Scale, WindInfluence, NoiseStrength, Alpha;
    static const UVPointDataProperties& Get();
};

// A swaying, wave-lit sprite: "_PointDark", "_PointLight", "_PointDark2", "_PointLight2" (each
// point as (x, y, 0, 0)), "_WaveSpeed", "_Scale", "_WindInfluence" and "_Alpha" ("_NoiseStrength"
// is not written).
class UVPointData final : public MaterialParameters {
public:
    using MaterialParameters::ApplyProperties;
    engine::math::Vector2 darkPoint{0.5f, 0}, lightPoint{0.5f, 1}, darkPoint2{0.5f, 0.45f}, lightPoint2{0.5f, 0.55f};
    float _WaveSpeed = 0.5f, _Scale = 0.1f, _WindInfluence = 1, _Alpha = 1;

    UVPointData() = default;
    UVPointData(const UVPointData& other) : MaterialParameters(other), darkPoint(other.darkPoint), lightPoint(other.lightPoint),
        darkPoint2(other.darkPoint2), lightPoint2(other.lightPoint2), _WaveSpeed(other._WaveSpeed), _Scale(other._Scale),
        _WindInfluence(other._WindInfluence), _Alpha(other._Alpha) {}

    // The object's sprite display, looked up once and kept.
    engine::render::SpriteDisplay* SpriteRenderer();
    // The texture of that display's sprite, or null when either is missing.
    const engine::render::Texture* GetTextureFromSprite();

    BOOST_DESCRIBE_CLASS(UVPointData, (), (darkPoint, lightPoint, darkPoint2, lightPoint2, _WaveSpeed, _Scale,
                                           _WindInfluence, _Alpha), (), ())

protected:
    void ApplyProperties(engine::render::PropertyBlock& block, const engine::render::Display& renderer) override;

private:
    engine::core::ObjectRef<engine::render::SpriteDisplay> spriteRenderer_;
    bool looked_ = false;
};

// A mesh whose vertices seem to sway: "_frequency", "_strength" and "_InvertEffects" (1 when
// inverted, else 0).
class PseudoVertexMoveParameters final : public MaterialParameters {
public:
    using MaterialParameters::ApplyProperties;
    float strength = 0.3f, frequency = 0.5f;
    bool invertEffect = false;
    // The property ids, taken when the component is made.
    const int frequencyNum, strengthNum, checkEffectNum;

    PseudoVertexMoveParameters();
    PseudoVertexMoveParameters(const PseudoVertexMoveParameters& other);

    BOOST_DESCRIBE_CLASS(PseudoVertexMoveParameters, (), (strength, frequency, invertEffect), (), ())

protected:
    void ApplyProperties(engine::render::PropertyBlock& block, const engine::render::Display& renderer) override;
};

}  // namespace tamrows::client
