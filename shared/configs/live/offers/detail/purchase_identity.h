#pragma once

#include <optional>
#include <string>

#include "shared/profile/economy/purchase_data.h"

namespace tamrows::configs::detail {

// Answers the economy's purchase interface for a config class whose persisted field is itself
// named purchaseId (a member and a method cannot share that name in one class).
class PurchaseIdentity : public IPurchaseData {
public:
    std::optional<std::string> purchaseId() const final { return PurchaseIdText(); }

protected:
    // The purchase's id.
    virtual std::optional<std::string> PurchaseIdText() const = 0;
};

}  // namespace tamrows::configs::detail
