#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "client/features/commerce/payments/fake_payment_platform.h"
#include "client/features/commerce/payments/global_payment_system.h"
#include "client/features/commerce/payments/iso_code_table.h"
#include "client/widgets/tests/support/widget_world.h"
#include "client/world/tests/support/world.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/modules/commerce/payments.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status.h"
#include "shared/profile/status_reporting.h"

namespace tamrows::client::testing {

// A scripted device store: it describes every configured product at once with the price text,
// ISO code and decimal price given, and records what it was asked.
class ScriptedDeviceStore final : public engine::purchase::StoreModule {
public:
    std::string priceText = "1 299,00 \u20BD";
    std::string isoCode = "RUB";
    engine::purchase::Decimal price{129900, 2};
    int initializations = 0;

    void Configure(engine::purchase::StoreBinder& binder) override { binder.RegisterStore("DeviceStore", *this); }
    void Initialize(engine::purchase::StoreCallback& callback) override {
        store_ = &callback;
        ++initializations;
    }
    void RetrieveProducts(const std::vector<engine::purchase::ProductDefinition>& products) override {
        std::vector<engine::purchase::ProductDescription> described;
        for (const auto& product : products) {
            engine::purchase::ProductDescription description;
            description.storeSpecificId = product.storeSpecificId;
            description.metadata.localizedPriceString = priceText;
            description.metadata.isoCurrencyCode = isoCode;
            description.metadata.localizedPrice = price;
            described.push_back(description);
        }
        store_->OnProductsRetrieved(std::move(described));
    }
    void Purchase(const engine::purchase::ProductDefinition&, const std::string&) override {}
    void FinishTransaction(const engine::purchase::ProductDefinition&, const std::string&) override {}

private:
    engine::purchase::StoreCallback* store_ = nullptr;
};

// The store connection over a headless engine world: a profile with the payments, status and
// profile-extra modules, the global configs, price points "cash.small" (4.99) and "cash.big"
// (19.99), the purchase service's pending file in a folder of the test's own (kept across
// Restart), requests recorded by the world's sender, a desktop device (the fake store) and the
// fake store's hold input the test sets. Everything is put back on destruction. Main thread.
class StoreWorld {
public:
    StoreWorld() : folder(std::filesystem::temp_directory_path() / ("store_world_" + std::to_string(::getpid()) + "_" +
                                                                     std::to_string(reinterpret_cast<std::uintptr_t>(this)))) {
        std::filesystem::create_directories(folder);
        profile.Add(payments);
        profile.Add(status);
        profile.Add(extra);
        global = configs::testing::MakeItem<configs::GlobalConfigs>(0x7801, "GlobalConfigs");
        small = Pricepoint("cash.small", 499, 0x51);
        big = Pricepoint("cash.big", 1999, 0x52);
        world.configs->Reload({world.home, world.lagoon, global});
        GlobalPaymentSystem::ResetInstance();
        previousStore_ = GlobalPaymentSystem::Store();
        previousDevice_ = GlobalPaymentSystem::Device();
        previousHeld_ = FakePaymentPlatform::InputHeld();
        GlobalPaymentSystem::Store() = [this] {
            return GlobalPaymentSystem::StoreHost{&world.host().Loop().queue, folder.string()};
        };
        GlobalPaymentSystem::Device() = [this] { return device; };
        FakePaymentPlatform::InputHeld() = [this] { return held; };
    }
    ~StoreWorld() {
        GlobalPaymentSystem::ResetInstance();
        GlobalPaymentSystem::Store() = previousStore_;
        GlobalPaymentSystem::Device() = previousDevice_;
        FakePaymentPlatform::InputHeld() = previousHeld_;
        FakePaymentPlatform::holdPayments = false;
        PaymentPlatform::DeviceStore() = nullptr;
        NumberCulture::Current() = NumberCulture();
        NumberCulture::InstalledUi() = NumberCulture();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    static std::shared_ptr<configs::Pricepoint> Pricepoint(std::string storeId, std::int32_t cents, std::int32_t fileId) {
        auto pricepoint = std::make_shared<configs::Pricepoint>();
        pricepoint->storeId = std::move(storeId);
        pricepoint->priceCents = cents;
        pricepoint->fileId = static_cast<korv::FileId>(fileId);
        return pricepoint;
    }

    GlobalPaymentSystem& payment() { return GlobalPaymentSystem::Instance(); }
    // Initialises the store connection with both price points (not waiting for the store).
    void Initialize() { AwaitableExtensions::Eat(payment().Initialize({small, big})); }
    // The process ends and starts again: a fresh store connection over the same pending file.
    void Restart() { GlobalPaymentSystem::ResetInstance(); }

    // Runs frames of `step` seconds for `seconds` of engine time.
    void Advance(float seconds, float step = 0.25f) {
        for (float passed = 0; passed < seconds - 1e-4f; passed += step) world.Frames(1, step);
    }
    // Runs frames of `step` seconds until the condition holds; the engine time it took (-1 when
    // it did not hold within `limit` seconds).
    template <class F>
    float SecondsUntil(F condition, float limit = 30, float step = 0.25f) {
        for (float passed = 0; passed <= limit; passed += step) {
            if (condition()) return passed;
            world.Frames(1, step);
        }
        return -1;
    }

    // The payment analytics events sent so far, as "action|detail".
    std::vector<std::string> Events() const {
        std::vector<std::string> events;
        for (const Status::SendEvent* event : world.Sent<Status::SendEvent>()) {
            events.push_back(event->action.value_or("") + "|" + event->detail.value_or(""));
        }
        return events;
    }

    const engine::purchase::Product& Product(const std::shared_ptr<configs::Pricepoint>& pricepoint) {
        const engine::purchase::Product* product = payment().GetProduct(pricepoint);
        if (product == nullptr) throw std::logic_error("no store product for " + pricepoint->storeId);
        return *product;
    }

    World world;
    WidgetProfile profile;
    modules::Payments payments;
    Status status;
    ProfileExtra extra;
    std::shared_ptr<configs::GlobalConfigs> global;
    std::shared_ptr<configs::Pricepoint> small, big;
    GlobalPaymentSystem::PlatformFacts device;
    bool held = false;
    std::filesystem::path folder;

private:
    std::function<GlobalPaymentSystem::StoreHost()> previousStore_;
    std::function<GlobalPaymentSystem::PlatformFacts()> previousDevice_;
    std::function<bool()> previousHeld_;
};

}  // namespace tamrows::client::testing
