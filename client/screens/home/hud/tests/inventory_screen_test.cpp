#include "client/screens/home/hud/inventory_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "client/kernel/resource_fake_system.h"
#include "client/screens/home/common/home_services.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;
using configs::testing::MakeItem;

// The inventory screen with its grid, card and count buttons, over three item configs: a seed
// worth 5 coins each, a stone that cannot be sold and a key hidden from the inventory.
class InventoryScreenTest : public PopupTest {
protected:
    InventoryScreenTest() {
        seed->sellCost = 5;
        hiddenKey->hideFromInventory = true;
        screen = &Screen<InventoryScreen>("Inventory", [this](InventoryScreen& s, engine::core::SceneObject& o) {
            s.inventoryTab = &AddRead<InventoryTab>(world.gui.Object("Items tab", &o));
            s.collectionTab = &AddRead<InventoryTab>(world.gui.Object("Collections tab", &o));
            engine::core::SceneObject& grid = world.gui.Object("Grid", &o);
            engine::core::SceneObject& cell = world.gui.Object("Cell", &grid);
            auto& view = AddRead<InventoryItemView>(cell);
            view.count = &world.gui.Object("Count", &cell).Add<LText>();
            s.list.view = &view;
            engine::core::SceneObject& shelf = world.gui.Object("Collections", &o);
            s.collections.view = &AddRead<ExchangeCollectionView>(world.gui.Object("Collection", &shelf));
            s.sellCardClosed = &world.gui.Object("Closed card", &o);
            engine::core::SceneObject& cardObject = world.gui.Object("Card", &o);
            engine::core::SceneObject& area = world.gui.Object("Sell area", &cardObject);
            auto& card = AddRead<SellItemCard>(cardObject);
            card.sellArea = &area;
            card.sell = &world.gui.Object("Sell", &area).Add<engine::ui::Button>();
            card.decrease = &AddRead<ChangeCountButton>(world.gui.Object("Less", &area));
            card.increase = &AddRead<ChangeCountButton>(world.gui.Object("More", &area));
            card.income = &world.gui.Object("Income", &area).Add<LText>();
            card.count = &world.gui.Object("Held", &cardObject).Add<LText>();
            s.sellCard = &card;
        });
    }
    ~InventoryScreenTest() override { HomeServices::Reset(); }

    void Hold(const std::shared_ptr<configs::ItemData>& item, std::int32_t count) {
        profile.inventory.items.Set(item, count);
        profile.inventory.NotifyChanges();
    }
    void Open() {
        InventoryScreen::Show();
        world.Frames(5);
        ASSERT_TRUE(screen->visible());
    }
    SellItemCard& Card() { return *screen->sellCard.Get(); }
    bool Enabled(const engine::core::ObjectRef<ChangeCountButton>& button) { return button->interactable; }
    std::vector<const Inventory::SellItems*> Sells() const {
        std::vector<const Inventory::SellItems*> found;
        for (const auto& request : sender->sent) {
            if (const auto* sell = dynamic_cast<const Inventory::SellItems*>(request.get())) found.push_back(sell);
        }
        return found;
    }
    // Answers the oldest pending sale as the server does: the items go and the coins come.
    void AnswerSale() {
        auto sale = std::dynamic_pointer_cast<Inventory::SellItems>(sender->pending.front());
        ASSERT_NE(sale, nullptr);
        sender->pending.pop_front();
        profile.inventory.items.Set(sale->item, profile.inventory.items[sale->item->itemId] - sale->amount);
        sale->response = std::make_shared<Inventory::RewardsResponse>();
        sale->response->rewards = {ItemStack::Money(sale->amount * sale->item->sellCost)};
        sale->korv::RequestBase<void>::Success(korv::SharedMessage());
        profile.inventory.NotifyChanges();
    }

    std::shared_ptr<configs::ItemData> seed = MakeItem<configs::ItemData>(0x2001, "seed");
    std::shared_ptr<configs::ItemData> stone = MakeItem<configs::ItemData>(0x2002, "stone");
    std::shared_ptr<configs::ItemData> hiddenKey = MakeItem<configs::ItemData>(0x2003, "key");
    configs::testing::LoadedConfigs loaded{{seed, stone, hiddenKey}};
    InventoryScreen* screen = nullptr;
};

// The card of a chosen stack by the count held and the amount stepped to: the sell area only
// for an item with a price, the count buttons and the sell button by the amount and the count.
TEST_F(InventoryScreenTest, TheCardFollowsTheHeldCountAndTheAmount) {
    struct Case {
        const char* name;
        bool sellable;
        std::int32_t held;
        int increases;
        bool sellArea;
        std::int32_t amount;
        bool less, more, sell;
        const char* income;
    };
    const std::vector<Case> cases = {
        {"no sell price", false, 3, 0, false, 1, false, true, true, nullptr},
        {"one held", true, 1, 0, true, 1, false, false, true, "5"},
        {"one held, a step up stays", true, 1, 2, true, 1, false, false, true, "5"},
        {"three held, two steps up", true, 3, 2, true, 3, true, false, true, "15"},
        {"three held, five steps up", true, 3, 5, true, 3, true, false, true, "15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<configs::ItemData>& item = c.sellable ? seed : stone;
        Hold(item, c.held);
        Open();
        screen->ShowCard(ItemStack::Item(item.get(), c.held));
        for (int n = 0; n < c.increases; ++n) Card().IncreaseAmount();
        EXPECT_FALSE(screen->sellCardClosed->ActiveSelf());
        EXPECT_TRUE(Card().Owner().ActiveSelf());
        EXPECT_EQ(Card().sellArea->ActiveSelf(), c.sellArea);
        EXPECT_EQ(Card().amount, c.amount);
        EXPECT_EQ(Card().inventoryCount, c.held);
        EXPECT_EQ(Enabled(Card().decrease), c.less);
        EXPECT_EQ(Enabled(Card().increase), c.more);
        EXPECT_EQ(Card().sell->interactable, c.sell);
        if (c.income != nullptr) {
            EXPECT_EQ(Card().income->text()->Text(), c.income);
        }
        screen->Close();
        world.Frames(20);
        Hold(item, 0);
    }
}

// The lower bound is tested first: with nothing held a step down from 1 gives 1, a step up 0.
TEST_F(InventoryScreenTest, AStepKeepsTheAmountFromOneToTheCountHeldLowerBoundFirst) {
    struct Case {
        std::int32_t next, held, expected;
    };
    const std::vector<Case> cases = {{0, 0, 1}, {2, 0, 0}, {0, 3, 1}, {2, 3, 2}, {4, 3, 3}, {3, 3, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(SellItemCard::StepAmount(c.next, c.held), c.expected) << c.next << " of " << c.held;
    }
}

// Expedition items come before every inventory stack; items hidden from the inventory never show;
// with no stack chosen the closed card shows.
TEST_F(InventoryScreenTest, TheGridListsExpeditionItemsFirstAndNeverHiddenItems) {
    HomeServices::Current().expeditionItems = [] { return std::vector<ItemStack>{ItemStack::Money(4), ItemStack::Cash(1)}; };
    profile.inventory.items.Set(stone, 2);
    profile.inventory.items.Set(hiddenKey, 1);
    profile.inventory.items.Set(seed, 7);
    Open();
    std::vector<ItemStack> shown;
    for (InventoryItemView* view : screen->list.Elements()) shown.push_back(view->stack);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_TRUE(shown[0].EqualWithAmount(ItemStack::Money(4)));
    EXPECT_TRUE(shown[1].EqualWithAmount(ItemStack::Cash(1)));
    EXPECT_EQ(shown[2].item(), stone);
    EXPECT_EQ(shown[3].item(), seed);
    EXPECT_EQ(screen->list.Elements()[3]->count->text()->Text(), "7");
    EXPECT_TRUE(screen->sellCardClosed->ActiveSelf());
    EXPECT_FALSE(Card().Owner().ActiveSelf());
    EXPECT_EQ(screen->selected(), screen->inventoryTab.Get()) << "no collection can be completed";
}

// A double tap sends one sale; the lock holds until the answer; selling the last items leaves the
// card on the item with nothing held and the sell button disabled.
TEST_F(InventoryScreenTest, SellingTheLastItemsSendsOneSaleAndKeepsTheCardOnTheItem) {
    Hold(seed, 2);
    Open();
    screen->list.Elements().at(0)->Click();
    Card().IncreaseAmount();
    Card().SellClick();
    Card().SellClick();
    world.Frames(3);
    ASSERT_EQ(Sells().size(), 1u);
    EXPECT_EQ(Sells()[0]->item, seed);
    EXPECT_EQ(Sells()[0]->amount, 2);
    EXPECT_TRUE(world.controller->locked());
    AnswerSale();
    world.Frames(3);
    EXPECT_FALSE(world.controller->locked());
    EXPECT_TRUE(Card().Owner().ActiveSelf()) << "the card stays on the sold item";
    EXPECT_EQ(screen->selectedStack.item(), seed);
    EXPECT_EQ(Card().inventoryCount, 0);
    EXPECT_FALSE(Card().sell->interactable);
    EXPECT_TRUE(screen->list.Elements().empty());
    Card().SellClick();
    world.Frames(3);
    EXPECT_EQ(Sells().size(), 2u) << "a sale is only refused by the server";
    Refuse("Not enough items");
    world.Frames(3);
}

// A refused sale releases the lock, logs the error and leaves the card as it was.
TEST_F(InventoryScreenTest, ARefusedSaleLeavesTheCardAsItWas) {
    Hold(seed, 4);
    Open();
    screen->ShowCard(ItemStack::Item(seed.get(), 4));
    Card().IncreaseAmount();
    Card().IncreaseAmount();
    Card().SellClick();
    world.Frames(3);
    ASSERT_EQ(sender->pending.size(), 1u);
    Refuse("Not enough items");
    world.Frames(3);
    EXPECT_FALSE(world.controller->locked());
    EXPECT_TRUE(world.Logged("Not enough items"));
    EXPECT_EQ(Card().amount, 3);
    EXPECT_EQ(Card().inventoryCount, 4);
    EXPECT_TRUE(Card().sell->interactable);
    EXPECT_EQ(profile.inventory.items[seed->itemId], 4);
}

// A held press steps once per delay after the long-tap time and stops at the count held; the
// release ends the repeats; a short tap steps once.
TEST_F(InventoryScreenTest, ALongPressStepsOncePerDelayUpToTheLimit) {
    Hold(seed, 4);
    Open();
    screen->ShowCard(ItemStack::Item(seed.get(), 4));
    ChangeCountButton& more = *Card().increase.Get();
    more.delay = 0.25f;
    const engine::core::Subscription step = more.OnChanged.AddListener([this] { Card().IncreaseAmount(); });
    engine::ui::PointerData press;
    more.OnPointerDown(press);
    world.Frames(1, 0.4f);
    EXPECT_EQ(Card().amount, 1) << "not yet a long press";
    world.Frames(1, 0.2f);
    EXPECT_TRUE(more.isPointerDown);
    EXPECT_EQ(Card().amount, 2);
    world.Frames(6, 0.05f);
    EXPECT_EQ(Card().amount, 3) << "one step in 0.3 s at a delay of 0.25 s";
    world.Frames(20, 0.05f);
    EXPECT_EQ(Card().amount, 4) << "at the limit further steps change nothing";
    more.OnPointerUp(press);
    more.OnPointerClick(press);
    EXPECT_FALSE(more.isPointerDown);
    EXPECT_EQ(Card().amount, 4) << "the release of a long press is no tap";

    ChangeCountButton& less = *Card().decrease.Get();
    const engine::core::Subscription back = less.OnChanged.AddListener([this] { Card().DecreaseAmount(); });
    less.OnPointerDown(press);
    world.Frames(1, 0.1f);
    less.OnPointerUp(press);
    less.OnPointerClick(press);
    world.Frames(3, 0.5f);
    EXPECT_EQ(Card().amount, 3) << "a short tap steps once";
}

}  // namespace
}  // namespace tamrows::client::testing

namespace tamrows::client::testing {
namespace {

// Each opening brings the collections' tab to the front exactly when a collection can be
// completed now, and lists the completable collections first, keeping the config order otherwise.
TEST_F(InventoryScreenTest, TheCollectionsTabComesFirstWhenACollectionCanBeCompleted) {
    const auto collection = [](std::int32_t fileId, std::shared_ptr<configs::ItemData> required) {
        auto made = configs::testing::MakeComponent<configs::ExchangeData>(fileId, "collection");
        made->requiredItems = {std::move(required)};
        return made;
    };
    auto exchange = MakeItem<configs::ExchangeCollectionData>(0x2100, "Exchange");
    exchange->elements = {collection(1, stone), collection(2, seed), collection(3, hiddenKey)};
    loaded.Reload({seed, stone, hiddenKey, exchange});
    struct Case {
        const char* name;
        std::int32_t seeds, keys;
        bool collectionsInFront;
        std::vector<std::int32_t> order;
    };
    const std::vector<Case> cases = {
        {"none can be completed", 0, 0, false, {1, 2, 3}},
        {"the seeds' one", 3, 0, true, {2, 1, 3}},
        {"two of them", 1, 1, true, {2, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile.inventory.items.Set(seed, c.seeds);
        profile.inventory.items.Set(hiddenKey, c.keys);
        Open();
        EXPECT_EQ(screen->selected(), c.collectionsInFront ? screen->collectionTab.Get() : screen->inventoryTab.Get());
        EXPECT_EQ(screen->collectionTab->selected(), c.collectionsInFront);
        EXPECT_EQ(screen->inventoryTab->selected(), !c.collectionsInFront);
        std::vector<std::int32_t> order;
        for (ExchangeCollectionView* view : screen->collections.Elements()) order.push_back(static_cast<std::int32_t>(view->data->fileId));
        EXPECT_EQ(order, c.order);
        screen->Close();
        world.Frames(20);
    }
}

// An exchange collection's view with its rows, reward, range, button and the text shown in the
// button's place, over a collection of one seed and one stone for stones in a weighted amount.
class ExchangeCollectionViewTest : public InventoryScreenTest {
protected:
    ExchangeCollectionViewTest() {
        engine::core::SceneObject& object = world.gui.Object("Exchange", nullptr);
        engine::core::SceneObject& rows = world.gui.Object("Rows", &object);
        auto& row = AddRead<ExchangeCollectionItemView>(world.gui.Object("Row", &rows));
        row.background = &world.gui.Object("Background", &row.Owner()).Add<engine::ui::SpriteImage>();
        row.active = std::make_shared<engine::render::Sprite>();
        row.inactive = std::make_shared<engine::render::Sprite>();
        view = &world.gui.Object("Exchange view", &object).Add<ExchangeCollectionView>();
        view->items.view = &row;
        view->reward = &AddRead<ItemStackView>(world.gui.Object("Reward", &object));
        view->rewardCount = &world.gui.Object("Range", &object).Add<LText>();
        view->collectButton = &world.gui.Object("Collect", &object).Add<engine::ui::Button>();
        view->collectText = &world.gui.Object("Not yet", &object);
        view->collectionName = &world.gui.Object("Name", &object).Add<LText>();
        view->OnCreated();
        collection = configs::testing::MakeComponent<configs::ExchangeData>(1, "collection");
        collection->requiredItems = {seed, stone};
        collection->rewardItem = stone;
    }
    void Amounts(const std::vector<std::int32_t>& amounts) {
        collection->rewardsCount.clear();
        for (const std::int32_t amount : amounts) collection->rewardsCount.push_back({1.0f, amount});
    }
    std::size_t Exchanges() const {
        std::size_t count = 0;
        for (const auto& request : sender->sent) count += dynamic_cast<const Inventory::CompleteExchangeCollection*>(request.get()) != nullptr;
        return count;
    }

    ExchangeCollectionView* view = nullptr;
    std::shared_ptr<configs::ExchangeData> collection;
};

// The reward's range is the smallest and the largest weighted amount, one number twice when
// they are all equal (the global Dash key; without a loaded locale a key reads as its
// parameters).
TEST_F(ExchangeCollectionViewTest, TheRewardShowsTheRangeOfItsAmounts) {
    const std::vector<std::pair<std::vector<std::int32_t>, const char*>> cases = {
        {{3, 3}, "(3, 3)"}, {{4, 2, 5}, "(2, 5)"}, {{7}, "(7, 7)"}};
    for (const auto& [amounts, text] : cases) {
        SCOPED_TRACE(text);
        Amounts(amounts);
        view->SetData(collection);
        EXPECT_EQ(view->rewardCount->text()->Text(), text);
        EXPECT_TRUE(view->rewardCount->Owner().ActiveSelf());
        EXPECT_EQ(view->reward->stack().item(), stone);
    }
}

// A row is lit while one of its item is held beyond what flying rewards reserve; the button shows
// only while every row's item is held.
TEST_F(ExchangeCollectionViewTest, ARowCountsAnAmountStillFlyingAsMissing) {
    Amounts({1});
    struct Case {
        const char* name;
        std::int32_t seeds, stones, flyingSeeds;
        bool seedLit, stoneLit, button;
    };
    const std::vector<Case> cases = {
        {"both held", 1, 2, 0, true, true, true},
        {"no stone", 1, 0, 0, true, false, false},
        {"the one seed still flying", 1, 2, 1, false, true, true},
        {"two seeds, one flying", 2, 2, 1, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hold(seed, c.seeds);
        Hold(stone, c.stones);
        std::optional<ResourceFake> flying;
        if (c.flyingSeeds > 0) flying.emplace(ItemStack::Item(seed.get(), c.flyingSeeds));
        view->SetData(collection);
        const std::vector<ExchangeCollectionItemView*> rows = view->items.Elements();
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0]->stack().item(), seed);
        EXPECT_EQ(rows[0]->held(), c.seedLit);
        EXPECT_EQ(rows[0]->background->sprite, (c.seedLit ? rows[0]->active : rows[0]->inactive).get());
        EXPECT_EQ(rows[1]->held(), c.stoneLit);
        EXPECT_EQ(view->collectButton->Owner().ActiveSelf(), c.button);
        EXPECT_EQ(view->collectText->ActiveSelf(), !c.button);
        if (flying) flying->Dispose();
    }
}

// Collecting sends the exchange only while every required item is held.
TEST_F(ExchangeCollectionViewTest, CollectWithAMissingItemSendsNothing) {
    Amounts({1});
    Hold(seed, 1);
    view->SetData(collection);
    view->Collect();
    world.Frames(2);
    EXPECT_EQ(Exchanges(), 0u);

    Hold(stone, 1);
    view->Collect();
    world.Frames(2);
    EXPECT_EQ(Exchanges(), 1u);
}

}  // namespace
}  // namespace tamrows::client::testing
