/*
 * Sorts both key lists once at construction, so that evaluation can search each list on its own
 * and then join the red, green and blue from one with the alpha from the other.
 */
#include "engine/math/color_gradient.h"

#include "engine/math/detail/sorted_keys.h"

namespace engine::math {

namespace {

// The keys around `time` and the fraction between them; `fallback` without keys.
template <class Key, class Get, class T>
T Interpolate(const std::vector<Key>& keys, float time, Get get, T fallback) {
    if (keys.empty()) return fallback;
    // The negated test also sends a NaN time to the first key. Past both tests a.time ≤ time <
    // b.time holds, so the division below never meets a zero span, even between keys of equal
    // time.
    if (!(time > keys.front().time)) return get(keys.front());
    if (time >= keys.back().time) return get(keys.back());
    const std::size_t upper = detail::UpperKey(keys, time);
    const Key& a = keys[upper - 1];
    const Key& b = keys[upper];
    const float s = (time - a.time) / (b.time - a.time);
    return get(a) + (get(b) - get(a)) * s;
}

}  // namespace

ColorGradient::ColorGradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys)
    : colorKeys_(std::move(colorKeys)), alphaKeys_(std::move(alphaKeys)) {
    detail::SortByTime(colorKeys_);
    detail::SortByTime(alphaKeys_);
}

Color ColorGradient::Evaluate(float time) const {
    Color c = Interpolate(
        colorKeys_, time, [](const GradientColorKey& k) { return Color{k.color.r, k.color.g, k.color.b, 0}; },
        Color{1, 1, 1, 0});
    c.a = Interpolate(alphaKeys_, time, [](const GradientAlphaKey& k) { return k.alpha; }, 1.0f);
    return c;
}

}  // namespace engine::math
