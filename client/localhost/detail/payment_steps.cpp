/*
 * Builds the two halves of a store purchase as script steps that meet only in the profile's stored
 * Payments: a pending entry under the price point's store id stops the announcement from applying
 * and lets the payment apply.
 */
#include "client/localhost/detail/payment_steps.h"

#include "client/localhost/detail/stored_modules.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/modules/commerce/payments.h"

namespace tamrows::client::detail {

const IPurchaseData* Purchase(const char* id) { return configs::PurchasesList::GetPurchaseByPurchaseId(std::string(id)); }

// The purchase must not be null; purchases whose price points share a store id count as announced
// together.
bool Announced(const korv::ProfileData& profile, const IPurchaseData* purchase) {
    return ReadModule<modules::Payments>(profile, "Payments").pendingPayments.ContainsKey(purchase->GetPricepoint()->storeId);
}

ScriptCommand AnnounceStep(std::string name, const char* purchase, std::function<bool(const korv::ProfileData&)> ready) {
    modules::Payments::PreProcessPayment announce;
    announce.purchase = Purchase(purchase);
    ScriptCommand step = ScriptCommand::Of(std::move(name), announce);
    step.applies = [bought = announce.purchase, ready = std::move(ready)](const korv::ProfileData& profile) {
        // The pending check comes first, so ready is not asked about a purchase already announced.
        return !Announced(profile, bought) && ready(profile);
    };
    return step;
}

ScriptCommand PayStep(std::string name, const char* purchase) {
    const IPurchaseData* bought = Purchase(purchase);
    ScriptCommand step = ScriptCommand::Prepared<modules::Payments::ProcessPayment>(
        std::move(name), [bought](const korv::ProfileData& profile, modules::Payments::ProcessPayment& payment) {
            const auto pricepoint = bought->GetPricepoint();
            payment.platform = kPaymentPlatform;
            payment.pricepoint = pricepoint;
            // An empty history gives store-1, three entries give store-4.
            payment.transactionId =
                "store-" + std::to_string(ReadModule<modules::Payments>(profile, "Payments").history.size() + 1);
            // The two cent digits are written separately to keep a leading zero: 1205 gives 12, 0
            // and 5, so 12.05.
            payment.cost = std::to_string(pricepoint->priceCents / 100) + "." + std::to_string(pricepoint->priceCents % 100 / 10) +
                           std::to_string(pricepoint->priceCents % 10);
            payment.currency = "USD";
        });
    step.applies = [bought](const korv::ProfileData& profile) { return Announced(profile, bought); };
    return step;
}

}  // namespace tamrows::client::detail
