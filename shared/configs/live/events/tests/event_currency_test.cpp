/*
 * Checks how event currencies and event items are earned, spent and finally turned into money.
 * Awards and spends go through transactions to the component, which keeps its counts in the
 * storage of the active event's record. At completion the currency converts what is held, and the
 * exchange sells held items as well as those still being made in craft queues. Those queues come
 * from a small replacement module, which must be registered after the shared logic and before the
 * world is built. Each conversion is checked twice, in the money gained and in the exchange the
 * response reports.
 */
#include "shared/configs/live/events/event_currency.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "shared/configs/catalog/world/production.h"
#include "shared/configs/live/events/tests/support/event_world.h"
#include "shared/configs/live/expeditions/craft_recipes_facts.h"
#include "shared/framework/core/error_type.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/economy/not_enough_resources_exception.h"
#include "shared/economy/transaction_info.h"

namespace tamrows::configs {
namespace {

using korv::Timestamp;

// The "CraftRecipes" module reduced to its queued recipes, in slot order.
class CraftQueuesStandIn : public korv::Module<CraftQueuesStandIn>, public ICraftRecipesFacts {
public:
    // The rules look the module up by this text, so it must stay exactly the same as the name they
    // use.
    static constexpr std::string_view kModuleName = "CraftRecipes";

    std::vector<std::shared_ptr<RecipeData>> queued;
    // Keeps the start time passed with the last take, so a test can check which moment the rules
    // chose.
    Timestamp restartedAt;

    std::int32_t maxLabor() const override { return 0; }
    korv::FileId mansionStage() const override { return korv::FileId::None; }
    std::vector<CraftQueueFacts> craftBuildings() const override { return {}; }
    // Removes the recipes that the predicate selects and returns them in queue order. The same
    // recipe queued twice is returned twice, and recipes not selected keep their order.
    std::vector<std::shared_ptr<RecipeData>> TakeQueuedRecipes(const std::function<bool(const RecipeData&)>& selected,
                                                               Timestamp slotZeroStart) override {
        std::vector<std::shared_ptr<RecipeData>> taken;
        // The predicate both collects and removes: it copies the shared pointer into the result
        // before the queue lets go of its own, so the recipe stays alive.
        std::erase_if(queued, [&](const std::shared_ptr<RecipeData>& recipe) {
            if (!selected(*recipe)) return false;
            taken.push_back(recipe);
            return true;
        });
        restartedAt = slotZeroStart;
        return taken;
    }

    BOOST_DESCRIBE_CLASS(CraftQueuesStandIn, (), (), (), ())
};

// After the start-up pass, so the stand-in is the "CraftRecipes" module the rules find by name.
bool RegisterCraftQueues() {
    // The comma operator fixes the order, shared logic first and the replacement second, and the
    // static makes it happen once per process however many fixtures are built.
    static const bool once = (testing::RegisterSharedLogicOnce(), korv::ModuleBase::Register<CraftQueuesStandIn>(), true);
    return once;
}

class EventCurrencyTest : public testing::EventTest {
protected:
    // The registration sits inside the base class argument because the base is built before this
    // constructor's body runs; registering in the body would come after the world exists.
    EventCurrencyTest() : EventTest((RegisterCraftQueues(), Timestamp(1000))) {
        currency = testing::MakeComponent<GameEventCurrencySystem>(1, "coins");
        // Each unit left at the end is worth 3 money.
        currency->finalConversion = ItemStack::Money(3);
        event = testing::MakeEvent(0x100, {currency});
        configs.Reload({event});
    }

    // Makes the event's record Active, so the currency has a storage slot.
    GameEventProgress& Run() {
        GameEventProgress& record = world.events.Record(*event);
        record.state = GameEventProgressState::Active;
        return record;
    }
    // Needs an active record, so call Run first; without one the currency finds no storage to
    // refer to.
    GameEventCurrencyStorage& Stored() {
        GameEventCurrencyStorage* storage = nullptr;
        EXPECT_TRUE(currency->TryGetComponentStorage(storage));
        return *storage;
    }

    std::shared_ptr<GameEventCurrencySystem> currency;
    std::shared_ptr<GameEventData> event;
};

TEST_F(EventCurrencyTest, AwardsGrowHeldAndTotalSpendsOnlyHeldAndShortSpendsChangeNothing) {
    EXPECT_EQ(currency->type(), SpecialRewardType::GameEventCurrency);
    EXPECT_EQ(static_cast<int>(currency->type()), 4);
    EXPECT_EQ(currency->displayName(), "Currency Default");

    // The currency can count nothing until the event's record is active.
    Run();
    // The award of 5 raises both counts; the spend of 3 then lowers just the held one, leaving 2
    // held of 5 earned.
    TransactionInfo().Award(ItemStack::Special(currency.get(), 5));
    TransactionInfo().Spend(ItemStack::Special(currency.get(), 3));
    EXPECT_EQ(Stored().currency, 2);
    EXPECT_EQ(Stored().total, 5);
    EXPECT_EQ(currency->resourceCount(), 2);
    EXPECT_EQ(currency->resourceTotal(), 5);

    // A value no balance can have: if it is still -1 after the failed spend, the output was not
    // written.
    std::int32_t after = -1;
    try {
        // Only 2 are held, so asking for 3 must throw before either count changes.
        currency->Spend(3, TransactionInfo(), after);
        ADD_FAILURE() << "spent more than held";
    } catch (const NotEnoughResourcesException& error) {
        EXPECT_EQ(error.errorType(), korv::ErrorType::NotEnoughResources);
        EXPECT_EQ(static_cast<int>(error.errorType()), 2000);
    }
    EXPECT_EQ(after, -1);
    EXPECT_EQ(Stored().currency, 2);
    EXPECT_EQ(Stored().total, 5);

    const auto stored = korv::Serialization::Deserialize<GameEventCurrencyStorage>(korv::Serialization::Serialize(Stored()));
    EXPECT_EQ(stored.currency, 2);
    EXPECT_EQ(stored.total, 5) << "the storage keeps both counts";

    // Spending exactly what is held is allowed and leaves 0.
    currency->Spend(2, TransactionInfo(), after);
    EXPECT_EQ(after, 0);
    currency->SetAmount(7);
    EXPECT_EQ(currency->resourceCount(), 7);
    EXPECT_EQ(currency->resourceTotal(), 5) << "setting the amount does not count as earning";
}

// Mended: an award the currency could not count answered true, so the inventory recorded it.
TEST_F(EventCurrencyTest, WithoutTheRecordOfTheEventAnAwardIsDeclinedAndNothingIsHeld) {
    std::int32_t after = -1;
    // Run was not called, so there is no storage to add to. The award must answer false and leave
    // the output alone, while a spend in the same state throws as if nothing were held.
    EXPECT_FALSE(currency->Award(5, TransactionInfo(), after));
    EXPECT_EQ(after, -1);
    EXPECT_EQ(currency->resourceCount(), 0);
    EXPECT_EQ(currency->resourceTotal(), 0);
    EXPECT_THROW(currency->Spend(1, TransactionInfo(), after), NotEnoughResourcesException);
}

TEST_F(EventCurrencyTest, AtTheEndHeldUnitsAreConvertedAndRecordedAsAnExchangeNoneRecordsNothing) {
    struct Case {
        std::int32_t held;
        std::int32_t money;
    };
    // Nothing held gives no money and no exchange entries; 4 units at 3 each give 12.
    for (const Case c : {Case{0, 0}, Case{4, 12}}) {
        GameEventProgress& record = Run();
        // Both cases share one record, so the amount is set outright instead of awarded, which
        // would add to what the last case left.
        currency->SetAmount(c.held);
        const std::int32_t before = world.inventory().money();
        GameEventCompletionResponse response;
        EXPECT_TRUE(currency->EventCompleted(record, response).IsCompleted());
        EXPECT_EQ(world.inventory().money() - before, c.money) << c.held;
        if (c.held == 0) {
            EXPECT_TRUE(response.exchangeFrom.empty());
            EXPECT_TRUE(response.exchangeTo.empty());
            continue;
        }
        ASSERT_EQ(response.exchangeFrom.size(), 1u);
        EXPECT_EQ(response.exchangeFrom[0], ItemStack::Special(currency.get(), c.held));
        ASSERT_EQ(response.exchangeTo.size(), 1u);
        EXPECT_EQ(response.exchangeTo[0], ItemStack::Money(c.money));
    }
}

TEST_F(EventCurrencyTest, ClearingAnObstacleGivesItsEnergyOverEnergyPerItemRoundedAtRandom) {
    auto gem = testing::MakeItem<ItemData>(0x21, "gem");
    auto items = testing::MakeComponent<GameEventItemRewardSystem>(2, "gems");
    items->reward = gem;
    auto upgrades = testing::MakeEvent(0x101, {items});
    configs.Reload({upgrades, gem});

    // 15 energy at 10 per item is 1.5 items: each clearing gives 1 or 2, and both come up.
    bool gaveOne = false;
    bool gaveTwo = false;
    // If 1.5 goes up or down with equal chance, 64 clearings that all go the same way have a
    // chance of 2 in 2^64, so the two checks after the loop do not fail by bad luck.
    for (int i = 0; i < 64; ++i) {
        const std::int32_t before = world.inventory().ItemCount(gem->itemId);
        items->Award(15, nullptr, SceneId::None);
        const std::int32_t given = world.inventory().ItemCount(gem->itemId) - before;
        ASSERT_TRUE(given == 1 || given == 2) << given;
        (given == 1 ? gaveOne : gaveTwo) = true;
    }
    EXPECT_TRUE(gaveOne);
    EXPECT_TRUE(gaveTwo);

    const std::int32_t before = world.inventory().ItemCount(gem->itemId);
    // Zero energy is tried while the rate is still 10, and a zero rate while there is energy, so
    // each case is tested alone. The zero rate must be caught before the energy is divided by it.
    items->Award(0, nullptr, SceneId::None);
    items->energyPerItem = 0;
    items->Award(15, nullptr, SceneId::None);
    EXPECT_EQ(world.inventory().ItemCount(gem->itemId), before) << "no energy or no rate gives nothing";
}

TEST_F(EventCurrencyTest, AtTheEndHeldExchangedItemsAreSpentAndPaidAtTheirPricePerUnit) {
    auto gem = testing::MakeItem<ItemData>(0x21, "gem");
    auto shell = testing::MakeItem<ItemData>(0x22, "shell");
    auto exchange = testing::MakeComponent<GameEventExchangeSystem>(2, "exchange");
    // The gem is listed twice, at 1 and then at 4. The 3 gems held must bring 3 * 4 = 12, where
    // the earlier price would bring 3.
    exchange->exchange = {{gem, ItemStack::Money(1)}, {shell, ItemStack::Money(2)}, {gem, ItemStack::Money(4)}};
    auto ending = testing::MakeEvent(0x102, {exchange});
    configs.Reload({ending, gem, shell});
    TransactionInfo().Award(ItemStack::Item(gem.get(), 3));
    const std::int32_t before = world.inventory().money();

    GameEventCompletionResponse response;
    EXPECT_TRUE(exchange->EventCompleted(world.events.Record(*ending), response).IsCompleted());
    EXPECT_EQ(world.inventory().ItemCount(gem->itemId), 0);
    EXPECT_EQ(world.inventory().money() - before, 12) << "the later price of the gem holds; no shell is held";
    // The shell has a price but none are held, so it must not appear in the exchange as an entry
    // of zero.
    ASSERT_EQ(response.exchangeFrom.size(), 1u);
    EXPECT_EQ(response.exchangeFrom[0], ItemStack::Item(gem.get(), 3));
    ASSERT_EQ(response.exchangeTo.size(), 1u);
    EXPECT_EQ(response.exchangeTo[0], ItemStack::Money(12));
}

// Mended: a queued craft was paid the price once while the exchange reported the recipe's full
// output; the price is paid per unit made.
TEST_F(EventCurrencyTest, EventItemsQueuedInCraftBuildingsAreTakenOutAndPaidPerUnitTheyMake) {
    auto gem = testing::MakeItem<ItemData>(0x21, "gem");
    auto exchange = testing::MakeComponent<GameEventExchangeSystem>(2, "exchange");
    exchange->exchange = {{gem, ItemStack::Money(2)}};
    auto ending = testing::MakeEvent(0x102, {exchange});
    configs.Reload({ending, gem});
    auto gems = testing::MakeComponent<RecipeData>(1, "gems");
    // One craft makes 3 gems and 1 money. Only the gems have an exchange price, and the money
    // reward of a craft taken out is not paid either: it would push the total above 12.
    gems->rewards = {ItemStack::Item(gem.get(), 3), ItemStack::Money(1)};
    auto planks = testing::MakeComponent<RecipeData>(2, "planks");
    planks->rewards = {ItemStack::Money(5)};
    auto& crafts = world.GetModule<CraftQueuesStandIn>(false);
    // The recipe without gems stands between the two with gems, so the test sees that selection
    // goes by what a recipe makes and not by its slot.
    crafts.queued = {gems, planks, gems};
    // No gems are in the inventory here, so all the money and every exchanged unit come from the
    // queues.
    GameEventProgress& record = world.events.Record(*ending);
    const std::int32_t before = world.inventory().money();

    GameEventCompletionResponse response;
    EXPECT_TRUE(exchange->EventCompleted(record, response).IsCompleted());
    EXPECT_EQ(crafts.queued, (std::vector<std::shared_ptr<RecipeData>>{planks})) << "both gem crafts taken out";
    // The queue that remains is restarted from the moment the event ended.
    EXPECT_EQ(crafts.restartedAt, record.timeEnd());
    EXPECT_EQ(world.inventory().money() - before, 12) << "two crafts of 3 gems at 2 each";
    ASSERT_EQ(response.exchangeFrom.size(), 1u);
    // The two crafts are reported together as one stack of 2 * 3 = 6 gems, which matches the 12
    // money paid at 2 each.
    EXPECT_EQ(response.exchangeFrom[0], ItemStack::Item(gem.get(), 6));
    EXPECT_EQ(response.exchangeFrom[0].amount, 6);
}

}  // namespace
}  // namespace tamrows::configs
