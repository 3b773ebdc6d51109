#include "shared/modules/commerce/payments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "shared/framework/core/system_errors.h"
#include "shared/runtime/server_profile.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/commerce/tests/support/commerce_world.h"
#include "shared/modules/mail/mail_kinds.h"
#include "shared/modules/mail/tests/support/mail_world.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/login_steps.h"
#include "shared/profile/status_requests.h"

namespace tamrows::modules {
namespace {

using configs::PaymentHistoryEntry;
using korv::Duration;
using korv::Timestamp;
using quarnel::billing::PaymentStatus;
using quarnel::billing::SubscriptionStatus;
using testing::Accepted;
using testing::CommerceWorld;

// A cash purchase whose award is followed by a failure of its own record step.
class FailingAfterAward : public configs::CashPurchaseData {
public:
    bool Purchase(const TransactionInfo& transaction, configs::PaymentPreProcessInfo&) const override {
        transaction.Award(configs::ItemStack::Currency(configs::CurrencyType::Cash, cashAmount));
        throw std::runtime_error("record step failed");
    }
};

class PaymentsTest : public ::testing::Test {
protected:
    // A history of payments of these prices, one a minute ending now.
    void History(const std::vector<std::int32_t>& prices) {
        world.payments().history.clear();
        Timestamp time = world.profile->time() - Duration::Minutes(static_cast<std::int32_t>(prices.size()));
        for (std::int32_t price : prices) {
            world.payments().history.push_back(PaymentHistoryEntry{"cash.small", time, price});
            time = time + Duration::Minutes(1);
        }
    }
    std::int32_t Cash() { return world.inventory().cash(); }

    CommerceWorld world;
};

// The history group: the percentile price (one entry as is, two by p between them, more by the
// sorted brackets, the last bracket taking the largest price) rounded half to even, then one plus
// the thresholds strictly below it.
TEST_F(PaymentsTest, CachedGroupTakesThePercentilePriceAgainstTheThresholds) {
    struct Case {
        std::vector<std::int32_t> prices;
        float percentile;
        std::vector<std::int32_t> thresholds;
        std::int32_t group;
    };
    const Case cases[] = {
        {{}, 0.5f, {100, 500, 1000}, 0},
        {{100}, 0.5f, {100, 500, 1000}, 1},
        {{101}, 0.5f, {100, 500, 1000}, 2},
        {{1000}, 0.5f, {100, 500, 1000}, 3},
        {{1001}, 0.5f, {100, 500, 1000}, 4},
        // v = 100 + 0.5 × 800 = 500, told apart from its neighbours by the thresholds.
        {{100, 900}, 0.5f, {499, 500, 501}, 2},
        {{900, 100}, 0.5f, {499, 500, 501}, 2},
        // s = {2, 3, 10, 11} with p = 0.375: k = 1, t = 0.5, v = 6.5, rounded to the even 6.
        {{10, 2, 11, 3}, 0.375f, {5, 6, 7}, 2},
        // p = 1 puts k at n: the largest price.
        {{100, 300, 700}, 1.0f, {699, 700}, 2},
        {{100, 300, 700}, 0.9f, {699, 700}, 2},
    };
    for (const Case& c : cases) {
        world.settings->purchaseGroupPercentile = c.percentile;
        world.settings->purchaseGroupThresholds = c.thresholds;
        History(c.prices);
        EXPECT_EQ(world.payments().CalculateCachedPaymentGroup(), c.group) << ::testing::PrintToString(c.prices);
    }
}

// A paying player's group never falls while the recent group rises maxOldPaymentGroup; a dormant
// player drops to 0 in both, with the change reported.
TEST_F(PaymentsTest, UpdatePaymentGroupRisesAndDropsToZeroWhileDormant) {
    History({1001});
    world.InRequest([&] { world.payments().UpdatePaymentGroup(); });
    EXPECT_EQ(world.payments().cachedPaymentGroup, 4);
    EXPECT_EQ(world.payments().maxOldPaymentGroup, 4);
    const std::vector<std::string> assigned = world.TakeLines("segment_comfort_assign");
    ASSERT_EQ(assigned.size(), 1U);
    EXPECT_NE(assigned[0].find("segment: 4"), std::string::npos) << assigned[0];
    EXPECT_NE(assigned[0].find("segment_prev: 0"), std::string::npos) << assigned[0];

    History({100});
    world.InRequest([&] { world.payments().UpdatePaymentGroup(); });
    EXPECT_EQ(world.payments().cachedPaymentGroup, 4);

    world.profile->AdvanceTime(Duration::Days(29));
    world.InRequest([&] { world.payments().UpdatePaymentGroup(); });
    EXPECT_EQ(world.payments().cachedPaymentGroup, 0);
    EXPECT_EQ(world.payments().maxOldPaymentGroup, 0);
}

// A stored group read as a magnitude is clamped to the int32 range: the most negative one reads as
// the highest band, both when the group is updated and when the rules read it.
TEST_F(PaymentsTest, AStoredMostNegativeGroupReadsAsTheHighestBand) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        std::int32_t stored, updated, read;
        bool sleeping;
    };
    for (const Case c : {Case{-3, 3, 3, true}, Case{kMin + 1, kMax, kMax, true}, Case{kMin, kMax, kMax, true}}) {
        SCOPED_TRACE(c.stored);
        world.payments().cachedPaymentGroup = c.stored;
        bool sleeping = false;
        std::int32_t read = 0;
        world.InRequest([&] { read = world.payments().GetPaymentsGroup(sleeping); });
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(sleeping, c.sleeping);
        History({100});
        world.InRequest([&] { world.payments().UpdatePaymentGroup(); });
        EXPECT_EQ(world.payments().cachedPaymentGroup, c.updated) << "the history group never falls";
    }
}

TEST_F(PaymentsTest, SubscriptionStatesAndTheirTransactionId) {
    struct Case {
        SubscriptionStatus status;
        bool active;
        bool terminal;
    };
    for (const Case& c : {Case{SubscriptionStatus::Created, false, true}, Case{SubscriptionStatus::Active, true, false},
                          Case{SubscriptionStatus::Graced, true, false}, Case{SubscriptionStatus::Pause, false, false},
                          Case{SubscriptionStatus::Cancelled, true, false}, Case{SubscriptionStatus::Expired, false, true},
                          Case{SubscriptionStatus::Errored, false, true}}) {
        EXPECT_EQ(PaymentExtensions::IsActive(c.status), c.active) << static_cast<int>(c.status);
        EXPECT_EQ(PaymentExtensions::IsTerminal(c.status), c.terminal) << static_cast<int>(c.status);
    }
    // A player who never subscribed has state 0: no live subscription.
    EXPECT_EQ(world.payments().subscriptionState, 0);
    EXPECT_FALSE(world.payments().subscriptionActive());

    world.InRequest([&] {
        world.payments().subTransactionId = "sub-1";
        world.payments().SetSubscriptionStatus(SubscriptionStatus::Active, "sub-1");
        world.payments().SetSubscriptionStatus(SubscriptionStatus::Graced, "sub-1");
    });
    EXPECT_EQ(world.TakeLines("subscription_activation").size(), 1U);
    EXPECT_EQ(world.payments().subTransactionId, "sub-1");
    world.InRequest([&] { world.payments().SetSubscriptionStatus(SubscriptionStatus::Expired, "sub-1"); });
    EXPECT_EQ(world.TakeLines("subscription_deactivation").size(), 1U);
    EXPECT_EQ(world.payments().subTransactionId, std::nullopt);
}

// The energy rules take the subscription variant of an energy type while the stored state is
// active.
TEST_F(PaymentsTest, EnergyConfigFollowsTheSubscription) {
    class WithSubscription final : public IEnergyTypeConfig {
    public:
        ::tamrows::testing::TestEnergyConfig plain{configs::EnergyType::Normal, 20, Duration::Minutes(5), 10};
        ::tamrows::testing::TestEnergyConfig subscribed{configs::EnergyType::Normal, 30, Duration::Minutes(5), 10};
        std::int32_t max() const override { return plain.max(); }
        korv::Duration restoration() const override { return plain.restoration(); }
        configs::EnergyType type() const override { return plain.type(); }
        const IEnergyConfig& GetEnergyConfig(bool subscription) const override {
            return subscription ? static_cast<const IEnergyConfig&>(subscribed) : plain;
        }
        std::int32_t energyForCash() const override { return 10; }
    };
    class Balance final : public IEconomyBalance {
    public:
        WithSubscription normal;
        bool GetLevelData(std::int32_t, LevelData&) const override { return false; }
        const IEnergyTypeConfig* GetEnergyType(configs::EnergyType) const override { return &normal; }
        std::int32_t cashToCurrencyConversion(configs::CurrencyType) const override { return 1; }
    };
    IEconomyBalance::SetCurrent(std::make_shared<Balance>());
    EXPECT_EQ(Inventory::GetEnergyConfig(configs::EnergyType::Normal).max(), 20);
    world.payments().subscriptionState = static_cast<std::int32_t>(SubscriptionStatus::Cancelled);
    EXPECT_EQ(Inventory::GetEnergyConfig(configs::EnergyType::Normal).max(), 30);
}

// An announced purchase is processed once: the award, the history entry, ltv, the guard and the
// group; the same store transaction again answers 2 and awards nothing; a payment nobody announced
// answers -1 and changes nothing.
TEST_F(PaymentsTest, ProcessPaymentAwardsOnceAndRefusesWhatWasNotAnnounced) {
    world.billing->answer = Accepted(2.5);
    world.Announce(*world.small);
    ASSERT_TRUE(world.payments().pendingPayments.ContainsKey("store.small"));
    EXPECT_EQ(world.TakeLines("transaction_pre_purchase").size(), 1U);

    auto payment = CommerceWorld::Payment(*world.small, "gpa-1");
    const Payments::PaymentResponse first = world.Process(*payment);
    EXPECT_EQ(first.result, PaymentStatus::Validated);
    EXPECT_EQ(first.purchase, world.small.get());
    EXPECT_FLOAT_EQ(first.cost, 2.5f);
    EXPECT_EQ(first.rewards.size(), 1U);
    EXPECT_EQ(Cash(), 10);
    EXPECT_FALSE(world.payments().pendingPayments.ContainsKey("store.small"));
    EXPECT_EQ(world.payments().lastTransactionId, "gpa-1");
    EXPECT_DOUBLE_EQ(world.payments().ltv, 2.5);
    ASSERT_EQ(world.payments().history.size(), 1U);
    EXPECT_EQ(world.payments().history[0].purchase, "cash.small");
    EXPECT_EQ(world.payments().history[0].price, 250);
    EXPECT_EQ(world.payments().cachedPaymentGroup, 2);
    EXPECT_EQ(world.TakeLines("transaction_accept").size(), 1U);
    EXPECT_EQ(world.billing->created.at(0).PackageId, "store.small");

    world.Announce(*world.small);
    const Payments::PaymentResponse again = world.Process(*payment);
    EXPECT_EQ(again.result, PaymentStatus::Completed);
    EXPECT_TRUE(again.rewards.empty());
    EXPECT_EQ(Cash(), 10);
    EXPECT_EQ(world.payments().history.size(), 1U);
    EXPECT_EQ(world.billing->created.size(), 1U);

    auto unannounced = CommerceWorld::Payment(*world.big, "gpa-2");
    world.TakeLines("");
    const Payments::PaymentResponse missing = world.Process(*unannounced);
    EXPECT_EQ(missing.result, PaymentStatus::Errored);
    EXPECT_EQ(missing.purchase, nullptr);
    EXPECT_EQ(world.payments().lastTransactionId, "gpa-1");
    EXPECT_EQ(world.payments().history.size(), 1U);
    EXPECT_EQ(world.billing->created.size(), 1U);
    EXPECT_EQ(world.TakeLines("[ERROR] [PAYMENT]"),
              std::vector<std::string>{"[ERROR] [PAYMENT] Payment for player " + world.profile->id() +
                                       " process error: pricepoint is null False, store id store.big, pending payment found "
                                       "False, purchase found False"});
}

// A server profile whose request scopes skip the session start (no statistics receivers or
// Status session are needed to run a rule on it).
class QuietServerProfile final : public korv::ServerProfile {
public:
    void Activated(korv::Timestamp) override {}
};

// On the server, an accepted payment queues its completion report for after the save (forcing an
// update); the save sends it once, with the billing id, the platform, the attribution id and the
// purchase's statistics in both forms. A client profile queues nothing.
TEST_F(PaymentsTest, CompletionReportIsSentOnceTheServerProfileIsSaved) {
    world.billing->answer = Accepted(2.5, "bill-7");
    QuietServerProfile server;
    korv::Profile::SetCurrent(&server);
    Payments& payments = server.GetModuleInstance<Payments>();
    world.Announce(*world.small, &payments);
    auto payment = CommerceWorld::Payment(*world.small, "gpa-1");
    payment->appsflyerId = "af-1";
    EXPECT_EQ(world.Process(*payment, &payments).result, PaymentStatus::Validated);
    EXPECT_TRUE(world.billing->completed.empty()) << "sent before the save";
    EXPECT_TRUE(server.NeedForceUpdate());

    server.OnProfileSaved().GetResult();
    ASSERT_EQ(world.billing->completed.size(), 1U);
    const quarnel::billing::CompletePaymentRequest& report = world.billing->completed[0];
    EXPECT_EQ(report.TransactionId, "bill-7");
    EXPECT_EQ(report.Platform, "google");
    EXPECT_EQ(report.AppsflyerId, "af-1");
    ASSERT_NE(report.Stat, nullptr);
    ASSERT_NE(report.Stat->Appsflyer, nullptr);
    EXPECT_EQ(report.Stat->Appsflyer->AppsflyerId, "af-1");
    EXPECT_NE(report.Stat->Project, nullptr);
    EXPECT_NE(report.AnalyticEvent, nullptr);
    EXPECT_FALSE(server.NeedForceUpdate());
    server.OnProfileSaved().GetResult();
    EXPECT_EQ(world.billing->completed.size(), 1U) << "sent again by a later save";

    korv::Profile::SetCurrent(world.profile.get());
    world.Announce(*world.small);
    EXPECT_EQ(world.Process(*CommerceWorld::Payment(*world.small, "gpa-2")).result, PaymentStatus::Validated);
    EXPECT_EQ(world.billing->completed.size(), 1U);
}

// A failure from the billing call on does not fail the request: it answers -1. Before any award
// (here the stub's null answer) the transaction stays unprocessed and announced; after an award
// the transaction counts as processed, so a retry answers 2 instead of awarding again.
TEST_F(PaymentsTest, PaymentFailuresAnswerMinusOneAndKeepTheAwardsGuarded) {
    world.Announce(*world.small);
    auto payment = CommerceWorld::Payment(*world.small, "gpa-1");
    const Payments::PaymentResponse unanswered = world.Process(*payment);
    EXPECT_EQ(unanswered.result, PaymentStatus::Errored);
    EXPECT_EQ(world.payments().lastTransactionId, std::nullopt);
    EXPECT_TRUE(world.payments().pendingPayments.ContainsKey("store.small"));
    EXPECT_EQ(world.TakeLines("transaction_exception").size(), 1U);

    auto failing = world.Cash("cash.failing", "store.failing", 500, 7, 3);
    world.purchases->elements.back() = std::make_shared<FailingAfterAward>();
    auto& kind = static_cast<FailingAfterAward&>(*world.purchases->elements.back());
    kind.purchaseId = "cash.failing";
    kind.pricepoint = failing->pricepoint;
    kind.cashAmount = 7;
    kind.fileId = korv::FileId{3};
    world.Load();
    world.billing->answer = Accepted(5.0);
    world.Announce(kind);
    auto paid = CommerceWorld::Payment(kind, "gpa-2");
    const Payments::PaymentResponse awarded = world.Process(*paid);
    EXPECT_EQ(awarded.result, PaymentStatus::Errored);
    EXPECT_EQ(Cash(), 7);
    EXPECT_EQ(world.payments().lastTransactionId, "gpa-2");
    EXPECT_EQ(world.Process(*paid).result, PaymentStatus::Completed);
    EXPECT_EQ(Cash(), 7);
}

// Web tokens: the price in cents over the cents per token, rounded half to even, is spent; then
// the purchase awards as outside the store, leaving the history and ltv alone.
TEST_F(PaymentsTest, WebTokenPaymentSpendsTheRoundedTokenPrice) {
    struct Case {
        std::int32_t cents;
        std::int32_t perToken;
        std::int32_t tokens;
    };
    for (const Case& c : {Case{250, 100, 2}, Case{350, 100, 4}, Case{249, 100, 2}, Case{251, 100, 3}, Case{900, 100, 9}}) {
        EXPECT_EQ(WebTokenPrice(c.cents, c.perToken), c.tokens) << c.cents;
    }
    world.inventory().CurrencyOf(configs::CurrencyType::WebTokens).count = 5;
    Payments::WebTokenPayment request;
    request.purchase = world.small.get();
    const auto response = world.Answer<Inventory::RewardsResponse>(request, world.payments());
    EXPECT_EQ(world.inventory().webTokens(), 3);
    EXPECT_EQ(Cash(), 10);
    EXPECT_EQ(response.rewards.size(), 1U);
    EXPECT_TRUE(world.payments().history.empty());
    EXPECT_DOUBLE_EQ(world.payments().ltv, 0);
    EXPECT_EQ(world.TakeLines("web_token_transaction").size(), 1U);

    world.inventory().CurrencyOf(configs::CurrencyType::WebTokens).count = 1;
    EXPECT_ANY_THROW(world.Answer<Inventory::RewardsResponse>(request, world.payments()));
    EXPECT_EQ(Cash(), 10);
}

// Web-shop content lines: valid stacks pass, a line that fails or has an amount below 1 is logged
// and skipped, so no award of the list fails part-way.
TEST_F(PaymentsTest, ConvertAwardsSkipsFailingLinesAndAmountsBelowOne) {
    EXPECT_TRUE(Payments::ConvertAwards(std::nullopt).empty());
    std::vector<configs::ItemStack> stacks;
    world.InRequest([&] {
        stacks = Payments::ConvertAwards(std::vector<std::string>{"5 Currency 0 0", "-3 Currency 0 0", "bad", "0 Currency 0 1"});
    });
    ASSERT_EQ(stacks.size(), 1U);
    EXPECT_EQ(stacks[0], configs::ItemStack::Currency(configs::CurrencyType::Cash, 5));
    const std::vector<std::string> errors = world.TakeLines("Error parsing award from Xsolla payment");
    ASSERT_EQ(errors.size(), 3U);
    EXPECT_EQ(errors[0].rfind("[ERROR] Error parsing award from Xsolla payment: line '-3 Currency 0 0', ", 0), 0U) << errors[0];
}

// Login: the answer carries the subscription state the session started with, then the payment
// group is brought up to date.
TEST_F(PaymentsTest, LoginRecordsThePreviousSubscriptionStateAndUpdatesTheGroup) {
    History({1001});
    world.payments().subscriptionState = static_cast<std::int32_t>(SubscriptionStatus::Graced);
    Status::AuthRequest login;
    AuthResponseData response;
    world.InRequest([&] { LoginSteps::Run(LoginStep::PaymentSessionChecks, world.status(), login, response).GetResult(); });
    EXPECT_EQ(response.prevSubState, SubscriptionStatus::Graced);
    EXPECT_EQ(world.payments().cachedPaymentGroup, 4);
}

// The stored module: its fields in declared order, the pending records by store id.
TEST_F(PaymentsTest, StoredFormatListsTheFieldsInOrder) {
    world.Announce(*world.small);
    Payments& payments = world.payments();
    payments.history = {PaymentHistoryEntry{std::nullopt, Timestamp(5), 99}, PaymentHistoryEntry{"cash.big", Timestamp(6), 900}};
    payments.ltv = 2.5;
    payments.lastTransactionId = "gpa-1";
    payments.subTransactionId = "sub-1";
    payments.subscriptionState = 2;
    payments.maxOldPaymentGroup = 3;
    payments.cachedPaymentGroup = 4;
    EXPECT_EQ(korv::Serialization::ToJsonString(payments),
              R"({ "ltv" : 2.5, "history" : [{ "time" : 5, "price" : 99 }, { "purchase" : "cash.big", "time" : 6, "price" : 900 }], )"
              R"("lastTransactionId" : "gpa-1", "subTransactionId" : "sub-1", "subscriptionState" : 2, "maxOldPaymentGroup" : 3, )"
              R"("cachedPaymentGroup" : 4, "pendingPayments" : { "store.small" : { "created" : 1000000000, "purchase" : "cash.small", )"
              R"("rewards" : [{ "type" : 1, "amount" : 10 }] } } })");
}

class XSollaPaymentTest : public ::testing::Test {
protected:
    // A web-shop payment mail of 5 cash for 4.99 US dollars (a gift when `gift`) in the mailbox.
    void Mail(bool gift, std::optional<std::vector<std::string>> contents = std::vector<std::string>{"5 Currency 0 0"}) {
        auto mail = std::make_shared<XsollaWebPaymentMail>();
        mail->SkipBilling = gift;
        mail->TransactionId = 41;
        mail->PackageId = "pack.gold";
        mail->AmountUsd = 4.99f;
        mail->AmountOriginal = gift ? 0.0f : 4.5f;
        mail->CurrencyOriginal = "EUR";
        mail->PurchaseContents = std::move(contents);
        mail->Purchase.packageId = "pack.gold";
        world.InRequest([&] { world.mailbox().AddToMailboxGeneratedMessage(mail, "shop-1"); });
        world.TakeLines("");
    }
    Inventory::RewardsResponse Pay() {
        Payments::XSollaPayment request;
        request.mailGuid = "shop-1";
        request.appsflyerId = "af-1";
        return world.AnswerAsync<Inventory::RewardsResponse>(request, world.payments());
    }
    bool MailWaits() { return world.mailbox().mailbox.ContainsKey("shop-1"); }

    testing::MailWorld world;
};

// A web-shop gift has no billing record: its contents are awarded as a gift and the mail is
// removed, while ltv, the history and the payment group stay as they were.
TEST_F(XSollaPaymentTest, AGiftAwardsItsContentsAndLeavesThePaymentRecordAlone) {
    Mail(true);
    const Inventory::RewardsResponse response = Pay();
    EXPECT_EQ(response.rewards, std::vector<configs::ItemStack>{configs::ItemStack::Cash(5)});
    EXPECT_EQ(world.inventory().cash(), 5);
    EXPECT_FALSE(MailWaits());
    EXPECT_TRUE(world.billing->created.empty());
    EXPECT_DOUBLE_EQ(world.payments().ltv, 0);
    EXPECT_TRUE(world.payments().history.empty());
    EXPECT_EQ(world.payments().cachedPaymentGroup, 0);
    const std::vector<std::string> lines = world.TakeLines("");
    const auto logged = [&](const std::string& text) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_EQ(logged("created with cost 4.99 and status 1"), 1);
    EXPECT_EQ(logged("source_type: " + TransactionSource::XsollaWebGift.name()), 1);
    EXPECT_EQ(logged("transaction_accept"), 1);
}

// A paid payment is recorded with the billing service first; once accepted it counts like a store
// payment (ltv, a history entry of the cents without a purchase id, the group); a failed or
// invalid one leaves the mail waiting.
TEST_F(XSollaPaymentTest, APaidPaymentIsRecordedFirstAndAFailedOneKeepsItsMail) {
    world.billing->answer = Accepted(4.99);
    Mail(false);
    Pay();
    ASSERT_EQ(world.billing->created.size(), 1U);
    EXPECT_EQ(world.billing->created[0].Platform, "XSollaWebMarket");
    EXPECT_EQ(world.billing->created[0].PackageId, "pack.gold");
    EXPECT_EQ(world.inventory().cash(), 5);
    EXPECT_FALSE(MailWaits());
    EXPECT_DOUBLE_EQ(world.payments().ltv, 4.99);
    ASSERT_EQ(world.payments().history.size(), 1U);
    EXPECT_EQ(world.payments().history[0].purchase, std::nullopt);
    EXPECT_EQ(world.payments().history[0].price, 499);
    EXPECT_EQ(world.payments().cachedPaymentGroup, 2);
    EXPECT_EQ(world.TakeLines("source_type: " + TransactionSource::XsollaWebPayment.name()).size(), 1U);

    world.billing->answer->Status = PaymentStatus::Errored;
    Mail(false);
    Pay();
    EXPECT_TRUE(MailWaits());
    EXPECT_EQ(world.TakeLines("[ERROR] [PAYMENT][XSolla]"),
              std::vector<std::string>{"[ERROR] [PAYMENT][XSolla] Purchase for player " + world.profile->id() +
                                       " with transaction id 41 and package id pack.gold failed"});

    Mail(true, std::nullopt);
    Pay();
    EXPECT_TRUE(MailWaits());
    EXPECT_EQ(world.TakeLines("[ERROR] [PAYMENT][XSolla]").size(), 1U);
    EXPECT_EQ(world.inventory().cash(), 5);

    Payments::XSollaPayment request;
    request.mailGuid = "no-such-mail";
    EXPECT_ANY_THROW(world.AnswerAsync<Inventory::RewardsResponse>(request, world.payments()));
}

}  // namespace
}  // namespace tamrows::modules
