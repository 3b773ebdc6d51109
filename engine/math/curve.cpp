/*
 * Evaluates a cubic Hermite curve by searching for the two keys around the time, which relies on
 * the constructor and AddKey both keeping keys_ sorted.
 */
#include "engine/math/curve.h"

#include <cmath>

#include "engine/math/detail/sorted_keys.h"

namespace engine::math {

Curve::Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) { detail::SortByTime(keys_); }

Curve Curve::Constant(float v) { return Curve({{0, v, 0, 0}, {1, v, 0, 0}}); }

void Curve::AddKey(CurveKey key) { detail::InsertByTime(keys_, key); }

float Curve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (!(time > keys_.front().time)) return keys_.front().value;  // NaN holds the first value
    if (time >= keys_.back().time) return keys_.back().value;
    const std::size_t upper = detail::UpperKey(keys_, time);
    const CurveKey& a = keys_[upper - 1];
    const CurveKey& b = keys_[upper];
    const float span = b.time - a.time;
    // An infinite slope would spoil the sum below, so the segment holds its left value and jumps
    // at b.time.
    if (!std::isfinite(a.outSlope) || !std::isfinite(b.inSlope)) return a.value;
    const float s = (time - a.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Slopes are per unit of time, so span rescales them to s. Keys (0, 0) and (2, 4) with zero
    // slopes give s = 0.5, h01 = 0.5 and value 2 at time 1.
    return h00 * a.value + h10 * span * a.outSlope + h01 * b.value + h11 * span * b.inSlope;
}

}  // namespace engine::math
