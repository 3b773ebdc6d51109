/*
 * Formats a number in two steps: the standard library produces the shortest scientific digits that
 * read back to the same value, and Layout rearranges those digits without rounding them. The float
 * and double overloads differ only in the type converted and the precision passed on. Special
 * values return before any digits are made.
 */
#include "shared/profile/detail/invariant_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace tamrows::detail {
namespace {

// Lays out the shortest scientific digits ("d.ddde±x") in fixed or exponent notation.
std::string Layout(std::string_view scientific, int precision) {
    std::string sign;
    if (!scientific.empty() && scientific.front() == '-') {
        sign = "-";
        scientific.remove_prefix(1);
    }
    const std::size_t e = scientific.find('e');
    std::string digits;
    for (char c : scientific.substr(0, e)) {
        if (c != '.') digits += c;
    }
    // atoi accepts the explicit plus sign, so "1.5e+20" gives 20.
    const int exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());
    // The sign survives, so negative zero becomes "-0".
    if (digits == "0") return sign + "0";
    // With precision 15, 1e15 has one digit and exponent 15, giving "1E+15", while
    // 12345678901234568 has 17 digits and exponent 16, so it stays fixed.
    if (exponent >= std::max(static_cast<int>(digits.size()), precision) || exponent < -4) {
        std::string text = sign + digits.substr(0, 1);
        if (digits.size() > 1) text += "." + digits.substr(1);
        const int magnitude = std::abs(exponent);
        text += exponent < 0 ? "E-" : "E+";
        if (magnitude < 10) text += '0';
        return text + std::to_string(magnitude);
    }
    // 0.00015 has digits "15" and exponent -4, so three zeros follow the point.
    if (exponent < 0) return sign + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    const auto integral = static_cast<std::size_t>(exponent + 1);
    // 1500 has digits "15" and exponent 3: four integral places, two of them padded.
    if (digits.size() <= integral) return sign + digits + std::string(integral - digits.size(), '0');
    return sign + digits.substr(0, integral) + "." + digits.substr(integral);
}

template <class T>
std::string Format(T value, int precision) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific);
    return Layout(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)), precision);
}

}  // namespace

std::string InvariantNumberText(double value) { return Format(value, 15); }
std::string InvariantNumberText(float value) { return Format(value, 7); }

}  // namespace tamrows::detail
