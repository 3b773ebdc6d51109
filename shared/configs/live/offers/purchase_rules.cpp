/*
 * A payment runs in two steps that share one PaymentPreProcessInfo: CalculatePreProcessInfo
 * collects the rewards and, for offers, the handling offer, then Purchase awards and records.
 * Kinds with fixed content award their own configured rewards in Purchase, not info.rewards.
 * OfferDynamicPurchaseData awards exactly what info.rewards holds, so its first step must have run
 * on the same info. Offer kinds also hand the payment to the current profile's offers module, and
 * bundle, cash and OfferPurchaseData payments end in PurchaseData::Purchase, which sends the
 * statistics event.
 */
#include <algorithm>

#include "shared/configs/catalog/core/energy_stacks.h"
#include "shared/configs/live/abtests/ab_test_offer_kinds.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/abtests/payment_facts.h"
#include "shared/configs/live/offers/detail/offer_package_rules.h"
#include "shared/configs/live/offers/live_offer.h"
#include "shared/configs/live/offers/offer_facts.h"
#include "shared/configs/live/offers/payments_data.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/economy/inventory.h"
#include "shared/economy/transaction_extra.h"
#include "shared/framework/core/system_errors.h"
#include "shared/profile/stat_event.h"

namespace tamrows::configs {

namespace {

// Whether any of the bundles is this one.
bool Lists(const std::vector<std::shared_ptr<BundlePurchaseData>>& bundles, const BundlePurchaseData& bundle) {
    // Compares addresses, so a copy with equal fields does not count as listed.
    return std::any_of(bundles.begin(), bundles.end(), [&](const auto& listed) { return listed.get() == &bundle; });
}

// The current profile's Offers module for writing; NullReferenceException without a profile.
IOfferFacts& RequireOffers() {
    IOfferFacts* offers = IOfferFacts::Current(false);
    if (offers == nullptr) throw korv::NullReferenceException("No current profile to hand the payment to its offer");
    return *offers;
}

}  // namespace

namespace detail {

void PreProcessOfferPackage(const IPurchaseData& purchase, const std::vector<ItemStack>& rewards,
                            PaymentPreProcessInfo& info) {
    std::shared_ptr<OfferBase> offer;
    OfferInfo* record = nullptr;
    // Looking up the handler only reads the profile. Without a profile or a handling offer,
    // purchasable keeps its value and the rewards are still added below.
    if (const IOfferFacts* offers = IOfferFacts::Current(true); offers && offers->TryGetOfferHandlingPayment(purchase, offer, record)) {
        info.purchasable = offer;
    }
    info.rewards.insert(info.rewards.end(), rewards.begin(), rewards.end());
}

void AwardOfferPackage(const IPurchaseData& purchase, const std::vector<ItemStack>& rewards,
                       const TransactionInfo& transaction, PaymentPreProcessInfo& info) {
    transaction.Award(ConvertSpecialEnergyToRegularWhenNoExpeditionsActive(rewards));
    // The offer gets the payment after the package is awarded. The result is ignored here, unlike
    // in OfferDynamicPurchaseData::Purchase, where it decides the return value.
    RequireOffers().OfferPurchase(purchase, info, transaction);
}

}  // namespace detail

std::shared_ptr<Pricepoint> PurchaseData::GetPricepoint() const {
    const ABTestChangeAllPricepoints* test = nullptr;
    std::shared_ptr<Pricepoint> replacement;
    // The order matters: a missing price point ends the test before get() is passed on, and test
    // is read only once GetAbTestByType has succeeded. priceCents() and pricepointStoreId() do not
    // come through here and keep reading the configured price point.
    if (pricepoint && ABTestsData::GetAbTestByType(test, nullptr) && test->TryGetReplacement(pricepoint.get(), replacement)) {
        return replacement;
    }
    return pricepoint;
}

bool PurchaseData::CalculatePreProcessInfo(PaymentPreProcessInfo&) const { return true; }

bool PurchaseData::Purchase(const TransactionInfo& transaction, PaymentPreProcessInfo& info) const {
    // Resolved once, so the package id and the payment package in the event describe the same
    // price point even when an A/B test replaces it.
    const std::shared_ptr<Pricepoint> price = GetPricepoint();
    const TransactionExtra* extra = transaction.extra.get();
    StatEvent event("OfferTransaction");
    // Without a price point the event falls back to purchaseId; without an extra it carries no
    // transaction id and a cost of 0.
    event.Field("package_id", price ? price->storeId : purchaseId)
        .TransactionId(extra ? extra->transactionId : std::nullopt)
        .Field("gross_amount_usd", static_cast<double>(extra ? extra->costUsd() : 0.0f))
        .SetItemOrComponent(info.purchasable.get())
        .PaymentPackage(static_cast<const IPurchaseData*>(this), price.get())
        .Send();
    return true;
}

bool BundlePurchaseData::Purchasable() const {
    const ABTestBankBundles* bankBundles = nullptr;
    if (ABTestsData::GetAbTestByType(bankBundles, nullptr)) {
        // While the test is active, bundlesToHide wins over bundlesToShow, and a bundle in neither
        // list still follows its own hidden flag.
        if (Lists(bankBundles->bundlesToHide, *this)) return false;
        if (hidden && !Lists(bankBundles->bundlesToShow, *this)) return false;
    } else if (hidden) {
        return false;
    }
    // With a limit of 3, two earlier payments still pass and the third one closes the bundle.
    if (purchaseLimit >= 1 && IPaymentFacts::Current().CountPurchasesOfType(purchaseId) >= purchaseLimit) return false;
    if (levelRange.max >= 1 && !levelRange.Contains(Inventory::InstanceReadonly().level)) return false;
    // A range covering every group, such as the default {0, 5}, is accepted before PaymentsData is
    // needed. A narrower range refuses the bundle when there are no settings to read the group
    // from.
    if (paymentGroupRange.min <= 0 && paymentGroupRange.max > PaymentsData::MAX_PURCHASE_GROUP - 1) return true;
    const PaymentsData* settings = PaymentsData::Instance();
    return settings != nullptr && paymentGroupRange.Contains(settings->GetPurchaseGroup());
}

bool BundlePurchaseData::CalculatePreProcessInfo(PaymentPreProcessInfo& info) const {
    info.rewards.insert(info.rewards.end(), rewards.begin(), rewards.end());
    return true;
}

bool BundlePurchaseData::Purchase(const TransactionInfo& transaction, PaymentPreProcessInfo& info) const {
    transaction.Award(rewards);
    // The payment's own history entry is appended after this rule, so none yet means the first.
    if (firstPurchaseBonus.type != StackType::Nothing && firstPurchaseBonus.amount > 0 &&
        IPaymentFacts::Current().CountPurchasesOfType(purchaseId) == 0) {
        transaction.Award(firstPurchaseBonus);
    }
    return PurchaseData::Purchase(transaction, info);
}

bool CashPurchaseData::CalculatePreProcessInfo(PaymentPreProcessInfo& info) const {
    info.rewards.push_back(ItemStack::Cash(cashAmount));
    return true;
}

bool CashPurchaseData::Purchase(const TransactionInfo& transaction, PaymentPreProcessInfo& info) const {
    transaction.Award(ItemStack::Cash(cashAmount));
    return PurchaseData::Purchase(transaction, info);
}

bool OfferPurchaseData::CalculatePreProcessInfo(PaymentPreProcessInfo& info) const {
    detail::PreProcessOfferPackage(*this, rewards, info);
    return true;
}

bool OfferPurchaseData::Purchase(const TransactionInfo& transaction, PaymentPreProcessInfo& info) const {
    detail::AwardOfferPackage(*this, rewards, transaction, info);
    return PurchaseData::Purchase(transaction, info);
}

bool OfferDynamicPurchaseData::CalculatePreProcessInfo(PaymentPreProcessInfo& info) const {
    // A missing profile just refuses the payment at this step, whereas Purchase throws through
    // RequireOffers.
    IOfferFacts* offers = IOfferFacts::Current(false);
    return offers != nullptr && offers->TryCalculatePreProcessInfo(*this, info);
}

bool OfferDynamicPurchaseData::Purchase(const TransactionInfo& transaction, PaymentPreProcessInfo& info) const {
    // Read before OfferPurchase, which receives info by mutable reference and could change the
    // rewards.
    const bool awarded = !info.rewards.empty();
    if (awarded) transaction.Award(info.rewards);
    // Kept as a separate statement: written inside the return after "awarded ||", the call would
    // be skipped whenever rewards had been awarded, and the offer would not hear of its payment.
    const bool handled = RequireOffers().OfferPurchase(*this, info, transaction) != nullptr;
    return awarded || handled;
}

bool LiveOfferPurchase::CalculatePreProcessInfo(PaymentPreProcessInfo& info) const {
    detail::PreProcessOfferPackage(*this, rewards, info);
    return true;
}

// Does not go on to PurchaseData::Purchase, so no "OfferTransaction" event is sent from here.
bool LiveOfferPurchase::Purchase(const TransactionInfo& transaction, PaymentPreProcessInfo& info) const {
    detail::AwardOfferPackage(*this, rewards, transaction, info);
    return true;
}

}  // namespace tamrows::configs
