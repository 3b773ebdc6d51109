#pragma once

#include <vector>

#include "engine/math/color.h"

namespace engine::math {

// A colour key of a `ColorGradient`: the red, green and blue of `color` at `time` (0…1).
struct GradientColorKey {
    Color color;
    float time = 0;
};

// An alpha key of a `ColorGradient`.
struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
};

// A colour over [0, 1]: colour and alpha keys, each sorted by time, interpolated linearly and held
// outside the first and last key. Without colour keys the colour is white, without alpha keys the
// alpha is 1.
class ColorGradient {
public:
    ColorGradient() = default;
    // The gradient of the given keys, each list sorted by time.
    ColorGradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    // The colour at `time`.
    Color Evaluate(float time) const;

    // The colour keys, sorted by time.
    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    // The alpha keys, sorted by time.
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace engine::math
