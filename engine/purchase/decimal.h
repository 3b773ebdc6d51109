#pragma once

#include <cstdint>
#include <string>

namespace engine::purchase {

// An exact decimal number: `digits` × 10^-`scale` (12.34 is digits 1234, scale 2), for prices
// that must not pass through binary fractions.
struct Decimal {
    std::int64_t digits = 0;
    int scale = 0;

    // `cents` / 100, exactly.
    static constexpr Decimal FromCents(std::int64_t cents) { return {cents, 2}; }
    // The number written out with exactly `scale` fraction digits ("12.34", "-0.05", "7").
    std::string ToString() const;
    // The same number, whatever the scales (1.50 equals 1.5). Scales from 0 to 18.
    bool operator==(const Decimal& other) const;
};

}  // namespace engine::purchase
