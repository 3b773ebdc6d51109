#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"

namespace tamrows {

// What the economy reads of a store purchase's config: its id and the share of its value that
// each currency carries. The monetization configs implement it. Read-only.
class IPurchaseData {
public:
    virtual ~IPurchaseData() = default;
    // The purchase's id, or none.
    virtual std::optional<std::string> purchaseId() const = 0;
    // The share of the purchase's value carried by the currency (times the USD cost for the
    // average currency cost).
    virtual float GetCurrencyValue(configs::CurrencyType type) const = 0;
};

// The web-shop purchase record a web-shop transaction carries.
struct XsollaPurchase {
    std::optional<std::string> xsollaId;
    std::optional<std::string> packageId;
    std::int32_t basePriceCents = 0;
};
BOOST_DESCRIBE_STRUCT(XsollaPurchase, (), (xsollaId, packageId, basePriceCents))

}  // namespace tamrows
