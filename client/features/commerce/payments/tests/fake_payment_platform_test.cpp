/*
 * Tests the fake store's delays, price texts, receipts and refusals. Most cases go through
 * StoreWorld's payment object, which initializes the store, starts payments and holds their
 * states; the last two drive a FakePaymentPlatform directly and record its answers. Time passes
 * only as the tests step it, in quarter seconds where a delay is measured, so a wait can be
 * checked against a narrow range. Holding a touch or the payments flag makes the store put off its
 * answer, and the tests release it between two of the store's checks.
 */
#include "client/features/commerce/payments/fake_payment_platform.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/features/commerce/payments/tests/support/store_world.h"

namespace tamrows::client::testing {
namespace {

using State = PaymentState::State;

// Records what a store module answers.
class RecordingStoreCallback final : public engine::purchase::StoreCallback {
public:
    void OnSetupFailed(engine::purchase::InitializationFailureReason, std::string message) override { setupFailed = message; }
    void OnProductsRetrieved(std::vector<engine::purchase::ProductDescription> products) override { retrieved = products; }
    void OnPurchaseSucceeded(std::string, std::string, std::string transactionId) override { succeeded = transactionId; }
    void OnPurchaseFailed(engine::purchase::PurchaseFailureDescription failure) override { failed = failure; }

    // Being optional, these tell a callback that never came from one that brought an empty value,
    // such as an empty product list.
    std::optional<std::string> setupFailed, succeeded;
    std::optional<std::vector<engine::purchase::ProductDescription>> retrieved;
    std::optional<engine::purchase::PurchaseFailureDescription> failed;
};

struct HoldCase {
    const char* name;
    float touchHeldFor;  // seconds from the start
    bool holdPayments;   // held through the same time by the flag instead
    float earliest, latest;
};

TEST(FakeStore, DescribesTheProductsAfterFiveSecondsAndWaitsWhileHeld) {
    const HoldCase cases[] = {
        {"nothing held", 0, false, 5.0f, 5.5f},
        // Held past the five seconds: one more step of a second.
        {"a touch held", 5.5f, false, 6.0f, 6.5f},
        {"payments held", 5.5f, true, 6.0f, 6.5f},
    };
    for (const HoldCase& c : cases) {
        SCOPED_TRACE(c.name);
        StoreWorld w;
        // A case holds either the touch or the static flag, not both. Both are assigned for every
        // case, so nothing carries over from the one before.
        w.held = c.touchHeldFor > 0 && !c.holdPayments;
        FakePaymentPlatform::holdPayments = c.touchHeldFor > 0 && c.holdPayments;
        w.Initialize();
        float passed = 0;
        // The limit of ten seconds makes a store that never gets ready fail the checks below
        // instead of looping forever.
        while (!w.payment().initialzed() && passed < 10) {
            // The release at 5.5 falls between the check at 5 and the next at 6. Ready at 6 and
            // not at 5.5 shows that the store looks again in steps and does not react to the
            // release itself.
            if (passed >= c.touchHeldFor) w.held = FakePaymentPlatform::holdPayments = false;
            w.world.Frames(1, 0.25f);
            passed += 0.25f;
        }
        EXPECT_GE(passed, c.earliest);
        EXPECT_LE(passed, c.latest);
        ASSERT_TRUE(w.payment().initialzed());
        EXPECT_EQ(w.payment().platform()->platform(), "fake");
        // Price texts in the fake store's format, decimal prices exact.
        const engine::purchase::Product& small = w.Product(w.small);
        EXPECT_EQ(small.metadata.localizedPriceString, "$4.99");
        EXPECT_EQ(small.metadata.localizedTitle, "cash.small");
        EXPECT_EQ(small.metadata.isoCurrencyCode, "USD");
        // Compared as a decimal made from 499 cents, so no binary rounding of 4.99 can blur the
        // result.
        EXPECT_TRUE(small.metadata.localizedPrice == engine::purchase::Decimal::FromCents(499));
        EXPECT_TRUE(w.world.Logged("IAP initialized with products: cash.small, cash.big"));
    }
}

TEST(FakeStore, PriceTextsFollowTheCurrentCulture) {
    StoreWorld w;
    // Set before Initialize, so it is in force when the products are described. The decimal
    // separator turns 19.99 into 19,99 while the dollar sign stays in front; a price this small
    // has no use for the group separator.
    NumberCulture::Current() = NumberCulture{",", "\u00A0"};
    w.Initialize();
    ASSERT_GE(w.SecondsUntil([&] { return w.payment().initialzed(); }), 0);
    EXPECT_EQ(w.Product(w.big).metadata.localizedPriceString, "$19,99");
}

struct PurchaseHoldCase {
    float heldUntil;  // seconds after the purchase started
    float earliest, latest;
};

TEST(FakeStore, APurchaseTakesThreeSecondsAndWaitsInTwoSecondStepsWhileHeld) {
    // Held until 4, the purchase is put off at 3 and looked at again at 5, hence 5.0 to 5.5. The
    // half second leaves room for the quarter-second steps.
    const PurchaseHoldCase cases[] = {{0, 3.0f, 3.5f}, {4.0f, 5.0f, 5.5f}};
    for (const PurchaseHoldCase& c : cases) {
        SCOPED_TRACE(c.heldUntil);
        StoreWorld w;
        w.Initialize();
        ASSERT_GE(w.SecondsUntil([&] { return w.payment().initialzed(); }), 0);
        PaymentState& state = w.payment().InitiatePayment(w.Product(w.small));
        w.payment().StartPayment(state);
        w.held = c.heldUntil > 0;
        float passed = 0;
        while (state.state == State::ClientPending && passed < 10) {
            if (passed >= c.heldUntil) w.held = false;
            w.world.Frames(1, 0.25f);
            passed += 0.25f;
        }
        EXPECT_GE(passed, c.earliest);
        EXPECT_LE(passed, c.latest);
        EXPECT_EQ(state.state, State::ClientAcknowledged);
    }
}

TEST(FakeStore, ReceiptsCarryAFreshFakeTransactionThePriceAndTheComponent) {
    StoreWorld w;
    w.Initialize();
    ASSERT_GE(w.SecondsUntil([&] { return w.payment().initialzed(); }), 0);
    std::vector<PaymentState*> states;
    // Both payments start before any time passes, so they are under way together. Pointers to
    // their states are kept, which relies on the first state staying in place when the second is
    // added.
    for (const auto& pricepoint : {w.small, w.big}) {
        PaymentState& state = w.payment().InitiatePayment(w.Product(pricepoint));
        w.payment().StartPayment(state);
        states.push_back(&state);
    }
    ASSERT_GE(w.SecondsUntil([&] { return states[1]->state == State::ClientAcknowledged; }), 0);
    ASSERT_EQ(states[0]->state, State::ClientAcknowledged);

    const std::string& first = states[0]->product.transactionID;
    const std::string& second = states[1]->product.transactionID;
    EXPECT_EQ(first.rfind("FAKE-", 0), 0u) << first;
    EXPECT_EQ(second.rfind("FAKE-", 0), 0u) << second;
    EXPECT_NE(first, second);
    EXPECT_TRUE(korv::Guid::TryParse(first.substr(5)).has_value()) << first;
    // Five characters of "FAKE-" and 36 of a Guid written with hyphens.
    EXPECT_EQ(first.size(), 5u + 36u);

    // The receipt's fields in order: the transaction, the price, the component id.
    EXPECT_EQ(states[0]->product.receipt, "{\"TransactionID\":\"" + first + "\",\"Price\":4.99,\"Product\":81}");
    const boost::json::object receipt = boost::json::parse(states[1]->product.receipt).as_object();
    EXPECT_EQ(receipt.at("TransactionID").as_string(), second);
    EXPECT_DOUBLE_EQ(receipt.at("Price").to_number<double>(), 19.99);
    EXPECT_EQ(receipt.at("Product").to_number<std::int64_t>(), 0x52);
    // Both are kept in the pending file until the server has processed them.
    EXPECT_EQ(w.payment().service()->Pending().size(), 2u);
}

TEST(FakeStore, TheUnavailableModeDescribesNothingSoTheStoreFails) {
    StoreWorld w;
    w.extra.SetFlag(ProfileFlag::UnavailablePurchases, true);
    // Even a phone runs the fake store for a profile that asks for it.
    w.device.platform = DevicePlatform::Android;
    w.extra.SetFlag(ProfileFlag::FakePurchases, true);
    int changes = 0;
    w.payment().changed.Add([&changes] { ++changes; });
    w.Initialize();
    // The failure takes at least the same five seconds as a normal description.
    ASSERT_GE(w.SecondsUntil([&] { return w.payment().failed(); }), 5.0f);
    EXPECT_FALSE(w.payment().initialzed());
    EXPECT_EQ(w.payment().platform()->platform(), "fake");
    // Listeners hear of the failure once.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(w.world.Logged("IAPManager: OnInitializeFailed NoProductsAvailable message "));
    EXPECT_EQ(w.payment().GetProduct(w.small), nullptr);
}

TEST(FakeStore, ProductsWithoutARegisteredPricePointAreRefused) {
    StoreWorld w;
    auto store = std::make_shared<FakePaymentPlatform>(false);
    RecordingStoreCallback answers;
    store->Initialize(answers);
    store->RetrieveProducts({{"gems.unknown", "gems.unknown", engine::purchase::ProductType::Consumable}});
    EXPECT_TRUE(w.world.Logged("Fake store does not have entry for gems.unknown"));
    store->Purchase({"gems.unknown", "gems.unknown", engine::purchase::ProductType::Consumable}, "payload");
    // Long enough for both answers, the description after five seconds and the shorter wait of a
    // purchase.
    w.Advance(5.25f);
    ASSERT_TRUE(answers.retrieved.has_value());
    // An unknown product is left out of the list and does not fail the setup; only the purchase
    // reports it as a failure.
    EXPECT_TRUE(answers.retrieved->empty());
    ASSERT_TRUE(answers.failed.has_value());
    EXPECT_EQ(answers.failed->productId, "gems.unknown");
    EXPECT_EQ(answers.failed->reason, engine::purchase::PurchaseFailureReason::ProductUnavailable);
    EXPECT_EQ(answers.failed->message, "Fake store does not have entry for gems.unknown");
    EXPECT_FALSE(answers.succeeded.has_value());
}

TEST(FakeStore, AStoreDroppedWhileItWaitsAnswersNothing) {
    StoreWorld w;
    RecordingStoreCallback answers;
    {
        auto store = std::make_shared<FakePaymentPlatform>(false);
        store->Initialize(answers);
        // An empty request is enough here, since even an empty answer would set `retrieved`.
        store->RetrieveProducts({});
    }
    // The store's last owner went with the block above. Six seconds pass the time of its answer,
    // so a wait that kept the store alive would show up here.
    w.Advance(6);
    EXPECT_FALSE(answers.retrieved.has_value());
}

}  // namespace
}  // namespace tamrows::client::testing
