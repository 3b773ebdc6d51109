// The event shop views on a tabbed event screen over locally played requests: which tab opens,
// how rows show and sort, what a purchase sends, and the random shop's draws.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/events/core/game_event_screen.h"
#include "client/features/events/core/tests/support/event_screen_tabs.h"
#include "client/features/events/kinds/game_event_shop_views.h"
#include "client/kernel/user_global.h"
#include "shared/economy/global_keys.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/rng.h"
#include "shared/profile/status.h"
#include "engine/content/detail/copy_fields.h"

namespace tamrows::client {

// Runs the event shop views on a real screen: a ShopStage holds two shop configs, their storage
// and the player's profile, and its tests compare tabs, rows, sent requests and counts. Open sets
// the coins, loads the world, builds the scene and shows the screen, so anything the screen must
// find when it opens, such as a sold-out item or a stale draw, goes into storage before that call.
// Requests then wait in the world's sender until PlayAll answers them, which lets a test look at
// the locked screen in between. State changed after Open stands for something that happened while
// the rows were already showing.
class ShopEventScreen final : public CommonGameEventScreen<GameEventBehaviour> {
public:
    BOOST_DESCRIBE_CLASS(ShopEventScreen, (), (), (), ())
};

namespace {

using configs::ItemStack;
using Item = configs::GameEventShopSystem::ShopItem;

// Adds T as a scene file does: `parts` set its fields before its creation hook runs.
template <class T>
T& Read(engine::core::SceneObject& object, const std::function<void(T&)>& parts) {
    // The component goes to the object here and the caller gets only a reference to it. `parts`
    // may call Read again for a child, in which case the child is finished before its parent.
    T& component = object.AttachUnread(std::make_unique<T>(), &engine::content::detail::CopyDescribed<T>,
                                       &engine::content::detail::RemapDescribed<T>);
    parts(component);
    object.Table().FinishRead(object, object.ActiveSelf(), {&component});
    return component;
}

// Prices are in Money and rewards in Cash, so a payment and a reward never touch the same count. A
// `count` of 0 means no purchase limit. The reward amount also serves the tests as the item's
// identity once the rows are sorted.
Item MakeItem(std::int32_t price, std::int32_t reward, std::int32_t count) {
    Item item;
    item.price = ItemStack::Money(price);
    item.rewards = {ItemStack::Cash(reward)};
    item.count = count;
    return item;
}

// A screen of two tabs, the second holding the fixed shop (tab Default) and the random shop; the
// shop sells three items for coins, the random shop two pools of two entries.
class ShopStage {
public:
    ShopStage() {
        // The test process never runs the shared initialisation, whose count would read as a
        // shortage check in progress.
        UserGlobal::EnsureEnoughInProgress = -1;
        // By index: item 0 costs 5 and can be bought once, item 1 costs 3 without limit, item 2
        // costs 4 and can be bought three times. The tests use these indices as the keys of
        // `purchased`.
        shop->shops = {configs::GameEventShopSystem::Shop{{MakeItem(5, 1, 1), MakeItem(3, 2, 0), MakeItem(4, 3, 3)}}};
        for (int p = 0; p < 2; ++p) {
            configs::GameEventRandomShopPool pool;
            pool.allowRepeats = true;
            for (int e = 0; e < 2; ++e) {
                configs::GameEventRandomShopEntry entry;
                entry.cost = ItemStack::Money(2);
                // Each entry gets its own reward: pool 0 gives 1 and 2, pool 1 gives 11 and 12 (10
                // * 1 + 1 + 1), so one amount tells both the pool and the entry.
                entry.rewards = {ItemStack::Cash(10 * p + e + 1)};
                pool.entries.push_back(entry);
            }
            random->pools.push_back(pool);
        }
        // The event holds the same shop objects as the stage, so changes a test makes through
        // `shop` before Open reach the screen.
        w.event->elements.push_back(shop);
        w.event->elements.push_back(random);
        // The random shop draws with the profile's generator.
        w.profile.Add(rng);
        // Spending reports statistics with the player's facts.
        w.profile.Add(status);
        w.profile.Add(extra);
        // The run's records of both shops, as the event's start makes them.
        ShopStorage();
        RandomStorage();
    }
    // The flag is global to the process, so the -1 must not outlive the stage and reach other
    // tests.
    ~ShopStage() { UserGlobal::EnsureEnoughInProgress = 0; }
    // The view pointers lead into this stage's own scene, and a copy would keep pointing at the
    // first stage's objects.
    ShopStage(const ShopStage&) = delete;
    ShopStage& operator=(const ShopStage&) = delete;

    void Build() {
        screen = &w.Screen<ShopEventScreen>("ShopEventScreen", [this](ShopEventScreen& s, engine::core::SceneObject& o) {
            // The tabs come first because both shops are placed under page 1. Page 0 holds no
            // shop, so a selected tab of 0 means that the shop did not claim the opening.
            tabs.Build(w, s, o);
            engine::core::SceneObject& shopObject = w.Object("Shop", tabs.Page(1));
            engine::core::SceneObject& rowObject = w.Object("Row", shopObject);
            // The row is finished before the view that refers to it. It is the only row built by
            // hand; the list makes its elements from it, one for each item shown.
            GameEventShopElement& row = Read<GameEventShopElement>(rowObject, [&](GameEventShopElement& r) {
                r.buyButton = &w.Object("Buy", rowObject);
                r.completeCheck = &w.Object("Check", rowObject);
                r.availableText = &w.Object("Left", rowObject).Add<LText>();
                r.itemName = &w.Object("Name", rowObject).Add<LText>();
                r.canvasGroup = &rowObject.Add<engine::ui::UiGroup>();
                engine::core::SceneObject& badge = w.Object("Discount", rowObject);
                r.discountView = &Read<OfferDiscountView>(badge, [&](OfferDiscountView& d) {
                    d.amount = &w.Object("Amount", badge).Add<LText>();
                    d.mode = &w.Object("Mode", badge).Add<LText>();
                });
            });
            fixed = &Read<GameEventShopView>(shopObject, [&](GameEventShopView& v) {
                // The type is copied while the scene is built, so changing `shopType` after Open
                // has no effect.
                v.shopType_ = shopType;
                v.shopItemList.view = &row;
            });
            engine::core::SceneObject& randomObject = w.Object("Random", tabs.Page(1));
            engine::core::SceneObject& randomRowObject = w.Object("RandomRow", randomObject);
            GameEventRandomShopElement& randomRow = Read<GameEventRandomShopElement>(randomRowObject, [&](GameEventRandomShopElement& r) {
                r.purchaseButton = &w.Object("Buy", randomRowObject);
                r.purchased = &w.Object("SoldOut", randomRowObject);
            });
            randomView = &Read<GameEventRandomShopView>(randomObject, [&](GameEventRandomShopView& v) {
                v.shopItems.view = &randomRow;
                v.updateTimer = &w.Object("Timer", randomObject).Add<LText>();
            });
        });
    }
    // The first call creates the record and later calls return the stored one, so a test can both
    // prepare the state and read back what a played request did.
    configs::GameEventShopStorage& ShopStorage() {
        return w.record->GetComponentStorage(shop->fileId)->GetOrCreateNew<configs::GameEventShopStorage>();
    }
    configs::GameEventRandomShopStorage& RandomStorage() {
        return w.record->GetComponentStorage(random->fileId)->GetOrCreateNew<configs::GameEventRandomShopStorage>();
    }
    void Open(std::int32_t money) {
        // The coins must be set before the screen is shown, because the opening tab depends on
        // what the player can pay for.
        w.profile.inventory.CurrencyOf(configs::CurrencyType::Money).count = money;
        w.Load();
        Build();
        (void)UIScreen<>::ShowRaw<ShopEventScreen>(w.Behaviour());
        w.world.Frames(5);
        // A fatal assertion needs a function returning void, and its failure leaves Open, not the
        // calling test.
        ASSERT_TRUE(screen->visible());
    }
    std::vector<GameEventShopElement*> Rows() const { return fixed->shopItemList.Elements(); }
    // Looks at the object's own active flag, so an object under a hidden parent still counts as
    // shown. An unset reference counts as hidden.
    static bool Shown(const engine::core::ObjectRef<engine::core::SceneObject>& o) { return o.Get() != nullptr && o->ActiveSelf(); }
    template <class C>
    static bool Shown(const engine::core::ObjectRef<C>& c) { return c.Get() != nullptr && c->Owner().ActiveSelf(); }
    // Every request sent so far played as the local server plays it (the screens' reports too).
    void PlayAll() {
        while (!w.world.sender->pending.empty()) w.world.PlayNextLocally();
    }
    // Counts the draws sent since the stage was made, including those already played, so an
    // unchanged number proves that no new draw was sent.
    std::size_t Draws() const { return w.world.Sent<modules::GameEvents::RefreshRandomShop>().size(); }

    testing::EventScreenWorld w;
    RNG rng;
    Status status;
    ProfileExtra extra;
    std::shared_ptr<configs::GameEventShopSystem> shop = configs::testing::MakeComponent<configs::GameEventShopSystem>(6, "FairShop");
    std::shared_ptr<configs::GameEventRandomShopSystem> random =
        configs::testing::MakeComponent<configs::GameEventRandomShopSystem>(7, "FairRandomShop");
    GameEventShopView::ShopType shopType = GameEventShopView::ShopType::Default;
    ShopEventScreen* screen = nullptr;
    testing::EventScreenTabs<2> tabs;
    GameEventShopView* fixed = nullptr;
    GameEventRandomShopView* randomView = nullptr;
};

TEST(GameEventShopViewsTest, TheDefaultShopTabOpensFirstOnlyWhenSomethingCanBeBoughtAndPaidFor) {
    struct Case {
        const char* name;
        std::int32_t money;
        bool allSoldOut;
        GameEventShopView::ShopType type;
        int tab;
    };
    // The cheapest item costs 3: 4 coins pay for items 1 and 2, while 2 coins pay for nothing. The
    // last two cases have coins to spare, so only the limits or the shop's type can keep tab 0
    // open.
    const std::vector<Case> cases = {
        {"affordable and buyable", 4, false, GameEventShopView::ShopType::Default, 1},
        {"nothing affordable", 2, false, GameEventShopView::ShopType::Default, 0},
        {"the affordable items sold out", 100, true, GameEventShopView::ShopType::Default, 0},
        {"a shop of event items never asks", 100, false, GameEventShopView::ShopType::EventItems, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new stage for each case keeps the sold-out records and the replaced items out of the
        // next one.
        ShopStage t;
        t.shopType = c.type;
        if (c.allSoldOut) {
            // The unlimited item costs 3: give the shop limited items only.
            t.shop->shops[0].shopItems = {MakeItem(5, 1, 1), MakeItem(4, 3, 1)};
            // The key is the item's index and the value the number bought; 1 reaches the limit of
            // 1 that both items have here.
            t.ShopStorage().purchased.insert_or_assign(0, 1);
            t.ShopStorage().purchased.insert_or_assign(1, 1);
        }
        t.Open(c.money);
        // No tab has been selected by the test, so this is the screen's own choice.
        EXPECT_EQ(t.tabs.Selected(*t.screen), c.tab);
    }
}

TEST(GameEventShopViewsTest, SoldOutRowsShowTheCheckFadeAndSinkAndAGoneRewardIsLeftOut) {
    ShopStage t;
    t.shop->shops[0].shopItems[2].discount = 30;
    // A fourth item whose reward's config is gone.
    Item gone = MakeItem(1, 0, 0);
    // The item is cheap and has no limit, so its missing reward is the only thing that can keep it
    // off the screen.
    gone.rewards = {ItemStack(configs::StackType::Item, 1, korv::ItemId(0x7777))};
    t.shop->shops[0].shopItems.push_back(gone);
    t.ShopStorage().purchased.insert_or_assign(0, 1);  // item 0 (limit 1) sold out
    t.ShopStorage().purchased.insert_or_assign(2, 1);  // item 2: 1 of 3 bought
    t.Open(100);
    // With 100 coins the shop tab opens by itself; selecting it anyway keeps these checks
    // independent of the opening rule.
    t.screen->SetSelected(t.tabs[1]);
    t.w.world.Frames(3);
    const std::vector<GameEventShopElement*> rows = t.Rows();
    ASSERT_EQ(rows.size(), 3u) << "the row whose reward is gone is skipped";
    // Buyable first in config order (items 1 and 2), the sold-out item 0 last.
    EXPECT_EQ(rows[0]->data.rewards[0].amount, 2);
    // The reward amounts identify the items: 2, 3, 1 means items 1, 2, 0.
    EXPECT_EQ(rows[1]->data.rewards[0].amount, 3);
    EXPECT_EQ(rows[2]->data.rewards[0].amount, 1);
    struct Look {
        bool check, buy, left;
        float alpha;
        bool discount;
    };
    const std::vector<Look> looks = {
        {false, true, false, 1.0f, false},  // unlimited: no count
        {false, true, true, 1.0f, true},    // limited, 2 left, 30% off
        {true, false, false, 0.75f, false}, // sold out
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t.Shown(rows[i]->completeCheck), looks[i].check);
        EXPECT_EQ(t.Shown(rows[i]->buyButton), looks[i].buy);
        EXPECT_EQ(t.Shown(rows[i]->availableText), looks[i].left);
        EXPECT_FLOAT_EQ(rows[i]->canvasGroup->alpha, looks[i].alpha);
        EXPECT_EQ(t.Shown(rows[i]->discountView), looks[i].discount);
    }
    ASSERT_NE(rows[1]->availableText->text(), nullptr);
    // Item 2 allows 3 and 1 was bought, so 2 remain. Building the expected text from the same key
    // keeps the check free of any one language's wording.
    EXPECT_EQ(rows[1]->availableText->text()->Text(), GlobalKeys::Remaining[korv::localization::LString::FromInt(2)]->Text());
}

TEST(GameEventShopViewsTest, APurchaseIsSentOnlyWhenPaidAndReleasesTheLockEvenWhenRefused) {
    struct Case {
        const char* name;
        std::int32_t money;
        std::size_t sent;
        bool refused;  // the shared rule refuses it (the limit reached meanwhile)
    };
    const std::vector<Case> cases = {
        {"paid: bought and counted", 10, 1, false},
        {"not enough coins: nothing is sent", 1, 0, false},
        {"refused by the rule: the lock is released", 10, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShopStage t;
        t.Open(c.money);
        t.screen->SetSelected(t.tabs[1]);
        t.w.world.Frames(3);
        // Nothing is sold out yet, so the rows stand in config order and row 2 is item 2.
        GameEventShopElement* limited = t.Rows()[2];  // item 2, limit 3, price 4
        ASSERT_EQ(limited->data.price.amount, 4);
        // Written after the row was built, so the row still offers the item and the click sends
        // its request. The limit of 3 is met only when the request is played.
        if (c.refused) t.ShopStorage().purchased.insert_or_assign(2, 3);
        korv::Task<void> purchase = limited->OnPurchaseButtonClick();
        t.w.world.Frames(3);
        const auto sent = t.w.world.Sent<modules::GameEvents::Buy>();
        ASSERT_EQ(sent.size(), c.sent);
        if (c.sent == 0) {
            EXPECT_EQ(t.w.profile.inventory.CurrencyOf(configs::CurrencyType::Money).count, c.money);
            // With 1 coin against a price of 4 there is no request, and sent[0] below would not
            // exist.
            continue;
        }
        EXPECT_EQ(sent[0]->shop, t.shop);
        EXPECT_TRUE(t.w.controller->locked()) << "the screen is locked while the purchase waits";
        // The answer comes only here, so the lock seen above belongs to the waiting request and
        // the checks below to its result.
        t.PlayAll();
        t.w.world.Frames(5);
        EXPECT_FALSE(t.w.controller->locked());
        // A purchase let through leaves 10 - 4 = 6 coins; a refused one leaves all 10.
        EXPECT_EQ(t.w.profile.inventory.CurrencyOf(configs::CurrencyType::Money).count, c.refused ? c.money : c.money - 4);
        // The item's reward (3 cash) was given only when the rule let the purchase through.
        EXPECT_EQ(t.w.profile.inventory.CurrencyOf(configs::CurrencyType::Cash).count, c.refused ? 0 : 3);
        // In the refused case the 3 is the value written by the test, so it shows that the count
        // did not rise to 4.
        EXPECT_EQ(t.shop->GetPurchasedCount(t.shop->shops[0].shopItems[2]), c.refused ? 3 : 1);
    }
}

TEST(GameEventShopViewsTest, ARandomShopStaleWhileClosedDrawsOnceForFree) {
    ShopStage t;
    // Each pair is the index of the pool's drawn entry and how many purchases of it remain, one
    // pair for each pool.
    t.RandomStorage().entries = {{0, 1}, {1, 1}};
    // `refresh` is the time the selection runs out; a minute in the past makes it stale before the
    // screen opens.
    t.RandomStorage().refresh = korv::Timestamp(testing::EventScreenWorld::kNow - 60);
    t.Open(10);
    t.screen->SetSelected(t.tabs[1]);
    t.w.world.Frames(3);
    ASSERT_EQ(t.Draws(), 1u);
    // A cash amount of 0 is what makes this draw free for the player.
    EXPECT_EQ(t.w.world.Sent<modules::GameEvents::RefreshRandomShop>()[0]->cash, 0);
    EXPECT_EQ(t.w.world.Sent<modules::GameEvents::RefreshRandomShop>()[0]->shop, t.random);
    // Refreshes while the draw waits send no second one.
    t.screen->Refresh();
    // The first draw has not been played yet, so the stored selection is still stale during both
    // refreshes; only the waiting request holds back another.
    t.screen->Refresh();
    t.w.world.Frames(3);
    EXPECT_EQ(t.Draws(), 1u);
    t.PlayAll();
    t.w.world.Frames(5);
    // The played draw moved the time into the future, which is why the refresh after it finds
    // nothing to do.
    EXPECT_GT(t.RandomStorage().refresh, korv::Timestamp::Now()) << "drawn anew";
    t.screen->Refresh();
    t.w.world.Frames(3);
    EXPECT_EQ(t.Draws(), 1u) << "a fresh selection draws nothing";
    EXPECT_FALSE(t.w.controller->locked());
}

TEST(GameEventShopViewsTest, ARandomShopRowShowsItsEntryAndTheSoldOutMarkAtZero) {
    ShopStage t;
    // Pool 0 shows its entry 1 (bought), pool 1 an index beyond its entries (clamped to entry 1).
    t.RandomStorage().entries = {{1, 0}, {5, 1}};
    // An hour ahead keeps the selection fresh, so opening the tab must not replace the entries set
    // above.
    t.RandomStorage().refresh = korv::Timestamp(testing::EventScreenWorld::kNow + 3600);
    t.Open(10);
    t.screen->SetSelected(t.tabs[1]);
    t.w.world.Frames(3);
    EXPECT_EQ(t.Draws(), 0u);
    const std::vector<GameEventRandomShopElement*> rows = t.randomView->shopItems.Elements();
    ASSERT_EQ(rows.size(), 2u);
    struct Look {
        std::int32_t reward;
        bool buy, soldOut;
    };
    // Pool 0 shows entry 1 with reward 2 and nothing remaining, so it is marked sold out. Pool 1
    // has index 5 clamped to 1, giving reward 12 with one purchase left.
    const std::vector<Look> looks = {{2, false, true}, {12, true, false}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(rows[i]->entry, nullptr);
        EXPECT_EQ(rows[i]->poolIndex, static_cast<std::int32_t>(i));
        EXPECT_EQ(rows[i]->entry->rewards[0].amount, looks[i].reward);
        EXPECT_EQ(t.Shown(rows[i]->purchaseButton), looks[i].buy);
        EXPECT_EQ(t.Shown(rows[i]->purchased), looks[i].soldOut);
    }
    // Buying pool 1 sends its index and pays the cost.
    korv::Task<void> purchase = rows[1]->PurchaseClick();
    t.w.world.Frames(3);
    const auto sent = t.w.world.Sent<modules::GameEvents::BuyRandomShop>();
    ASSERT_EQ(sent.size(), 1u);
    // `element` carries the pool's index, not the index of the entry drawn in it.
    EXPECT_EQ(sent[0]->element, 1);
    t.PlayAll();
    t.w.world.Frames(5);
    EXPECT_EQ(t.RandomStorage().entries[1].remaining, 0);
    // Each entry costs 2, so 10 coins become 8.
    EXPECT_EQ(t.w.profile.inventory.CurrencyOf(configs::CurrencyType::Money).count, 8);
    // The elements are fetched again, so the check covers the rows the list holds after the
    // purchase.
    EXPECT_TRUE(t.Shown(t.randomView->shopItems.Elements()[1]->purchased));
}

TEST(GameEventShopViewsTest, ARandomShopPurchaseRefusedAsStaleReleasesTheLockAndChangesNothing) {
    ShopStage t;
    t.RandomStorage().entries = {{0, 1}, {1, 1}};
    // Fresh at opening, so no draw is sent and the row is built from the entries above.
    t.RandomStorage().refresh = korv::Timestamp(testing::EventScreenWorld::kNow + 3600);
    t.Open(10);
    t.screen->SetSelected(t.tabs[1]);
    t.w.world.Frames(3);
    GameEventRandomShopElement* row = t.randomView->shopItems.Elements()[0];
    // The selection goes stale while the row is on the screen.
    t.RandomStorage().refresh = korv::Timestamp(testing::EventScreenWorld::kNow - 1);
    korv::Task<void> purchase = row->PurchaseClick();
    t.w.world.Frames(3);
    ASSERT_EQ(t.w.world.Sent<modules::GameEvents::BuyRandomShop>().size(), 1u);
    EXPECT_TRUE(t.w.controller->locked());
    t.PlayAll();
    t.w.world.Frames(3);
    // The refusal must let the click's task run to its end; a task left waiting would fail here.
    EXPECT_TRUE(purchase.IsCompleted());
    EXPECT_FALSE(t.w.controller->locked()) << "the refusal ends the step with the lock released";
    EXPECT_EQ(t.w.profile.inventory.CurrencyOf(configs::CurrencyType::Money).count, 10);
    // The entry still has its one purchase and the 2 coins were not taken, so the refusal left
    // both sides of the trade as they were.
    EXPECT_EQ(t.RandomStorage().entries[0].remaining, 1);
}

}  // namespace
}  // namespace tamrows::client
