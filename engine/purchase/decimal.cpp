#include "engine/purchase/decimal.h"

#include <cstdlib>

namespace engine::purchase {

std::string Decimal::ToString() const {
    const bool negative = digits < 0;
    // Through unsigned, so the most negative value has a magnitude too.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(digits) : static_cast<std::uint64_t>(digits);
    const std::string all = std::to_string(magnitude);
    const std::size_t s = scale > 0 ? static_cast<std::size_t>(scale) : 0;
    const std::string padded = all.size() <= s ? std::string(s + 1 - all.size(), '0') + all : all;
    std::string text = negative ? "-" : "";
    text.append(padded, 0, padded.size() - s);
    if (s > 0) {
        text += '.';
        text.append(padded, padded.size() - s, s);
    }
    return text;
}

bool Decimal::operator==(const Decimal& other) const {
    // Compare as 128-bit values brought to the larger scale.
    __int128 a = digits, b = other.digits;
    for (int s = scale; s < other.scale; ++s) a *= 10;
    for (int s = other.scale; s < scale; ++s) b *= 10;
    return a == b;
}

}  // namespace engine::purchase
