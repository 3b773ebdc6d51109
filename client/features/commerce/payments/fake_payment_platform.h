#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/features/commerce/payments/payment_platform.h"
#include "engine/purchase/purchase.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// The system's own store: it answers product queries from the registered price points, plays the
// store's purchase dialog with delays a tester stretches by holding a key or a finger on the
// screen, and writes receipts the server knows by the platform id "fake". Serves the editor,
// profiles with the flag FakePurchases and every platform without a real store; in the failed
// mode (the flag UnavailablePurchases) it describes no product, so the store's initialisation
// fails. Waits run on engine time. Main thread.
class FakePaymentPlatform final : public PaymentPlatform,
                                  public engine::purchase::StoreModule,
                                  public std::enable_shared_from_this<FakePaymentPlatform> {
public:
    // The name the store registers under.
    static constexpr const char* kStoreName = "FakeStore";
    static constexpr int kRetrievalMilliseconds = 5000;
    static constexpr int kRetrievalStepMilliseconds = 1000;
    static constexpr float kDialogSeconds = 1.0f;
    static constexpr float kPurchaseStepSeconds = 2.0f;

    // The receipt, written as a JSON object with its fields in this order.
    struct FakeReceipt {
        // "FAKE-" + a new random GUID (8-4-4-4-12).
        std::string TransactionID;
        // The price point's priceCents / 100.
        float Price = 0;
        // The price point config's component id.
        std::int32_t Product = 0;
        std::string ToJson() const;
        BOOST_DESCRIBE_STRUCT(FakeReceipt, (), (TransactionID, Price, Product))
    };

    // While set, retrievals and purchases wait (shared by every instance).
    static inline bool holdPayments = false;
    // Whether a key is held or a finger touches the screen. Default: the SDK host's input (false
    // without a host).
    static std::function<bool()>& InputHeld();

    explicit FakePaymentPlatform(bool failed) : failed(failed) {}
    // Ends the retrievals and purchases still waiting: they would answer nothing, and a held store
    // would keep them waiting for ever. A purchase ended in its dialog resumes the application.
    ~FakePaymentPlatform() override;

    // The store kind.
    std::string platform() const override { return "fake"; }
    engine::purchase::StoreModule& GetPurchasingModule() override { return *this; }
    // Starts a purchase of the product; true.
    bool UpgradeSubscription(engine::purchase::StoreController* controller, engine::purchase::Extensions* extensions,
                             const engine::purchase::Product& product) override;
    korv::Task<bool> QuerySubscriptionFreeTrialEligibility(engine::purchase::StoreController*,
                                                           engine::purchase::Extensions*) override {
        return korv::Task<bool>::FromResult(true);
    }

    // The store module.
    void Configure(engine::purchase::StoreBinder& binder) override;
    void Initialize(engine::purchase::StoreCallback& store) override { callback = &store; }
    void RetrieveProducts(const std::vector<engine::purchase::ProductDefinition>& products) override;
    void Purchase(const engine::purchase::ProductDefinition& product, const std::string& developerPayload) override;
    void FinishTransaction(const engine::purchase::ProductDefinition&, const std::string&) override {}

    // In declared order.
    // The unavailable mode.
    const bool failed;
    engine::purchase::StoreCallback* callback = nullptr;
    // The number format of price texts.
    std::string format = "$0.00";
    std::string currencyCode = "USD";

private:
    // The waits hold the store weakly: a store dropped meanwhile answers nothing.
    static korv::Task<void> RetrieveAfterWait(std::weak_ptr<FakePaymentPlatform> store,
                                              std::vector<engine::purchase::ProductDescription> described);
    static korv::Task<void> PurchaseAfterDialog(std::weak_ptr<FakePaymentPlatform> store,
                                                engine::purchase::ProductDefinition product);
    // Watches the wait's failure and keeps it until it ends.
    void KeepWaiting(korv::Task<void> wait);
    // A price in dollars written with `format` in the current culture.
    std::string PriceText(std::int32_t priceCents) const;

    // The retrievals and purchases started and not yet seen finished, and the purchases whose
    // dialog is open (the application paused).
    std::vector<korv::Task<void>> waits_;
    int dialogsOpen_ = 0;
};

}  // namespace tamrows::client
