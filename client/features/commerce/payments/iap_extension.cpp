/*
 * Answers product and metadata lookups from the process-wide payment system and holds no state
 * itself. Each metadata lookup goes through the GetProduct beside it, so both give null in the
 * same cases.
 */
#include "client/features/commerce/payments/iap_extension.h"

#include "client/features/commerce/payments/global_payment_system.h"

namespace tamrows::client {

const engine::purchase::Product* IAPExtension::GetProduct(const IPurchaseData* purchase) {
    return GlobalPaymentSystem::Instance().GetProduct(purchase);
}

const engine::purchase::Product* IAPExtension::GetProduct(const std::shared_ptr<configs::Pricepoint>& pricepoint) {
    return GlobalPaymentSystem::Instance().GetProduct(pricepoint);
}

const engine::purchase::ProductMetadata* IAPExtension::GetMetadata(const IPurchaseData* purchase) {
    const engine::purchase::Product* product = GetProduct(purchase);
    // Points into the product instead of copying, so the result lasts no longer than the product
    // does.
    return product ? &product->metadata : nullptr;
}

const engine::purchase::ProductMetadata* IAPExtension::GetMetadata(const std::shared_ptr<configs::Pricepoint>& pricepoint) {
    const engine::purchase::Product* product = GetProduct(pricepoint);
    return product ? &product->metadata : nullptr;
}

}  // namespace tamrows::client
