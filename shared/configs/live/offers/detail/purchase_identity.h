#pragma once

#include <optional>
#include <string>

#include "shared/profile/asset_reference.h"
#include "shared/economy/purchase_data.h"

namespace tamrows::configs::detail {

// Answers the economy's purchase interface for a config class whose persisted fields are
// themselves named purchaseId and purchaseIcon (a member and a method cannot share a name in one
// class).
class PurchaseIdentity : public IPurchaseData {
public:
    std::optional<std::string> purchaseId() const final { return PurchaseIdText(); }
    const AssetReference<Sprite>& purchaseIcon() const final { return PurchaseIconRef(); }

protected:
    // The purchase's id.
    virtual std::optional<std::string> PurchaseIdText() const = 0;
    // The icon of purchase buttons.
    virtual const AssetReference<Sprite>& PurchaseIconRef() const = 0;
};

}  // namespace tamrows::configs::detail
