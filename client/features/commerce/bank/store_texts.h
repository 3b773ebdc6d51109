#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/purchase/purchase.h"
#include "shared/localization/lstring.h"

namespace tamrows {
class IPurchaseData;
}
namespace tamrows::configs {
class Pricepoint;
}

namespace tamrows::client {

// A store text of a product: its localized price or description as the store describes it, read
// once when the string is made; "-" when the store has no such text (no price point, the store not
// initialised, the product not described). Has no key and is never empty. Main thread.
class LProduct : public korv::localization::LString {
public:
    enum class StringType : std::int32_t { Price = 0, Description = 1 };

    LProduct(const IPurchaseData* purchasable, StringType type);

    const IPurchaseData* purchasable() const { return purchasable_; }
    StringType type() const { return type_; }
    const std::optional<engine::purchase::ProductMetadata>& productMetadata() const { return productMetadata_; }

    std::optional<std::string> Text() const override;
    const korv::localization::ILkey* keySource() const override { return nullptr; }
    bool empty() const override { return false; }

private:
    const IPurchaseData* purchasable_;
    std::optional<engine::purchase::ProductMetadata> productMetadata_;
    StringType type_;
};

// The store's localized price of a price point, read once when the string is made; "-" without
// one. Has no key and is never empty. Main thread.
class LPricePoint : public korv::localization::LString {
public:
    explicit LPricePoint(std::shared_ptr<configs::Pricepoint> pricepoint);

    const std::shared_ptr<configs::Pricepoint>& pricepoint() const { return pricepoint_; }
    const std::optional<engine::purchase::ProductMetadata>& productMetadata() const { return productMetadata_; }

    std::optional<std::string> Text() const override;
    const korv::localization::ILkey* keySource() const override { return nullptr; }
    bool empty() const override { return false; }

private:
    std::shared_ptr<configs::Pricepoint> pricepoint_;
    std::optional<engine::purchase::ProductMetadata> productMetadata_;
};

}  // namespace tamrows::client
