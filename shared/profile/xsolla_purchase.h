#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tamrows {

// The web-shop purchase record a web-shop transaction carries and its statistics report: the
// shop's own id of the purchase, the package bought, and its base price in cents.
struct XsollaPurchase {
    std::optional<std::string> xsollaId;
    std::optional<std::string> packageId;
    std::int32_t basePriceCents = 0;
};

}  // namespace tamrows
