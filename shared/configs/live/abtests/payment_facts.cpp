/*
 * Finds the player's payments through the profile's modules: Current passes the current profile to
 * Of, which casts the module to the interface.
 */
#include "shared/configs/live/abtests/payment_facts.h"

#include "shared/configs/live/offers/purchases.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/profile.h"

namespace tamrows::configs {

const IPurchaseData* PaymentHistoryEntry::GetPurchaseIfExists() const {
    return purchase ? PurchasesList::GetPurchaseByPurchaseId(purchase) : nullptr;
}

const IPaymentFacts& IPaymentFacts::Of(korv::Profile& profile) {
    const korv::ModuleBase& module = profile.GetModule("Payments", true);
    // The pointer form of the cast yields null on a mismatch, so the check below can throw an
    // error that names the problem.
    const auto* facts = dynamic_cast<const IPaymentFacts*>(&module);
    if (!facts)
        throw korv::InvalidOperationException("The Payments module does not provide the payment history");
    return *facts;
}

const IPaymentFacts& IPaymentFacts::Current() {
    korv::Profile* profile = korv::Profile::current();
    if (profile == nullptr) throw korv::NullReferenceException("No current profile to read the payments of");
    return Of(*profile);
}

}  // namespace tamrows::configs
