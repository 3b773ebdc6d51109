#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shared/configs/catalog/item_stack.h"
#include "shared/profile/xsolla_purchase.h"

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

}  // namespace tamrows
