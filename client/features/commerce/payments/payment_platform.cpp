/*
 * Supplies the shared behaviour of the store kinds and the overrides that take more than a
 * constant answer. The device's store and the card-payment settings sit in function-local statics
 * handed out by reference, so what is written there is seen by every platform object and outlives
 * each of them. The lookup of the active subscription decides whether a Google upgrade goes ahead.
 */
#include "client/features/commerce/payments/payment_platform.h"

#include "shared/framework/core/logger.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

engine::purchase::StoreModule*& PaymentPlatform::DeviceStore() {
    static engine::purchase::StoreModule* store = nullptr;
    return store;
}

// The slot is read on each call, so a store installed after this object was made is returned from
// the next call on.
engine::purchase::StoreModule& PaymentPlatform::GetPurchasingModule() {
    engine::purchase::StoreModule* device = DeviceStore();
    return device != nullptr ? *device : engine::purchase::PurchaseService::StandardModule();
}

// The result points at the listed product and is no copy: do not hold it beyond the controller's
// product list.
const engine::purchase::Product* PaymentPlatform::GetActiveSubscription(engine::purchase::StoreController* controller,
                                                                        engine::purchase::Extensions*) {
    if (controller == nullptr) return nullptr;
    for (const engine::purchase::Product& product : controller->products()) {
        if (product.hasReceipt && product.definition.type == engine::purchase::ProductType::Subscription) return &product;
    }
    return nullptr;
}

bool PaymentPlatform::UpgradeSubscription(engine::purchase::StoreController*, engine::purchase::Extensions*,
                                          const engine::purchase::Product&) {
    return false;
}

korv::Task<bool> PaymentPlatform::QuerySubscriptionFreeTrialEligibility(engine::purchase::StoreController*,
                                                                        engine::purchase::Extensions*) {
    return korv::Task<bool>::FromResult(false);
}

// A null controller also ends in false, because the lookup then finds no subscription.
bool GooglePaymentPlatform::UpgradeSubscription(engine::purchase::StoreController* controller,
                                                engine::purchase::Extensions* extensions,
                                                const engine::purchase::Product& product) {
    const engine::purchase::Product* active = GetActiveSubscription(controller, extensions);
    if (active == nullptr) return false;
    korv::Logger::Current().Log("Upgrading subscription " + active->definition.id + " to " + product.definition.id);
    return true;
}

bool ApplePaymentPlatform::hasSubscriptions() const { return !korv::BuildVersion::Chinese; }

YookassaPaymentPlatform::Settings& YookassaPaymentPlatform::DeploymentSettings() {
    static Settings settings;
    return settings;
}

void YookassaPaymentPlatform::OnPlayerLoaded() {
    // The profile may be null here; the log line then carries an empty player id.
    korv::Profile* profile = korv::Profile::current();
    const Settings& settings = DeploymentSettings();
    korv::Logger::Current().Log("[Payments] card-payment store set-up for player " + (profile ? profile->id() : std::string()) +
                                ", package " + settings.packageName + ", API " + settings.apiBase +
                                " (no card-payment module in this build)");
}

}  // namespace tamrows::client
