/*
 * Runs the client's store purchases: it chooses the payment platform, describes the price points
 * to the purchase service and follows each payment up to the server's answer. Initialize fills
 * registeredProducts_ and StartStore starts the service, whose answers return through a
 * ServiceListener. A new payment passes through InitiatePayment, StartPayment, ProcessPurchase and
 * ConfirmPurchase, which share one PaymentState per product id in activePayments_. controller_ is
 * null until the store has initialised, and product lookups find nothing before that.
 */
#include "client/features/commerce/payments/global_payment_system.h"

#include <set>
#include <stdexcept>

#include "client/features/commerce/payments/fake_payment_platform.h"
#include "client/features/commerce/payments/iso_code_table.h"
#include "client/engine_bridge/async_operation_awaiter.h"
#include "client/sdk/plugins/mobile_native.h"
#include "client/sdk/plugins/sdk_host.h"
#include "client/startup/chinese_requirements.h"
#include "engine/host/host.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/framework/core/logger.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status_reporting.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {

namespace {

using engine::purchase::Product;

// Keeping the slot apart from Instance lets Existing look without creating and lets ResetInstance
// destroy the system; the next Instance call then makes a new one.
std::unique_ptr<GlobalPaymentSystem>& GlobalPaymentInstanceSlot() {
    static std::unique_ptr<GlobalPaymentSystem> instance;
    return instance;
}

// Whether the current profile carries the flag; false without a profile.
bool GlobalPaymentProfileFlag(ProfileFlag flag) {
    korv::Profile* profile = korv::Profile::current();
    if (profile == nullptr) return false;
    try {
        // A failing module lookup is logged and read as a flag that is not set, so the choice of a
        // platform can go on.
        return profile->GetModule<ProfileExtra>(true).HasFlag(flag);
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
        return false;
    }
}

// The current profile's last processed store transaction id, when there is one.
std::optional<std::string> GlobalPaymentLastTransaction() {
    korv::Profile* profile = korv::Profile::current();
    if (profile == nullptr) return std::nullopt;
    try {
        // When this lookup fails the answer is empty, and ProcessPurchase then treats the purchase
        // as not yet processed and keeps it pending.
        return profile->GetModule<modules::Payments>(true).lastTransactionId;
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
        return std::nullopt;
    }
}

}  // namespace

// Forwards one service's answers to the system while that service is the running one; a retired
// service's answers go nowhere (a purchase it redelivers stays pending for a later run).
class GlobalPaymentSystem::ServiceListener final : public engine::purchase::StoreListener {
public:
    explicit ServiceListener(GlobalPaymentSystem& owner) : owner_(&owner) {}
    // Retiring is final: the listener never gets its owner back, and a new store gets a new
    // listener.
    void Retire() noexcept { owner_ = nullptr; }

    void OnInitialized(engine::purchase::StoreController& controller, engine::purchase::Extensions& extensions) override {
        if (owner_) owner_->OnInitialized(controller, extensions);
    }
    void OnInitializeFailed(engine::purchase::InitializationFailureReason reason, const std::string& message) override {
        if (owner_) owner_->OnInitializeFailed(reason, message);
    }
    engine::purchase::PurchaseProcessingResult ProcessPurchase(const Product& product) override {
        return owner_ ? owner_->ProcessPurchase(product) : engine::purchase::PurchaseProcessingResult::Pending;
    }
    void OnPurchaseFailed(const Product& product, const engine::purchase::PurchaseFailureDescription& failure) override {
        if (owner_) owner_->OnPurchaseFailed(product, failure);
    }

private:
    GlobalPaymentSystem* owner_;
};

// Defined here because ServiceListener, which a running store owns, is a complete type only in
// this file.
GlobalPaymentSystem::RunningStore::RunningStore() = default;
GlobalPaymentSystem::RunningStore::~RunningStore() = default;

GlobalPaymentSystem& GlobalPaymentSystem::Instance() {
    std::unique_ptr<GlobalPaymentSystem>& slot = GlobalPaymentInstanceSlot();
    if (!slot) slot = std::make_unique<GlobalPaymentSystem>();
    return *slot;
}

GlobalPaymentSystem* GlobalPaymentSystem::Existing() { return GlobalPaymentInstanceSlot().get(); }

void GlobalPaymentSystem::ResetInstance() { GlobalPaymentInstanceSlot().reset(); }

// A replaceable function that tells where the purchase service runs. Without a host the queue
// stays null, which Initialize treats as a failure.
std::function<GlobalPaymentSystem::StoreHost()>& GlobalPaymentSystem::Store() {
    static std::function<StoreHost()> store = [] {
        StoreHost where;
        if (engine::host::Host* host = SdkHost::Current().host) {
            where.queue = &host->Loop().queue;
            where.folder = host->Folders().Persistent();
        }
        return where;
    };
    return store;
}

// The facts are gathered anew at each call and the function can be replaced, so ChoosePlatform can
// be run for another device than the present one.
std::function<GlobalPaymentSystem::PlatformFacts()>& GlobalPaymentSystem::Device() {
    static std::function<PlatformFacts()> device = [] {
        PlatformFacts facts;
        facts.platform = UserDeviceInfo::Facts().platform;
        facts.amazonBuild = korv::BuildVersion::IsAmazon();
        facts.huaweiBuild = korv::BuildVersion::IsHuawei();
        facts.samsungBuild = korv::BuildVersion::IsSamsung();
        facts.windows = facts.platform == DevicePlatform::WindowsStore;
        return facts;
    };
    return device;
}

std::vector<GlobalPaymentSystem::PricepointPtr> GlobalPaymentSystem::ConfiguredPricepoints() {
    const configs::PricepointList* list = configs::PricepointList::Instance();
    return list ? list->elements : std::vector<PricepointPtr>();
}

GlobalPaymentSystem::GlobalPaymentSystem() = default;
GlobalPaymentSystem::~GlobalPaymentSystem() = default;

engine::purchase::PurchaseService* GlobalPaymentSystem::service() const noexcept {
    return store_ ? store_->service.get() : nullptr;
}

// The order decides. A forced platform beats everything, and the editor or the flag FakePurchases
// beats the device, so an Amazon build with that flag gets the fake store. UnavailablePurchases is
// read only in that branch: the fake store for devices without a store of their own is made with
// failed set to false.
std::shared_ptr<PaymentPlatform> GlobalPaymentSystem::ChoosePlatform() const {
    if (forcedPlatform_) return forcedPlatform_;
    const PlatformFacts facts = Device()();
    if (facts.editor || GlobalPaymentProfileFlag(ProfileFlag::FakePurchases)) {
        return std::make_shared<FakePaymentPlatform>(GlobalPaymentProfileFlag(ProfileFlag::UnavailablePurchases));
    }
    if (facts.platform == DevicePlatform::Android) {
        if (facts.amazonBuild) return std::make_shared<AmazonPaymentPlatform>();
        if (facts.huaweiBuild) return std::make_shared<HuaweiPaymentPlatform>();
        if (facts.samsungBuild) return std::make_shared<SamsungPaymentPlatform>();
        return std::make_shared<GooglePaymentPlatform>();
    }
    if (facts.platform == DevicePlatform::IPhone) return std::make_shared<ApplePaymentPlatform>();
    if (!facts.windows) return std::make_shared<FakePaymentPlatform>(false);
    return std::make_shared<WSAPaymentPlatform>();
}

// Can be called repeatedly. The first call starts the store; while registeredProducts_ exists,
// later calls only take over the new price points and choose the platform again. A failed start
// clears the map, which makes the next call a first one.
korv::Task<void> GlobalPaymentSystem::Initialize(std::vector<PricepointPtr> pricepoints) {
    pricepoints_ = std::move(pricepoints);
    MobileNative* native = MobileNative::instance();
    country_ = native ? native->GetCountry().value_or(std::string()) : std::string();
    korv::Logger::Current().Log("Payment system county : " + country_);
    platform_ = ChoosePlatform();
    if (registeredProducts_) {
        for (const PricepointPtr& pricepoint : pricepoints_) {
            // Overwrites on purpose: GetProduct compares pointers, so after a config reload the
            // map has to hold the new objects or the lookups would fail.
            if (pricepoint) (*registeredProducts_)[pricepoint->storeId] = pricepoint;
        }
        platform_->OnPlayerLoaded();
        changed();
        co_return;
    }
    // Made before the wait, so a call meanwhile only refreshes the price points.
    registeredProducts_.emplace();
    try {
        const StoreHost where = Store()();
        // Thrown inside the try, so a missing queue ends like any other failed start: the map is
        // cleared and the error logged.
        if (where.queue == nullptr) throw std::runtime_error("no frame loop to run the purchase service on");
        auto prerequisite = GetAwaiter(engine::purchase::PurchaseService::PrerequisiteInitialization(*where.queue));
        co_await prerequisite;
        StartStore(where);
    } catch (const std::exception& error) {
        // Uninitialised; the next initialisation tries again.
        registeredProducts_.reset();
        korv::Logger::Current().LogError("[Payments] the purchase service failed to initialise");
        korv::Logger::Current().LogException(error);
    }
}

// Expects registeredProducts_ to hold a map, which Initialize makes before its wait. The map is
// filled before the service starts, because a store may look up price points while answering the
// first product query, as the fake one does.
void GlobalPaymentSystem::StartStore(const StoreHost& where) {
    auto running = std::make_unique<RunningStore>();
    // The running store keeps its own share of the platform, since a later Initialize may replace
    // platform_ while the service still uses this platform's module.
    running->platform = platform_;
    running->listener = std::make_unique<ServiceListener>(*this);
    auto configuration = engine::purchase::ProductConfiguration::Create(running->platform->GetPurchasingModule());
    std::set<std::string> configured;
    for (const PricepointPtr& pricepoint : pricepoints_) {
        // Null entries and repeated store ids are skipped, so the service is given each product
        // once.
        if (!pricepoint || !configured.insert(pricepoint->storeId).second) continue;
        // The first price point of a store id wins; one written by a call meanwhile stays.
        registeredProducts_->emplace(pricepoint->storeId, pricepoint);
        configuration.Add(pricepoint->storeId, pricepoint->isSubscription ? engine::purchase::ProductType::Subscription
                                                                          : engine::purchase::ProductType::Consumable);
    }
    platform_->OnPlayerLoaded();
    running->service = std::make_unique<engine::purchase::PurchaseService>(*where.queue, where.folder);
    // Stored before the service is initialised, so an answer that arrives during that call already
    // finds the store in place, and RetireStore can retire it.
    store_ = std::move(running);
    store_->service->Initialize(*store_->listener, std::move(configuration));
}

void GlobalPaymentSystem::RetireStore() {
    if (!store_) return;
    store_->listener->Retire();
    // The store is set aside, not destroyed: SwitchToYookassa gets here from inside a callback of
    // this very service and listener, and destroying them would pull the objects from under the
    // running call.
    retired_.push_back(std::move(store_));
}

void GlobalPaymentSystem::OnInitialized(engine::purchase::StoreController& controller, engine::purchase::Extensions& extensions) {
    const std::vector<Product>& products = controller.products();
    // The currency of the first product stands for the whole store. Roubles lead to a switch only
    // on Google or Samsung, with that platform's config switch on and the profile flag
    // DontSwitchToYookassa not set.
    if (!products.empty() && products.front().metadata.isoCurrencyCode == "RUB" &&
        !GlobalPaymentProfileFlag(ProfileFlag::DontSwitchToYookassa)) {
        const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance();
        const bool google = dynamic_cast<GooglePaymentPlatform*>(platform_.get()) != nullptr;
        const bool samsung = dynamic_cast<SamsungPaymentPlatform*>(platform_.get()) != nullptr;
        if (global != nullptr && ((google && global->mayUseYookassaGP) || (samsung && global->mayUseYookassaSamsung))) {
            SwitchToYookassa();
            // Nothing of this controller may be kept after the switch, since its store has been
            // retired; the new store brings its own through another OnInitialized.
            return;
        }
    }
    korv::Logger::Current().Log("IAP initialized started");
    // Borrowed pointers, which SwitchToYookassa clears before it retires the store they came from.
    controller_ = &controller;
    extensions_ = &extensions;
    // States kept from before follow the store's fresh description of their product.
    for (auto& [id, state] : activePayments_) {
        if (const Product* fresh = controller.WithId(id)) {
            // Only the description and the availability are taken over. Copying the whole product
            // would overwrite the transaction id and receipt of a payment still under way. A state
            // whose product the store no longer lists keeps its old data.
            state->product.metadata = fresh->metadata;
            state->product.availableToPurchase = fresh->availableToPurchase;
        }
    }
    changed();
    std::string ids;
    for (const Product& product : products) ids += (ids.empty() ? "" : ", ") + product.definition.id;
    korv::Logger::Current().Log("IAP initialized with products: " + ids);
}

void GlobalPaymentSystem::OnInitializeFailed(engine::purchase::InitializationFailureReason reason, const std::string& message) {
    korv::Logger::Current().LogWarning(std::string("IAPManager: OnInitializeFailed ") + engine::purchase::NameOf(reason) +
                                       " message " + message);
    // Set before the notification, so whoever reacts to it already sees the failure.
    failed_ = true;
    changed();
}

void GlobalPaymentSystem::OnInitializeFailed(engine::purchase::InitializationFailureReason reason) {
    OnInitializeFailed(reason, "No message");
}

engine::purchase::PurchaseProcessingResult GlobalPaymentSystem::ProcessPurchase(const Product& product) {
    // A transaction the profile already processed: the store may finish it. A purchase without a
    // transaction id never counts as processed.
    if (!product.transactionID.empty()) {
        const std::optional<std::string> last = GlobalPaymentLastTransaction();
        if (last && *last == product.transactionID) return engine::purchase::PurchaseProcessingResult::Complete;
    }
    // Reached for new purchases and for ones the store delivers again. Pending is returned at the
    // end because the store may finish the transaction only after the server's answer, through
    // ConfirmPurchase.
    SendEvent(product, "TransactionConfirmed");
    PaymentState& state = CreatePaymentState(product);
    // Replaces the product stored when the payment began, because this one carries the transaction
    // id that ConfirmPurchase needs to finish it.
    state.product = product;
    state.state = PaymentState::State::ClientAcknowledged;
    DispatchChanged(state);
    korv::Logger::Current().Log("Purchase completed for " + product.definition.id);
    return engine::purchase::PurchaseProcessingResult::Pending;
}

void GlobalPaymentSystem::OnPurchaseFailed(const Product& product, const engine::purchase::PurchaseFailureDescription& failure) {
    const std::string reason = engine::purchase::NameOf(failure.reason);
    SendEvent(product, "TransactionFailed", reason + ": " + failure.message);
    PaymentState& state = CreatePaymentState(product);
    state.state = PaymentState::State::Failed;
    state.clientFailReason = failure.reason;
    korv::Logger::Current().Log("Purchase for " + product.definition.id + " failed: " + reason + " - " + failure.message);
    DispatchChanged(state);
    // Called after the state was changed and announced, so the handler sees a failed payment. The
    // price point it receives can be null when the product is not registered.
    if (purchaseFailed) purchaseFailed(GetPurchasable(product), state);
}

// Does nothing, because ServiceListener brings failures to the overload with the full description;
// handling them here too would report a failure twice.
void GlobalPaymentSystem::OnPurchaseFailed(const Product&, engine::purchase::PurchaseFailureReason) {}

const Product* GlobalPaymentSystem::GetProduct(const IPurchaseData* purchase, PaymentState** state) {
    if (state) *state = nullptr;
    return purchase ? GetProduct(purchase->GetPricepoint(), state) : nullptr;
}

const Product* GlobalPaymentSystem::GetProduct(const PricepointPtr& pricepoint, PaymentState** state) {
    // Cleared first, so that each early return leaves the caller with null instead of an old
    // pointer.
    if (state) *state = nullptr;
    if (!registeredProducts_ || !pricepoint) return nullptr;
    const auto registered = registeredProducts_->find(pricepoint->storeId);
    // The same object is required, not just the same store id. If two price points share an id,
    // StartStore registers the first, and asking for the second gives null.
    if (registered == registeredProducts_->end() || registered->second != pricepoint) return nullptr;
    if (controller_ == nullptr) return nullptr;
    const Product* product = controller_->WithId(pricepoint->storeId);
    if (product != nullptr && state != nullptr) {
        const auto found = activePayments_.find(product->definition.id);
        if (found != activePayments_.end()) *state = found->second.get();
    }
    return product;
}

GlobalPaymentSystem::PricepointPtr GlobalPaymentSystem::GetPurchasable(const Product& product) const {
    return GetPurchasable(product.definition.id);
}

// Needs only the registered map and no controller, so it already answers while the store is still
// initialising.
GlobalPaymentSystem::PricepointPtr GlobalPaymentSystem::GetPurchasable(const std::string& storeId) const {
    if (!registeredProducts_) return nullptr;
    const auto found = registeredProducts_->find(storeId);
    return found != registeredProducts_->end() ? found->second : nullptr;
}

PaymentState& GlobalPaymentSystem::CreatePaymentState(const Product& product) {
    // The map holds shared pointers, so a returned PaymentState reference stays valid when later
    // payments are added. A state that exists is returned unchanged; callers that want the fresh
    // product assign it themselves.
    std::shared_ptr<PaymentState>& state = activePayments_[product.definition.id];
    if (!state) {
        state = std::make_shared<PaymentState>();
        state->product = product;
    }
    return *state;
}

PaymentState& GlobalPaymentSystem::InitiatePayment(const Product& product) {
    PaymentState& state = CreatePaymentState(product);
    // A second tap during a running payment gets the same state back, without another start event
    // and without resetting its progress.
    if (state.purchaseInProgress()) return state;
    SendEvent(product, "TransactionStart");
    state.product = product;
    // Set here and not in StartPayment, so an answer that comes while StartPurchase is still
    // running is not overwritten by ClientPending. StartPayment announces the change.
    state.state = PaymentState::State::ClientPending;
    return state;
}

void GlobalPaymentSystem::StartPayment(PaymentState& state) {
    if (controller_ != nullptr) {
        controller_->StartPurchase(state.product.definition.id);
    } else {
        korv::Logger::Current().LogWarning("[Payments] no store to start the purchase of " + state.product.definition.id);
    }
    DispatchChanged(state);
}

void GlobalPaymentSystem::ConfirmPurchase(const Product& product, const modules::Payments::PaymentResponse& response) {
    PaymentState& state = CreatePaymentState(product);
    // An answer counts only while the server is being waited for. If it comes twice, the second
    // finds Completed, so rewards are not set again and the store is not confirmed again;
    // listeners are still notified.
    if (state.state != PaymentState::State::ServerPending) {
        DispatchChanged(state);
        return;
    }
    const auto result = static_cast<std::int32_t>(response.result);
    // -1 fails the payment without confirming it to the store, 1 completes it with rewards, and 2
    // marks a duplicate, confirmed but without rewards. Other values leave the state as it is and
    // notify nobody.
    if (result == -1) {
        state.state = PaymentState::State::ServerFailed;
        state.clientFailReason = engine::purchase::PurchaseFailureReason::Unknown;
    } else if (result == 1 || result == 2) {
        if (korv::BuildVersion::Chinese) ChineseRequirements::Instance().NotifyCompletedPurchase(product.definition.id);
        if (controller_ != nullptr) controller_->ConfirmPendingPurchase(state.product);
        if (result == 1) {
            state.rewards = response.rewards;
            state.state = PaymentState::State::Completed;
        } else {
            state.state = PaymentState::State::Duplicate;
        }
    } else {
        return;
    }
    DispatchChanged(state);
}

void GlobalPaymentSystem::DispatchChanged(PaymentState& state) {
    state.Changed();
    changed();
}

void GlobalPaymentSystem::SendEvent(const Product& product, const std::string& action, const std::string& detail) {
    // A report that cannot be made or sent is only logged, so an exception here does not interrupt
    // the payment that called it.
    try {
        auto request = std::make_shared<Status::SendEvent>();
        request->action = action;
        request->amount = ISOCodeTable::GetPrice(product);
        request->itemType = ISOCodeTable::GetCurrencyCode(product);
        request->detail = detail;
        request->pricepointId = product.definition.id;
        request->transactionId = product.transactionID;
        korv::RequestClientExtensions::Run(*request);
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
    }
}

const Product* GlobalPaymentSystem::GetActiveSubscription() {
    return platform_ ? platform_->GetActiveSubscription(controller_, extensions_) : nullptr;
}

bool GlobalPaymentSystem::UpgradeSubscription(const configs::SubscriptionData& target) {
    PaymentState* state = nullptr;
    const Product* product = GetProduct(target.GetPricepoint(), &state);
    // A payment already under way for the target refuses the upgrade. Past the next check
    // controller_ is known to be set, because GetProduct finds no product without it.
    if (state != nullptr && state->purchaseInProgress()) return false;
    if (product == nullptr || !platform_) return false;
    return platform_->UpgradeSubscription(controller_, extensions_, *product);
}

PaymentState& GlobalPaymentSystem::RestoreSubscription(const Product& product) {
    // A consumable, or a subscription without a receipt, is a caller's mistake and throws before
    // any state is touched.
    if (!product.hasReceipt || product.definition.type != engine::purchase::ProductType::Subscription) {
        throw std::logic_error("Must be an active subscription");
    }
    PaymentState& state = CreatePaymentState(product);
    state.product = product;
    // The same state ProcessPurchase leaves, so a restored subscription continues on the path of a
    // newly bought one.
    state.state = PaymentState::State::ClientAcknowledged;
    DispatchChanged(state);
    korv::Logger::Current().Log("Subscription restoration for " + product.definition.id);
    return state;
}

korv::Task<bool> GlobalPaymentSystem::QuerySubscriptionFreeTrialEligibility() {
    // The task itself is cached, not its result, so callers that ask while the query still runs
    // share it instead of starting another. It is kept until ClearFreeTrialEligibilityCache.
    if (!cachedFreeTrialEligibility_) {
        cachedFreeTrialEligibility_ = platform_ ? platform_->QuerySubscriptionFreeTrialEligibility(controller_, extensions_)
                                                : korv::Task<bool>::FromResult(false);
    }
    return *cachedFreeTrialEligibility_;
}

void GlobalPaymentSystem::ClearFreeTrialEligibilityCache() { cachedFreeTrialEligibility_.reset(); }

bool GlobalPaymentSystem::IsSubscriptionAvailable() const {
    const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance();
    return controller_ != nullptr && platform_ && platform_->hasSubscriptions() && global != nullptr &&
           global->IsSubscriptionAvailable();
}

void GlobalPaymentSystem::SwitchToYookassa() {
    korv::Logger::Current().Log("IAP initialized but switching payment platforms");
    // Forced from now on, so ChoosePlatform returns it in this and later initialisations whatever
    // the device is.
    forcedPlatform_ = std::make_shared<YookassaPaymentPlatform>();
    // Has to come before Initialize, which would otherwise see the map and only refresh the price
    // points instead of starting the new store.
    ClearRegisteredProducts();
    controller_ = nullptr;
    extensions_ = nullptr;
    RetireStore();
    // The argument is passed by value, so Initialize works on a copy and may assign to
    // pricepoints_ without trouble. Eat takes the task, as this call cannot wait for it.
    AwaitableExtensions::Eat(Initialize(pricepoints_));
}

void GlobalPaymentSystem::ClearRegisteredProducts() { registeredProducts_.reset(); }

}  // namespace tamrows::client
