#include "shared/configs/live/expeditions/trade_nodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shared/configs/catalog/tests/support/failure_of.h"
#include "shared/configs/catalog/tests/support/recording_logger.h"
#include "shared/configs/catalog/world/order_records.h"
#include "shared/configs/live/expeditions/complete_node.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/orderboard_facts.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"
#include "shared/configs/live/expeditions/tests/support/node_kinds_world.h"
#include "shared/configs/live/offers/payment_records.h"
#include "shared/configs/live/offers/tests/support/offer_world.h"
#include "shared/framework/core/logger.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::configs {
namespace testing {

// The "Orderboard" module: the board is a plain list.
class OrderboardStandIn : public korv::Module<OrderboardStandIn>, public IOrderboardFacts {
public:
    static constexpr std::string_view kModuleName = "Orderboard";
    std::vector<std::shared_ptr<Order>> board;
    // Returns the list itself, so tests and nodes work on the same board and an order's position
    // means the same to both.
    std::vector<std::shared_ptr<Order>>& GetOrders() override { return board; }
};

}  // namespace testing

namespace {

using testing::FailureOf;
using testing::MakeExpedition;
using testing::MakeItem;
using testing::MakeNode;

class TradeNodesTest : public ::testing::Test {
protected:
    // After the shared logic, so the stand-in is the "Orderboard" the rules find by name.
    static bool RegisterModules() {
        testing::RegisterSharedLogicOnce();
        korv::ModuleBase::Register<testing::OrderboardStandIn>();
        korv::ModuleBase::Register<testing::OffersStandIn>();
        return true;
    }
    // Runs the node in an expedition of its own (not started).
    ExpeditionProgress& Run(const std::shared_ptr<ExpeditionNode>& node) {
        expeditions.push_back(MakeExpedition(70 + static_cast<std::int32_t>(expeditions.size()), {node}));
        return world.expeditions().Start(*expeditions.back());
    }
    // Packs a recipe index and a number of trades into the request's extra data without checking
    // them, so tests can also send values that must be refused.
    static CompleteNode Trade(std::int32_t recipe, std::int32_t count) {
        CompleteNode args;
        args.extra.Set(ENodeMerchant::MerchantCompleteParameters{recipe, count});
        return args;
    }
    // The amounts of the awards recorded since the last call.
    std::vector<std::int32_t> TakeAwards() {
        std::vector<std::int32_t> amounts;
        for (const testing::StackChange& change : world.changes()) {
            // Prices paid are logged in the same list as awards, so they are filtered out here.
            if (change.award) amounts.push_back(change.stack.amount);
        }
        world.changes().clear();
        return amounts;
    }
    std::vector<std::shared_ptr<Order>>& board() { return world.Module<testing::OrderboardStandIn>().board; }

    // Members are initialised in the order they are declared. This one stands before world so that
    // the modules are registered by the time the world is constructed.
    bool registered = RegisterModules();
    testing::NodeKindsWorld world;
    std::vector<std::shared_ptr<ExpeditionData>> expeditions;
    std::shared_ptr<ItemData> wood = MakeItem<ItemData>(21, "wood");
};

// Merchant ---------------------------------------------------------------------------------------

std::shared_ptr<ENodeMerchant> Merchant() {
    // The first recipe trades 2 coins for 10, up to three times, and pays 15 inside a one-hour
    // window; the second trades once and has no window. The amounts 10, 15, 1 and 100 all differ,
    // so a recorded award shows where it came from.
    auto node = MakeNode<ENodeMerchant>(1, "merchant");
    MerchantRecipe first;
    first.price = ItemStack::Money(2);
    first.award = {ItemStack::Money(10)};
    first.count = 3;
    first.duration = korv::Duration::Hours(1);
    first.timepressingAward = {ItemStack::Money(15)};
    MerchantRecipe second;
    second.price = ItemStack::Money(1);
    second.award = {ItemStack::Money(1)};
    second.count = 1;
    node->recipes = {first, second};
    node->finalAward = {ItemStack::Money(100)};
    return node;
}

TEST_F(TradeNodesTest, MerchantTradesUpToEachRecipesCountThenTakesTheFinalAward) {
    // Pays for the prices below, which come to 7 coins: three trades at 2 and one at 1.
    world.inventory.Award(ItemStack::Money(20), TransactionInfo(&TransactionSource::Cheat));
    auto node = Merchant();
    Run(node);
    world.changes().clear();
    // Two of three trades leave the node open, so the request returns false. The award arrives as
    // one stack of 2 x 10 = 20.
    EXPECT_FALSE(world.expeditions().CompleteNodeRequest(*node, Trade(0, 2)));
    EXPECT_EQ(TakeAwards(), (std::vector<std::int32_t>{20})) << "two trades without a closing time";
    // Progress counts recipes that are used up, not single trades: it is 0 after two of three and
    // becomes 1 with the third.
    EXPECT_EQ(node->GetProgress(), 0);
    // Two trades are done and two more would make 4, above the recipe's count of 3, so the whole
    // request is refused rather than cut down to one.
    EXPECT_EQ(FailureOf([&] { world.expeditions().CompleteNodeRequest(*node, Trade(0, 2)); }),
              "Can`t complete merchant recipe 0 count miss match");
    // A request without trade parameters asks for the final award, which is refused while a recipe
    // still has trades left.
    EXPECT_EQ(FailureOf([&] { world.expeditions().CompleteNodeRequest(*node); }), "Can`t take final award");
    world.expeditions().CompleteNodeRequest(*node, Trade(0, 1));
    EXPECT_EQ(node->GetProgress(), 1);
    world.expeditions().CompleteNodeRequest(*node, Trade(1, 1));
    EXPECT_EQ(node->GetProgress(), 2);
    // Throws away the awards of the last two trades, so the next call sees the final award alone.
    TakeAwards();
    EXPECT_TRUE(world.expeditions().CompleteNodeRequest(*node));
    EXPECT_EQ(TakeAwards(), (std::vector<std::int32_t>{100}));
    EXPECT_NE(node->GetNodeProgress(), nullptr) << "the merchant keeps its record";

    // Refused before anything is spent: no trades, a missing recipe.
    auto other = Merchant();
    Run(other);
    // With two recipes the valid indexes are 0 and 1, so 2 and -1 lie just outside on either side.
    for (const CompleteNode& args : {Trade(0, 0), Trade(0, -2), Trade(2, 1), Trade(-1, 1)}) {
        world.changes().clear();
        EXPECT_FALSE(FailureOf([&] { world.expeditions().CompleteNodeRequest(*other, args); }).empty());
        EXPECT_TRUE(world.changes().empty());
    }
}

TEST_F(TradeNodesTest, MerchantPaysTheTimePressingAwardInsideItsWindow) {
    world.inventory.Award(ItemStack::Money(20), TransactionInfo(&TransactionSource::Cheat));
    auto gameEvent = MakeItem<ExpeditionGameEventData>(60, "event");
    struct Case {
        const char* name;
        bool eventExpedition;
        std::int32_t minutesAfterFirstTalk;
        std::int32_t paid;
    };
    // Thirty minutes is inside the one-hour window and pays 15; two hours is past it and pays 10.
    // The last case is early enough but has no closing time, so it pays 10 as well.
    for (const Case c : {Case{"event, 30 minutes", true, 30, 15}, Case{"event, 2 hours", true, 120, 10},
                         Case{"no closing time, 30 minutes", false, 30, 10}}) {
        auto node = Merchant();
        ExpeditionProgress& record = Run(node);
        if (c.eventExpedition) {
            // The closing time needs both parts: a game event on the expedition's record and an
            // end reported for it, here a day ahead.
            record.gameEvent = gameEvent;
            world.expeditions().gameEventEnds = korv::Timestamp::Now() + korv::Duration::DAY;
        }
        // The first talk starts the window, so it has to happen before the clock is moved.
        node->Interact(world.expeditions().StartNode(*node), 0);
        world.AdvanceTime(korv::Duration::Minutes(c.minutesAfterFirstTalk));
        world.changes().clear();
        world.expeditions().CompleteNodeRequest(*node, Trade(0, 1));
        EXPECT_EQ(TakeAwards(), (std::vector<std::int32_t>{c.paid})) << c.name;
        // The end time lives in the module shared by the cases; without this reset the case with
        // no closing time would inherit it.
        world.expeditions().gameEventEnds = korv::Timestamp();
    }

    MerchantRecipe recipe;
    recipe.award = {ItemStack::Money(1)};
    recipe.timepressingAward = {ItemStack::Money(2)};
    recipe.count = 2;
    recipe.duration = korv::Duration::Hours(1);
    const korv::Timestamp now = korv::Timestamp::Now();
    // Asking for 5 is limited to the count of 2, and inside the window each trade pays 2, which
    // gives 4.
    EXPECT_EQ(recipe.GetAward(5, now, now + korv::Duration::Minutes(10))[0].amount, 4) << "at most the recipe's count";
    EXPECT_EQ(recipe.GetAward(1, now, now)[0].amount, 1) << "the expedition closes now";
    // A zero duration switches the window off, so the ordinary award of 1 is paid even with a full
    // day left.
    recipe.duration = korv::Duration();
    EXPECT_EQ(recipe.GetAward(1, now, now + korv::Duration::DAY)[0].amount, 1) << "no window";
}

TEST_F(TradeNodesTest, MerchantTakesThePriceBeforeTheAward) {
    auto node = MakeNode<ENodeMerchant>(1);
    MerchantRecipe swap;
    // Price and award are equal, and the test gives the player no coins. Awarding first would let
    // the trade pay for itself and leave the balance looking untouched, so the refusal is what
    // proves the order.
    swap.price = ItemStack::Money(5);
    swap.award = {ItemStack::Money(5)};
    swap.count = 1;
    node->recipes = {swap};
    Run(node);
    world.changes().clear();
    EXPECT_FALSE(FailureOf([&] { world.expeditions().CompleteNodeRequest(*node, Trade(0, 1)); }).empty())
        << "the award may not pay its own price";
    EXPECT_TRUE(TakeAwards().empty());
}

// Special order ----------------------------------------------------------------------------------

class SpecialOrderTest : public TradeNodesTest {
protected:
    // With quest set, the order already carries some other quest and cannot take a new one.
    std::shared_ptr<Order> MakeOrder(const std::shared_ptr<OrderboardGenerator>& by, bool quest = false) {
        auto order = std::make_shared<Order>();
        order->generator = by;
        order->required = {ItemStack::Item(wood.get(), 1)};
        order->award = {ItemStack::Money(3)};
        // A cooldown a day ahead makes it visible later that injection clears it.
        order->cooldown = korv::Timestamp::Now() + korv::Duration::DAY;
        if (quest) order->quest = std::make_shared<ENodeSpecialOrder>();
        return order;
    }
    // A null generator means no preference, so the quest may go to an order of another generator,
    // ads excepted.
    std::shared_ptr<ENodeSpecialOrder> Quest(const std::shared_ptr<OrderboardGenerator>& from) {
        auto node = MakeNode<ENodeSpecialOrder>(1, "quest");
        node->generator = from;
        // 4 wood and 9 coins differ from the order's own 1 and 3, so a check can tell the quest's
        // share from the order's.
        node->requirements = {ItemStack::Item(wood.get(), 4)};
        node->awards = {ItemStack::Money(9)};
        return node;
    }

    std::shared_ptr<RegularOrderGenerator> regular = testing::MakeComponent<RegularOrderGenerator>(1, "regular");
    std::shared_ptr<RegularOrderGenerator> fallback = testing::MakeComponent<RegularOrderGenerator>(2, "fallback");
    std::shared_ptr<AdsOrderGenerator> ads = testing::MakeComponent<AdsOrderGenerator>(3, "ads");
    std::shared_ptr<OrderboardGenerator> other = testing::MakeComponent<SpecialOrderGenerator>(4, "other");
};

TEST_F(SpecialOrderTest, InjectionFallsBackToTheFallbackGeneratorThenToAnyOrder) {
    regular->fallback = fallback;
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<Order>> orders;
        std::int32_t index;
    };
    // The index is the board position expected to get the quest. In the second case position 0
    // already carries a quest, and the fallback's order at 2 wins over the unrelated one at 1. In
    // the third the ad and the occupied order are passed over. In the last the free order at 0 is
    // ignored because the quest already sits at 1.
    const std::vector<Case> cases{
        {"the generator's own order", {MakeOrder(other), MakeOrder(regular)}, 1},
        {"its orders carry quests: the fallback's",
         {MakeOrder(regular, true), MakeOrder(other), MakeOrder(fallback)}, 2},
        {"then any order but an ad", {MakeOrder(ads), MakeOrder(regular, true), MakeOrder(other)}, 2},
        {"already carried", {MakeOrder(regular), MakeOrder(regular)}, 1},
    };
    for (const Case& c : cases) {
        auto node = Quest(regular);
        // The board must be filled before StartNode, which does the injection and stores the
        // chosen position in p.
        board() = c.orders;
        // The node is created inside the loop, so this case's link to it cannot be written in the
        // table and is made here, found by the case's name.
        if (std::string_view(c.name) == "already carried") board()[1]->quest = node;
        Run(node);
        EXPECT_EQ(world.expeditions().StartNode(*node).p, c.index) << c.name;
        const Order& chosen = *board()[static_cast<std::size_t>(c.index)];
        EXPECT_EQ(chosen.quest, node) << c.name;
    }

    auto node = Quest(nullptr);
    Run(node);
    // Run has not started the node, so the board can still be filled afterwards and Inject called
    // directly.
    board() = {MakeOrder(regular)};
    EXPECT_EQ(node->Inject(), 0);
    const Order& filled = *board()[0];
    // One wood from the order and four from the quest stay separate entries instead of being
    // merged; the awards behave the same way.
    EXPECT_EQ(filled.required.size(), 2u) << "requirements appended";
    EXPECT_EQ(filled.award.size(), 2u);
    EXPECT_TRUE(filled.cooldown.IsNull());
    EXPECT_EQ(filled.type(), OrderType::Quest);
    // An order holds a single quest, and a second injection fails even when it comes from the same
    // node.
    EXPECT_EQ(FailureOf([&] { node->InjectInto(*board()[0]); }), "Only one injection is supported per order");

    // With the override flags the quest's lists replace the order's. An empty award list counts
    // too, so the order ends up paying nothing.
    auto replacing = Quest(nullptr);
    replacing->overrideRequirements = true;
    replacing->overrideAwards = true;
    replacing->awards.clear();
    // A copy is enough here, since InjectInto changes the order it is given and needs no board.
    Order plain = *MakeOrder(regular);
    replacing->InjectInto(plain);
    EXPECT_EQ(plain.required, replacing->requirements);
    EXPECT_TRUE(plain.award.empty());
    // Without the override an empty award list adds nothing, and the order's 3 coins remain.
    auto keeping = Quest(nullptr);
    keeping->awards.clear();
    Order kept = *MakeOrder(regular);
    keeping->InjectInto(kept);
    EXPECT_EQ(kept.award.size(), 1u) << "no awards to add: the order keeps its own";
}

TEST_F(SpecialOrderTest, AQuestWithoutAnOrderIsInjectedAtTheNextFulfilledOrder) {
    testing::RecordingLogger logger;
    // The logger lives on the stack, so the shared pointer gets a deleter that does nothing. It is
    // installed before StartNode because the warning is written there.
    korv::Logger::SetCurrent(std::shared_ptr<korv::ILogger>(&logger, [](korv::ILogger*) {}));
    auto node = Quest(nullptr);
    // Neither order can take the quest, one being an ad and the other carrying a quest already.
    board() = {MakeOrder(ads), MakeOrder(regular, true)};
    Run(node);
    ExpeditionNodeProgress& record = world.expeditions().StartNode(*node);
    korv::Logger::SetCurrent(nullptr);
    // -1 means that the quest has no order yet; a fulfilled order then triggers another attempt.
    EXPECT_EQ(record.p, -1);
    EXPECT_EQ(logger.warnings, (std::vector<std::string>{"No orders found to inject QuestOrder quest"}));

    // The quest order is fulfilled and its slot refilled by the board after the event: the quest
    // goes to another order.
    std::shared_ptr<Order> fulfilled = board()[1];
    // Clearing the quest makes this order look free, and at position 1 it comes before the new one
    // at 2. Ending up at 2 therefore shows that the order being delivered is left out.
    fulfilled->quest = nullptr;
    board().push_back(MakeOrder(other));
    world.expeditions().Deliver(*fulfilled);
    EXPECT_EQ(record.p, 2);
    EXPECT_EQ(board()[2]->quest, node);
    EXPECT_EQ(fulfilled->quest, nullptr) << "never the order being fulfilled";
    // The delivered order did not carry this quest, so it moves the quest to another order but
    // does not complete it.
    EXPECT_FALSE(node->completed());

    // While an order on the board carries the quest, a request cannot complete it; delivering that
    // order does.
    EXPECT_EQ(FailureOf([&] { world.expeditions().CompleteNodeRequest(*node); }), "Unable to complete ENodeQuestOrder");
    world.expeditions().Deliver(*board()[2]);
    EXPECT_TRUE(node->completed());
}

TEST_F(SpecialOrderTest, ACompleteRequestPaysOnceTheOrderNoLongerCarriesTheQuest) {
    auto node = Quest(nullptr);
    board() = {MakeOrder(regular)};
    Run(node);
    world.expeditions().StartNode(*node);
    // Puts a plain order into the slot that held the quest. The node finds its quest gone from the
    // board and takes it as fulfilled.
    board()[0] = MakeOrder(regular);
    world.changes().clear();
    EXPECT_TRUE(world.expeditions().CompleteNodeRequest(*node));
    ASSERT_EQ(world.changes().size(), 1u);
    EXPECT_EQ(world.changes()[0].source, "OrderBoard");
    // The 9 coins are the node's own award; the order's 3 are not part of this payment.
    EXPECT_EQ(world.changes()[0].stack.amount, 9);

    EXPECT_EQ(node->validate(), std::nullopt);
    EXPECT_EQ(node->GetRemainingCount(ItemStack::Item(wood.get(), 1)), 4);
    std::vector<ItemStack> items;
    node->GetAllItems(items, false);
    EXPECT_EQ(items, node->requirements);
    EXPECT_EQ(ENodeSpecialOrder().validate(), "Нет требуемых ресурсов");
}

// Offer and rate-us ------------------------------------------------------------------------------

TEST_F(TradeNodesTest, OfferNodeStartsItsOfferAndCompletesOnItsPurchase) {
    auto offer = MakeItem<testing::EmptySaleOffer>(80, "spring");
    offer->InitGameItem();  // takes its name as loading does
    auto node = MakeNode<ENodeOffer>(1);
    node->offer = offer;
    // The node gives no duration, and the offer then runs for 12 hours, as checked below.
    node->duration = korv::Duration();
    node->style = "gold";
    node->version = 3;
    node->extraAwards = {ItemStack::Money(7)};
    // The offer starts only while the player holds less than this: 100 coins is not below 100, 99
    // is.
    node->resourcesBelow = ItemStack::Money(100);
    auto& offers = world.Module<testing::OffersStandIn>();

    world.inventory.Award(ItemStack::Money(100), TransactionInfo(&TransactionSource::Cheat));
    Run(node);
    ExpeditionNodeProgress& record = world.expeditions().StartNode(*node);
    EXPECT_EQ(offers.GetRecord(*offer), nullptr) << "the player holds 100 coins already";

    world.inventory.Spend(ItemStack::Money(1), TransactionInfo(&TransactionSource::Cheat));
    // The first start left the offer closed but the node's record in place, so activation is tried
    // again on that same record.
    node->Activate(record);
    const OfferInfo* started = offers.GetRecord(*offer);
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(started->ends, korv::Timestamp::Now() + korv::Duration::Hours(12));
    EXPECT_EQ(started->style, "gold");
    EXPECT_EQ(started->version, 3);
    EXPECT_EQ(started->starter, node);

    // An offer that is still running cannot be completed by request; the purchase event is the way
    // to finish the node.
    EXPECT_EQ(FailureOf([&] { world.expeditions().CompleteNodeRequest(*node); }),
              "ENodeServerSideLogic cannot be completed from request");
    EXPECT_EQ(node->GetProduced(ItemStack::Money(1)), 0);
    world.changes().clear();
    // The offer matches but the event names no starting node, so the purchase neither pays the
    // extra award nor completes this one.
    world.expeditions().Deliver(OfferPurchaseEvent{TransactionInfo(&TransactionSource::RealMoneyPurchase), offer, nullptr});
    EXPECT_TRUE(world.changes().empty()) << "bought elsewhere";
    world.expeditions().Deliver(OfferPurchaseEvent{TransactionInfo(&TransactionSource::RealMoneyPurchase), offer, node});
    EXPECT_TRUE(node->completed());
    ASSERT_EQ(world.changes().size(), 1u);
    EXPECT_EQ(world.changes()[0].source, "RealMoneyPurchase") << "within the purchase's transaction";
    // Production is reported once the node is completed: 0 before the purchase, and the extra
    // award of 7 after it.
    EXPECT_EQ(node->GetProduced(ItemStack::Money(1)), 7);
    EXPECT_EQ(node->GetTotalProduction(ItemStack::Money(1)), 7);
    EXPECT_EQ(node->defaultDisplayName(), "Offer spring");
    EXPECT_EQ(node->GetAdminName(), "Offer spring");
    EXPECT_EQ(ENodeOffer().validate(), "Оффер не указан");
}

TEST_F(TradeNodesTest, OfferNodeCompletesByRequestOnceItsOfferEnded) {
    auto offer = MakeItem<testing::EmptySaleOffer>(80, "spring");
    auto node = MakeNode<ENodeOffer>(1);
    node->offer = offer;
    // Keeps the node from starting the offer, so the offer's state can be set by hand below.
    node->disabled = true;
    Run(node);
    world.expeditions().StartNode(*node);
    auto& offers = world.Module<testing::OffersStandIn>();
    EXPECT_EQ(offers.GetRecord(*offer), nullptr) << "a disabled node starts nothing";
    offers.RecordOf(*offer).state = OfferState::Active;
    // The request depends on the offer's state: refused while Active, accepted once Ended.
    EXPECT_FALSE(FailureOf([&] { world.expeditions().CompleteNodeRequest(*node); }).empty());
    offers.RecordOf(*offer).state = OfferState::Ended;
    world.changes().clear();
    EXPECT_TRUE(world.expeditions().CompleteNodeRequest(*node));
    EXPECT_TRUE(world.changes().empty());

    ENodeRateUs rate;
    ExpeditionNodeProgress plain;
    // The flag goes in as true and has to come out as true, so Complete may not hold the node
    // open.
    bool completed = true;
    rate.Complete(plain, {}, completed);
    EXPECT_TRUE(completed);
    EXPECT_EQ(rate.defaultDisplayName(), "Окно \"Оцени нас\"");
}

}  // namespace
}  // namespace tamrows::configs
