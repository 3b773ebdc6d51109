#pragma once

#include <vector>

namespace engine::math {

// One key of a `Curve`: the value at `time` and the slopes arriving (`inSlope`) and leaving
// (`outSlope`). An infinite slope holds the key's value up to the next key (a step).
struct CurveKey {
    float time = 0;
    float value = 0;
    float inSlope = 0;
    float outSlope = 0;
    friend constexpr bool operator==(const CurveKey&, const CurveKey&) = default;
};

// A piecewise cubic Hermite curve over keys sorted by time (equal times keep their given order).
// Outside the first and last key it holds their values; with no key it is 0 everywhere.
class Curve {
public:
    Curve() = default;
    // The curve through `keys`, sorted by time.
    explicit Curve(std::vector<CurveKey> keys);

    // The curve of value `v` over [0, 1] (two keys, zero slopes).
    static Curve Constant(float v);

    // The value at `time`.
    float Evaluate(float time) const;

    // The keys, sorted by time.
    const std::vector<CurveKey>& keys() const { return keys_; }

    // Adds a key in its place by time (after keys of the same time).
    void AddKey(CurveKey key);

private:
    std::vector<CurveKey> keys_;
};

}  // namespace engine::math
