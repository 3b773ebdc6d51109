/*
 * Checks the shop's entry lists, its badge for new items and its purchase flow against a small
 * home world in memory. A test builds configs and pages, loads them through ShopWorld, then
 * changes the profile's level, inventory or map and asks ShopSystem or ShopItem again. The set of
 * seen ids lives in local storage and the screen hooks are static, so both outlast a single test
 * unless cleared. The purchase test drives a task step by step, up to and past the answer it waits
 * for.
 */
#include "client/world_objects/shop/shop_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/kernel/local_storage.h"
#include "client/widgets/popups/gifts_screen.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/world_objects/home/home_object_services.h"
#include "client/world_objects/home/tests/support/home_object_world.h"
#include "client/world_objects/shop/shop_item.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/catalog/world/shop_content.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/modules/home/player_map.h"

namespace tamrows::client::testing {
namespace {

using configs::testing::MakeItem;

// Sets a private config field as the configuration file does.
template <class TClass, class TValue>
void SetLoadedField(TClass& object, const char* name, const TValue& value) {
    // The lookup goes by TClass, so callers name the class that has the field even when the object
    // is of a derived one. An unknown name fails the assertion, which leaves only this helper: the
    // calling test runs on.
    const korv::ConfigField* field = korv::ConfigType::Of<TClass>().FindField(name);
    ASSERT_NE(field, nullptr) << name;
    field->set(&object, korv::ConfigValueTraits<TValue>::Get(value));
}

// A home world with the shop's configs loaded, the player at level 5 and an empty local storage.
class ShopWorld {
public:
    // Wiping the store keeps ids seen in an earlier test from counting as seen here. The level
    // requirements in these tests are chosen around 5: up to 5 is met, 7 and above is not until a
    // test raises the level.
    ShopWorld() {
        LocalStorage::Clear();
        w.profile.inventory.level = 5;
    }
    ~ShopWorld() { LocalStorage::Unload(); }
    // Loads the configs with a shop of the pages.
    void Load(std::vector<std::shared_ptr<configs::ShopPage>> pages, std::vector<std::shared_ptr<korv::GameItemBase>> items) {
        // The pages are set before the reload, and the home and shop configs are appended, so a
        // test lists only its own items.
        shop->pages = std::move(pages);
        items.push_back(w.world.home);
        items.push_back(shop);
        w.world.configs->Reload(items);
    }
    static std::shared_ptr<configs::ShopPage> Page(std::vector<std::shared_ptr<configs::GameItem>> content,
                                                   configs::ShopPageType type = configs::ShopPageType::Regular) {
        auto page = std::make_shared<configs::ShopPage>();
        page->type = type;
        page->content = std::move(content);
        return page;
    }
    static std::shared_ptr<configs::TileableData> Tileable(std::int32_t id, std::int32_t minLevel) {
        auto tileable = MakeItem<configs::TileableData>(id, "tileable" + std::to_string(id));
        tileable->minLevel = minLevel;
        return tileable;
    }
    // A decoration of the config on the player map under `sceneId`.
    void Place(std::int32_t sceneId, const configs::GameItem& config) {
        // The map is keyed by scene id while the object carries the config's item id, so one
        // config can stand there several times under different keys, as the limit test needs.
        auto object = std::make_shared<configs::PlayerMapObject>();
        object->id = config.itemId;
        w.map.objects.Set(static_cast<SceneId>(sceneId), object);
    }

    HomeObjectWorld w;
    std::shared_ptr<configs::ShopContent> shop = MakeItem<configs::ShopContent>(0x6001, "Shop");
};

std::vector<korv::ItemId> Ids(const std::vector<std::shared_ptr<ShopItem>>& items) {
    std::vector<korv::ItemId> ids;
    for (const auto& item : items) ids.push_back(item->id());
    return ids;
}

// At level 5 the page's far 10, open 0, stone, near 7, reached 5 comes out as open, reached, near,
// far: the two met entries keep their page order, then 7 goes before 10.
TEST(ShopSystem, ARegularPageSortsByRequirementKeepingThePageOrderOfEqualOnesAndOtherPagesGiveTheirOwnEntries) {
    ShopWorld s;
    const auto far = ShopWorld::Tileable(0x4001, 10);
    const auto open = ShopWorld::Tileable(0x4002, 0);
    const auto near = ShopWorld::Tileable(0x4003, 7);
    const auto reached = ShopWorld::Tileable(0x4004, 5);
    const auto stone = MakeItem<configs::ItemData>(0x4005, "stone");
    const auto held = MakeItem<configs::PlayerDecorData>(0x3001, "held");
    const auto regular = ShopWorld::Page({far, open, stone, near, reached});
    s.Load({regular}, {far, open, near, reached, stone, held});
    EXPECT_EQ(Ids(ShopSystem::GetShopItems(*regular)), (std::vector<korv::ItemId>{open->itemId, reached->itemId, near->itemId, far->itemId}))
        << "met entries first in page order, then by level; a config of no shop kind is skipped";

    // The two held and the one near give entries. Stone is left out for its kind despite a count
    // of 4, and far for its count of 0, although far is all the page lists.
    s.w.profile.inventory.items.Set(held, 2);
    s.w.profile.inventory.items.Set(near, 1);
    s.w.profile.inventory.items.Set(stone, 4);
    s.w.profile.inventory.items.Set(far, 0);
    const auto storage = ShopSystem::GetShopItems(*ShopWorld::Page({far}, configs::ShopPageType::Storage));
    ASSERT_EQ(storage.size(), 2u) << "the held decoration and tileable, whatever the page lists";
    EXPECT_NE(dynamic_cast<ShopItemStorage*>(storage[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<ShopItemTileableStorage*>(storage[1].get()), nullptr);
    EXPECT_EQ(storage[1]->current(), 1);
    EXPECT_TRUE(storage[1]->cost().empty());
    // A page of this type takes neither path above: `open` is met and the inventory still holds
    // items, yet the list is empty.
    EXPECT_TRUE(ShopSystem::GetShopItems(*ShopWorld::Page({open}, static_cast<configs::ShopPageType>(7))).empty());
}

TEST(ShopSystem, TheSeenSetStartsWithEverythingOnSaleAndAnEntryOnSaleLaterIsNewUntilSeen) {
    ShopWorld s;
    const auto open = ShopWorld::Tileable(0x4001, 0);
    const auto later = ShopWorld::Tileable(0x4002, 8);
    const auto bench = MakeItem<configs::PlayerDecorData>(0x3001, "bench");
    const auto first = ShopWorld::Page({open, later});
    const auto second = ShopWorld::Page({bench});
    s.Load({first, second}, {open, later, bench});

    // Asked before the level rises, because the set starts with what is on sale at that time.
    // Starting at level 8 would take `later` in as already seen.
    EXPECT_FALSE(ShopSystem::HaveNewShopItems()) << "no badge on a first start";
    EXPECT_FALSE(ShopSystem::HaveNewShopItems(*first));
    EXPECT_EQ(ShopSystem::knownSet().set, (std::vector<korv::ItemId>{open->itemId, bench->itemId}));
    EXPECT_EQ(LocalStorage::Get<LocalStorageSet<korv::ItemId>>("ShopSystem.KnownShopSet").Count(), 2);

    s.w.profile.inventory.level = 8;
    // Level 8 meets the requirement of 8 and the id is not in the set, so the shop and the page
    // listing it report something new.
    EXPECT_TRUE(ShopSystem::HaveNewShopItems());
    EXPECT_TRUE(ShopSystem::HaveNewShopItems(*first));
    EXPECT_FALSE(ShopSystem::HaveNewShopItems(*second));
    ShopSystem::knownSet().Add(later->itemId);  // its card was shown
    EXPECT_FALSE(ShopSystem::HaveNewShopItems());
    EXPECT_TRUE(ShopSystem::Contains(bench.get()));
    EXPECT_FALSE(ShopSystem::Contains(MakeItem<configs::PlayerDecorData>(0x3002, "other").get()));
    EXPECT_FALSE(ShopSystem::Contains(nullptr));
    EXPECT_EQ(ShopSystem::AllItems().size(), 3u);
}

// A forgotten id makes the item count as new again. All three ids start as known, so a missing one
// can only come from the marking: the stack must be Special and its config a player entity.
TEST(ShopSystem, MarkingRewardsAsNewForgetsOnlyPlayerEntitiesOfSpecialStacks) {
    ShopWorld s;
    const auto bench = MakeItem<configs::PlayerDecorData>(0x3001, "bench");
    const auto path = ShopWorld::Tileable(0x4001, 0);
    const auto wood = MakeItem<configs::ItemData>(0x4002, "wood");
    s.Load({}, {bench, path, wood});
    LocalStorageSet<korv::ItemId>& known = ShopSystem::knownSet();
    for (const korv::ItemId id : {bench->itemId, path->itemId, wood->itemId}) known.Add(id);

    struct Case {
        const char* name;
        configs::ItemStack stack;
        bool forgotten;
        korv::ItemId id;
    };
    const Case cases[] = {
        {"a decoration", configs::ItemStack::Special(bench.get(), 1), true, bench->itemId},
        {"a special that is no player entity", configs::ItemStack::Special(path.get(), 1), false, path->itemId},
        {"an item stack", configs::ItemStack::Item(wood.get(), 3), false, wood->itemId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShopSystem::MarkAsNewShopItems({c.stack});
        EXPECT_EQ(known.Contains(c.id), !c.forgotten);
    }

    // The reward screen reaches it through its slot.
    known.Add(bench->itemId);
    InstallShopSlots();
    ASSERT_TRUE(RewardScreen::markAsNewShopItems);
    RewardScreen::markAsNewShopItems({configs::ItemStack::Special(bench.get(), 1)});
    EXPECT_FALSE(known.Contains(bench->itemId));
    EXPECT_FALSE(GiftView::isAtHome()) << "no home scene is current";
    EXPECT_FALSE(s.w.world.Run(GiftView::placeDecor(bench, {}, configs::PlayerMapObjectAward{bench, 0})));
    // The slots are static and would outlive this world, so they are emptied by hand; a later test
    // would otherwise find them still filled.
    RewardScreen::markAsNewShopItems = nullptr;
    GiftView::isAtHome = nullptr;
    GiftView::placeDecor = nullptr;
    GiftView::moveToHome = nullptr;
}

// Two on the map plus one held make 3, which reaches the buying entry's limit of 3. The storage
// entry reports the held one as current and compares only the 2 on the map; counting the held one
// as well would block putting it down.
TEST(ShopItem, LimitsCountTheMapAndTheInventoryWhileTheStorageEntryComparesOnlyTheMap) {
    ShopWorld s;
    const auto bench = MakeItem<configs::PlayerDecorData>(0x3001, "bench");
    bench->limit = 3;
    bench->inactiveIcon = std::make_shared<Icon>();
    s.Load({}, {bench});
    s.Place(-1, *bench);
    s.Place(-2, *bench);
    s.w.profile.inventory.items.Set(bench, 1);

    const auto entry = ShopItem::GetShopItemFromGameItem(bench);
    ASSERT_NE(dynamic_cast<ShopitemNonPersistent*>(entry.get()), nullptr);
    EXPECT_EQ(entry->current(), 3);
    EXPECT_EQ(entry->limit(), 3);
    EXPECT_EQ(&entry->requirement().type(), &RequirementType::Limit);

    // This one entry is kept through the changes below, and its answers follow the map and the
    // inventory, so it must not store them when created.
    ShopItemStorage stored(bench);
    EXPECT_EQ(stored.current(), 1);
    EXPECT_TRUE(stored.requirement().met()) << "two on the map are below the limit";
    EXPECT_EQ(stored.icon(), bench->inactiveIcon);
    s.Place(-3, *bench);
    EXPECT_EQ(&stored.requirement().type(), &RequirementType::Limit) << "three on the map reach it";
    // With two on the map again the limit is no longer reached, so the unmet answer comes from the
    // empty inventory. Both causes report the same Limit type.
    s.w.profile.inventory.items.Set(bench, 0);
    s.w.map.objects.Remove(SceneId{-3});
    EXPECT_EQ(&stored.requirement().type(), &RequirementType::Limit) << "nothing held";
}

TEST(ShopItem, EachConfigGetsItsKindAndABuildingCountsTheLeadingInstancesOnSale) {
    ShopWorld s;
    const auto bench = MakeItem<configs::PlayerDecorData>(0x3001, "bench");
    const auto barn = MakeItem<configs::PlayerEntityData>(0x3002, "barn");
    const auto path = ShopWorld::Tileable(0x4001, 9);
    path->price = configs::ItemStack::Cash(4);
    const auto wood = MakeItem<configs::ItemData>(0x4002, "wood");
    auto shop = std::make_shared<configs::PlayerEntityShopConfig>();
    // The instances ask for levels 2, 9 and 3. At level 5 the count stops at the 9, so max is 1
    // and the met 3 behind it is not offered. The first instance's price of 10 is the cost shown.
    shop->instances = {{2, {configs::ItemStack::Cash(10)}}, {9, {}}, {3, {}}};
    SetLoadedField<configs::PlayerEntityData>(*barn, "shopConfig", shop);
    configs::HomeInitialObjectData initial;
    initial.entity = barn;
    // The home starts with two barns, which count on both sides: current is 0 bought plus 2, and
    // limit is 1 on sale plus 2.
    s.w.world.home->initial = {initial, initial};
    s.Load({}, {bench, barn, path, wood});

    // A decoration is a player entity too, so its kind must be chosen before the building kind or
    // it would come out as a building.
    EXPECT_NE(dynamic_cast<ShopitemNonPersistent*>(ShopItem::GetShopItemFromGameItem(bench).get()), nullptr) << "a decoration first";
    EXPECT_NE(dynamic_cast<ShopItemTileable*>(ShopItem::GetShopItemFromGameItem(path).get()), nullptr);
    EXPECT_EQ(ShopItem::GetShopItemFromGameItem(wood), nullptr);
    const auto entry = ShopItem::GetShopItemFromGameItem(barn);
    auto* building = dynamic_cast<ShopItemBuilding*>(entry.get());
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(building->max, 1) << "met, unmet, met stops at the unmet one";
    EXPECT_EQ(building->initialCount, 2);
    EXPECT_EQ(building->current(), 2);
    EXPECT_EQ(building->limit(), 3);
    ASSERT_EQ(building->cost().size(), 1u);
    EXPECT_EQ(building->cost()[0].amount, 10);
    EXPECT_TRUE(building->requirement().met());
    EXPECT_TRUE(ShopItem::HaveNewItems(barn.get()));
    EXPECT_FALSE(ShopItem::HaveNewItems(path.get()));

    const auto tileable = ShopItem::GetShopItemFromGameItem(path);
    EXPECT_EQ(tileable->cost().size(), 1u);
    EXPECT_EQ(tileable->cost()[0].amount, 4);
    EXPECT_EQ(&tileable->requirement().type(), &RequirementType::Level);
    EXPECT_EQ(tileable->current(), 0) << "no segments laid";
    EXPECT_TRUE(tileable->isDraggableIcon());
}

// For the plain building, 11 is placed and bought, then 12 is offered and cancelled. The craft
// building stops after the first purchase although 12 and 13 are still free.
TEST(ShopItem, ABuildingIsOfferedInstanceAfterInstanceWhereTheLastWasPutUnlessItIsACraftBuilding) {
    struct Case {
        const char* name;
        bool craft;
        int toolCalls;
    };
    for (const Case c : {Case{"a plain building", false, 2}, Case{"a craft building", true, 1}}) {
        SCOPED_TRACE(c.name);
        ShopWorld s;
        std::shared_ptr<configs::PlayerEntityData> barn = c.craft ? MakeItem<configs::CraftBuildingData>(0x3002, "workshop")
                                                                  : MakeItem<configs::PlayerEntityData>(0x3002, "barn");
        auto shop = std::make_shared<configs::PlayerEntityShopConfig>();
        shop->objects = {configs::SceneIdRef(s.w.world.home, 11), configs::SceneIdRef(s.w.world.home, 12),
                         configs::SceneIdRef(s.w.world.home, 13)};
        shop->instances = {{1, {}}, {1, {}}, {1, {}}};
        SetLoadedField<configs::PlayerEntityData>(*barn, "shopConfig", shop);
        s.Load({}, {barn});
        for (const std::int32_t id : {11, 12, 13}) s.w.Object(("Barn" + std::to_string(id)).c_str(), id, 2, 2, {}, false);

        struct Offer {
            SceneId id;
            engine::math::Vector2Int cell;
            bool capture;
        };
        std::vector<Offer> offers;
        // The first offer is dragged to (5, 5) and confirmed; the second is cancelled.
        HomeObjectServices::Current().editEntityTool = [&offers](PlayerEntityBehaviour& placed, bool, bool capture) {
            // The cell is recorded before the building is moved, so offers[1].cell shows where the
            // shop itself put the second one. Adding the offer first makes size 1 the first call.
            offers.push_back({placed.id(), placed.gridPosition(), capture});
            if (offers.size() > 1) return korv::Task<std::optional<EditEntityResult>>::FromResult(std::nullopt);
            placed.setGridPosition({5, 5});
            return korv::Task<std::optional<EditEntityResult>>::FromResult(EditEntityResult{{5, 5}, 0});
        };
        const auto entry = ShopItem::GetShopItemFromGameItem(barn);
        // The purchase only starts here. It sends its message within the next frames and then
        // waits for the answer, so the test can look in between.
        korv::Task<void> buying = entry->BeginPurchase(*s.w.home, {}, true);
        s.w.Frames(2);
        ASSERT_EQ(s.w.Sent<modules::PlayerMap::InitEntityFromShop>().size(), 1u);
        EXPECT_EQ(s.w.Sent<modules::PlayerMap::InitEntityFromShop>()[0]->id, SceneId{11});
        // Instance 11 becomes owned before the answer arrives, because the resumed purchase looks
        // for the next unowned instance and could otherwise find 11 again.
        s.w.Own(11, {5, 5});
        s.w.AnswerNext();
        s.w.world.Run(std::move(buying));
        ASSERT_EQ(static_cast<int>(offers.size()), c.toolCalls);
        EXPECT_TRUE(offers[0].capture);
        if (c.toolCalls > 1) {
            EXPECT_EQ(offers[1].id, SceneId{12}) << "the next unowned instance";
            EXPECT_EQ(offers[1].cell, (engine::math::Vector2Int{5, 5})) << "starting where the last one was put";
            EXPECT_FALSE(offers[1].capture);
        }
        EXPECT_EQ(s.w.Sent<modules::PlayerMap::InitEntityFromShop>().size(), 1u) << "a cancel ends the chain";
        auto* building = dynamic_cast<ShopItemBuilding*>(entry.get());
        EXPECT_EQ(building->count, 1);
    }
}

}  // namespace
}  // namespace tamrows::client::testing
