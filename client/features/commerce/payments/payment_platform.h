#pragma once

#include <memory>
#include <string>

#include "engine/purchase/purchase.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// What differs between the stores a build may sell through: the platform id sent with every
// payment, the purchasing module, subscription support. A new object is made at every client
// initialisation (GlobalPaymentSystem::Initialize). Main thread.
class PaymentPlatform {
public:
    virtual ~PaymentPlatform() = default;

    // The module of the device's own store, where a build carries one: none in this build (every
    // real store kind then runs the service's standard module, whose initialisation fails). Tests
    // install a scripted store here.
    static engine::purchase::StoreModule*& DeviceStore();

    // The platform id sent with every payment ("google", "fake").
    virtual std::string platform() const = 0;
    // Whether the store sells subscriptions: true unless a kind says otherwise.
    virtual bool hasSubscriptions() const { return true; }
    // The store module the purchase service runs: the device's store, else the service's
    // standard module, unless a kind says otherwise.
    virtual engine::purchase::StoreModule& GetPurchasingModule();
    // The first product, in the service's order, that has a receipt and is a subscription; null
    // without a controller.
    virtual const engine::purchase::Product* GetActiveSubscription(engine::purchase::StoreController* controller,
                                                                   engine::purchase::Extensions* extensions);
    // Moves the active subscription to `product`: false unless a kind says otherwise.
    virtual bool UpgradeSubscription(engine::purchase::StoreController* controller, engine::purchase::Extensions* extensions,
                                     const engine::purchase::Product& product);
    // Whether the player may start a free trial: a finished false unless a kind says otherwise.
    virtual korv::Task<bool> QuerySubscriptionFreeTrialEligibility(engine::purchase::StoreController* controller,
                                                                   engine::purchase::Extensions* extensions);
    // The player's profile was loaded (every client initialisation): nothing unless a kind says
    // otherwise.
    virtual void OnPlayerLoaded() {}
};

// The Android store of the standard build. No such store is reachable here: its module is the
// standard one and the free-trial answer false.
class GooglePaymentPlatform : public PaymentPlatform {
public:
    std::string platform() const override { return "google"; }
    // False without an active subscription; otherwise logs "Upgrading subscription " + the active
    // id + " to " + the new id and asks for the change with the deferred proration mode (which no
    // store extension of this build carries out); true.
    bool UpgradeSubscription(engine::purchase::StoreController* controller, engine::purchase::Extensions* extensions,
                             const engine::purchase::Product& product) override;
};

class ApplePaymentPlatform : public PaymentPlatform {
public:
    std::string platform() const override { return "ios"; }
    // Not in the partner edition.
    bool hasSubscriptions() const override;
};

class AmazonPaymentPlatform : public PaymentPlatform {
public:
    std::string platform() const override { return "amazon"; }
    bool hasSubscriptions() const override { return false; }
};

class HuaweiPaymentPlatform : public PaymentPlatform {
public:
    std::string platform() const override { return "huawei"; }
};

class SamsungPaymentPlatform : public PaymentPlatform {
public:
    std::string platform() const override { return "Samsung"; }
    bool hasSubscriptions() const override { return false; }
};

// The Windows-store build.
class WSAPaymentPlatform : public PaymentPlatform {
public:
    std::string platform() const override { return "microsoft"; }
    bool hasSubscriptions() const override { return false; }
};

// The regional card-payment store, switched to when the store prices in roubles.
class YookassaPaymentPlatform : public PaymentPlatform {
public:
    // The deployment settings of the card-payment store.
    struct Settings {
        // The application's package name (the Samsung build's ends in ".samsung").
        std::string packageName;
        // The base address of the store's public API (its path is "/api/public/v1/").
        std::string apiBase;
    };
    static Settings& DeploymentSettings();

    std::string platform() const override { return "yookassa"; }
    bool hasSubscriptions() const override { return false; }
    // Sets the card-payment module up for the current player: this build has no such module, so
    // the set-up is logged only.
    void OnPlayerLoaded() override;
};

}  // namespace tamrows::client
