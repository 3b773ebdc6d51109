#pragma once

// The world of the commerce modules' tests: the whole shared logic registered (the real Payments,
// Inventory and Status modules), the economy's test balance, a billing service whose payment
// answer the test scripts, and loaded payment settings (thresholds {100, 500, 1000} cents,
// percentile 0.5, dormant after 28 days), web-token settings (100 cents per token) and two cash
// purchases: "cash.small" (10 cash, store id "store.small", 250 cents) and "cash.big" (50 cash,
// "store.big", 900 cents); an offer kind on sale from its start (SaleOffer). The player's
// statistics are kept as the status debug lines.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shared/configs/catalog/core/request_settings.h"
#include "shared/configs/catalog/tests/support/in_request.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/abtests/tests/support/ab_test_profile.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/configs/live/offers/offer_event_observer.h"
#include "shared/configs/live/offers/payments_data.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/contracts/billing_service.h"
#include "shared/framework/core/service_provider.h"
#include "shared/runtime/request_scope.h"
#include "shared/runtime/shared_logic_base.h"
#include "shared/modules/commerce/payments.h"
#include "shared/modules/home/tests/support/module_world.h"
#include "shared/economy/tests/support/economy_world.h"
#include "shared/profile/status.h"
#include "shared/profile/test_profile.h"

namespace tamrows::modules::testing {

using configs::testing::MakeComponent;
using configs::testing::MakeItem;

// A billing service that answers CreatePayment with the scripted answer (a copy; null answers
// null) and records what it was asked, CompletePayment too; every other operation answers as the
// do-nothing stub.
class ScriptedBilling final : public quarnel::billing::IBillingService {
public:
    template <class T>
    using RecordTask = quarnel::billing::RecordTask<T>;
    using Token = korv::CancellationToken;

    std::shared_ptr<quarnel::billing::CreatePaymentResponse> answer;
    std::vector<quarnel::billing::CreatePaymentRequest> created;
    std::vector<quarnel::billing::CompletePaymentRequest> completed;

    RecordTask<quarnel::billing::CreatePaymentResponse> CreatePayment(quarnel::billing::CreatePaymentRequest request,
                                                                      Token) override {
        created.push_back(std::move(request));
        auto copy = answer ? std::make_shared<quarnel::billing::CreatePaymentResponse>(*answer) : nullptr;
        return RecordTask<quarnel::billing::CreatePaymentResponse>::FromResult(std::move(copy));
    }
    RecordTask<quarnel::billing::GetExchangeRateResponse> GetExchangeRate(quarnel::billing::GetExchangeRateRequest r, Token t) override {
        return stub.GetExchangeRate(std::move(r), t);
    }
    RecordTask<quarnel::billing::CompletePaymentResponse> CompletePayment(quarnel::billing::CompletePaymentRequest r, Token t) override {
        completed.push_back(r);
        return stub.CompletePayment(std::move(r), t);
    }
    RecordTask<quarnel::billing::PaymentNotificationResponse> Notification(quarnel::billing::PaymentNotificationRequest r,
                                                                           Token t) override {
        return stub.Notification(std::move(r), t);
    }
    korv::Task<void> SendStatistic(quarnel::billing::SendToTallyraRequest r, Token t) override { return stub.SendStatistic(std::move(r), t); }
    korv::Task<void> SendStatistic(quarnel::billing::SendToAppsflyerRequest r, Token t) override { return stub.SendStatistic(std::move(r), t); }
    korv::Task<void> SendStatistic(quarnel::billing::SendToProjectRequest r, Token t) override { return stub.SendStatistic(std::move(r), t); }
    RecordTask<quarnel::billing::GetTaxResponse> GetTax(quarnel::billing::GetTaxRequest r, Token t) override { return stub.GetTax(std::move(r), t); }
    quarnel::billing::ArrayTask<quarnel::billing::GetSubscriptionResponse> GetSubscriptions(quarnel::billing::GetSubscriptionsRequest r,
                                                                                           Token t) override {
        return stub.GetSubscriptions(std::move(r), t);
    }
    RecordTask<quarnel::billing::GetSubscriptionResponse> GetSubscription(quarnel::billing::GetSubscriptionRequest r, Token t) override {
        return stub.GetSubscription(std::move(r), t);
    }

private:
    quarnel::billing::StubBillingService stub;
};

// An offer on sale as soon as it starts, selling its purchase; it counts the payments it observes
// in the record's `f`.
class SaleOffer : public configs::OfferBase, public configs::IOfferEventObserver<configs::PaymentEvent> {
public:
    const IPurchaseData* sold = nullptr;
    void OnActivate(configs::OfferInfo& state) const override { Activate(state, {sold}); }
    void Event(const configs::PaymentEvent&, configs::OfferInfo& state, bool& changed) const override {
        state.f += 1;
        changed = true;
    }
    BOOST_DESCRIBE_CLASS(SaleOffer, (configs::OfferBase), (), (), ())
};

// An accepted one-time payment as the billing service answers it.
inline std::shared_ptr<quarnel::billing::CreatePaymentResponse> Accepted(double costUsd, std::string billingId = "bill-1") {
    auto answer = std::make_shared<quarnel::billing::CreatePaymentResponse>();
    answer->Status = quarnel::billing::PaymentStatus::Validated;
    answer->TransactionId = std::move(billingId);
    answer->Cost = costUsd;
    answer->CostUsd = costUsd;
    answer->Currency = "USD";
    return answer;
}

class CommerceWorld {
public:
    static constexpr korv::Timestamp kStart{1'000'000'000};

    CommerceWorld() {
        IEconomyBalance::SetCurrent(balance);
        settings = MakeItem<configs::PaymentsData>(0x10, "payments");
        settings->purchaseGroupThresholds = {100, 500, 1000};
        settings->purchaseGroupTimeRange = korv::Duration::Days(7);
        settings->purchaseGroupPercentile = 0.5f;
        webTokens = MakeItem<configs::WebTokensConfig>(0x11, "webtokens");
        webTokens->centsPerToken = 100;
        prices = MakeItem<configs::PricepointList>(0x12, "prices");
        purchases = MakeItem<configs::PurchasesList>(0x13, "purchases");
        small = Cash("cash.small", "store.small", 250, 10, 1);
        big = Cash("cash.big", "store.big", 900, 50, 2);
        Load();
        korv::SharedLogicBase::Instance()->globalServiceLocator = services;
        services->Add<quarnel::billing::IBillingService>(billing);

        profile = std::make_unique<TestProfile>(kStart);
        status().logEnabled = true;
        status().created = kStart;
        inventory().energy[configs::EnergyType::Normal]->amount = 20;
        inventory().energy[configs::EnergyType::Normal]->ts = kStart;
    }
    ~CommerceWorld() {
        if (korv::SharedLogicBase::Instance()) korv::SharedLogicBase::Instance()->globalServiceLocator = nullptr;
        korv::Profile::SetCurrent(nullptr);
        IEconomyBalance::SetCurrent(nullptr);
    }

    // A cash purchase with its own price point, added to the loaded lists (Load to publish).
    std::shared_ptr<configs::CashPurchaseData> Cash(const std::string& id, const std::string& storeId, std::int32_t cents,
                                                    std::int32_t cash, std::int32_t fileId) {
        auto price = MakeComponent<configs::Pricepoint>(fileId, storeId);
        price->storeId = storeId;
        price->priceCents = cents;
        prices->elements.push_back(price);
        auto purchase = MakeComponent<configs::CashPurchaseData>(fileId, id);
        purchase->purchaseId = id;
        purchase->pricepoint = price;
        purchase->cashAmount = cash;
        purchases->elements.push_back(purchase);
        return purchase;
    }

    // An offer package at the small price point, added to the loaded purchases (Load to publish).
    std::shared_ptr<configs::OfferPurchaseData> Package(const std::string& id, std::int32_t fileId) {
        auto package = MakeComponent<configs::OfferPurchaseData>(fileId, id);
        package->purchaseId = id;
        package->pricepoint = small->pricepoint;
        purchases->elements.push_back(package);
        return package;
    }
    // A sale offer of the package, added to the loaded items (Load to publish).
    std::shared_ptr<SaleOffer> Sale(std::int32_t id, const char* name, const IPurchaseData& package) {
        auto offer = MakeItem<SaleOffer>(id, name);
        offer->sold = &package;
        extraItems.push_back(offer);
        return offer;
    }

    // Loads the configs again (after a test added some).
    void Load() {
        std::vector<std::shared_ptr<korv::GameItemBase>> items{settings, webTokens, prices, purchases};
        items.insert(items.end(), extraItems.begin(), extraItems.end());
        configs.Reload(items);
    }

    Payments& payments() { return profile->GetModule<Payments>(false); }
    Inventory& inventory() { return profile->GetModule<Inventory>(false); }
    Status& status() { return profile->GetModule<Status>(false); }

    // Runs the body inside a request scope of the world's seed.
    template <class F>
    void InRequest(F body) {
        configs::testing::InRequest(7, std::move(body));
    }
    // Runs the rule of a request with a response inside a request scope, as the framework does
    // (the response collects the awards); answers the response.
    template <class TResponse, class TModule, class TRequest>
    TResponse Answer(TRequest& request, TModule& module) {
        return AnswerInRequest<TResponse>(request, module);
    }
    // Runs the rule of an asynchronous request inside a request scope, as the framework does;
    // answers the response.
    template <class TResponse, class TModule, class TRequest>
    TResponse AnswerAsync(TRequest& request, TModule& module) {
        TResponse response;
        Scoped([&]() -> korv::Task<void> {
            response.ResponsePreProcess();
            co_await request.Process(module, response);
            response.ResponsePostProcess();
        });
        return response;
    }
    // ProcessPayment as the framework runs it, on the module (the world's profile's by default);
    // answers the response.
    Payments::PaymentResponse Process(Payments::ProcessPayment& request, Payments* module = nullptr) {
        return AnswerAsync<Payments::PaymentResponse>(request, module ? *module : payments());
    }
    // A ProcessPayment of the purchase's price point with the store transaction id.
    static std::unique_ptr<Payments::ProcessPayment> Payment(const configs::PurchaseData& purchase, std::string transactionId) {
        auto request = std::make_unique<Payments::ProcessPayment>();
        request->platform = "google";
        request->pricepoint = purchase.pricepoint;
        request->transactionId = std::move(transactionId);
        request->cost = "2.5";
        request->currency = "USD";
        return request;
    }
    // Announces the purchase (PreProcessPayment) on the module (the world's profile's by default).
    void Announce(const IPurchaseData& purchase, Payments* module = nullptr) {
        Payments::PreProcessPayment request;
        request.purchase = &purchase;
        InRequest([&] { request.Process(module ? *module : payments()); });
    }

    // The debug lines logged since the last call that contain `text`.
    std::vector<std::string> TakeLines(std::string_view text) {
        return configs::testing::TakeLinesContaining(status().debugLines, text);
    }

    std::shared_ptr<::tamrows::testing::TestBalance> balance = std::make_shared<::tamrows::testing::TestBalance>();
    std::shared_ptr<ScriptedBilling> billing = std::make_shared<ScriptedBilling>();
    std::shared_ptr<korv::ServiceCollection> services = std::make_shared<korv::ServiceCollection>();
    std::shared_ptr<configs::PaymentsData> settings;
    std::shared_ptr<configs::WebTokensConfig> webTokens;
    std::shared_ptr<configs::PricepointList> prices;
    std::shared_ptr<configs::PurchasesList> purchases;
    std::shared_ptr<configs::CashPurchaseData> small;
    std::shared_ptr<configs::CashPurchaseData> big;
    // Further configs a test loads with Load.
    std::vector<std::shared_ptr<korv::GameItemBase>> extraItems;

private:
    template <class F>
    static korv::Task<void> RunScoped(F body) {
        auto scope = korv::RequestScope::Begin(nullptr, 7);
        co_await body();
    }
    template <class F>
    void Scoped(F body) {
        RunScoped(std::move(body)).GetResult();
    }

    bool registered_ = RegisterWithStandIns<>();
    configs::testing::LoadedConfigs configs{{}};

public:
    std::unique_ptr<TestProfile> profile;
};

}  // namespace tamrows::modules::testing
