#pragma once

#include <boost/describe/class.hpp>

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

}  // namespace tamrows::client
