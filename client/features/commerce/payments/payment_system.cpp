/*
 * Takes a purchase from the button to its result message. It checks that the goods can be bought,
 * runs the pre-purchase request and starts the store; once the store has acknowledged the payment,
 * a coroutine sends it to the server and asks again until there is a verdict. Results wait in one
 * queue and are shown one at a time, by the top screen or by a popup. The server loops sit in a
 * process-wide registry keyed by payment state, so a system made later can take them over, and a
 * shared alive flag tells callbacks and coroutines that their system has gone.
 */
#include "client/features/commerce/payments/payment_system.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "client/features/commerce/bank/subscription_screen.h"
#include "client/features/commerce/payments/commerce_services.h"
#include "client/features/commerce/payments/iso_code_table.h"
#include "client/features/commerce/payments/purchase_in_progress_screen.h"
#include "client/gui/core/message_box_popup.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/await.h"
#include "client/sdk/plugins/attribution/external_analytics.h"
#include "client/sdk/plugins/plugin_types.h"
#include "client/startup/chinese_requirements.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/mail/mail_kinds.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/detail/invariant_number.h"
#include "shared/runtime/build_version.h"
#include "shared/profile/system_registration.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

using PaymentFlowState = PaymentState::State;
using PaymentFlowResult = quarnel::billing::PaymentStatus;

// One running server loop of a payment. `alive` and `owner` name the system it belongs to; a
// system made later takes over a loop that awaits its answer, and cancels one in its wait.
struct PaymentSystem::ServerLoop {
    // Shared with the system, so it can still be read after the system is destroyed.
    std::shared_ptr<bool> alive;
    // To be followed only while alive is true; it may change during an await when another system
    // takes the loop over.
    PaymentSystem* owner = nullptr;
    // Keeps the payment state alive across the awaits, except for a state that is followed without
    // ownership.
    std::shared_ptr<PaymentState> state;
    // Set when a newer loop replaces this one or the registry is reset; the loop notices at its
    // next check.
    bool cancelled = false;
    // True exactly while a request is outstanding. ServerPurchase uses it to choose between taking
    // the loop over and replacing it.
    bool awaitingAnswer = false;

    bool OwnerGone() const { return cancelled || !*alive; }
};

namespace {

// Moves the decimal point by dividing: digits 1999 with scale 2 give 199.9 and then 19.99, and
// scale 0 leaves the digits as they are. The steps run in double and are narrowed once at the end,
// which keeps the rounding small.
float PaymentDecimalValue(const engine::purchase::Decimal& value) {
    double result = static_cast<double>(value.digits);
    for (int i = 0; i < value.scale; ++i) result /= 10.0;
    return static_cast<float>(result);
}

korv::ILogger& PaymentLog() { return korv::Logger::Current(); }

// The attribution id and the consent plug-in's current values, which both payment requests carry.
template <class TRequest>
void FillPaymentMarketing(TRequest& request) {
    request.appsflyerId = ExternalAnalytics::appsflyerId();
    const UserCentrics& consent = OptionalPlugin<UserCentrics>::Instance();
    request.gdprApplies = consent.appliesGdpr();
    request.adPersonalizationEnabled = consent.adPersonalizationEnabled();
    request.adUserDataEnabled = consent.adUserDataEnabled();
}

}  // namespace

GlobalPaymentSystem& PaymentSystem::payment() { return GlobalPaymentSystem::Instance(); }

// Currencies outside this table are shown by their ISO code, as the price formatting below does.
const std::map<std::string, std::string, std::less<>>& PaymentSystem::CurrencyCodeToChar() {
    static const std::map<std::string, std::string, std::less<>> table{{"USD", "$"}, {"EUR", "€"}, {"CNY", "元"}};
    return table;
}

PaymentSystem::PaymentSystem() = default;

// The store connection may be gone already (static destruction at exit): only the flag is cleared,
// which its subscription tests.
PaymentSystem::~PaymentSystem() { *alive_ = false; }

// Made on first use and owned by no system, so the entries survive the change from one
// PaymentSystem to the next.
std::map<const PaymentState*, std::shared_ptr<PaymentSystem::ServerLoop>>& PaymentSystem::Loops() {
    static std::map<const PaymentState*, std::shared_ptr<ServerLoop>> loops;
    return loops;
}

// The coroutines are flagged, not destroyed. One that awaits its answer still resumes, and still
// confirms a validated or completed payment with the store before it ends.
void PaymentSystem::ResetServerLoops() {
    for (auto& [state, loop] : Loops()) loop->cancelled = true;
    Loops().clear();
}

void PaymentSystem::Init() {
    PaymentLog().Log("Start init payments system");
    AwaitableExtensions::Eat(payment().Initialize(GlobalPaymentSystem::ConfiguredPricepoints()));
    // The delegate is kept in a member because Dispose needs the same one to remove it. It holds a
    // copy of the alive flag and tests that before it touches this.
    following_ = Action([alive = alive_, this] {
        if (*alive) PaymentChanged();
    });
    payment().changed.Add(following_);
    // The store connection tells whichever system is current of a payment marked Failed.
    payment().purchaseFailed = [](const PricepointPtr& pricepoint, PaymentState& state) {
        if (PaymentSystem* current = Instance()) current->OnPurchaseFailed(pricepoint, state);
    };
    // Comes after the subscription, so payments that were already active are picked up here and
    // later ones by the event. Resending covers those that an earlier system left in
    // ServerPending.
    SendActivePaymentsRequest(true);
    System<PaymentSystem>::Init();
}

void PaymentSystem::Dispose() {
    *alive_ = false;
    // Unset when Init has not run or Dispose already has, so a repeated Dispose removes nothing.
    if (following_) payment().changed.Remove(following_);
    following_ = Action();
}

// Without resend, a payment already in ServerPending is left to the loop that follows it, so a
// change event causes no second request.
void PaymentSystem::PaymentChanged() { SendActivePaymentsRequest(false); }

void PaymentSystem::SendActivePaymentsRequest(bool resend) {
    // A copy: processing may create states.
    const auto payments = payment().activePayments();
    for (const auto& [id, state] : payments) {
        PaymentLog().Log("SendActivePaymentsRequest " + id + " state " + NameOf(state->state));
        if (state->state == PaymentFlowState::ClientAcknowledged || (resend && state->state == PaymentFlowState::ServerPending)) {
            // Set before the loop starts, so a change raised while it runs does not find the
            // payment in ClientAcknowledged and send it again.
            state->state = PaymentFlowState::ServerPending;
            ServerPurchase(state->product, *state);
        }
    }
}

PaymentSystem::ProductStatus PaymentSystem::GetStatus(const IPurchaseData* purchase) {
    GlobalPaymentSystem& store = payment();
    // Until the store connection has both its controller and its extensions, everything is
    // unavailable.
    if (store.controller() == nullptr || store.extensions() == nullptr) return ProductStatus::Unavailable;
    PaymentState* state = nullptr;
    const Product* product = purchase != nullptr ? store.GetProduct(purchase, &state) : nullptr;
    if (state != nullptr) {
        // The payment state is asked before the product, so a running payment reports InProgress
        // even if the store no longer offers the goods.
        if (state->purchaseInProgress()) return ProductStatus::InProgress;
        // The goods were paid for but the profile did not list them as pending;
        // RetryUnknownPricepointTarget leads out of this state.
        if (state->state == PaymentFlowState::UnknownPricepointTarget) return ProductStatus::AlreadyPurchased;
    }
    if (modules::Payments::CanBuy(purchase) && product != nullptr && product->availableToPurchase) {
        const bool subscription = product->definition.type == engine::purchase::ProductType::Subscription;
        // A receipt matters for subscriptions only; other goods that carry one stay Normal.
        return subscription && product->hasReceipt ? ProductStatus::SubscriptionActivated : ProductStatus::Normal;
    }
    return ProductStatus::Unavailable;
}

PaymentState* PaymentSystem::Purchase(const IPurchaseData* purchase) {
    // Every other status is refused, so a second press while the payment runs starts nothing.
    if (GetStatus(purchase) != ProductStatus::Normal) return nullptr;
    ExternalAnalytics::WithInstance([](ExternalAnalytics& analytics) { analytics.SendAfAndFirebaseEvent("af_try_purchase"); });
    const Product* product = GetProduct(purchase);
    if (product == nullptr) return nullptr;
    PaymentState& initiated = payment().InitiatePayment(*product);
    // InitiatePayment gives a plain reference, while the coroutine and the progress screen need
    // shared ownership. The entry is therefore looked up, and the address comparison makes sure it
    // is the same state.
    const auto found = payment().activePayments().find(product->definition.id);
    if (found == payment().activePayments().end() || found->second.get() != &initiated) return nullptr;
    std::shared_ptr<PaymentState> state = found->second;
    // Not awaited: PerformPayment reports a failure to the store connection itself.
    AwaitableExtensions::Eat(PerformPayment(purchase, state));
    (void)PurchaseInProgressScreen::Show(state);
    // The plain pointer stays usable because the store connection never removes a state.
    return state.get();
}

// Runs the steps before the store opens and then starts it. Both handlers only note the failure,
// so it is settled in one place after them.
korv::Task<void> PaymentSystem::PerformPayment(const IPurchaseData* purchase, std::shared_ptr<PaymentState> state) {
    std::string failure;
    bool failed = false;
    try {
        if (korv::BuildVersion::Chinese) {
            AwaitableExtensions::Eat(ChineseRequirements::Instance().InitiatePurchase(state->product.definition.id));
        }
        auto check = std::make_shared<modules::Payments::PreProcessPayment>();
        check->purchase = purchase;
        // An exception here skips StartPayment, so the store is not asked for money when the check
        // fails.
        co_await *check;
        payment().StartPayment(*state);
    } catch (const std::exception& error) {
        failure = error.what();
        failed = true;
    } catch (...) {
        failure = "unknown error";
        failed = true;
    }
    if (!failed) co_return;
    engine::purchase::PurchaseFailureDescription description;
    description.productId = state->product.definition.id;
    // OnPurchaseFailed below turns this reason into the cancel message, not the error one. The
    // real cause goes into the description's message and the log.
    description.reason = engine::purchase::PurchaseFailureReason::UserCancelled;
    description.message = "PreProcessFailed: " + failure;
    payment().OnPurchaseFailed(state->product, description);
    PaymentLog().LogError("[PaymentSystem] The purchase of " + state->product.definition.id + " did not start: " + failure);
}

const PaymentSystem::Product* PaymentSystem::GetProduct(const IPurchaseData* purchase) {
    return purchase != nullptr ? payment().GetProduct(purchase) : nullptr;
}

const PaymentSystem::Product* PaymentSystem::GetProduct(const PricepointPtr& pricepoint) {
    return pricepoint ? payment().GetProduct(pricepoint) : nullptr;
}

// Makes sure one live loop follows the payment: it leaves a loop of this system alone, takes over
// one that awaits its answer, and replaces one in its wait or without an owner. Calling it again
// for the same state is therefore harmless.
void PaymentSystem::ServerPurchase(const Product& product, PaymentState& state) {
    auto& loops = Loops();
    const auto running = loops.find(&state);
    if (running != loops.end()) {
        ServerLoop& loop = *running->second;
        if (!loop.OwnerGone() && loop.owner == this) return;
        if (loop.awaitingAnswer && !loop.cancelled) {
            // Its answer is on its way: this system settles it, with no second request.
            loop.alive = alive_;
            loop.owner = this;
            return;
        }
        // The old loop ends at its next check, while the new one below sends its request without
        // sitting out the old wait. The old loop's clean-up compares pointers and so leaves the
        // new entry in place.
        loop.cancelled = true;
    }
    const auto found = payment().activePayments().find(product.definition.id);
    std::shared_ptr<PaymentState> shared;
    if (found != payment().activePayments().end() && found->second.get() == &state) shared = found->second;
    // A state the store connection does not hold (a test's own) is followed without ownership.
    if (!shared) shared = std::shared_ptr<PaymentState>(std::shared_ptr<PaymentState>(), &state);
    auto loop = std::make_shared<ServerLoop>();
    loop->alive = alive_;
    loop->owner = this;
    loop->state = std::move(shared);
    // Entered before the coroutine starts: it may finish without ever suspending, and an entry
    // added afterwards would stay behind for a loop that has already ended.
    loops[&state] = loop;
    AwaitableExtensions::Eat(RunServerLoop(loop, product.definition.id));
}

std::shared_ptr<modules::Payments::ProcessPayment> PaymentSystem::BuildProcessPayment(const Product& product,
                                                                                       const PricepointPtr& pricepoint) {
    // Both texts are needed to send the payment. A null result ends the loop with the state
    // unchanged, so a payment in ServerPending is tried again at the next Init.
    if (product.receipt.empty() || product.transactionID.empty()) {
        PaymentLog().LogError("[PaymentSystem] The store gave " + product.definition.id + " no " +
                              (product.receipt.empty() ? "receipt" : "transaction id") +
                              "; the payment stays pending and is not sent");
        return nullptr;
    }
    auto request = std::make_shared<modules::Payments::ProcessPayment>();
    const std::shared_ptr<PaymentPlatform>& platform = payment().platform();
    // Without a platform the id is sent empty.
    request->platform = platform ? platform->platform() : std::string();
    request->pricepoint = pricepoint;
    request->transactionId = product.transactionID;
    // Written independently of the device's culture, so 4.99 keeps its dot on a device that writes
    // a comma.
    request->cost = tamrows::detail::InvariantNumberText(ISOCodeTable::GetPrice(product));
    request->currency = ISOCodeTable::GetCurrencyCode(product);
    FillPaymentMarketing(*request);
    return request;
}

// Sends the payment until the server has decided, then confirms it with the store and announces
// it. The loop record is taken by value, so it outlives both the caller and the registry entry.
korv::Task<void> PaymentSystem::RunServerLoop(std::shared_ptr<ServerLoop> loop, std::string productId) {
    // However the loop ends, its registry entry goes, unless a newer loop replaced it.
    struct Unregister {
        std::shared_ptr<ServerLoop> loop;
        ~Unregister() {
            auto& loops = Loops();
            const auto entry = loops.find(loop->state.get());
            if (entry != loops.end() && entry->second == loop) loops.erase(entry);
        }
    } unregister{loop};

    // Doubled after each undecided answer: a first wait of w is followed by 2w, then 4w.
    float wait = kFirstRetrySeconds;
    while (!loop->OwnerGone()) {
        PaymentState& state = *loop->state;
        // A copy, because the store may update the state's product during the await, and the
        // confirmation has to name the transaction that was sent.
        const Product product = state.product;
        const PricepointPtr pricepoint = payment().GetPurchasable(product);
        if (!pricepoint) {
            PaymentLog().LogWarning("Purchasing non-existing purchase: " + productId + ", ignoring");
            co_return;
        }
        // Subscriptions skip this check. Other goods must be listed in the profile's pending
        // payments under their store id; with no profile loaded they count as not announced.
        if (!pricepoint->isSubscription) {
            const bool announced = korv::Profile::current() != nullptr &&
                                   modules::Payments::InstanceReadonly().pendingPayments.ContainsKey(pricepoint->storeId);
            if (!announced) {
                state.state = PaymentFlowState::UnknownPricepointTarget;
                PaymentLog().LogWarning("Payment of unknown goods: " + productId + ", ignoring");
                co_return;
            }
        }
        const std::shared_ptr<modules::Payments::ProcessPayment> request = BuildProcessPayment(product, pricepoint);
        if (!request) co_return;
        std::shared_ptr<modules::Payments::PaymentResponse> response;
        loop->awaitingAnswer = true;
        // The flag is cleared on an exception too, so it never claims an answer that will not
        // come; the exception then goes on to the task.
        try {
            response = co_await *request;
        } catch (...) {
            loop->awaitingAnswer = false;
            throw;
        }
        loop->awaitingAnswer = false;
        // With no answer the loop ends and the payment stays as it was, to be sent again at the
        // next Init.
        if (!response) co_return;
        const PaymentFlowResult result = response->result;
        // The server has the payment but no verdict yet. The owner is tested before the wait, to
        // avoid waiting for nobody, and again by the loop condition after it.
        if (result == PaymentFlowResult::Created) {
            if (loop->OwnerGone()) co_return;
            co_await Await::GetAwaiter(wait);
            wait *= 2;
            continue;
        }
        // With other results the transaction is not confirmed to the store and nothing is
        // announced.
        if (result != PaymentFlowResult::Validated && result != PaymentFlowResult::Completed) co_return;
        // The store connection lives for the process: the transaction is settled even when the
        // system that sent the request is gone.
        payment().ConfirmPurchase(product, *response);
        // A Completed payment is confirmed but not announced: only Validated leads to a message
        // and the analytics event. The owner test has to come before the owner is used below.
        if (result != PaymentFlowResult::Validated || loop->OwnerGone()) co_return;
        // Read only now, since another system may have taken the loop over while the answer was on
        // its way.
        PaymentSystem& owner = *loop->owner;
        owner.Queue({pricepoint, PaymentNotifyState::Completed, response->purchase, response->isTrial, response->rewards});
        owner.TryNotifyPayments();
        const float cost = response->cost;
        ExternalAnalytics::WithInstance([&](ExternalAnalytics& analytics) { analytics.Purchase(product, cost); });
        co_return;
    }
}

// Sends a payment of unknown goods once more and does nothing in any other state. The new loop
// repeats the pending check, so goods that are still not listed fall back to
// UnknownPricepointTarget.
void PaymentSystem::RetryUnknownPricepointTarget(const IPurchaseData* purchase) {
    if (purchase == nullptr) return;
    PaymentState* state = nullptr;
    const Product* product = payment().GetProduct(purchase, &state);
    if (product == nullptr || state == nullptr || state->state != PaymentFlowState::UnknownPricepointTarget) return;
    payment().SendEvent(state->product, "TransactionGetUnknown", purchase->purchaseId().value_or(""));
    state->state = PaymentFlowState::ServerPending;
    ServerPurchase(state->product, *state);
}

// The mail is read only before the await, so it is not needed while the answer is outstanding. A
// mail without an envelope sends no guid, and no response gives an empty list.
korv::Task<std::vector<configs::ItemStack>> PaymentSystem::XSollaPurchase(const modules::XsollaWebPaymentMail& mail) {
    auto request = std::make_shared<modules::Payments::XSollaPayment>();
    if (mail.envelope != nullptr) request->mailGuid = mail.envelope->guid;
    FillPaymentMarketing(*request);
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    co_return response ? response->rewards : std::vector<configs::ItemStack>();
}

// Announces a purchase made outside the store: it goes straight into the queue as completed and
// never as a trial. A null purchase is allowed and leaves the pricepoint null too.
void PaymentSystem::AddExternalPurchasePayment(const IPurchaseData* purchase, std::vector<configs::ItemStack> rewards) {
    Queue({purchase != nullptr ? purchase->GetPricepoint() : nullptr, PaymentNotifyState::Completed, purchase, false,
           std::move(rewards)});
    TryNotifyPayments();
}

void PaymentSystem::OnPurchaseFailed(const PricepointPtr& pricepoint, PaymentState& state) {
    if (state.state != PaymentFlowState::Failed) return;
    // One failure message at a time.
    const bool failureWaits = std::any_of(paymentsToNotify.begin(), paymentsToNotify.end(), [](const PaymentNotifyInfo& info) {
        // Cancelled and failed entries both count; completed ones do not hold a failure back.
        return info.state != PaymentNotifyState::Completed;
    });
    // The later failure is dropped, not queued.
    if (failureWaits) return;
    const bool cancelled = state.clientFailReason == engine::purchase::PurchaseFailureReason::UserCancelled;
    Queue({pricepoint, cancelled ? PaymentNotifyState::Canceled : PaymentNotifyState::Failed, nullptr, false, {}});
    // Offered directly, because a top screen can take over completed payments only.
    OfferPopup();
}

void PaymentSystem::Queue(PaymentNotifyInfo info) { paymentsToNotify.push_back(std::move(info)); }

void PaymentSystem::OfferPopup() {
    // The popup is offered for the current system, so one that was disposed of or replaced must
    // not ask for it.
    if (!*alive_ || Instance() != this) return;
    AutoScreens::ShowLater(SharedInstance(), false, false);
}

void PaymentSystem::TryNotifyPayments() {
    if (paymentsToNotify.empty()) return;
    ScreenController* controller = ScreenController::Instance();
    // Null when there is no controller, no top screen, or a top screen that does not handle
    // completed payments; the popup is then used.
    auto* suppress = controller != nullptr ? dynamic_cast<IPaymentCompleteSuppress*>(controller->GetTopScreen()) : nullptr;
    // Only the head is looked at: a failure in front goes to the popup even if the screen would
    // take the completed payment behind it.
    if (suppress != nullptr && paymentsToNotify.front().state == PaymentNotifyState::Completed) {
        // Taken off the queue before the screen is called, so a call that leads back here does not
        // deliver it twice.
        const PaymentNotifyInfo head = std::move(paymentsToNotify.front());
        paymentsToNotify.pop_front();
        bool showDefault = false;
        const bool textOnly = suppress->ShouldSuppressPaymentComplete(head.purchase, head.rewards, showDefault);
        // The standard screen appears only if the top screen set showDefault; its return value
        // then chooses the text-only form.
        if (showDefault) AwaitableExtensions::Eat(CommerceServices::Current().showPaymentComplete(head.purchase, head.rewards, textOnly));
        return;
    }
    OfferPopup();
}

korv::Task<void> PaymentSystem::ShowScreen() {
    // The queue may have been emptied by TryNotifyPayments between the offer and this call.
    if (paymentsToNotify.empty()) return {};
    const PaymentNotifyInfo head = std::move(paymentsToNotify.front());
    paymentsToNotify.pop_front();
    // Asks for another turn while entries remain, so each popup shows one result and the rest
    // follow.
    if (!paymentsToNotify.empty() && Instance() == this) AutoScreens::ShowLaterAgain(SharedInstance());
    if (head.state != PaymentNotifyState::Completed) {
        return CommerceServices::Current().showPaymentReject(head.state == PaymentNotifyState::Canceled);
    }
    // A null purchase fails the cast and goes to the general screen below.
    if (dynamic_cast<const configs::SubscriptionData*>(head.purchase) != nullptr) {
        // The subscription screen's texts of a started subscription.
        auto text = std::make_shared<korv::localization::Lkey<>>(head.isTrial ? SubscriptionScreen::StartSuccessTrial
                                                                              : SubscriptionScreen::StartSuccessRegular);
        auto params = std::make_shared<MessageBoxPopupParams>(std::move(text),
                                                              std::make_shared<korv::localization::Lkey<>>(SubscriptionScreen::StartHeader));
        const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance();
        // The icon is optional: without the configuration entry the box shows only its texts.
        if (global != nullptr && global->thomas) {
            auto icon = std::make_shared<Icon>();
            static_cast<AssetReference<Sprite>&>(*icon) = global->thomas->head;
            params->icon = std::move(icon);
        }
        return MessageBoxPopup::Show(params).CloseTask();
    }
    return CommerceServices::Current().showPaymentComplete(head.purchase, head.rewards, false);
}

korv::localization::LStringPtr PaymentSystem::GetFakeNonDiscountedPrice(const configs::OfferPurchaseData& offer) {
    return GetFakeNonDiscountedPrice(&offer, offer.discount);
}

korv::localization::LStringPtr PaymentSystem::GetFakeNonDiscountedPrice(const IPurchaseData* purchase, std::int32_t discountPercent) {
    const Product* product = purchase != nullptr ? payment().GetProduct(purchase) : nullptr;
    // A discount of 100 or more has no price before it (the formula would divide by zero or turn
    // the price negative).
    if (product == nullptr || discountPercent >= 100) return korv::localization::LString::FromText("-");
    const engine::purchase::ProductMetadata& metadata = product->metadata;
    // Works back from the discounted price: 7.50 at 25 percent gives 7.50 * 100 / 75 = 10, the
    // price that a cut of 25 percent turns into 7.50.
    const float value = PaymentDecimalValue(metadata.localizedPrice) * 100.0f / static_cast<float>(100 - discountPercent);
    const auto symbol = CurrencyCodeToChar().find(metadata.isoCurrencyCode);
    const std::string prefix = symbol != CurrencyCodeToChar().end() ? symbol->second : metadata.isoCurrencyCode;
    // Trailing zeros are dropped, so that example reads "$ 10" in dollars and "GBP 10" in pounds,
    // which have no symbol in the table.
    return korv::localization::LString::FromText(prefix + " " + NumberCulture::Current().Format(value, 2, false));
}

// Registers the system together with the progress screen that Purchase opens.
void RegisterPaymentFlowReflection(korv::TypeRegistrar& registrar) {
    RegisterSystem<PaymentSystem>(registrar, "PaymentSystem", "tamrows::client::PaymentSystem");
    registrar.Type<PurchaseInProgressScreen>("PurchaseInProgressScreen", "tamrows::client::PurchaseInProgressScreen");
}

}  // namespace tamrows::client
