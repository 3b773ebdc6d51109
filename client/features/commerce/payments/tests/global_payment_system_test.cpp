/*
 * Runs the store connection inside a StoreWorld, where time moves only when a test advances it,
 * and checks payment states, sent events, log lines and the service's pending list. A test
 * initialises the store, waits until it has answered, and only then looks up products and pays. A
 * payment goes from InitiatePayment through StartPayment to ClientAcknowledged; tests of the
 * server's part set ServerPending by hand and call ConfirmPurchase. Table tests that build a new
 * world for each row do so because the chosen platform, the pending transactions and the event
 * list would otherwise carry over.
 */
#include "client/features/commerce/payments/global_payment_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/features/commerce/payments/iap_extension.h"
#include "client/features/commerce/payments/tests/support/store_world.h"

namespace tamrows::client::testing {
namespace {

using State = PaymentState::State;
using engine::purchase::PurchaseFailureReason;

// A store connection whose fake store has described its products.
struct ReadyStore {
    // Waits through the store's start, so a test can look up products at once. The check is EXPECT
    // because gtest's ASSERT macros return from the function and cannot be used in a constructor;
    // a failed start is reported, but the test body still runs.
    ReadyStore() {
        w.Initialize();
        EXPECT_GE(w.SecondsUntil([&] { return w.payment().initialzed(); }), 0);
    }
    // A purchase of the small pack the fake store has answered: ClientAcknowledged, its
    // transaction kept in the pending file.
    PaymentState& Bought() {
        // InitiatePayment must come first, since it puts the payment into ClientPending and yields
        // the record StartPayment works on. The reference returned belongs to the payment system
        // in w, so it must not be used after that world is gone or restarted.
        PaymentState& state = w.payment().InitiatePayment(w.Product(w.small));
        w.payment().StartPayment(state);
        EXPECT_GE(w.SecondsUntil([&] { return state.state == State::ClientAcknowledged; }), 0);
        return state;
    }
    StoreWorld w;
};

struct PlatformCase {
    const char* name;
    // Filled by position in the table below. All members but the second are bools, so reordering
    // PlatformFacts would still compile and quietly give the rows another meaning.
    GlobalPaymentSystem::PlatformFacts facts;
    const char* platform;
    // What the platform claims to support. It is separate from IsSubscriptionAvailable, which also
    // needs a started store: the Android row has true here and still expects no subscriptions to
    // be available.
    bool subscriptions;
    bool fakeStore;
};

// The rows also fix precedence. The editor row names Android as its device and still gets the fake
// store, and the Amazon, Huawei and Samsung builds are Android too but do not fall through to
// Google.
TEST(GlobalPaymentSystem, ChoosesTheStoreOfTheBuildAndTheDevice) {
    using P = DevicePlatform;
    const PlatformCase cases[] = {
        {"editor", {true, P::Android, false, false, false, false}, "fake", true, true},
        {"Android", {false, P::Android, false, false, false, false}, "google", true, false},
        {"Amazon build", {false, P::Android, true, false, false, false}, "amazon", false, false},
        {"Huawei build", {false, P::Android, false, true, false, false}, "huawei", true, false},
        {"Samsung build", {false, P::Android, false, false, true, false}, "Samsung", false, false},
        {"iPhone", {false, P::IPhone, false, false, false, false}, "ios", true, false},
        {"Windows store", {false, P::WindowsStore, false, false, false, true}, "microsoft", false, false},
        {"desktop", {false, P::Other, false, false, false, false}, "fake", true, true},
    };
    for (const PlatformCase& c : cases) {
        SCOPED_TRACE(c.name);
        StoreWorld w;
        // Must be set before Initialize, which picks the platform from these facts.
        w.device = c.facts;
        w.Initialize();
        ASSERT_TRUE(w.payment().platform());
        EXPECT_EQ(w.payment().platform()->platform(), c.platform);
        EXPECT_EQ(w.payment().platform()->hasSubscriptions(), c.subscriptions);
        // Read before any time has passed, so the fake store has to give its answer without having
        // finished its start.
        EXPECT_EQ(w.payment().QuerySubscriptionFreeTrialEligibility().GetResult(), c.fakeStore);
        // Six seconds is long enough for the fake store, which another test still finds silent at
        // 4.75 seconds. A real store must have been marked as failed by then, not merely be late.
        w.Advance(6);
        // No real store is reachable here: only the fake store initialises.
        EXPECT_EQ(w.payment().initialzed(), c.fakeStore);
        EXPECT_EQ(w.payment().failed(), !c.fakeStore);
        EXPECT_EQ(w.payment().IsSubscriptionAvailable(), c.fakeStore);
    }
}

// One device store and the settings that decide whether it is left. The switch needs three things
// together: prices in RUB, the permission belonging to the store in use, and no objection from the
// profile.
struct SwitchCase {
    const char* name;
    bool samsung;
    const char* iso;
    bool mayUseGoogle, mayUseSamsung, dontSwitch;
    const char* platform;
};

// Each refusing row breaks one condition. In "not allowed on Google" the Samsung permission is
// true, yet the platform stays google, so a permission counts only for its own store.
TEST(GlobalPaymentSystem, ARoublePricedStoreSwitchesToTheCardPaymentStore) {
    const SwitchCase cases[] = {
        {"Google, roubles", false, "RUB", true, false, false, "yookassa"},
        {"the profile keeps Google", false, "RUB", true, false, true, "google"},
        {"not allowed on Google", false, "RUB", false, true, false, "google"},
        {"dollars", false, "USD", true, false, false, "google"},
        {"Samsung, roubles", true, "RUB", false, true, false, "yookassa"},
        {"not allowed on Samsung", true, "RUB", true, false, false, "Samsung"},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        StoreWorld w;
        // A new scripted store for each row, so its count of initialisations starts again. It has
        // to be installed before Initialize, which is where the platform begins to use it.
        ScriptedDeviceStore store;
        store.isoCode = c.iso;
        PaymentPlatform::DeviceStore() = &store;
        w.device.platform = DevicePlatform::Android;
        w.device.samsungBuild = c.samsung;
        w.global->mayUseYookassaGP = c.mayUseGoogle;
        w.global->mayUseYookassaSamsung = c.mayUseSamsung;
        w.extra.SetFlag(ProfileFlag::DontSwitchToYookassa, c.dontSwitch);
        w.Initialize();
        w.Advance(1);
        ASSERT_TRUE(w.payment().initialzed());
        EXPECT_EQ(w.payment().platform()->platform(), c.platform);
        const bool switched = std::string(c.platform) == "yookassa";
        // The currency is known only after a store has described its products, so a switch costs a
        // second start: one for the device's store, which reports RUB, and one for the
        // card-payment store. Without a switch the count stays at 1.
        EXPECT_EQ(store.initializations, switched ? 2 : 1);
        EXPECT_EQ(w.world.Logged("IAP initialized but switching payment platforms"), switched);
        // The products are registered afresh with the card-payment store.
        EXPECT_NE(w.payment().GetProduct(w.small), nullptr);
        // The choice holds for the rest of the process.
        w.Initialize();
        EXPECT_EQ(w.payment().platform()->platform(), c.platform);
    }
}

// Once the store is up, Initialize swaps the registered price points and tells the listeners once,
// but builds nothing new. The service pointer is kept from before the call to prove that.
TEST(GlobalPaymentSystem, ASecondInitializeRefreshesThePricePointsWithoutTheStore) {
    ReadyStore ready;
    StoreWorld& w = ready.w;
    engine::purchase::PurchaseService* service = w.payment().service();
    int changes = 0;
    w.payment().changed.Add([&changes] { ++changes; });
    // Has the store id of w.small but is a different object. The lookups below therefore tell a
    // match by identity from a match by id alone: w.small finds nothing, while the new object
    // finds the product.
    auto replaced = StoreWorld::Pricepoint("cash.small", 499, 0x61);
    AwaitableExtensions::Eat(w.payment().Initialize({replaced, w.big}));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(w.payment().service(), service);
    EXPECT_TRUE(w.payment().initialzed());
    // A price point counts only when it is the one registered under its store id.
    EXPECT_EQ(w.payment().GetProduct(w.small), nullptr);
    EXPECT_NE(w.payment().GetProduct(replaced), nullptr);
    EXPECT_EQ(w.payment().GetPurchasable("cash.small"), replaced);
    EXPECT_EQ(IAPExtension::GetMetadata(replaced)->localizedPriceString, "$4.99");
    EXPECT_EQ(IAPExtension::GetProduct(w.small), nullptr);
}

// Asking too early is allowed and gives empty answers, null or false, instead of an error.
// Subscriptions read as unavailable even though the fake platform supports them.
TEST(GlobalPaymentSystem, UnavailableUntilTheStoreAnswers) {
    StoreWorld w;
    w.Initialize();
    w.Advance(4.75f);
    EXPECT_FALSE(w.payment().initialzed());
    EXPECT_EQ(w.payment().GetProduct(w.small), nullptr);
    EXPECT_EQ(IAPExtension::GetMetadata(w.small), nullptr);
    EXPECT_FALSE(w.payment().IsSubscriptionAvailable());
}

TEST(GlobalPaymentSystem, WithoutAFrameLoopTheStoreStaysUninitialisedUntilTriedAgain) {
    StoreWorld w;
    // A copy, taken before the next statement overwrites the hook; it is put back below for the
    // second attempt.
    const auto store = GlobalPaymentSystem::Store();
    // A default StoreHost carries no queue, so the purchase service has no frame loop to run on
    // and cannot start.
    GlobalPaymentSystem::Store() = [] { return GlobalPaymentSystem::StoreHost{}; };
    w.Initialize();
    w.Advance(6);
    EXPECT_FALSE(w.payment().initialzed());
    EXPECT_EQ(w.payment().service(), nullptr);
    EXPECT_TRUE(w.world.Logged("[Payments] the purchase service failed to initialise"));
    GlobalPaymentSystem::Store() = store;
    // The failed attempt left no service behind, so this call makes a full start and asks the hook
    // for its host again. With a service in place it would only have refreshed the price points.
    w.Initialize();
    EXPECT_GE(w.SecondsUntil([&] { return w.payment().initialzed(); }), 0);
}

// The second call arrives before the store has answered. Its price points must be the ones in
// force when the answer comes, without a second start.
TEST(GlobalPaymentSystem, ACallWhileTheStoreStartsOnlyRefreshes) {
    StoreWorld w;
    w.Initialize();
    auto replaced = StoreWorld::Pricepoint("cash.small", 499, 0x61);
    AwaitableExtensions::Eat(w.payment().Initialize({replaced, w.big}));
    ASSERT_GE(w.SecondsUntil([&] { return w.payment().initialzed(); }), 0);
    EXPECT_NE(w.payment().GetProduct(replaced), nullptr);
    EXPECT_NE(w.payment().GetProduct(w.big), nullptr);
    // The replacement shares its store id with w.small, so it takes that entry instead of adding
    // one: two ids, two products.
    EXPECT_EQ(w.payment().controller()->products().size(), 2u);
}

// All nine rows run on one store and one product. Settled states and None go to ClientPending with
// one TransactionStart event; the four others are left as they are and send nothing, which keeps a
// second tap from paying twice.
TEST(GlobalPaymentSystem, OnlyAPaymentNotInProgressStartsAfresh) {
    const struct {
        State from;
        bool starts;
    } cases[] = {
        {State::None, true},           {State::Completed, true},           {State::Failed, true},
        {State::Duplicate, true},      {State::UnknownPricepointTarget, true}, {State::ClientPending, false},
        {State::ClientAcknowledged, false}, {State::ServerPending, false},   {State::ServerFailed, false},
    };
    ReadyStore ready;
    StoreWorld& w = ready.w;
    int changes = 0;
    w.payment().changed.Add([&changes] { ++changes; });
    for (const auto& c : cases) {
        SCOPED_TRACE(NameOf(c.from));
        // The state is written straight into the record, so a row need not play through the
        // purchase that would lead there. InitiatePayment must then hand back this same record,
        // not a new one.
        PaymentState& state = w.payment().CreatePaymentState(w.Product(w.small));
        state.state = c.from;
        // The event list grows over the rows, so each row compares with the count it started from.
        const std::size_t sent = w.Events().size();
        PaymentState& started = w.payment().InitiatePayment(w.Product(w.small));
        EXPECT_EQ(&started, &state);
        EXPECT_EQ(state.state, c.starts ? State::ClientPending : c.from);
        // True for every row: a restarted payment is now ClientPending, and the rest were already
        // in progress. ServerFailed belongs to the latter, as its store transaction is still open.
        EXPECT_EQ(state.purchaseInProgress(), true);
        ASSERT_EQ(w.Events().size(), sent + (c.starts ? 1 : 0));
        if (c.starts) {
            EXPECT_EQ(w.Events().back(), "TransactionStart|");
        }
    }
    // InitiatePayment alone does not raise changed, even when it starts afresh. Listeners first
    // hear of a purchase from StartPayment.
    EXPECT_EQ(changes, 0);
}

struct ServerAnswerCase {
    int result;
    State from, to;
    bool confirmed;   // the store finished the transaction
    bool dispatched;
};

// Results 1 and 2 both finish the store's transaction, since the server has dealt with it. Result
// -1 moves the payment to ServerFailed but leaves the transaction pending, so it is not lost and
// can be delivered again.
TEST(GlobalPaymentSystem, ServerAnswersMoveOnlyAServerPendingPayment) {
    const ServerAnswerCase cases[] = {
        {1, State::ServerPending, State::Completed, true, true},
        {2, State::ServerPending, State::Duplicate, true, true},
        {-1, State::ServerPending, State::ServerFailed, false, true},
        // Refunded, cancelled and the like: nothing changes, nothing is told.
        {7, State::ServerPending, State::ServerPending, false, false},
        {0, State::ServerPending, State::ServerPending, false, false},
        // A payment that is not waiting for the server keeps its state; the change is told.
        {1, State::ClientAcknowledged, State::ClientAcknowledged, false, true},
    };
    for (const ServerAnswerCase& c : cases) {
        SCOPED_TRACE(c.result);
        ReadyStore ready;
        StoreWorld& w = ready.w;
        PaymentState& state = ready.Bought();
        // Bought leaves the payment in ClientAcknowledged. Writing the row's state here stands in
        // for sending the receipt to the server; the last row keeps ClientAcknowledged and so
        // tests an answer nobody waits for.
        state.state = c.from;
        int stateChanges = 0, changes = 0;
        // Added after the purchase, so the changes raised by its start and by the store's answer
        // are not counted.
        state.changed.Add([&stateChanges](PaymentState&) { ++stateChanges; });
        w.payment().changed.Add([&changes] { ++changes; });
        modules::Payments::PaymentResponse response;
        response.result = static_cast<quarnel::billing::PaymentStatus>(c.result);
        response.rewards = {configs::ItemStack::Money(10)};
        w.payment().ConfirmPurchase(state.product, response);
        EXPECT_EQ(state.state, c.to);
        EXPECT_EQ(w.payment().service()->Pending().empty(), c.confirmed);
        EXPECT_EQ(stateChanges, c.dispatched ? 1 : 0);
        EXPECT_EQ(changes, c.dispatched ? 1 : 0);
        // The response carries a reward in every row, but it reaches the payment only on
        // completion. With result 2 the state becomes Duplicate and the list stays empty, so
        // nothing is shown as granted twice.
        EXPECT_EQ(state.rewards.size(), c.to == State::Completed ? 1u : 0u);
        if (c.to == State::ServerFailed) {
            EXPECT_EQ(state.clientFailReason, PurchaseFailureReason::Unknown);
        }
    }
}

TEST(GlobalPaymentSystem, FailuresAreRecordedReportedAndHandedToTheFlow) {
    ReadyStore ready;
    StoreWorld& w = ready.w;
    std::vector<std::string> told;
    // A single slot that is assigned, not a list of listeners. It records the state it is handed,
    // which shows that the payment is already Failed when the flow is told.
    w.payment().purchaseFailed = [&told](const GlobalPaymentSystem::PricepointPtr& pricepoint, PaymentState& state) {
        told.push_back((pricepoint ? pricepoint->storeId : "none") + " " + NameOf(state.state));
    };
    const engine::purchase::Product& product = w.Product(w.small);
    PaymentState& state = w.payment().InitiatePayment(product);
    w.payment().OnPurchaseFailed(product, {product.definition.id, PurchaseFailureReason::UserCancelled, "PreProcessFailed: refused"});
    EXPECT_EQ(state.state, State::Failed);
    EXPECT_EQ(state.clientFailReason, PurchaseFailureReason::UserCancelled);
    EXPECT_EQ(w.Events().back(), "TransactionFailed|UserCancelled: PreProcessFailed: refused");
    EXPECT_EQ(told, std::vector<std::string>{"cash.small Failed"});
    EXPECT_TRUE(w.world.Logged("Purchase for cash.small failed: UserCancelled - PreProcessFailed: refused"));

    // The store refuses a purchase it cannot start: the same road, a later frame.
    PaymentState& big = w.payment().InitiatePayment(w.Product(w.big));
    w.payment().StartPayment(big);
    // The second start finds the first still open, and that is what the store refuses. Half a
    // second is enough for the refusal to arrive but too short for the fake store to complete the
    // first purchase.
    w.payment().StartPayment(big);
    w.Advance(0.5f);
    EXPECT_EQ(told.back(), "cash.big Failed");
    EXPECT_EQ(big.clientFailReason, PurchaseFailureReason::ExistingPurchasePending);

    // Cancelling is a user-cancelled failure, told to the listeners.
    int stateChanges = 0;
    PaymentState& again = w.payment().InitiatePayment(product);
    again.changed.Add([&stateChanges](PaymentState&) { ++stateChanges; });
    again.Cancel();
    EXPECT_EQ(again.state, State::Failed);
    EXPECT_EQ(again.clientFailReason, PurchaseFailureReason::UserCancelled);
    EXPECT_EQ(stateChanges, 1);

    // EXPECT_THROW checks only the type of the exception, so the inner try compares the text and
    // throws it on.
    EXPECT_THROW(
        {
            try {
                w.payment().RestoreSubscription(product);
            } catch (const std::logic_error& error) {
                EXPECT_STREQ(error.what(), "Must be an active subscription");
                throw;
            }
        },
        std::logic_error);
}

// The store's success is not the end of a purchase: the transaction has to stay in the pending
// list until the server's answer lets ConfirmPurchase finish it.
TEST(GlobalPaymentSystem, AStoreSuccessIsAcknowledgedAndKeptPending) {
    ReadyStore ready;
    StoreWorld& w = ready.w;
    int changes = 0;
    w.payment().changed.Add([&changes] { ++changes; });
    PaymentState& state = ready.Bought();
    EXPECT_EQ(changes, 2);  // the start and the store's answer
    EXPECT_EQ(w.Events(), (std::vector<std::string>{"TransactionStart|", "TransactionConfirmed|"}));
    EXPECT_EQ(w.world.Sent<Status::SendEvent>().back()->transactionId, state.product.transactionID);
    EXPECT_EQ(w.world.Sent<Status::SendEvent>().back()->pricepointId, "cash.small");
    EXPECT_FLOAT_EQ(w.world.Sent<Status::SendEvent>().back()->amount, 4.99f);
    EXPECT_EQ(w.world.Sent<Status::SendEvent>().back()->itemType, "USD");
    EXPECT_TRUE(w.world.Logged("Purchase completed for cash.small"));
    ASSERT_EQ(w.payment().service()->Pending().size(), 1u);
    EXPECT_EQ(w.payment().service()->Pending()[0].transactionId, state.product.transactionID);
}

struct RestartCase {
    const char* name;
    bool processedBefore;  // the profile's last transaction id is the pending one
};

// Covers a program that stops between the store's answer and the server's. The last transaction id
// in the profile decides whether the redelivered purchase is already settled or must go through
// the server again.
TEST(GlobalPaymentSystem, APendingTransactionIsRedeliveredOnceAtTheNextStart) {
    const RestartCase cases[] = {{"not processed", false}, {"processed before", true}};
    for (const RestartCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReadyStore ready;
        StoreWorld& w = ready.w;
        // Copied as a string, because the payment record it comes from does not outlast the
        // restart.
        const std::string transaction = ready.Bought().product.transactionID;
        if (c.processedBefore) w.payments.lastTransactionId = transaction;

        w.Restart();
        // Counted after the restart and before Initialize, so the difference is what redelivery
        // sends: one TransactionConfirmed and no TransactionStart, as nobody pressed buy this
        // time.
        const std::size_t sent = w.Events().size();
        w.Initialize();
        ASSERT_GE(w.SecondsUntil([&] { return w.payment().initialzed(); }), 0);
        w.Advance(1);
        const auto& payments = w.payment().activePayments();
        if (c.processedBefore) {
            // Answered complete: the store finishes it, nothing changes.
            EXPECT_TRUE(payments.empty());
            EXPECT_EQ(w.Events().size(), sent);
            EXPECT_TRUE(w.payment().service()->Pending().empty());
        } else {
            ASSERT_EQ(payments.size(), 1u);
            const PaymentState& state = *payments.at("cash.small");
            EXPECT_EQ(state.state, State::ClientAcknowledged);
            EXPECT_EQ(state.product.transactionID, transaction);
            EXPECT_FALSE(state.product.receipt.empty());
            EXPECT_EQ(w.Events().size(), sent + 1);
            EXPECT_EQ(w.Events().back(), "TransactionConfirmed|");
            EXPECT_EQ(w.payment().service()->Pending().size(), 1u);
        }
    }
}

// Both ids are empty, so a plain comparison would find them equal and report the purchase as
// finished. It must stay Pending instead, with a payment record made for it although
// InitiatePayment was never called.
TEST(GlobalPaymentSystem, APurchaseWithoutATransactionIdIsNeverTakenAsProcessed) {
    ReadyStore ready;
    StoreWorld& w = ready.w;
    w.payments.lastTransactionId = std::string();
    engine::purchase::Product product = w.Product(w.small);
    product.transactionID.clear();
    EXPECT_EQ(w.payment().ProcessPurchase(product), engine::purchase::PurchaseProcessingResult::Pending);
    EXPECT_EQ(w.payment().activePayments().at("cash.small")->state, State::ClientAcknowledged);
}

TEST(GlobalPaymentSystem, SubscriptionsUpgradeOnlyWhenNothingIsInProgressAndRestoreWithAReceipt) {
    // Google moves an active subscription only; with none it asks the store nothing.
    engine::purchase::Product any;
    EXPECT_FALSE(GooglePaymentPlatform().UpgradeSubscription(nullptr, nullptr, any));

    StoreWorld w;
    auto monthly = StoreWorld::Pricepoint("sub.monthly", 999, 0x53);
    // Set before Initialize, because the product is registered with the store as a subscription on
    // the strength of this flag.
    monthly->isSubscription = true;
    AwaitableExtensions::Eat(w.payment().Initialize({w.small, monthly}));
    ASSERT_GE(w.SecondsUntil([&] { return w.payment().initialzed(); }), 0);
    EXPECT_EQ(w.Product(monthly).definition.type, engine::purchase::ProductType::Subscription);
    EXPECT_EQ(w.payment().GetActiveSubscription(), nullptr);

    configs::SubscriptionData target;
    target.pricepoint = monthly;
    PaymentState& state = w.payment().CreatePaymentState(w.Product(monthly));
    // ServerPending counts as in progress and blocks the upgrade; Completed, set next, lets the
    // same call through.
    state.state = State::ServerPending;
    EXPECT_FALSE(w.payment().UpgradeSubscription(target));
    state.state = State::Completed;
    // The fake store buys the target itself.
    EXPECT_TRUE(w.payment().UpgradeSubscription(target));
    // SecondsUntil returns the time that passed. At least three seconds shows that the purchase
    // really went through the fake store and was not acknowledged on the spot.
    ASSERT_GE(w.SecondsUntil([&] { return state.state == State::ClientAcknowledged; }), 3.0f);

    engine::purchase::Product bought = state.product;
    ASSERT_TRUE(bought.hasReceipt);
    // Put back to a settled state so that the restore has something to change: it reuses this
    // record, returns it to ClientAcknowledged and raises changed once.
    state.state = State::Completed;
    int changes = 0;
    w.payment().changed.Add([&changes] { ++changes; });
    EXPECT_EQ(&w.payment().RestoreSubscription(bought), &state);
    EXPECT_EQ(state.state, State::ClientAcknowledged);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(w.world.Logged("Subscription restoration for sub.monthly"));
}

}  // namespace
}  // namespace tamrows::client::testing
