#pragma once

#include <string>

namespace tamrows::detail {

// The invariant-culture text of a number as the statistics dictionaries carry it: the shortest
// text that reads back to the same value, in fixed notation for decimal exponents from -4 up to
// below the larger of its digit count and the type's precision (15 for double, 7 for float), else
// as "1.5E+20" / "1E-05";
// "NaN", "Infinity" and "-Infinity" for the special values.
std::string InvariantNumberText(double value);
std::string InvariantNumberText(float value);

}  // namespace tamrows::detail
