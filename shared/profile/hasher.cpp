#include "shared/profile/hasher.h"

#include <bit>

namespace tamrows {

std::int32_t Hasher::FloatHash(float f) noexcept {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(f);
    constexpr std::uint32_t exponentMask = 0x7F800000u;
    // Zeros of either sign and NaNs of any payload collapse onto one value each.
    if (((bits - 1u) & 0x7FFFFFFFu) >= exponentMask) return static_cast<std::int32_t>(bits & exponentMask);
    return static_cast<std::int32_t>(bits);
}

}  // namespace tamrows
