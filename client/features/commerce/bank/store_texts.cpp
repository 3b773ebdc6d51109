/*
 * Turns what the store says about a product into display text. The constructors copy the store's
 * metadata, so Text() works from that snapshot and does not ask the store again. A missing
 * snapshot or an empty store string comes out as "-".
 */
#include "client/features/commerce/bank/store_texts.h"

#include <utility>

#include "client/features/commerce/payments/iap_extension.h"
#include "shared/configs/live/offers/purchases.h"

namespace tamrows::client {

namespace {

constexpr const char* kStoreTextMissing = "-";

std::optional<engine::purchase::ProductMetadata> CopyStoreMetadata(const engine::purchase::ProductMetadata* metadata) {
    if (metadata == nullptr) return std::nullopt;
    return *metadata;
}

// The store's text, or "-" when it gave none.
std::string StoreTextOrDash(const std::string& text) { return text.empty() ? std::string(kStoreTextMissing) : text; }

}  // namespace

LProduct::LProduct(const IPurchaseData* purchasable, StringType type)
    : purchasable_(purchasable), productMetadata_(CopyStoreMetadata(IAPExtension::GetMetadata(purchasable))), type_(type) {}

std::optional<std::string> LProduct::Text() const {
    if (!productMetadata_.has_value()) return std::string(kStoreTextMissing);
    switch (type_) {
        case StringType::Price:
            return StoreTextOrDash(productMetadata_->localizedPriceString);
        case StringType::Description:
            return StoreTextOrDash(productMetadata_->localizedDescription);
    }
    // Reached only by a type outside the two enum values, such as one cast from another integer.
    return std::string(kStoreTextMissing);
}

// The parameter is moved from first, so the metadata is looked up through the member. This relies
// on pricepoint_ being declared before productMetadata_.
LPricePoint::LPricePoint(std::shared_ptr<configs::Pricepoint> pricepoint)
    : pricepoint_(std::move(pricepoint)), productMetadata_(CopyStoreMetadata(IAPExtension::GetMetadata(pricepoint_))) {}

std::optional<std::string> LPricePoint::Text() const {
    if (!productMetadata_.has_value()) return std::string(kStoreTextMissing);
    return StoreTextOrDash(productMetadata_->localizedPriceString);
}

}  // namespace tamrows::client
