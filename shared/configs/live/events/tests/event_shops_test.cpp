/*
 * Sells items through a fixed-price event shop and a random shop to one player, then checks money,
 * inventory, purchase counts and the shop events raised. The sale tests fill the shop's tabs or
 * the random pools, call Load to reload the configs, and call Run to mark the event's stored
 * record active. Buying reads and writes that record's component storage and the shared inventory,
 * so later checks in a test build on its earlier purchases. The last test needs no event and only
 * sends the two storage types through the serializer.
 */
#include "shared/configs/live/events/event_shops.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/core/tests/support/update_world.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/live/events/tests/support/event_world.h"
#include "shared/configs/live/offers/payment_records.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/economy/transaction_info.h"

namespace tamrows::configs {
namespace {

using korv::Timestamp;
using Item = GameEventShopSystem::ShopItem;

// The count is how often the item may be sold, and 0 means without limit: a price of 10 with a
// count of 2 can cost the player 20 in all.
Item ForMoney(std::int32_t price, std::vector<ItemStack> rewards, std::int32_t count) {
    Item item;
    item.price = ItemStack::Money(price);
    item.rewards = std::move(rewards);
    item.count = count;
    return item;
}

// Counts the shop events raised by purchases.
class ShopEventRecorder : public korv::Module<ShopEventRecorder>,
                          public korv::IServerEventObserver<EventShopPurchase>,
                          public korv::IServerEventObserver<EventRandomShopPurchase> {
public:
    static constexpr std::string_view kModuleName = "ShopEventRecorder";
    using ObservedEvents = std::tuple<EventShopPurchase, EventRandomShopPurchase>;

    // The sales point at the shop and at the item inside its tab vector, so tests compare
    // addresses and must not resize a tab between a sale and its check.
    std::vector<EventShopPurchase> shopSales;
    std::int32_t randomSales = 0;

    void Event(const EventShopPurchase& data, bool&) override { shopSales.push_back(data); }
    void Event(const EventRandomShopPurchase&, bool&) override { ++randomSales; }

    BOOST_DESCRIBE_CLASS(ShopEventRecorder, (), (), (), ())
};

// After the start-up pass, so the stand-in is the "PlayerMap" module the rules find by name.
bool RegisterShopModules() {
    // The initializer of a function-local static runs once per process, so the modules are
    // registered a single time although the fixture is built for each test. The comma operator
    // fixes the order: shared logic first, then the two modules.
    static const bool once = (testing::RegisterSharedLogicOnce(), korv::ModuleBase::Register<testing::PlayerMapStandIn>(),
                              korv::ModuleBase::Register<ShopEventRecorder>(), true);
    return once;
}

// An event with a shop of two tabs and a random shop, over a player with plenty of money and a
// "PlayerMap" module.
class EventShopsTest : public testing::EventTest {
protected:
    // The registration sits in the base class argument because that is evaluated before EventTest
    // is constructed. In the constructor body it would run only after the world already exists.
    EventShopsTest() : EventTest((RegisterShopModules(), Timestamp(1'000'000))) {
        decor = testing::MakeItem<PlayerNonPersistentEntityData>(0x30, "bench");
        gem = testing::MakeItem<ItemData>(0x31, "gem");
        purchase = testing::MakeComponent<GameEventPurchaseData>(9, "decor.pack");
        shop = testing::MakeComponent<GameEventShopSystem>(1, "shop");
        random = testing::MakeComponent<GameEventRandomShopSystem>(2, "random");
        global = testing::MakeItem<GlobalConfigs>(0x20, "global");
        // Sized by the highest index needed, so that the Respawnable value itself is a valid
        // position in the list.
        global->speedupTypes.resize(static_cast<std::size_t>(SpeedupType::Respawnable) + 1);
        event = testing::MakeEvent(0x100, {shop, random});
        TransactionInfo().Award(ItemStack::Money(1000));
    }

    void Load() { configs.Reload({event, decor, gem, global}); }
    // Only sets the state on the stored record; it does not notify the components. A component
    // that prepares its storage at the start, like the random shop, must be given the returned
    // record through EventStarted.
    GameEventProgress& Run() {
        GameEventProgress& record = world.events.Record(*event);
        record.state = GameEventProgressState::Active;
        return record;
    }
    ShopEventRecorder& recorder() { return world.GetModule<ShopEventRecorder>(false); }
    testing::PlayerMapStandIn& map() { return world.GetModule<testing::PlayerMapStandIn>(false); }
    std::int32_t money() { return world.inventory().money(); }
    // Returns the address of the item inside its tab, without a range check. The address holds
    // until that tab's vector is reassigned or grows.
    const Item* ShopItem(std::size_t tab, std::size_t index) { return &shop->shops[tab].shopItems[index]; }

    std::shared_ptr<PlayerNonPersistentEntityData> decor;
    std::shared_ptr<ItemData> gem;
    std::shared_ptr<GameEventPurchaseData> purchase;
    std::shared_ptr<GameEventShopSystem> shop;
    std::shared_ptr<GameEventRandomShopSystem> random;
    std::shared_ptr<GlobalConfigs> global;
    std::shared_ptr<GameEventData> event;
};

// Two tabs hold three items, and the items at (0, 0) and (1, 0) are equal. Both are identified by
// index 0, so two sales of the first use up the limit of 2 for the second as well.
TEST_F(EventShopsTest, ItemsSellUpToTheirLimitAndEqualItemsShareOneCount) {
    shop->shops = {{{ForMoney(10, {ItemStack::Item(gem.get(), 1)}, 2), ForMoney(5, {ItemStack::Item(gem.get(), 3)}, 0)}},
                   {{ForMoney(10, {ItemStack::Item(gem.get(), 1)}, 2)}}};
    Load();
    Run();
    ASSERT_EQ(shop->allItems().size(), 3u);
    EXPECT_EQ(shop->GetShopItems(1).size(), 1u);
    EXPECT_TRUE(shop->GetShopItems(2).empty());
    EXPECT_EQ(shop->IndexOf(*ShopItem(1, 0)), 0) << "the first equal item identifies it";

    const std::int32_t before = money();
    for (int i = 0; i < 3; ++i) shop->Buy(ShopItem(0, 0));
    EXPECT_EQ(money(), before - 20) << "sold twice, the third buy does nothing";
    EXPECT_EQ(world.inventory().ItemCount(gem->itemId), 2);
    EXPECT_EQ(shop->GetPurchasedCount(*ShopItem(0, 0)), 2);
    EXPECT_FALSE(shop->CanBuy(ShopItem(1, 0))) << "the equal item in the other tab shares the count";
    ASSERT_EQ(recorder().shopSales.size(), 2u);
    EXPECT_EQ(recorder().shopSales[0].shop, shop.get());
    EXPECT_EQ(recorder().shopSales[0].purchase, ShopItem(0, 0));

    // Three sales of 3 gems each come on top of the 2 gems from the limited item: 2 + 3 * 3 = 11.
    for (int i = 0; i < 3; ++i) shop->Buy(ShopItem(0, 1));
    EXPECT_EQ(world.inventory().ItemCount(gem->itemId), 11) << "an unlimited item sells every time";
    EXPECT_EQ(shop->GetPurchasedCount(*ShopItem(0, 1)), 0) << "and is not counted";

    // This item is in no tab, so having a price the player can afford and a free count does not
    // make it sellable.
    Item stranger = ForMoney(1, {}, 1);
    EXPECT_FALSE(shop->CanBuy(&stranger));
    EXPECT_FALSE(shop->CanBuy(nullptr));
}

TEST_F(EventShopsTest, AUniqueDecorationIsSoldOnlyWhileThePlayerOwnsNone) {
    Item unique = ForMoney(10, {ItemStack::Special(decor.get(), 1)}, 1);
    unique.unique = true;
    Item unlimited = unique;
    unlimited.count = 0;
    unlimited.price = ItemStack::Money(11);
    shop->shops = {{{unique, unlimited}}};
    Load();
    Run();

    EXPECT_TRUE(shop->CanBuy(ShopItem(0, 0)));
    // Ownership of a decoration is looked up in two places, the objects placed on the map and the
    // list waiting for placement. Each is filled alone and cleared again, so that each check shows
    // one source blocking the sale by itself.
    PlayerMapObject placed;
    placed.id = decor->itemId;
    map().objects.emplace_back(static_cast<SceneId>(5), placed);
    EXPECT_FALSE(shop->CanBuy(ShopItem(0, 0))) << "placed on the map";
    EXPECT_TRUE(shop->CanBuy(ShopItem(0, 1))) << "an unlimited item skips the uniqueness rule";
    map().objects.clear();
    map().pending.push_back({decor, -1});
    EXPECT_FALSE(shop->CanBuy(ShopItem(0, 0))) << "waiting to be placed";
    map().pending.clear();
    // Owning some other item, here a gem, does not count as owning the bench.
    TransactionInfo().Award(ItemStack::Item(gem.get(), 1));
    EXPECT_TRUE(shop->CanBuy(ShopItem(0, 0)));

    Item plainUnique = ForMoney(1, {ItemStack::Item(gem.get(), 1)}, 1);
    plainUnique.unique = true;
    // Growing the vector may move its items, so the check below asks ShopItem for a fresh address
    // instead of keeping one from before.
    shop->shops[0].shopItems.push_back(plainUnique);
    EXPECT_FALSE(shop->CanBuy(ShopItem(0, 2))) << "a unique item without a decoration or clothing reward";
}

// Mended: a store purchase skipped the item's checks, so an owned unique reward was sold again.
TEST_F(EventShopsTest, AStorePurchaseIsRefusedForAnOwnedUniqueRewardAndDoesNotCount) {
    Item sold = ForMoney(0, {ItemStack::Special(decor.get(), 1), ItemStack::Money(7)}, 1);
    // The item has no in-game price and is tied to a purchase instead, which is the key
    // GetShopItem and the handler methods find it by.
    sold.price = ItemStack();
    sold.purchase = purchase;
    sold.unique = true;
    shop->shops = {{{sold}}};
    Load();
    Run();

    EXPECT_EQ(shop->GetShopItem(purchase.get()), ShopItem(0, 0));
    ASSERT_TRUE(shop->CanHandlePurchase(purchase.get()));
    PaymentPreProcessInfo info;
    ASSERT_TRUE(shop->CalculatePreProcessInfo(purchase.get(), info));
    ASSERT_EQ(info.rewards.size(), 2u);
    const std::int32_t before = money();
    // The info filled by pre-processing is passed on to the completion. Its two rewards end up in
    // different places: the 7 money in the inventory, the bench in the map's pending list.
    EXPECT_TRUE(shop->Purchase(purchase.get(), TransactionInfo(&TransactionSource::RealMoneyPurchase), info));
    EXPECT_EQ(money(), before + 7);
    EXPECT_EQ(map().pending.size(), 1u);
    EXPECT_EQ(shop->GetPurchasedCount(*ShopItem(0, 0)), 0) << "a store purchase is not counted";
    EXPECT_TRUE(recorder().shopSales.empty()) << "and raises no shop event";

    // The sale left the count at 0 of 1, so it is the bench in the pending list, not the limit,
    // that refuses a second purchase.
    EXPECT_FALSE(shop->CanHandlePurchase(purchase.get())) << "the decoration is owned now";
    EXPECT_FALSE(shop->CanHandlePurchase(nullptr));
    PaymentPreProcessInfo other;
    EXPECT_FALSE(shop->CalculatePreProcessInfo(nullptr, other));
}

TEST_F(EventShopsTest, TheRandomShopIsStaleUntilItsFreeFirstRefreshAndEachEntrySellsOncePerRefresh) {
    GameEventRandomShopPool pair;
    // The entries are told apart by their numbers: index 0 gives 1 gem for 3 money, index 1 gives
    // 2 gems for 5. The checks can therefore follow whichever entry the refresh selects.
    pair.entries = {{{ItemStack::Item(gem.get(), 1)}, ItemStack::Money(3)}, {{ItemStack::Item(gem.get(), 2)}, ItemStack::Money(5)}};
    random->pools = {pair};
    Load();
    EXPECT_NE(testing::FailureOf([&] { random->Buy(0); }).find("is not active"), std::string::npos);
    // Starting the component creates its storage, but the selection is still empty and stale, so
    // buying fails until the first refresh.
    random->EventStarted(Run());
    ASSERT_NE(random->storage(), nullptr);

    EXPECT_EQ(testing::FailureOf([&] { random->Buy(0); }), "Shop is stale");
    const std::int32_t before = money();
    random->RefreshShop(0);
    EXPECT_EQ(money(), before) << "the first refresh is free";
    // A reference, so the checks after later refreshes see the new selection; the first reward
    // index is copied because a refresh overwrites it.
    const auto& entries = random->storage()->entries;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(random->storage()->refresh, world.now + korv::Duration::Hours(12));

    const std::int32_t first = entries[0].rewardIndex;
    random->Buy(0);
    EXPECT_EQ(money(), before - (first == 0 ? 3 : 5));
    EXPECT_EQ(world.inventory().ItemCount(gem->itemId), first + 1);
    EXPECT_EQ(recorder().randomSales, 1);
    EXPECT_EQ(testing::FailureOf([&] { random->Buy(0); }), "Element already purchased");
    // One pool gives one entry, so index 1 is already out of range.
    EXPECT_THROW(random->Buy(1), korv::IndexOutOfRangeException);

    random->RefreshShop(0);
    EXPECT_EQ(entries[0].rewardIndex, first) << "cash 0 before the selection is stale does nothing";
    // A non-repeating pool of two alternates, drawing nothing.
    for (int i = 1; i <= 3; ++i) {
        // The clock moves exactly to the stored refresh time, which shows that the selection is
        // stale at that moment and not only after it. Starting from index 0, the three refreshes
        // select 1, 0 and 1, each with one sale available again.
        world.now = world.now + korv::Duration::Hours(12);
        random->RefreshShop(0);
        EXPECT_EQ(entries[0].rewardIndex, (first + i) % 2) << i;
        EXPECT_EQ(entries[0].remaining, 1);
    }
    random->Buy(0);
    EXPECT_EQ(entries[0].remaining, 0);
}

TEST_F(EventShopsTest, StoragesKeepTheirCountsThroughSerialization) {
    GameEventShopStorage shopStorage;
    // The map has gaps, with keys 0 and 3 only, and must come back with the same keys rather than
    // as a packed list.
    shopStorage.purchased[3] = 2;
    shopStorage.purchased[0] = 1;
    const auto copy = korv::Serialization::Deserialize<GameEventShopStorage>(korv::Serialization::Serialize(shopStorage));
    ASSERT_EQ(copy.purchased.size(), 2u);
    EXPECT_EQ(copy.purchased.at(3), 2);
    EXPECT_EQ(copy.purchased.at(0), 1);

    GameEventRandomShopStorage randomStorage;
    // Each entry is {rewardIndex, remaining}, so the first is reward 1 sold out and the second is
    // reward 0 with one left.
    randomStorage.entries = {{1, 0}, {0, 1}};
    randomStorage.refresh = Timestamp(77);
    const auto back = korv::Serialization::Deserialize<GameEventRandomShopStorage>(korv::Serialization::Serialize(randomStorage));
    ASSERT_EQ(back.entries.size(), 2u);
    EXPECT_EQ(back.entries[0].rewardIndex, 1);
    EXPECT_EQ(back.entries[1].remaining, 1);
    EXPECT_EQ(back.refresh, Timestamp(77));
}

}  // namespace
}  // namespace tamrows::configs
