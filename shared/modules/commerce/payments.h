#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/live/abtests/payment_facts.h"
#include "shared/configs/live/offers/offer_info.h"
#include "shared/configs/live/offers/payment_records.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/contracts/billing_payments.h"
#include "shared/framework/core/task.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serializer_instance.h"
#include "shared/profile/collection.h"
#include "shared/economy/inventory.h"
#include "shared/profile/player_payment_facts.h"
#include "shared/profile/stat_event.h"

namespace tamrows::modules {

class XsollaWebPaymentMail;

// Predicates on a subscription state.
struct PaymentExtensions {
    // Active, Graced and Cancelled: the player still has the subscription's benefits.
    static bool IsActive(quarnel::billing::SubscriptionStatus status) noexcept;
    // Every state outside Active..Cancelled, Created included (also the state of a player who
    // never subscribed): no live subscription, so one may be bought.
    static bool IsTerminal(quarnel::billing::SubscriptionStatus status) noexcept;
};

// The player's real-money side: the lifetime value, the payment history, the guard against
// processing a store transaction twice, the subscription, the payment group and the store
// purchases announced and not yet processed. The configuration rules read it through
// configs::IPaymentFacts, the statistics and the energy rules through IPlayerPaymentFacts. A
// profile module: changed only inside its requests, the login and the rules that award
// purchases, on the profile's thread. The "[PAYMENT]" lines go to the player's debug log.
class Payments : public korv::Module<Payments>, public configs::IPaymentFacts, public IPlayerPaymentFacts {
public:
    // The provider name web-shop statistics carry (not stored).
    static constexpr const char* XsollaPaymentProvider = "xsolla";

    // The sum of the US-dollar cost of every processed paid store and web-shop payment.
    double ltv = 0;
    // Every processed payment, in time order.
    std::vector<configs::PaymentHistoryEntry> history;
    // The store transaction id of the last processed one-time store payment.
    std::optional<std::string> lastTransactionId;
    // The billing transaction id of the subscription while it lives.
    std::optional<std::string> subTransactionId;
    // A quarnel::billing::SubscriptionStatus; 0 for a player who never subscribed.
    std::int32_t subscriptionState = 0;
    // The highest group the payment settings gave while the player was not dormant; 0 while
    // dormant, -1 before the first computation.
    std::int32_t maxOldPaymentGroup = -1;
    // The group of the whole history; 0 without payments or while dormant.
    std::int32_t cachedPaymentGroup = 0;
    // Announced store purchases by the price point's store id.
    StringCollection<std::shared_ptr<configs::PaymentPreProcessInfo>> pendingPayments;

    // The response of a processed store payment.
    class PaymentResponse : public Inventory::RewardsResponse {
    public:
        // The purchase that was paid; null for none.
        const IPurchaseData* purchase = nullptr;
        // The payment's status: -1 for a failure, 2 for a transaction processed before.
        quarnel::billing::PaymentStatus result = quarnel::billing::PaymentStatus::Created;
        // The price in the payment's currency.
        float cost = 0;
        // The payment started a subscription trial.
        bool isTrial = false;

        BOOST_DESCRIBE_CLASS(PaymentResponse, (Inventory::RewardsResponse), (purchase, result, cost, isTrial), (), ())
    };

    // Queries ------------------------------------------------------------------------------------
    // PaymentExtensions::IsActive of the stored state.
    bool subscriptionActive() const noexcept;
    // The payment group the rules use (the pay-group override A/B action's, else the cached
    // group's) and whether the player is sleeping (that group below 1).
    static std::int32_t GetPaymentsGroup(bool& isSleeping);
    // Writes that group and the sleeping flag into the offer record.
    static void GetPaymentsGroup(configs::OfferInfo& record);
    // The group of the whole history (see the payment settings' percentile and thresholds); 0
    // without payments or without loaded payment settings.
    std::int32_t CalculateCachedPaymentGroup() const;
    // False for a null purchase, else the purchase's own Purchasable.
    static bool CanBuy(const IPurchaseData* purchase);
    // Whether the history holds a payment of the purchase.
    bool IsBought(const IPurchaseData& purchase) const;

    // Changes --------------------------------------------------------------------------------------
    // Session start and every processed payment: refreshes maxOldPaymentGroup and the cached group
    // (0 while dormant; else it never falls), reporting a changed group as "SegmentComfortAssign".
    // Nothing while no payment settings are loaded.
    void UpdatePaymentGroup();
    // Stores the subscription state; a change between active and inactive first brings the Normal
    // energy up to date under the old state and reports it; a terminal state clears
    // subTransactionId.
    void SetSubscriptionStatus(quarnel::billing::SubscriptionStatus status, const std::optional<std::string>& transactionId);
    // Awards a purchase outside the store flow (web tokens, an operator's grant): the purchase's
    // pre-process and Purchase, else its computed rewards; then the payment event and the
    // statistics event. The history, ltv and the payment group are not touched.
    // InvalidOperationException when the purchase refuses or awards nothing.
    void AwardPurchase(const IPurchaseData& purchase, const TransactionInfo& transaction, StatEvent statEvent);
    // The login's checks on the server, after the previous subscription state was recorded:
    // UpdatePaymentGroup.
    korv::Task<void> PerformOnSessionStartChecks();

    // The stacks of a web-shop purchase's content lines (validated award lines). A line that does
    // not parse, is invalid or has an amount below 1 is logged and skipped; null gives none.
    static std::vector<configs::ItemStack> ConvertAwards(const std::optional<std::vector<std::string>>& lines);

    // The facts of the lower libraries -----------------------------------------------------------
    const std::vector<configs::PaymentHistoryEntry>& PaymentHistory() const override { return history; }
    korv::Timestamp lastOrInstall() const override;
    std::int32_t GetMaxOldPaymentGroup() const override { return maxOldPaymentGroup; }
    std::int32_t GetCachedPaymentGroup() const override { return cachedPaymentGroup; }
    std::vector<configs::PaymentHistoryEntry> GetPurchasesSince(korv::Timestamp time) const override;
    double GetLtv() const override { return ltv; }
    bool IsSubscriptionActive() const override { return subscriptionActive(); }

    // Requests -----------------------------------------------------------------------------------
    // Announces a store purchase before it is made in the store (client and server).
    class PreProcessPayment : public Request<> {
    public:
        const IPurchaseData* purchase = nullptr;
        void Process(Payments& module) override;
        BOOST_DESCRIBE_CLASS(PreProcessPayment, (Request<>), (purchase), (), ())
    };
    // Processes a store payment with the billing service (server only).
    class ProcessPayment : public AsyncRequest<PaymentResponse> {
    public:
        // The store platform id ("google", ...).
        std::optional<std::string> platform;
        std::shared_ptr<configs::Pricepoint> pricepoint;
        // The store's transaction id.
        std::optional<std::string> transactionId;
        // The local price as the store reports it.
        std::optional<std::string> cost;
        // The ISO currency code.
        std::optional<std::string> currency;
        std::optional<std::string> appsflyerId;
        bool gdprApplies = false;
        bool adPersonalizationEnabled = false;
        bool adUserDataEnabled = false;

        korv::Task<void> Process(Payments& module, PaymentResponse& response) override;
        BOOST_DESCRIBE_CLASS(ProcessPayment, (AsyncRequest<PaymentResponse>),
                             (platform, pricepoint, transactionId, cost, currency, appsflyerId, gdprApplies,
                              adPersonalizationEnabled, adUserDataEnabled),
                             (), ())

    private:
        // From the billing call on: records the payment, awards an accepted one and queues its
        // completion report. Its failures are the caller's to report.
        korv::Task<void> Settle(Payments& module, PaymentResponse& response, const IPurchaseData* purchase,
                                configs::PaymentPreProcessInfo* pending, const std::string& playerId);
    };
    // Processes the web-shop payment mail in the mailbox (server only): a gift awards its
    // contents at once, a paid payment is recorded with the billing service first; an awarded
    // payment's mail is accepted (removed), a failed or invalid one stays. A mailGuid that names
    // no web-shop payment mail fails the request.
    class XSollaPayment : public AsyncRequest<Inventory::RewardsResponse> {
    public:
        // The guid of the web-shop payment mail.
        std::optional<std::string> mailGuid;
        std::optional<std::string> appsflyerId;
        bool gdprApplies = false;
        bool adPersonalizationEnabled = false;
        bool adUserDataEnabled = false;

        korv::Task<void> Process(Payments& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(XSollaPayment, (AsyncRequest<Inventory::RewardsResponse>),
                             (mailGuid, appsflyerId, gdprApplies, adPersonalizationEnabled, adUserDataEnabled), (), ())

    private:
        // From the billing call on; its failures are the caller's to report.
        korv::Task<void> Settle(const XsollaWebPaymentMail& mail, const std::string& playerId);
    };
    // Buys a purchase with web tokens.
    class WebTokenPayment : public Request<Inventory::RewardsResponse> {
    public:
        const IPurchaseData* purchase = nullptr;
        void Process(Payments& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(WebTokenPayment, (Request<Inventory::RewardsResponse>), (purchase), (), ())
    };

    BOOST_DESCRIBE_CLASS(Payments, (),
                         (ltv, history, lastTransactionId, subTransactionId, subscriptionState, maxOldPaymentGroup,
                          cachedPaymentGroup, pendingPayments),
                         (), ())
};

// The stacks a web-shop payment awarded; its JSON text goes to the billing service as the
// payment's meta text.
class XsollaPaymentMetaInfo {
public:
    std::vector<configs::ItemStack> rewards;
    BOOST_DESCRIBE_CLASS(XsollaPaymentMetaInfo, (), (rewards), (), ())
};

// The web-token price of a price in US cents: cents / centsPerToken in single precision, rounded
// half to even.
std::int32_t WebTokenPrice(std::int32_t priceCents, std::int32_t centsPerToken);

}  // namespace tamrows::modules

template <>
struct korv::SerializationTraits<tamrows::modules::Payments> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
    static constexpr auto allowDeletion = korv::Members("subTransactionId");
};
#define TAMROWS_PAYMENTS_TRAITS(Name) KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::Payments::Name)
TAMROWS_PAYMENTS_TRAITS(PaymentResponse)
TAMROWS_PAYMENTS_TRAITS(PreProcessPayment)
TAMROWS_PAYMENTS_TRAITS(ProcessPayment)
TAMROWS_PAYMENTS_TRAITS(WebTokenPayment)
TAMROWS_PAYMENTS_TRAITS(XSollaPayment)
#undef TAMROWS_PAYMENTS_TRAITS
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::XsollaPaymentMetaInfo)

// Made once, in a source file of the library (see KORV_EXTERN_SERIALIZER).
KORV_EXTERN_SERIALIZER(tamrows::modules::Payments)
KORV_EXTERN_SERIALIZER(tamrows::modules::Payments::PaymentResponse)
KORV_EXTERN_SERIALIZER(tamrows::modules::Payments::PreProcessPayment)
KORV_EXTERN_SERIALIZER(tamrows::modules::Payments::ProcessPayment)
KORV_EXTERN_SERIALIZER(tamrows::modules::Payments::WebTokenPayment)
KORV_EXTERN_SERIALIZER(tamrows::modules::Payments::XSollaPayment)
KORV_EXTERN_SERIALIZER(tamrows::modules::XsollaPaymentMetaInfo)
