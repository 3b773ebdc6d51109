/*
 * Shows the shop screen over configs built in memory and checks tab selection, card counters,
 * clicks and drags. ShopStage holds the world and the catalogue: a test calls Load to hand the
 * configs over and then, where the screen must be on show, Open, which runs frames until it is up.
 * The first test gets its cards from real config pages. The other three put a FakeShopItem
 * straight on the card blueprint, so the test itself decides counts, lock and failure and can read
 * back which purchases were begun.
 */
#include "client/screens/home/tools/shop_screen.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "client/gui/core/screen_controller.h"
#include "client/kernel/local_storage.h"
#include "client/screens/home/common/home_services.h"
#include "client/screens/home/tools/tests/support/tool_world.h"
#include "client/world_objects/shop/shop_system.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/catalog/world/shop_content.h"
#include "shared/economy/global_keys.h"

namespace tamrows::client::testing {
namespace {

using configs::testing::MakeItem;

// A shop entry whose counts, lock and purchase the test sets.
class FakeShopItem final : public ShopItem {
public:
    using ShopItem::ShopItem;
    std::int32_t current() const override { return owned; }
    std::int32_t limit() const override { return max; }
    std::vector<configs::ItemStack> cost() const override { return {configs::ItemStack::Money(5)}; }
    Requirement requirement() const override { return locked ? Requirement::Closed() : Requirement::None(); }
    bool isDraggableIcon() const override { return true; }
    korv::Task<void> BeginPurchase(GameSceneHome&, engine::math::Vector2, bool captureControl) override {
        // Recorded before the failure, so a refused purchase still appears in the list. The stored
        // flag tells a click (false) from a drag that keeps the finger (true).
        purchases.push_back(captureControl);
        if (fail) throw std::runtime_error("refused");
        return korv::Task<void>::Completed();
    }
    std::int32_t owned = 0;
    std::int32_t max = 0;
    bool locked = false;
    bool fail = false;
    std::vector<bool> purchases;
};

// The tool world with an empty local storage, the player at level 5, the shop's configs and the
// shop screen with one tab and one card template.
class ShopStage {
public:
    ShopStage() {
        LocalStorage::Clear();
        // Level 5 lies between the minimum levels 0 and 8 used by the first test, so one item is
        // on sale at the start and the other is not.
        w.profile.inventory.level = 5;
        screen = &w.LoadShop();
    }
    // This body runs before the members are destroyed, so the world is still there to play the 30
    // frames of closing. The main screen is left open for ToolWorld, and the services are reset
    // while the storage is still loaded.
    ~ShopStage() {
        if (UIScreen<>* top = w.Top(); top != nullptr && top != w.mainScreen) top->Close();
        w.Frames(30);
        HomeServices::Reset();
        LocalStorage::Unload();
    }
    // Reload receives one list, so the home and the shop are added to whatever the test passes.
    // With two empty arguments the shop simply has no pages.
    void Load(std::vector<std::shared_ptr<configs::ShopPage>> pages, std::vector<std::shared_ptr<korv::GameItemBase>> items) {
        shop->pages = std::move(pages);
        items.push_back(w.world.home);
        items.push_back(shop);
        w.world.configs->Reload(items);
    }
    static std::shared_ptr<configs::ShopPage> Page(std::vector<std::shared_ptr<configs::GameItem>> content) {
        auto page = std::make_shared<configs::ShopPage>();
        page->content = std::move(content);
        return page;
    }
    // The id goes into the name in decimal: 0x6651 gives "tileable26193".
    static std::shared_ptr<configs::TileableData> Tileable(std::int32_t id, std::int32_t minLevel) {
        auto tileable = MakeItem<configs::TileableData>(id, "tileable" + std::to_string(id));
        tileable->minLevel = minLevel;
        return tileable;
    }
    ShopScreen& Open() {
        (void)ShopScreen::Show();
        // The result of Show is dropped; the frames give the screen time to become the top one
        // before it is looked up.
        w.Frames(30);
        ShopScreen* open = ScreenController::Instance()->GetTopScreen<ShopScreen>();
        EXPECT_NE(open, nullptr);
        return *open;
    }
    std::vector<ShopTab*> Tabs(ShopScreen& s) const { return s.tabs.Elements(); }
    static std::vector<ShopItemView*> Cards(ShopScreen& s) {
        std::vector<ShopItemView*> shown;
        // The list can hold null or switched-off cards. Skipping them makes a page without items
        // come back as an empty vector.
        for (ShopItemView* card : s.shopItems.Elements()) {
            if (card != nullptr && card->Owner().ActiveSelf()) shown.push_back(card);
        }
        return shown;
    }

    ToolWorld w;
    // Not owned: it points at a component in the object table of w.
    ShopScreen* screen = nullptr;
    std::shared_ptr<configs::ShopContent> shop = MakeItem<configs::ShopContent>(0x6650, "Shop");
};

TEST(ShopScreen, TheFirstTabWithADotIsSelectedAndLosesItsDotAndAnEmptyPageSaysSo) {
    ShopStage s;
    const auto open = ShopStage::Tileable(0x6651, 0);
    const auto later = ShopStage::Tileable(0x6652, 8);
    const auto first = ShopStage::Page({open});
    const auto second = ShopStage::Page({later});
    const auto empty = ShopStage::Page({});
    // knownSet must be read between this load and the rise in level. Read at level 5 it covers the
    // item from level 0 only; read at level 8 it would take in both, and the second tab would have
    // no dot.
    s.Load({first, second, empty}, {open, later});
    (void)ShopSystem::knownSet();  // the first look: everything on sale is seen
    s.w.profile.inventory.level = 8;  // the second page's item goes on sale: unseen

    ShopScreen& shop = s.Open();
    const std::vector<ShopTab*> tabs = s.Tabs(shop);
    ASSERT_EQ(tabs.size(), 3u);
    EXPECT_EQ(shop.selected(), tabs[1]) << "the tab with the dot";
    EXPECT_FALSE(tabs[1]->notification->ActiveSelf()) << "selected: its dot goes";
    EXPECT_FALSE(shop.storageEmpty->ActiveSelf());
    ASSERT_EQ(ShopStage::Cards(shop).size(), 1u);
    // Selecting the tab removes the tab's dot but not the card's marker, which lasts until the
    // shop is opened again.
    EXPECT_TRUE(ShopStage::Cards(shop)[0]->newMarker->ActiveSelf()) << "seen for the first time";

    tabs[2]->SelectClick();
    EXPECT_EQ(shop.selected(), tabs[2]);
    EXPECT_TRUE(shop.storageEmpty->ActiveSelf()) << "a page without items";
    EXPECT_TRUE(ShopStage::Cards(shop).empty());
    // Looks at the localization key rather than the shown text, so the check does not depend on a
    // language.
    const auto* header = dynamic_cast<const korv::localization::Lkey<>*>(shop.headerText->text().get());
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->placeholder(), "Shop");

    shop.Close();
    s.w.Frames(30);
    ShopScreen& again = s.Open();
    EXPECT_EQ(again.selected(), s.Tabs(again)[0]) << "nothing unseen any more: the first tab";
    // Selected by hand, since with nothing unseen the shop now opens on the first tab.
    again.SetSelected(s.Tabs(again)[1]);
    EXPECT_FALSE(ShopStage::Cards(again)[0]->newMarker->ActiveSelf()) << "reopened: no marker";
}

TEST(ShopScreen, TheCounterShowsOwnedOfTheLimitOrTheOwnedCountFromOne) {
    ShopStage s;
    s.Load({}, {});
    struct Case {
        std::int32_t owned;
        std::int32_t limit;
        std::string shown;
    };
    // The expected text comes from the same key the game uses, so the test does not pin down how
    // "1 of 3" is written.
    const std::string oneOfThree = GlobalKeys::Relative(1.0f, 3.0f)->Text().value_or("");
    // A limit of 0 adds no "of" part: 2 owned shows "2" and 0 owned shows nothing. INT_MAX with 0
    // owned is blank too, so the huge number never reaches the card.
    for (const Case& c : {Case{1, 3, oneOfThree}, Case{0, 0, ""}, Case{2, 0, "2"}, Case{0, INT_MAX, ""}}) {
        auto item = std::make_shared<FakeShopItem>(MakeItem<configs::PlayerDecorData>(0x6660, "bench"));
        item->owned = c.owned;
        item->max = c.limit;
        ShopItemView* card = s.screen->shopItems.GetBlueprint();
        card->SetData(item);
        // The "?" keeps a text without a value apart from an empty one, which is a valid result
        // here.
        EXPECT_EQ(card->counter->text()->Text().value_or("?"), c.shown) << c.owned << " of " << c.limit;
    }
}

TEST(ShopScreen, ALockedCardIgnoresClicksAndAFailedClickPurchaseKeepsTheShop) {
    ShopStage s;
    s.Load({}, {});
    ShopScreen& shop = s.Open();
    ShopItemView* card = s.screen->shopItems.GetBlueprint();
    engine::ui::PointerData pointer;
    for (const bool locked : {true, false}) {
        auto item = std::make_shared<FakeShopItem>(MakeItem<configs::PlayerDecorData>(0x6661, "bench"));
        item->locked = locked;
        // Set in both rounds. Only the unlocked one gets as far as the exception, and the shop has
        // to survive it.
        item->fail = true;
        card->SetData(item);
        // The two badges exclude each other here: a locked card shows its requirement and no new
        // marker.
        EXPECT_EQ(card->newMarker->ActiveSelf(), !locked);
        EXPECT_EQ(card->prerequisiteGroup->ActiveSelf(), locked);
        card->OnPointerClick(pointer);
        s.w.Frames(2);
        EXPECT_EQ(item->purchases, locked ? std::vector<bool>() : std::vector<bool>{false}) << locked;
        EXPECT_EQ(ScreenController::Instance()->GetTopScreen<ShopScreen>(), &shop) << "the shop stays";
    }
}

TEST(ShopScreen, ADragReachingTheWorldClosesTheShopAndPurchasesHoldingTheFinger) {
    ShopStage s;
    s.Load({}, {});
    ShopScreen& shop = s.Open();
    ShopItemView* card = s.screen->shopItems.GetBlueprint();
    // Locked comes first because the unlocked drag closes the shop, and the locked round needs it
    // open.
    for (const bool locked : {true, false}) {
        auto item = std::make_shared<FakeShopItem>(MakeItem<configs::PlayerDecorData>(0x6662, "bench"));
        item->locked = locked;
        card->SetData(item);
        ShopItemViewIcon* icon = card->icon.Get();
        engine::ui::PointerData pointer;
        // The pointer is already 40 to the right of the press when the drag begins.
        pointer.pressPosition = {600, 300};
        pointer.position = {640, 300};
        icon->OnBeginDrag(pointer);
        EXPECT_EQ(icon->dragAllowed, !locked);
        icon->OnDrag(pointer);
        s.w.Frames(30);
        EXPECT_EQ(item->purchases, locked ? std::vector<bool>() : std::vector<bool>{true}) << locked;
        EXPECT_EQ(ScreenController::Instance()->GetTopScreen<ShopScreen>() == &shop, locked);
        EXPECT_EQ(icon->Owner().Parent(), &card->Owner()) << "back in its card";
    }
}

}  // namespace
}  // namespace tamrows::client::testing
