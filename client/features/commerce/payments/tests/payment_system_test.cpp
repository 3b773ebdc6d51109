#include "client/features/commerce/payments/payment_system.h"

#include <gtest/gtest.h>

#include <boost/describe.hpp>
#include <boost/mp11.hpp>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "client/features/commerce/payments/commerce_registration.h"
#include "client/features/commerce/payments/iso_code_table.h"
#include "client/features/commerce/payments/tests/support/payment_flow_world.h"
#include "client/features/retention/common/retention_services.h"
#include "shared/modules/mail/mail_kinds.h"

namespace tamrows::client::testing {
namespace {

using State = PaymentState::State;
using configs::ItemStack;
using Status = PaymentSystem::ProductStatus;
using Notify = PaymentSystem::PaymentNotifyState;

// The engine time of the world's frame loop, in seconds.
double EngineNow(PaymentFlowWorld& w) { return w.world.host().Loop().clock.frameTimeDouble; }

// ---- Retry ----

// Five answers of 0 space the six sends 5, 10, 20, 40 and 80 seconds apart (no cap), each a fresh
// request; the sixth answer 1 completes the payment and queues one notification.
TEST(PaymentRetry, AnswersOfZeroDoubleTheWaitUntilTheServerValidates) {
    PaymentFlowWorld w;
    w.StartWithStore();
    PaymentState* state = w.BuyUntilProcessing(w.smallPurchase.get());
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(w.Processing().size(), 1u);
    EXPECT_EQ(state->state, State::ServerPending);

    std::vector<double> gaps;
    double last = EngineNow(w);
    for (int answer = 0; answer < 5; ++answer) {
        w.AnswerProcessing(0);
        while (w.Pending<modules::Payments::ProcessPayment>().empty() && EngineNow(w) - last < 200) w.Seconds(0.25f, 0.25f);
        const double now = EngineNow(w);
        gaps.push_back(now - last);
        last = now;
    }
    ASSERT_EQ(gaps.size(), 5u);
    const double expected[] = {5, 10, 20, 40, 80};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_GE(gaps[i], expected[i]) << "wait " << i;
        EXPECT_LT(gaps[i], expected[i] + 0.6) << "wait " << i;
    }
    ASSERT_EQ(w.Processing().size(), 6u);
    EXPECT_NE(w.Processing()[0], w.Processing()[5]) << "each send is a request built afresh";

    w.AnswerProcessing(1, {ItemStack::Cash(10)});
    w.Seconds(1);
    EXPECT_EQ(state->state, State::Completed);
    ASSERT_EQ(w.shown.size(), 1u) << "one notification";
    EXPECT_TRUE(w.shown[0].complete);
    ASSERT_EQ(w.shown[0].rewards.size(), 1u);
    EXPECT_EQ(w.shown[0].rewards[0], ItemStack::Cash(10));
    w.Seconds(200, 1);
    EXPECT_EQ(w.Processing().size(), 6u) << "the loop ended";
    EXPECT_TRUE(w.ReadPendingFile().find("FAKE-") == std::string::npos) << "the store transaction is confirmed";
}

// What the server's other answers leave: 2 is a duplicate settled with the store without a
// notification; -1 and any other value end the loop with the payment still ServerPending.
TEST(PaymentRetry, OtherAnswersEndTheLoop) {
    struct Case {
        std::int32_t result;
        State state;
        bool confirmed;
    };
    for (const Case c : {Case{2, State::Duplicate, true}, Case{-1, State::ServerPending, false}, Case{7, State::ServerPending, false}}) {
        SCOPED_TRACE(c.result);
        PaymentFlowWorld w;
        w.StartWithStore();
        PaymentState* state = w.BuyUntilProcessing(w.smallPurchase.get());
        ASSERT_NE(state, nullptr);
        w.AnswerProcessing(c.result);
        w.Seconds(30, 1);
        EXPECT_EQ(state->state, c.state);
        EXPECT_EQ(w.Processing().size(), 1u) << "no retry";
        EXPECT_TRUE(w.system().paymentsToNotify.empty());
        EXPECT_TRUE(w.shown.empty());
        EXPECT_EQ(w.ReadPendingFile().find("FAKE-") == std::string::npos, c.confirmed);
    }
}

// The processing request carries the store's transaction, the price read from the store in the
// invariant culture, its currency, the platform and the consent's values, in the declared order.
TEST(PaymentRetry, TheRequestCarriesTheStoresTransactionInTheDeclaredOrder) {
    PaymentFlowWorld w;
    // A device writing numbers with a decimal comma: the store's price text reads "$1,99".
    const NumberCulture invariant = NumberCulture::Current();
    NumberCulture::Current() = NumberCulture{",", " "};
    struct RestoreCulture {
        NumberCulture kept;
        ~RestoreCulture() { NumberCulture::Current() = kept; }
    } restore{invariant};
    w.StartWithStore();
    PaymentState* state = w.BuyUntilProcessing(w.smallPurchase.get());
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(w.Processing().size(), 1u);
    const modules::Payments::ProcessPayment& sent = *w.Processing()[0];
    EXPECT_EQ(sent.platform, "fake");
    EXPECT_EQ(sent.pricepoint, w.small);
    ASSERT_TRUE(sent.transactionId.has_value());
    EXPECT_EQ(sent.transactionId->rfind("FAKE-", 0), 0u);
    EXPECT_EQ(*sent.transactionId, state->product.transactionID);
    EXPECT_EQ(sent.cost, "1.99") << "the invariant culture, whatever the device's";
    EXPECT_EQ(sent.currency, "USD");
    EXPECT_FALSE(sent.gdprApplies);
    EXPECT_TRUE(sent.adPersonalizationEnabled);
    EXPECT_TRUE(sent.adUserDataEnabled);

    std::vector<std::string> names;
    boost::mp11::mp_for_each<boost::describe::describe_members<modules::Payments::ProcessPayment, boost::describe::mod_public>>(
        [&](auto member) { names.emplace_back(member.name); });
    EXPECT_EQ(names, (std::vector<std::string>{"platform", "pricepoint", "transactionId", "cost", "currency", "appsflyerId",
                                               "gdprApplies", "adPersonalizationEnabled", "adUserDataEnabled"}));
}

// ---- Status ----

TEST(PaymentStatus, FollowsTheStoreAndThePaymentState) {
    PaymentFlowWorld w;
    PaymentSystem& system = w.StartSystem();
    EXPECT_EQ(system.GetStatus(w.smallPurchase.get()), Status::Unavailable) << "before the store answers";
    EXPECT_EQ(system.Purchase(w.smallPurchase.get()), nullptr);
    w.StartWithStore();
    EXPECT_EQ(w.system().GetStatus(w.smallPurchase.get()), Status::Normal);

    const engine::purchase::Product& product = *w.store().GetProduct(w.small);
    PaymentState& state = w.store().CreatePaymentState(product);
    for (const State s : {State::ClientPending, State::ClientAcknowledged, State::ServerPending, State::ServerFailed}) {
        SCOPED_TRACE(NameOf(s));
        state.state = s;
        EXPECT_EQ(w.system().GetStatus(w.smallPurchase.get()), Status::InProgress);
        const std::size_t sent = w.world.sender->sent.size();
        EXPECT_EQ(w.system().Purchase(w.smallPurchase.get()), nullptr);
        EXPECT_EQ(w.world.sender->sent.size(), sent) << "Purchase sends nothing";
    }
    for (const State s : {State::None, State::Completed, State::Failed, State::Duplicate}) {
        state.state = s;
        EXPECT_EQ(w.system().GetStatus(w.smallPurchase.get()), Status::Normal) << NameOf(s);
    }
    w.smallPurchase->hidden = true;
    EXPECT_EQ(w.system().GetStatus(w.smallPurchase.get()), Status::Unavailable) << "a purchase that cannot be bought";
}

// A store transaction without a recorded pre-check is held back: the button offers to collect it,
// and the retry (after a fresh pre-check) sends "TransactionGetUnknown" and processes it.
TEST(PaymentStatus, GoodsWithoutAPreCheckAreHeldBackUntilTheRetry) {
    PaymentFlowWorld w;
    w.StartWithStore();
    PaymentState& state = w.HoldBack(w.small);
    EXPECT_EQ(state.state, State::UnknownPricepointTarget);
    EXPECT_TRUE(w.world.Logged("Payment of unknown goods: " + std::string(PaymentFlowWorld::kSmallStoreId) + ", ignoring"));
    EXPECT_TRUE(w.Processing().empty());
    EXPECT_EQ(w.system().GetStatus(w.smallPurchase.get()), Status::AlreadyPurchased);

    w.Announce(*w.smallPurchase);
    w.system().RetryUnknownPricepointTarget(w.smallPurchase.get());
    const auto events = w.Events("TransactionGetUnknown");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->detail, "cash.small");
    EXPECT_EQ(state.state, State::ServerPending);
    ASSERT_EQ(w.Processing().size(), 1u);
    EXPECT_EQ(w.Processing()[0]->transactionId, "T-1");
    w.system().RetryUnknownPricepointTarget(w.smallPurchase.get());
    EXPECT_EQ(w.Events("TransactionGetUnknown").size(), 1u) << "only a held-back payment is retried";
}

// Hardened: a store answer without a receipt or transaction id is never sent; the payment stays
// ServerPending and the gap is logged.
TEST(PaymentStatus, AStoreAnswerWithoutReceiptOrTransactionIsNotSent) {
    struct Case {
        const char* transaction;
        const char* receipt;
        const char* logged;
    };
    for (const Case c : {Case{"", "{}", "no transaction id"}, Case{"T-2", "", "no receipt"}}) {
        SCOPED_TRACE(c.logged);
        PaymentFlowWorld w;
        w.StartWithStore();
        w.Announce(*w.smallPurchase);
        PaymentState& state = w.store().CreatePaymentState(*w.store().GetProduct(w.small));
        state.product.transactionID = c.transaction;
        state.product.receipt = c.receipt;
        state.state = State::ClientAcknowledged;
        w.store().DispatchChanged(state);
        w.Seconds(10, 1);
        EXPECT_EQ(state.state, State::ServerPending);
        EXPECT_TRUE(w.Processing().empty());
        EXPECT_TRUE(w.world.Logged(c.logged));
    }
}

// ---- Failures ----

// A refused pre-check is the store failure UserCancelled: the store never starts, the cancelled
// reject screen shows, and "TransactionFailed" names the reason and the server's message.
TEST(PaymentFailures, ARefusedPreCheckCancelsWithoutStartingTheStore) {
    PaymentFlowWorld w;
    w.StartWithStore();
    PaymentState* state = w.system().Purchase(w.smallPurchase.get());
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->state, State::ClientPending);
    ASSERT_EQ(w.Events("TransactionStart").size(), 1u);
    w.RefusePreCheck("Purchase cannot be purchased");
    EXPECT_EQ(state->state, State::Failed);
    EXPECT_EQ(state->clientFailReason, engine::purchase::PurchaseFailureReason::UserCancelled);
    const auto failed = w.Events("TransactionFailed");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0]->detail, "UserCancelled: PreProcessFailed: Purchase cannot be purchased");
    w.Seconds(10, 1);
    EXPECT_TRUE(w.Events("TransactionConfirmed").empty()) << "no store purchase ran";
    EXPECT_TRUE(w.Processing().empty());
    ASSERT_EQ(w.shown.size(), 1u);
    EXPECT_FALSE(w.shown[0].complete);
    EXPECT_TRUE(w.shown[0].canceled);
    EXPECT_EQ(w.Top(), w.hud) << "the in-progress screen closed with the failure";
}

// While a failure's notification waits in the queue, a second failure adds nothing.
TEST(PaymentFailures, ASecondFailureWhileOneWaitsQueuesNothing) {
    PaymentFlowWorld w;
    w.StartWithStore();
    ASSERT_NE(w.system().Purchase(w.smallPurchase.get()), nullptr);
    // The in-progress screen of the second purchase stays on top, so the popup queue waits.
    ASSERT_NE(w.system().Purchase(w.bigPurchase.get()), nullptr);
    w.RefusePreCheck("first");
    w.RefusePreCheck("second");
    ASSERT_EQ(w.system().paymentsToNotify.size(), 1u);
    EXPECT_EQ(w.system().paymentsToNotify.front().state, Notify::Canceled);
    EXPECT_EQ(w.system().paymentsToNotify.front().pricepoint, w.small);

    // A store failure of another reason is Failed rather than Canceled.
    PaymentFlowWorld other;
    other.StartWithStore();
    PaymentState& state = other.store().CreatePaymentState(*other.store().GetProduct(other.small));
    other.store().OnPurchaseFailed(state.product, {state.product.definition.id,
                                                   engine::purchase::PurchaseFailureReason::PaymentDeclined, "declined"});
    other.Seconds(1);
    ASSERT_EQ(other.shown.size(), 1u);
    EXPECT_FALSE(other.shown[0].canceled);
}

// ---- Restart ----

// A transaction an earlier run left in the store's file comes back after the store's start and is
// processed once; one the profile already processed is finished with the store and changes nothing.
TEST(PaymentRestart, APendingTransactionIsRedeliveredAndProcessedOnce) {
    PaymentFlowWorld w;
    w.Announce(*w.smallPurchase);
    w.WritePendingFile(std::string("{\"pending\":[{\"product\":\"") + PaymentFlowWorld::kSmallStoreId +
                       "\",\"transaction\":\"T-OLD\",\"receipt\":\"R-OLD\"}]}");
    w.StartWithStore();
    w.Seconds(1);
    ASSERT_EQ(w.Processing().size(), 1u);
    EXPECT_EQ(w.Processing()[0]->transactionId, "T-OLD");
    EXPECT_EQ(w.Events("TransactionConfirmed").size(), 1u);
    // A re-initialisation meanwhile starts no second loop.
    w.StartSystem();
    w.Seconds(2, 1);
    EXPECT_EQ(w.Processing().size(), 1u);
    w.AnswerProcessing(1, {ItemStack::Cash(10)});
    w.Seconds(1);
    EXPECT_EQ(w.StateOf(PaymentFlowWorld::kSmallStoreId)->state, State::Completed);
    EXPECT_EQ(w.ReadPendingFile().find("T-OLD"), std::string::npos);
    EXPECT_EQ(w.shown.size(), 1u);
}

TEST(PaymentRestart, ATransactionTheProfileProcessedIsFinishedAndChangesNothing) {
    PaymentFlowWorld w;
    w.payments.lastTransactionId = "T-OLD";
    w.WritePendingFile(std::string("{\"pending\":[{\"product\":\"") + PaymentFlowWorld::kSmallStoreId +
                       "\",\"transaction\":\"T-OLD\",\"receipt\":\"R-OLD\"}]}");
    w.StartWithStore();
    w.Seconds(2, 1);
    EXPECT_EQ(w.StateOf(PaymentFlowWorld::kSmallStoreId), nullptr) << "no state was made";
    EXPECT_TRUE(w.Events("TransactionConfirmed").empty());
    EXPECT_TRUE(w.Processing().empty());
    EXPECT_EQ(w.ReadPendingFile().find("T-OLD"), std::string::npos) << "the store finished it";
}

// Mended: a loop of a disposed system ends at its next wake, so a re-initialisation (which sends
// the server-pending payment afresh) never leaves two loops on one payment. A loop whose answer is
// on its way when the system goes is taken over: no second request, and the new system shows it.
TEST(PaymentRestart, AReinitialisationLeavesOneLoopPerPayment) {
    {
        PaymentFlowWorld w;
        w.StartWithStore();
        ASSERT_NE(w.BuyUntilProcessing(w.smallPurchase.get()), nullptr);
        w.AnswerProcessing(0);
        w.StartSystem();
        ASSERT_EQ(w.Processing().size(), 2u) << "the new system sends the pending payment at once";
        w.Seconds(30, 1);
        EXPECT_EQ(w.Processing().size(), 2u) << "the old loop ended at its wake";
        w.AnswerProcessing(0);
        w.Seconds(5.5f);
        EXPECT_EQ(w.Processing().size(), 3u) << "the new loop goes on";
    }
    {
        PaymentFlowWorld w;
        w.StartWithStore();
        PaymentState* state = w.BuyUntilProcessing(w.smallPurchase.get());
        ASSERT_NE(state, nullptr);
        w.StartSystem();
        EXPECT_EQ(w.Processing().size(), 1u) << "the answer is on its way";
        w.AnswerProcessing(1, {ItemStack::Cash(10)});
        w.Seconds(1);
        EXPECT_EQ(state->state, State::Completed);
        EXPECT_EQ(w.shown.size(), 1u);
    }
}

// ---- Suppression ----

// A screen that presents its purchases itself.
class SuppressingScreen : public UIScreen<>, public IPaymentCompleteSuppress {
public:
    bool answer = false;
    bool showDefault = false;
    std::vector<const IPurchaseData*> asked;
    bool ShouldSuppressPaymentComplete(const IPurchaseData* purchase, const std::vector<ItemStack>&, bool& show) override {
        asked.push_back(purchase);
        show = showDefault;
        return answer;
    }
};

TEST(PaymentSuppression, ASuppressingTopScreenTakesTheHeadEntry) {
    struct Case {
        const char* name;
        bool answer, showDefault;
        bool shown, textOnly;
    };
    const Case cases[] = {
        {"handled, default asked", true, true, true, true},
        {"not handled, default asked", false, true, true, false},
        {"no default", true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaymentFlowWorld w;
        auto& offer = LoadBareScreen<SuppressingScreen>(w.world.table(), "Offer");
        offer.answer = c.answer;
        offer.showDefault = c.showDefault;
        (void)UIScreen<>::ShowRaw<SuppressingScreen>();
        w.world.Frames(3);
        ASSERT_EQ(w.Top(), &offer);
        PaymentSystem& system = w.StartSystem();
        system.AddExternalPurchasePayment(w.smallPurchase.get(), {ItemStack::Cash(10)});
        ASSERT_EQ(offer.asked.size(), 1u);
        EXPECT_EQ(offer.asked[0], w.smallPurchase.get());
        EXPECT_TRUE(system.paymentsToNotify.empty()) << "the head went to the screen";
        w.world.Frames(3);
        ASSERT_EQ(w.shown.size(), c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_EQ(w.shown[0].textOnly, c.textOnly);
        }
    }
}

// The price before a discount: the currency's symbol, a blank and the value "0.##"; a discount of
// 100 or more has none (mended: the formula divided by zero).
TEST(PaymentSuppression, ThePriceBeforeADiscount) {
    PaymentFlowWorld w;
    w.StartWithStore();
    struct Case {
        std::int32_t discount;
        const char* text;
    };
    for (const Case c : {Case{50, "$ 9.98"}, Case{0, "$ 4.99"}, Case{100, "-"}, Case{120, "-"}}) {
        EXPECT_EQ(PaymentSystem::GetFakeNonDiscountedPrice(w.bigPurchase.get(), c.discount)->Text(), c.text) << c.discount;
    }
    auto unregistered = PaymentFlowWorld::Cash(9, "elsewhere", PaymentFlowWorld::Pricepoint(9, "test.other", 100), 1);
    EXPECT_EQ(PaymentSystem::GetFakeNonDiscountedPrice(unregistered.get(), 50)->Text(), "-");
}

// ---- Web-shop mail ----

// A web-shop payment mail (as the mailbox's start-up chore passes it on through the installed
// retention slot) is completed by the server under its envelope's guid, with the attribution id
// and the consent flags; the task yields what the server awarded, and a refusal fails it. Nothing
// is queued for the popup. Before the payment system exists the slot awards nothing.
TEST(PaymentWebShop, AMailPaymentYieldsTheServersRewards) {
    InstallCommerce();
    struct ResetSlots {
        ~ResetSlots() { RetentionServices::Reset(); }
    } resetSlots;
    modules::XsollaWebPaymentMail mail;
    configs::MailEnvelope envelope;
    envelope.guid = "mail-7";
    mail.envelope = &envelope;
    // Without a payment system nothing is awarded. A system of an earlier test of this program
    // stays current (a system is only ever replaced), so the check needs a program's first one.
    if (PaymentSystem::Instance() == nullptr) {
        korv::Task<std::vector<ItemStack>> early = RetentionServices::Current().xsollaPurchase(mail);
        ASSERT_TRUE(early.IsCompleted());
        EXPECT_TRUE(early.GetResult().empty());
    }

    PaymentFlowWorld w;
    PaymentSystem& system = w.StartSystem();
    korv::Task<std::vector<ItemStack>> paid = RetentionServices::Current().xsollaPurchase(mail);
    const auto sent = w.world.Sent<modules::Payments::XSollaPayment>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->mailGuid, "mail-7");
    EXPECT_TRUE(sent[0]->adUserDataEnabled);
    Inventory::RewardsResponse body;
    body.rewards = {ItemStack::Cash(5)};
    korv::SharedMessage answer;
    answer.Data = korv::Serialization::Serialize(body);
    w.Take<modules::Payments::XSollaPayment>()->Complete(answer);
    ASSERT_TRUE(paid.IsCompleted());
    EXPECT_EQ(paid.GetResult(), std::vector<ItemStack>{ItemStack::Cash(5)});
    EXPECT_TRUE(system.paymentsToNotify.empty());

    korv::Task<std::vector<ItemStack>> refused = system.XSollaPurchase(mail);
    w.Take<modules::Payments::XSollaPayment>()->Failure(std::make_exception_ptr(std::runtime_error("no such mail")));
    ASSERT_TRUE(refused.IsCompleted());
    EXPECT_THROW(refused.GetResult(), std::runtime_error);
}

}  // namespace
}  // namespace tamrows::client::testing
