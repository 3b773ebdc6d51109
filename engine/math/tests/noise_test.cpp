/*
 * Checks the 2D noise function and the global random source. The noise tests rely on its range,
 * smoothness, fixed value at whole coordinates and period. The random tests rely on one sequence
 * shared by the whole process, so each reseeds before comparing draws.
 */
#include "engine/math/noise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/math/global_random.h"

namespace engine::math {
namespace {

TEST(Perlin2DTest, BoundedContinuousAndHalfOnTheLattice) {
    float lo = 1, hi = 0;
    // The fractional steps scatter 10,000 samples between lattice points, on both sides of zero. A
    // move of 0.001 may change the result by less than 0.01, which would expose a jump at a cell
    // border.
    for (int i = 0; i < 100; ++i) {
        for (int j = 0; j < 100; ++j) {
            const float x = i * 0.173f - 8.3f, y = j * 0.291f - 13.1f;
            const float v = Perlin2D(x, y);
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            EXPECT_LT(std::fabs(Perlin2D(x + 1e-3f, y) - v), 0.01f);
            EXPECT_LT(std::fabs(Perlin2D(x, y + 1e-3f) - v), 0.01f);
        }
    }
    EXPECT_GT(hi - lo, 0.3f);  // it is noise, not a constant
    // Whole coordinates must give 0.5, including negative ones and those around the period of 256.
    for (int x : {-300, -1, 0, 1, 7, 255, 256, 1000}) {
        for (int y : {-2, 0, 3, 511}) EXPECT_FLOAT_EQ(Perlin2D(float(x), float(y)), 0.5f);
    }
    EXPECT_NEAR(Perlin2D(1.3f, 2.7f), Perlin2D(1.3f + 256, 2.7f), 1e-4f);  // repeats every 256
    EXPECT_EQ(Perlin2D(NAN, 1), 0.5f);
    // Far beyond the range of an int, where only a result within 0 to 1 is required.
    const float far = Perlin2D(1e20f, -1e20f);
    EXPECT_TRUE(far >= 0 && far <= 1);
}

// Advances the shared sequence by n draws, so its result depends on the last Seed and on the draws
// made since.
std::vector<float> Draw(int n) {
    std::vector<float> values;
    for (int i = 0; i < n; ++i) values.push_back(GlobalRandom::Value());
    return values;
}

TEST(GlobalRandomTest, SeedRepeatsTheSequence) {
    for (std::uint64_t seed : {0ull, 42ull, 0xFFFFFFFFFFFFFFFFull}) {
        GlobalRandom::Seed(seed);
        const std::vector<float> first = Draw(1000);
        GlobalRandom::Seed(seed);
        EXPECT_EQ(Draw(1000), first);
        double sum = 0;
        for (float v : first) {
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
            sum += v;
        }
        // The mean of 1000 uniform draws strays by about 0.009, so 0.05 is generous; about 100
        // draws should fall below 0.1.
        EXPECT_NEAR(sum / 1000, 0.5, 0.05);
        EXPECT_GT(std::count_if(first.begin(), first.end(), [](float v) { return v < 0.1f; }), 50);
    }
    GlobalRandom::Seed(1);
    const std::vector<float> one = Draw(10);
    GlobalRandom::Seed(2);
    EXPECT_NE(Draw(10), one);
}

TEST(GlobalRandomDeathTest, AnotherThreadStops) {
    GlobalRandom::Value();
    // The statement runs in a child process, which must die with "main thread" in its error
    // output; the test process itself carries on.
    EXPECT_DEATH(std::thread([] { GlobalRandom::Value(); }).join(), "main thread");
}

}  // namespace
}  // namespace engine::math
