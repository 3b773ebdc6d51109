/*
 * Plays a store without a real one behind it: product queries and purchases are answered after
 * timed waits, from the price points registered in GlobalPaymentSystem. RetrieveProducts and
 * Purchase return at once and leave the answer to a coroutine, which KeepWaiting holds until it
 * ends. The coroutines know the store only weakly, and its destructor ends those still suspended.
 * Results go back through the callback given to Initialize, so that has to come before any query.
 */
#include "client/features/commerce/payments/fake_payment_platform.h"

#include <boost/json.hpp>

#include "client/features/commerce/payments/global_payment_system.h"
#include "client/features/commerce/payments/iso_code_table.h"
#include "client/kernel/await.h"
#include "client/kernel/frame_schedule.h"
#include "client/sdk/plugins/sdk_host.h"
#include "engine/host/host.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/framework/core/guid.h"
#include "shared/framework/core/logger.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/detail/invariant_number.h"

namespace tamrows::client {

namespace {

// InputHeld returns the replaceable function, hence the second pair of parentheses, which calls
// it. It is asked again at each step of a wait.
bool FakeStoreWaits() { return FakePaymentPlatform::holdPayments || FakePaymentPlatform::InputHeld()(); }

std::string FakeStoreMissing(const std::string& id) { return "Fake store does not have entry for " + id; }

}  // namespace

// Only the id goes through the JSON library, which adds the quotes and escapes. The price is
// written culture-independently, because a decimal comma would break the JSON.
std::string FakePaymentPlatform::FakeReceipt::ToJson() const {
    return "{\"TransactionID\":" + boost::json::serialize(boost::json::string(TransactionID)) +
           ",\"Price\":" + tamrows::detail::InvariantNumberText(Price) + ",\"Product\":" + std::to_string(Product) + "}";
}

std::function<bool()>& FakePaymentPlatform::InputHeld() {
    static std::function<bool()> held = [] {
        engine::host::Host* host = SdkHost::Current().host;
        if (host == nullptr) return false;
        const engine::input::InputState& input = host->Input();
        return input.AnyKeyHeld() || !input.Touches().empty();
    };
    return held;
}

bool FakePaymentPlatform::UpgradeSubscription(engine::purchase::StoreController* controller, engine::purchase::Extensions*,
                                              const engine::purchase::Product& product) {
    if (controller != nullptr) controller->StartPurchase(product.definition.id);
    return true;
}

void FakePaymentPlatform::Configure(engine::purchase::StoreBinder& binder) { binder.RegisterStore(kStoreName, *this); }

// For 499 cents, find gives 1, the prefix is "$" and the number 4.99 follows in the current
// culture. A format without a '0' would be used whole as the prefix.
std::string FakePaymentPlatform::PriceText(std::int32_t priceCents) const {
    // The format is "$0.00": the symbol, then the number with two fraction digits.
    const std::size_t number = format.find('0');
    const std::string prefix = format.substr(0, number);
    return prefix + NumberCulture::Current().Format(static_cast<float>(priceCents) / 100.0f, 2, true);
}

void FakePaymentPlatform::RetrieveProducts(const std::vector<engine::purchase::ProductDefinition>& products) {
    std::vector<engine::purchase::ProductDescription> described;
    if (!failed) {
        for (const engine::purchase::ProductDefinition& definition : products) {
            const auto pricepoint = GlobalPaymentSystem::Instance().GetPurchasable(definition.id);
            if (!pricepoint) {
                korv::Logger::Current().LogWarning(FakeStoreMissing(definition.id));
                // A product without a registered price point is left out of the answer; the others
                // are still described.
                continue;
            }
            engine::purchase::ProductDescription description;
            description.storeSpecificId = definition.storeSpecificId;
            description.metadata.localizedPriceString = PriceText(pricepoint->priceCents);
            description.metadata.localizedTitle = pricepoint->storeId;
            description.metadata.isoCurrencyCode = currencyCode;
            // Taken from the whole cents, so the price does not pass through a float as the
            // display text does.
            description.metadata.localizedPrice = engine::purchase::Decimal::FromCents(pricepoint->priceCents);
            described.push_back(std::move(description));
        }
    }
    // The descriptions are made before the wait, so later price changes do not reach this answer.
    // weak_from_this needs a store owned by a shared_ptr; otherwise the pointer is empty and no
    // answer comes.
    KeepWaiting(RetrieveAfterWait(weak_from_this(), std::move(described)));
}

FakePaymentPlatform::~FakePaymentPlatform() {
    // An ended coroutine does not run its remaining lines, so a purchase stopped in its dialog
    // neither lowers dialogsOpen_ nor resumes the application. The check below does the resuming
    // for it.
    for (const korv::Task<void>& wait : waits_) wait.DestroyIfSuspended();
    if (dialogsOpen_ > 0) {
        if (FrameSchedule* schedule = FrameSchedule::Instance()) schedule->FakePause(false);
    }
}

void FakePaymentPlatform::KeepWaiting(korv::Task<void> wait) {
    // Finished waits are removed only here, when the next one starts, so the list stays short
    // without a callback at each end.
    std::erase_if(waits_, [](const korv::Task<void>& kept) { return kept.IsCompleted(); });
    AwaitableExtensions::Eat(wait);
    if (!wait.IsCompleted()) waits_.push_back(std::move(wait));
}

korv::Task<void> FakePaymentPlatform::RetrieveAfterWait(std::weak_ptr<FakePaymentPlatform> store,
                                                        std::vector<engine::purchase::ProductDescription> described) {
    // 5000 / 1000.0f is 5 seconds at the least. While the store is held, the answer is delayed in
    // steps of 1 second, so a release is noticed at the next step.
    co_await Await::GetAwaiter(kRetrievalMilliseconds / 1000.0f);
    while (FakeStoreWaits()) co_await Await::GetAwaiter(kRetrievalStepMilliseconds / 1000.0f);
    // Locked only now, so the wait does not keep the store alive; from here self keeps it alive
    // through the callback.
    const std::shared_ptr<FakePaymentPlatform> self = store.lock();
    if (self && self->callback) self->callback->OnProductsRetrieved(std::move(described));
}

void FakePaymentPlatform::Purchase(const engine::purchase::ProductDefinition& product, const std::string&) {
    KeepWaiting(PurchaseAfterDialog(weak_from_this(), product));
}

korv::Task<void> FakePaymentPlatform::PurchaseAfterDialog(std::weak_ptr<FakePaymentPlatform> store,
                                                          engine::purchase::ProductDefinition product) {
    // The store's dialog takes the focus: the application pauses and resumes.
    if (FrameSchedule* schedule = FrameSchedule::Instance()) schedule->FakePause(true);
    // The locked pointer lives only for this statement. Holding it across the wait would keep the
    // store from being destroyed while its dialog is open.
    if (const std::shared_ptr<FakePaymentPlatform> open = store.lock()) ++open->dialogsOpen_;
    co_await Await::GetAwaiter(kDialogSeconds);
    if (const std::shared_ptr<FakePaymentPlatform> open = store.lock()) --open->dialogsOpen_;
    if (FrameSchedule* schedule = FrameSchedule::Instance()) schedule->FakePause(false);
    // The step is waited at least once, so with the 1 second dialog an answer takes 3 seconds or
    // more. A held store adds 2 seconds per round.
    do {
        co_await Await::GetAwaiter(kPurchaseStepSeconds);
    } while (FakeStoreWaits());
    const std::shared_ptr<FakePaymentPlatform> self = store.lock();
    if (!self || !self->callback) co_return;
    const auto pricepoint = GlobalPaymentSystem::Instance().GetPurchasable(product.id);
    if (!pricepoint) {
        self->callback->OnPurchaseFailed(
            {product.id, engine::purchase::PurchaseFailureReason::ProductUnavailable, FakeStoreMissing(product.id)});
        co_return;
    }
    FakeReceipt receipt;
    // A new id for each purchase keeps ProcessPurchase from taking it for the transaction the
    // profile processed last.
    receipt.TransactionID = "FAKE-" + korv::Guid::NewGuid().ToString();
    receipt.Price = static_cast<float>(pricepoint->priceCents) / 100.0f;
    receipt.Product = static_cast<std::int32_t>(pricepoint->fileId);
    self->callback->OnPurchaseSucceeded(product.storeSpecificId, receipt.ToJson(), receipt.TransactionID);
}

}  // namespace tamrows::client
