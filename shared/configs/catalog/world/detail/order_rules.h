#pragma once

// Small rules shared by the order board, plane and trader generators.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "shared/framework/core/arithmetic.h"

namespace tamrows::configs::detail {

// The entry at `index` clamped into the array; T's default for an empty array.
template <class T>
T Clamped(const std::vector<T>& values, std::int32_t index) {
    if (values.empty()) return T{};
    const auto last = static_cast<std::int32_t>(values.size()) - 1;
    return values[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

// A single-precision product taken to the nearest integer, halves to even.
inline std::int32_t RoundHalfEven(float value) { return korv::RoundToInt32(static_cast<double>(value)); }

}  // namespace tamrows::configs::detail
