#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/features/commerce/payments/global_payment_system.h"
#include "client/features/commerce/payments/payment_state.h"
#include "client/gui/core/auto_screens.h"
#include "engine/purchase/purchase.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/lstring.h"
#include "shared/localization/static_localization.h"
#include "shared/modules/commerce/payments.h"
#include "shared/profile/system.h"

namespace korv {
class TypeRegistrar;
}
namespace tamrows {
class IPurchaseData;
}
namespace tamrows::configs {
class OfferPurchaseData;
class Pricepoint;
}
namespace tamrows::modules {
class XsollaWebPaymentMail;
}

namespace tamrows::client {

// A screen that presents a completed purchase itself (an offer screen that shows what its own
// package gave). While it is the top screen, the purchase flow hands it the first completed result
// instead of opening the purchase-complete screen. Main thread.
class IPaymentCompleteSuppress {
public:
    virtual ~IPaymentCompleteSuppress() = default;
    // Asked for a completed purchase and what it awarded. `showDefault` (false on entry) set true
    // asks for the purchase-complete screen after all; the answer is then its text-only flag.
    virtual bool ShouldSuppressPaymentComplete(const IPurchaseData* purchase, const std::vector<configs::ItemStack>& rewards,
                                               bool& showDefault) = 0;
};

// Runs every real-money purchase of a store product: the server pre-check, the purchase in the
// store (through the process-wide GlobalPaymentSystem), server processing of the store's receipt
// with its retry loop, and the queue of result notifications, which it shows as an automatic
// popup (priority 60). It also completes web-shop payments that arrive as mail, queues rewards of
// purchases paid outside the store and gives the status every purchase button shows. A client
// system, made anew on every initialisation; the payment states live on in the global payment
// system, the notification queue does not. Main thread.
class PaymentSystem : public System<PaymentSystem>, public IShowLaterScreen {
public:
    using Product = engine::purchase::Product;
    using PricepointPtr = std::shared_ptr<configs::Pricepoint>;

    enum class PaymentNotifyState : std::int32_t { Completed = 0, Failed = 1, Canceled = 2 };
    // One pending result notification.
    struct PaymentNotifyInfo {
        PricepointPtr pricepoint;
        PaymentNotifyState state = PaymentNotifyState::Completed;
        // The purchase the server answered with; null for none.
        const IPurchaseData* purchase = nullptr;
        // The purchase started a subscription's free trial.
        bool isTrial = false;
        std::vector<configs::ItemStack> rewards;
    };
    // What a price button shows.
    enum class ProductStatus : std::int32_t {
        Normal = 0,
        InProgress = 1,
        Unavailable = 2,
        SubscriptionActivated = 3,
        AlreadyPurchased = 4,
    };

    // The first wait between two processing requests answered 0; each later one doubles it, with
    // no cap.
    static constexpr float kFirstRetrySeconds = 5.0f;

    // The store connection, one per process (GlobalPaymentSystem::Instance()).
    static GlobalPaymentSystem& payment();
    // ISO currency code to display symbol: "USD" "$", "EUR" "€", "CNY" "元".
    static const std::map<std::string, std::string, std::less<>>& CurrencyCodeToChar();

    PaymentSystem();
    ~PaymentSystem() override;

    // Logs "Start init payments system", initialises the store connection with every price point
    // of the price-point list, follows its changes and sends every acknowledged or server-pending
    // payment for processing.
    void Init() override;
    // Stops following the store connection; a processing loop of this system ends at its next wake.
    void Dispose() override;
    // A change of the store connection: sends the acknowledged payments for processing.
    void PaymentChanged();
    // Every acknowledged payment (and, with `resend`, every server-pending one) becomes
    // ServerPending and goes to ServerPurchase.
    void SendActivePaymentsRequest(bool resend);

    // What a price button for the purchase shows.
    ProductStatus GetStatus(const IPurchaseData* purchase);
    // Starts buying the purchase when its status is Normal: the pre-check, then the store; opens
    // the in-progress screen at once. The payment state, or null when nothing was started.
    PaymentState* Purchase(const IPurchaseData* purchase);
    // The store product of a purchase or price point; null when the store has none.
    const Product* GetProduct(const IPurchaseData* purchase);
    const Product* GetProduct(const PricepointPtr& pricepoint);

    // Starts the server processing loop of the product's payment and returns at once. The loop
    // sends Payments.ProcessPayment, waits 5, 10, 20 ... seconds of engine time while the answer
    // is 0, and settles results 1 and 2 with the store. One loop per payment: a call for a payment
    // whose loop belongs to this system does nothing; a loop left by a disposed system ends at its
    // next wake (one awaiting its answer is taken over instead).
    void ServerPurchase(const Product& product, PaymentState& state);
    // Restarts server processing of a purchase held back for want of a recorded pre-check (state
    // UnknownPricepointTarget); nothing otherwise.
    void RetryUnknownPricepointTarget(const IPurchaseData* purchase);
    // Completes a web-shop payment received as mail; yields what the server awarded.
    korv::Task<std::vector<configs::ItemStack>> XSollaPurchase(const modules::XsollaWebPaymentMail& mail);
    // Queues a Completed notification for a purchase paid outside the store and tries to show it.
    void AddExternalPurchasePayment(const IPurchaseData* purchase, std::vector<configs::ItemStack> rewards);
    // The global payment system marked the payment Failed: queues its reject notification unless
    // a failure already waits.
    void OnPurchaseFailed(const PricepointPtr& pricepoint, PaymentState& state);

    // Shows the head of the queue now through a suppressing top screen, or offers the popup.
    void TryNotifyPayments();
    // The popup: the head of the queue; ends when its screen closes (empty with nothing queued).
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return 60; }

    // The price before a discount, for display: the currency's symbol (or its ISO code), a blank
    // and price × 100 / (100 − discount) written "0.##" in the current culture; "-" without a
    // store product, and for a discount of 100 or more.
    static korv::localization::LStringPtr GetFakeNonDiscountedPrice(const configs::OfferPurchaseData& offer);
    static korv::localization::LStringPtr GetFakeNonDiscountedPrice(const IPurchaseData* purchase, std::int32_t discountPercent);

    // First in, first out.
    std::deque<PaymentNotifyInfo> paymentsToNotify;

    // Tests only: forgets the processing loops of the process.
    static void ResetServerLoops();

private:
    struct ServerLoop;
    static std::map<const PaymentState*, std::shared_ptr<ServerLoop>>& Loops();
    static korv::Task<void> RunServerLoop(std::shared_ptr<ServerLoop> loop, std::string productId);
    // The pre-check, then the store; a failure of either is the store failure UserCancelled.
    static korv::Task<void> PerformPayment(const IPurchaseData* purchase, std::shared_ptr<PaymentState> state);
    // The built request, or null (logged) when the store gave no receipt or transaction id.
    static std::shared_ptr<modules::Payments::ProcessPayment> BuildProcessPayment(const Product& product,
                                                                                   const PricepointPtr& pricepoint);
    void Queue(PaymentNotifyInfo info);
    void OfferPopup();

    // False from Dispose on: what the loops and the tasks of this system test after each wait.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // This system's subscription to the store connection's changes (empty when none).
    Action following_;
};

// Registers the purchase flow's client system ("PaymentSystem") and the in-progress screen with
// the reflection start-up.
void RegisterPaymentFlowReflection(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
