#include "engine/math/noise.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace engine::math {

namespace {

// 0…255 shuffled by a fixed linear congruential sequence, repeated twice so that lookups of
// sums need no wrapping.
constexpr std::array<std::uint8_t, 512> MakePermutation() {
    std::array<std::uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) p[i] = static_cast<std::uint8_t>(i);
    std::uint32_t state = 0x2545F491u;
    for (int i = 255; i > 0; --i) {
        state = state * 1664525u + 1013904223u;
        const int j = static_cast<int>((state >> 8) % static_cast<std::uint32_t>(i + 1));
        const std::uint8_t t = p[i];
        p[i] = p[j];
        p[j] = t;
    }
    std::array<std::uint8_t, 512> doubled{};
    for (int i = 0; i < 512; ++i) doubled[i] = p[i & 255];
    return doubled;
}

constexpr std::array<std::uint8_t, 512> kPermutation = MakePermutation();

float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// Dot product of the offset (x, y) with one of eight gradients picked by `hash`.
float Gradient(int hash, float x, float y) {
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}

}  // namespace

float Perlin2D(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const float fx = std::floor(x), fy = std::floor(y);
    // The cell index wraps every 256; fmod keeps huge coordinates in range before the cast.
    const int xi = static_cast<int>(std::fmod(fx, 256.0f) + 256.0f) & 255;
    const int yi = static_cast<int>(std::fmod(fy, 256.0f) + 256.0f) & 255;
    const float dx = x - fx, dy = y - fy;
    const auto& p = kPermutation;
    const int aa = p[p[xi] + yi], ab = p[p[xi] + yi + 1];
    const int ba = p[p[xi + 1] + yi], bb = p[p[xi + 1] + yi + 1];
    const float u = Fade(dx), v = Fade(dy);
    const float bottom = Gradient(aa, dx, dy) + u * (Gradient(ba, dx - 1, dy) - Gradient(aa, dx, dy));
    const float top = Gradient(ab, dx, dy - 1) + u * (Gradient(bb, dx - 1, dy - 1) - Gradient(ab, dx, dy - 1));
    const float n = bottom + v * (top - bottom);
    // The eight gradients keep n within [−1, 1]; the clamp guards the last rounding step.
    return std::fmin(1.0f, std::fmax(0.0f, (n + 1) * 0.5f));
}

}  // namespace engine::math
