#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/features/commerce/payments/payment_platform.h"
#include "client/features/commerce/payments/payment_state.h"
#include "client/kernel/delegate.h"
#include "client/kernel/user_device_info.h"
#include "engine/loop/main_thread_queue.h"
#include "engine/purchase/purchase.h"
#include "shared/framework/core/task.h"
#include "shared/modules/commerce/payments.h"

namespace tamrows::configs {
class Pricepoint;
class SubscriptionData;
}

namespace tamrows {
class IPurchaseData;
}

namespace tamrows::client {

// The client's one connection to the in-app purchase service, for the whole process (it survives
// client re-initialisations, so payment states do too): it picks the store platform, registers
// every price point as a store product, hears the store's answers, keeps one PaymentState per
// store product, sends the payment analytics events and confirms finished transactions with the
// store. Store products are keyed by their definition id (the price point's store id). Main thread.
class GlobalPaymentSystem final : public engine::purchase::StoreListener {
public:
    using Product = engine::purchase::Product;
    using PricepointPtr = std::shared_ptr<configs::Pricepoint>;

    // What the platform choice reads of the build and the device.
    struct PlatformFacts {
        // Running inside the content editor.
        bool editor = false;
        DevicePlatform platform = DevicePlatform::Other;
        // The build predicates (BuildVersion::IsAmazon, IsHuawei, IsSamsung).
        bool amazonBuild = false;
        bool huaweiBuild = false;
        bool samsungBuild = false;
        // A Windows desktop or Windows-store player.
        bool windows = false;
    };

    // The one instance of the process, made on first use.
    static GlobalPaymentSystem& Instance();
    // The instance when one was made and not forgotten since, else null (never makes one).
    static GlobalPaymentSystem* Existing();
    // Forgets the instance, its states and its purchase service (tests, and the program when its
    // host ends); the next Instance() is a fresh one.
    static void ResetInstance();

    // Where the purchase service runs: the queue its answers reach (the frame loop's) and the
    // folder of its pending file.
    struct StoreHost {
        engine::loop::MainThreadQueue* queue = nullptr;
        std::string folder;
    };
    // Default: the SDK host's frame-loop queue and persistent folder; no queue without a host (the
    // store then stays uninitialised).
    static std::function<StoreHost()>& Store();
    // What the platform choice reads. Default: not the editor, the device record's platform, the
    // build's predicates, Windows for the Windows-store platform.
    static std::function<PlatformFacts()>& Device();

    // Every price point of the loaded price-point list, in its order (none without the list):
    // what the purchase flow registers as store products.
    static std::vector<PricepointPtr> ConfiguredPricepoints();

    GlobalPaymentSystem();
    ~GlobalPaymentSystem() override;
    GlobalPaymentSystem(const GlobalPaymentSystem&) = delete;
    GlobalPaymentSystem& operator=(const GlobalPaymentSystem&) = delete;

    // Keeps the price points, reads the device country, chooses the platform and, at the first
    // call (or after a switch), registers the price points as store products and starts the store;
    // a later call refreshes the registered price points and raises changed without touching the
    // store. Called by the purchase flow at every client initialisation.
    korv::Task<void> Initialize(std::vector<PricepointPtr> pricepoints);

    // The store listener (called by the purchase service on the main thread).
    void OnInitialized(engine::purchase::StoreController& controller, engine::purchase::Extensions& extensions) override;
    void OnInitializeFailed(engine::purchase::InitializationFailureReason reason, const std::string& message) override;
    void OnInitializeFailed(engine::purchase::InitializationFailureReason reason);
    engine::purchase::PurchaseProcessingResult ProcessPurchase(const Product& product) override;
    void OnPurchaseFailed(const Product& product, const engine::purchase::PurchaseFailureDescription& failure) override;
    // The reason-only failure: nothing.
    void OnPurchaseFailed(const Product& product, engine::purchase::PurchaseFailureReason reason);

    // The store product of a purchase or a price point and its state (null when it has none);
    // null when the price point is not the one registered under its store id, or before the store
    // initialised.
    const Product* GetProduct(const IPurchaseData* purchase, PaymentState** state = nullptr);
    const Product* GetProduct(const PricepointPtr& pricepoint, PaymentState** state = nullptr);
    // The registered price point of a product (by its definition id) or a store id; null for none.
    PricepointPtr GetPurchasable(const Product& product) const;
    PricepointPtr GetPurchasable(const std::string& storeId) const;

    // The product's state, made (None) when missing.
    PaymentState& CreatePaymentState(const Product& product);
    // The product's state for a new purchase: an in-progress one unchanged; otherwise
    // "TransactionStart" is sent and it becomes ClientPending (no change dispatched).
    PaymentState& InitiatePayment(const Product& product);
    // Asks the store to start the purchase of the state's product and dispatches the change.
    void StartPayment(PaymentState& state);
    // The server's answer for a ServerPending state: 1 Completed, 2 Duplicate (both confirmed
    // with the store), -1 ServerFailed; other results change nothing.
    void ConfirmPurchase(const Product& product, const modules::Payments::PaymentResponse& response);
    // The state's changed event, then changed.
    void DispatchChanged(PaymentState& state);
    // The payment analytics event (Status.SendEvent) of the product.
    void SendEvent(const Product& product, const std::string& action, const std::string& detail = {});

    // Subscriptions.
    const Product* GetActiveSubscription();
    bool UpgradeSubscription(const configs::SubscriptionData& target);
    // ClientAcknowledged again, so the server processes the subscription afresh; throws
    // std::logic_error "Must be an active subscription" for a product without a receipt or not a
    // subscription.
    PaymentState& RestoreSubscription(const Product& product);
    // The platform's answer, asked once and kept until ClearFreeTrialEligibilityCache.
    korv::Task<bool> QuerySubscriptionFreeTrialEligibility();
    void ClearFreeTrialEligibilityCache();
    bool IsSubscriptionAvailable() const;

    // Moves to the card-payment store for the rest of the process: the products are registered
    // afresh and the store initialised again with that module.
    void SwitchToYookassa();
    void ClearRegisteredProducts();

    engine::purchase::StoreController* controller() const noexcept { return controller_; }
    engine::purchase::Extensions* extensions() const noexcept { return extensions_; }
    bool failed() const noexcept { return failed_; }
    const std::shared_ptr<PaymentPlatform>& platform() const noexcept { return platform_; }
    const std::string& country() const noexcept { return country_; }
    // Controller and extensions are both set (the name is spelled so).
    bool initialzed() const noexcept { return controller_ != nullptr && extensions_ != nullptr; }
    // The states by store product (definition id), in id order.
    const std::map<std::string, std::shared_ptr<PaymentState>>& activePayments() const noexcept { return activePayments_; }
    // Raised on store initialisation, its failure, re-initialisation and every dispatched change.
    MulticastDelegate<> changed;

    // Set by the purchase flow while it lives (null otherwise): told of a payment marked Failed,
    // with the product's registered price point.
    std::function<void(const PricepointPtr& pricepoint, PaymentState& state)> purchaseFailed;

    // The purchase service of the running store; null before the first initialisation.
    engine::purchase::PurchaseService* service() const noexcept;

private:
    class ServiceListener;
    // One purchase service with the platform whose module it drives and the listener that
    // forwards its answers here while it is the running one (destroyed in reverse order).
    struct RunningStore {
        RunningStore();
        ~RunningStore();
        std::shared_ptr<PaymentPlatform> platform;
        std::unique_ptr<ServiceListener> listener;
        std::unique_ptr<engine::purchase::PurchaseService> service;
    };

    std::shared_ptr<PaymentPlatform> ChoosePlatform() const;
    // Step 4 of the initialisation: registers the price points and starts a new service.
    void StartStore(const StoreHost& where);
    // Stops forwarding the running service's answers; it is kept until the instance ends, since
    // it may be the one calling.
    void RetireStore();

    // In declared order, as the store connection keeps them.
    engine::purchase::StoreController* controller_ = nullptr;
    engine::purchase::Extensions* extensions_ = nullptr;
    std::optional<std::map<std::string, PricepointPtr>> registeredProducts_;
    std::optional<korv::Task<bool>> cachedFreeTrialEligibility_;
    bool failed_ = false;
    std::map<std::string, std::shared_ptr<PaymentState>> activePayments_;
    std::shared_ptr<PaymentPlatform> platform_;
    std::string country_;
    std::vector<PricepointPtr> pricepoints_;
    std::shared_ptr<PaymentPlatform> forcedPlatform_;
    std::unique_ptr<RunningStore> store_;
    std::vector<std::unique_ptr<RunningStore>> retired_;
};

}  // namespace tamrows::client
