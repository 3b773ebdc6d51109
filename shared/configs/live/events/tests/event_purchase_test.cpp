#include "shared/configs/live/events/event_purchase.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "shared/configs/catalog/progression/passport.h"
#include "shared/configs/live/events/tests/support/event_world.h"
#include "shared/configs/live/offers/payment_records.h"
#include "shared/economy/transaction_info.h"

namespace tamrows::configs {
namespace {

// A config that sells the purchase it names (as a paid event feature does): whether it agrees to
// the pre-processing, the reward it announces, and the payments it completed.
class Seller : public ICustomPurchasable {
public:
    const IPurchaseData* sells = nullptr;
    bool agrees = true;
    mutable std::int32_t completed = 0;

    bool CanHandlePurchase(const IPurchaseData* purchase) const override { return purchase != nullptr && purchase == sells; }
    bool CalculatePreProcessInfo(const IPurchaseData*, PaymentPreProcessInfo& info) const override {
        if (!agrees) return false;
        info.rewards.push_back(ItemStack::Money(5));
        return true;
    }
    bool Purchase(const IPurchaseData*, const TransactionInfo& transaction, PaymentPreProcessInfo& info) const override {
        ++completed;
        transaction.Award(info.rewards);
        return true;
    }
};

// An event component that sells, and an event that sells by itself.
class SellingComponent : public GameEventComponent, public Seller {
public:
    BOOST_DESCRIBE_CLASS(SellingComponent, (GameEventComponent), (), (), ())
};
class SellingEvent : public GameEventData, public Seller {
public:
    BOOST_DESCRIBE_CLASS(SellingEvent, (GameEventData), (), (), ())
};

// Event 1 sells the purchase through its second component, event 2 by itself; a third event
// sells nothing.
class EventPurchaseTest : public testing::EventTest {
protected:
    EventPurchaseTest() : EventTest(korv::Timestamp(1'000'000)) {
        purchase->purchaseId = "event.pass";
        first->elements = {plain, seller};
        seller->sells = purchase.get();
        second->sells = purchase.get();
        configs.Reload({first, second, other});
        world.status().logEnabled = true;
        Run(*other);
    }

    void Run(const GameEventData& event) { world.events.Record(event).state = GameEventProgressState::Active; }
    void Stop(const GameEventData& event) { world.events.Record(event).state = GameEventProgressState::Completed; }
    std::int32_t money() { return world.inventory().money(); }

    std::shared_ptr<GameEventPurchaseData> purchase = testing::MakeComponent<GameEventPurchaseData>(7, "pass");
    std::shared_ptr<GameEventComponent> plain = testing::MakeComponent<GameEventComponent>(1, "plain");
    std::shared_ptr<SellingComponent> seller = testing::MakeComponent<SellingComponent>(2, "seller");
    std::shared_ptr<SellingEvent> first = testing::MakeItem<SellingEvent>(0x100, "first");
    std::shared_ptr<SellingEvent> second = testing::MakeItem<SellingEvent>(0x101, "second");
    std::shared_ptr<GameEventData> other = testing::MakeItem<GameEventData>(0x102, "other");
};

TEST_F(EventPurchaseTest, TheFirstRunningEventHandlesThePurchaseItselfOrThroughAComponent) {
    PaymentPreProcessInfo info;
    EXPECT_EQ(GameEventPurchases::GetPurchasableComponent(purchase.get()), nullptr) << "no event that sells it runs";
    EXPECT_FALSE(purchase->CalculatePreProcessInfo(info));

    // The records in stored order: first (its component sells it), then second (the event does).
    Run(*first);
    Run(*second);
    EXPECT_EQ(GameEventPurchases::GetPurchasableComponent(purchase.get()), seller);
    first->sells = purchase.get();
    EXPECT_EQ(GameEventPurchases::GetPurchasableComponent(purchase.get()), first) << "the event config before its components";
    first->sells = nullptr;
    Stop(*first);
    EXPECT_EQ(GameEventPurchases::GetPurchasableComponent(purchase.get()), second) << "a stopped event sells nothing";
    EXPECT_EQ(GameEventPurchases::GetPurchasableComponent(nullptr), nullptr);
    EXPECT_EQ(purchase->GetCurrencyValue(CurrencyType::Cash), 0.0f);
}

TEST_F(EventPurchaseTest, ThePaymentIsHandedToTheHandlerWhileItsEventRuns) {
    Run(*first);
    PaymentPreProcessInfo info;
    ASSERT_TRUE(purchase->CalculatePreProcessInfo(info));
    EXPECT_EQ(info.purchasable, seller);
    EXPECT_EQ(info.rewards, std::vector<ItemStack>{ItemStack::Money(5)});
    EXPECT_TRUE(purchase->Purchase(TransactionInfo{}, info));
    EXPECT_EQ(seller->completed, 1);
    EXPECT_EQ(money(), 5);

    // A payment completing after the event stopped awards nothing through the event.
    Stop(*first);
    EXPECT_FALSE(purchase->Purchase(TransactionInfo{}, info));
    EXPECT_EQ(seller->completed, 1);
    EXPECT_EQ(money(), 5);
    // Paying after the end finds no handler, so the payment is refused at pre-processing.
    PaymentPreProcessInfo late;
    EXPECT_FALSE(purchase->CalculatePreProcessInfo(late));
    EXPECT_EQ(late.purchasable, nullptr);
}

TEST_F(EventPurchaseTest, ARefusingHandlerOrAPurchasableThatIsNoEventsSellsNothing) {
    Run(*first);
    seller->agrees = false;
    PaymentPreProcessInfo info;
    EXPECT_FALSE(purchase->CalculatePreProcessInfo(info));
    EXPECT_EQ(info.purchasable, nullptr);

    // The completion accepts only an event or a component of one as the handler.
    struct Case {
        const char* name;
        std::shared_ptr<korv::GameItemOrComponent> purchasable;
        bool paid;
    };
    auto orphan = testing::MakeComponent<SellingComponent>(3, "orphan");
    const Case cases[] = {
        {"none", nullptr, false},
        {"a component that sells nothing", plain, false},
        {"a component of no event", orphan, false},
        {"the running event's seller", seller, true},
        {"a stopped event", second, false},
    };
    for (const Case& c : cases) {
        PaymentPreProcessInfo paid;
        paid.purchasable = c.purchasable;
        EXPECT_EQ(purchase->Purchase(TransactionInfo{}, paid), c.paid) << c.name;
    }
}

}  // namespace
}  // namespace tamrows::configs
