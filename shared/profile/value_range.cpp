/*
 * Turns ranges into text, collapsing equal ends to a single number.
 */
#include "shared/profile/value_range.h"

#include "shared/profile/detail/invariant_number.h"

namespace tamrows {

std::string IntRange::ToString() const {
    if (min == max) return std::to_string(min);
    return std::to_string(min) + "-" + std::to_string(max);
}

std::string FloatRange::ToString() const {
    // std::to_string would pad the decimals, giving 2.500000 for 2.5.
    if (min == max) return detail::InvariantNumberText(min);
    return detail::InvariantNumberText(min) + "-" + detail::InvariantNumberText(max);
}

}  // namespace tamrows
