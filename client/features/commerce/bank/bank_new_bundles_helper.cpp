/*
 * Decides whether a bundle is new by combining the player's purchase count with a locally stored
 * time per bundle. Two windows apply to that time: a fixed one for a single bundle's badge, and
 * one from the payment settings for the overall mark. The overall answer is kept in static fields
 * next to the newest payment time it was computed for.
 */
#include "client/features/commerce/bank/bank_new_bundles_helper.h"

#include "shared/configs/live/abtests/payment_facts.h"
#include "shared/configs/live/offers/payments_data.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

constexpr std::int32_t kNewBundleDays = 30;

bool BoughtOnce(const configs::BundlePurchaseData& bundle) {
    // Without a profile there are no payments to count, so the bundle passes for not bought.
    if (korv::Profile::current() == nullptr) return false;
    return configs::IPaymentFacts::Current().CountPurchasesOfType(bundle.purchaseId) > 0;
}

// Whether the bundle's stored time is missing or earlier than `since`.
bool UnseenSince(const configs::BundlePurchaseData& bundle, korv::Timestamp since) {
    const BankNewBundlesHelper::VisitMap& visits = BankNewBundlesHelper::LastVisitBankSet::Get();
    const auto found = visits.find(bundle.fileId);
    // The comparison is strict: with a limit 30 days back, a time 40 days old counts as unseen,
    // while one exactly on the limit does not.
    return found == visits.end() || found->second < since;
}

}  // namespace

bool BankNewBundlesHelper::IsBundleNew(const configs::BundlePurchaseData& bundle) {
    if (BoughtOnce(bundle)) return false;
    return UnseenSince(bundle, korv::Timestamp::Now() - korv::Duration::Days(kNewBundleDays));
}

void BankNewBundlesHelper::MarkBundleOpened(const configs::BundlePurchaseData& bundle) {
    // Times are kept by fileId, whereas purchases are counted by purchaseId. Marking again
    // overwrites the earlier time.
    LastVisitBankSet::Get().insert_or_assign(bundle.fileId, korv::Timestamp::Now());
    hasNewBundlesLastPayment = korv::Timestamp::Never;
}

bool BankNewBundlesHelper::HasNewBundles(const std::vector<const configs::BundlePurchaseData*>& bundles) {
    const configs::PaymentsData* settings = configs::PaymentsData::Instance();
    // Missing settings fall back to the badge's 30 days. With a reset of 7 days, a bundle stamped
    // 10 days ago counts here but not in IsBundleNew.
    const korv::Duration reset = settings != nullptr ? settings->bundleNewNotificationReset : korv::Duration::Days(kNewBundleDays);
    const korv::Timestamp since = korv::Timestamp::Now() - reset;
    for (const configs::BundlePurchaseData* bundle : bundles) {
        if (bundle == nullptr || !bundle->Purchasable() || BoughtOnce(*bundle)) continue;
        if (UnseenSince(*bundle, since)) return true;
    }
    return false;
}

bool BankNewBundlesHelper::HasNewBundles() {
    if (korv::Profile::current() == nullptr) return false;
    const korv::Timestamp lastPayment = configs::IPaymentFacts::Current().last().time;
    // An unchanged payment time returns the stored answer without looking at the bundles, so the
    // passing of time alone does not refresh it.
    if (lastPayment == hasNewBundlesLastPayment) return hasNewBundlesResult;
    std::vector<const configs::BundlePurchaseData*> bundles;
    for (const IPurchaseData* purchase : configs::PurchasesList::GetAllPurchases()) {
        // Purchases of other kinds fail the cast and are left out.
        if (const auto* bundle = dynamic_cast<const configs::BundlePurchaseData*>(purchase)) bundles.push_back(bundle);
    }
    hasNewBundlesResult = HasNewBundles(bundles);
    hasNewBundlesLastPayment = lastPayment;
    return hasNewBundlesResult;
}

void BankNewBundlesHelper::ResetCache() {
    hasNewBundlesResult = false;
    hasNewBundlesLastPayment = korv::Timestamp::Never;
}

}  // namespace tamrows::client
