/*
 * Checks how curves and colour gradients order their keys, interpolate between them and behave
 * outside their time range. Expected values are worked out by hand from the key values and slopes.
 * Keys are passed out of order on purpose, since evaluation has to give the same result as for
 * sorted ones.
 */
#include "engine/math/curve.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/math/color_gradient.h"

namespace engine::math {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// With zero slopes a segment from 0 to 1 follows 3t² - 2t³, so at 0.25 it gives 0.1875 - 0.03125 =
// 0.15625. Slopes of 1 reproduce the straight line. An infinite slope in the left key holds its
// value 2 until the next key takes over at time 1.
TEST(CurveTest, EvaluatesHermiteSegmentsAndClamps) {
    const Curve rise({{0, 0, 0, 0}, {1, 1, 0, 0}});
    const Curve unsorted({{1, 1, 0, 0}, {0, 0, 0, 0}});
    const Curve flat({{0, 0, 0, 0}, {1, 0, 0, 0}});
    const Curve linear({{0, 0, 1, 1}, {2, 2, 1, 1}});
    const Curve step({{0, 2, 0, kInf}, {1, 5, 0, 0}});
    const Curve constant = Curve::Constant(3);
    const Curve three({{0, 0, 0, 0}, {1, 1, 0, 0}, {3, -1, 0, 0}});
    struct Case {
        const Curve* curve;
        float time, expected;
    };
    const Case cases[] = {
        {&rise, 0.25f, 0.15625f}, {&rise, 0.5f, 0.5f},  {&rise, -1, 0},   {&rise, 2, 1},
        {&unsorted, 0.25f, 0.15625f},
        {&flat, -1, 0},           {&flat, 0.3f, 0},     {&flat, 0.5f, 0}, {&flat, 7, 0},
        {&linear, 0.5f, 0.5f},    {&linear, 1.5f, 1.5f},
        {&step, 0.5f, 2},         {&step, 1, 5},
        {&three, 2, 0},           {&three, 1, 1},       {&three, 5, -1},
        {&constant, 0.4f, 3}, {&constant, -2, 3},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.curve->Evaluate(c.time), c.expected) << c.time;
    // A curve without keys evaluates to 0.
    EXPECT_EQ(Curve().Evaluate(0.5f), 0.0f);
    EXPECT_EQ(unsorted.keys().back().time, 1.0f);
    EXPECT_EQ(Curve::Constant(3).keys().back().time, 1.0f);
}

TEST(CurveTest, AddKeyKeepsTimeOrder) {
    Curve curve;
    // The repeated 0.5 must be kept as a key of its own, hence four keys below. At 0.25 the curve
    // is halfway between (0, 0) and (0.5, 1) with flat slopes, which gives 0.5.
    for (float time : {0.5f, 0.0f, 1.0f, 0.5f}) curve.AddKey({time, time * 2, 0, 0});
    ASSERT_EQ(curve.keys().size(), 4u);
    for (std::size_t i = 1; i < curve.keys().size(); ++i) {
        EXPECT_LE(curve.keys()[i - 1].time, curve.keys()[i].time);
    }
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.5f);
}

TEST(ColorGradientTest, WhiteToBlackInFiveSamples) {
    // Colour and alpha have separate key lists. The colour keys are given last-first, and alpha
    // falls from 1 to 0.5 while the colour goes from white to black, so alpha at t is 1 - t/2.
    const ColorGradient gradient({{{0, 0, 0, 1}, 1}, {{1, 1, 1, 1}, 0}}, {{1, 0}, {0.5f, 1}});
    const float times[] = {0, 0.25f, 0.5f, 0.75f, 1};
    const float expected[] = {1, 0.75f, 0.5f, 0.25f, 0};
    for (int i = 0; i < 5; ++i) {
        const Color c = gradient.Evaluate(times[i]);
        EXPECT_FLOAT_EQ(c.r, expected[i]);
        EXPECT_FLOAT_EQ(c.g, expected[i]);
        EXPECT_FLOAT_EQ(c.b, expected[i]);
        EXPECT_FLOAT_EQ(c.a, 1 - times[i] * 0.5f);
    }
    EXPECT_EQ(gradient.colorKeys().front().time, 0.0f);
    EXPECT_EQ(gradient.Evaluate(-1), (Color{1, 1, 1, 1}));
    EXPECT_EQ(gradient.Evaluate(2), (Color{0, 0, 0, 0.5f}));
    EXPECT_EQ(ColorGradient().Evaluate(0.3f), (Color{1, 1, 1, 1}));
}

}  // namespace
}  // namespace engine::math
