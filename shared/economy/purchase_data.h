#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "shared/configs/catalog/item_stack.h"
#include "shared/profile/asset_reference.h"
#include "shared/profile/xsolla_purchase.h"

namespace tamrows::configs {
class PaymentPreProcessInfo;
class Pricepoint;
}  // namespace tamrows::configs

namespace tamrows {

class TransactionInfo;

// A store purchase's config as the economy, the payments and the offers see it: its id, icon,
// pre-process rule, the share of its value that each currency carries, its award rule, whether it
// may be offered now and its store price point. The monetization configs implement it (the
// payment records and the price point are theirs, declared above the economy). Read-only; rules
// run inside a request on the profile's thread.
class IPurchaseData {
public:
    virtual ~IPurchaseData() = default;
    // The purchase's id, or none.
    virtual std::optional<std::string> purchaseId() const = 0;
    // The icon of purchase buttons.
    virtual const AssetReference<Sprite>& purchaseIcon() const = 0;
    // Fills the pre-process record (the rewards to expect, the owner that sells the purchase);
    // false refuses the payment.
    virtual bool CalculatePreProcessInfo(configs::PaymentPreProcessInfo& info) const = 0;
    // The share of the purchase's value carried by the currency (times the USD cost for the
    // average currency cost).
    virtual float GetCurrencyValue(configs::CurrencyType type) const = 0;
    // Awards and records a confirmed payment; false lets the payments module award info.rewards.
    virtual bool Purchase(const TransactionInfo& transaction, configs::PaymentPreProcessInfo& info) const = 0;
    // Whether the purchase may be offered now.
    virtual bool Purchasable() const = 0;
    // The store price point in force for the current player; null for none.
    virtual std::shared_ptr<configs::Pricepoint> GetPricepoint() const = 0;

    // The store id of a price point, through the reader the monetization configs install; null
    // for a null price point or while no reader is installed.
    static std::optional<std::string> StoreIdOf(const configs::Pricepoint* pricepoint);
    // Installs the store-id reader (start-up, before requests run).
    static void SetStoreIdReader(std::optional<std::string> (*reader)(const configs::Pricepoint&));
};

}  // namespace tamrows
