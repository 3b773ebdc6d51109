// The build shop's pages and the entities they offer.

#include "shared/configs/catalog/world/shop_content.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/catalog/world/tests/support/world_rules.h"

namespace tamrows::configs::testing {
namespace {

std::shared_ptr<ShopPage> Page(std::vector<std::shared_ptr<GameItem>> content) {
    auto page = std::make_shared<ShopPage>();
    page->content = std::move(content);
    return page;
}

// An experience with page overrides shows them; without any (or without an experience) the shop
// shows its own pages.
TEST(ShopContent, AnExperienceWithoutPageOverridesShowsTheShopsPages) {
    ShopContent shop;
    shop.pages = {Page({}), Page({})};
    NewPlayerExperienceConfig npe;
    EXPECT_EQ(&shop.GetPages(nullptr), &shop.pages);
    EXPECT_EQ(&shop.GetPages(&npe), &shop.pages);
    npe.shopPageOverrides = {Page({})};
    EXPECT_EQ(&shop.GetPages(&npe), &npe.shopPageOverrides);
}

// The available items walk the pages and their content in order, keep only player entities and
// pair each with the first level of its shop placement (0 without a placement or instances).
TEST(ShopContent, AvailableItemsAreThePagesEntitiesWithTheirFirstLevel) {
    auto placed = MakeItem<PlayerEntityData>(1, "bench");
    auto shopConfig = std::make_shared<PlayerEntityShopConfig>();
    shopConfig->instances = {{3, {}}, {1, {}}};
    SetLoadedField<PlayerEntityData>(*placed, "shopConfig", shopConfig);
    auto bare = MakeItem<PlayerEntityData>(2, "lamp");
    auto other = MakeItem<ItemData>(3, "wood");
    ShopContent shop;
    shop.pages = {Page({other, placed, nullptr}), nullptr, Page({}), Page({bare, placed})};
    const std::vector<ShopContent::AvailableItem> expected = {{placed, 3}, {bare, 0}, {placed, 3}};
    EXPECT_EQ(shop.GetAvailibleItems(nullptr).ToVector(), expected);
    EXPECT_EQ(shop.GetAvailibleItems(nullptr).ToVector(), expected) << "every enumeration starts afresh";
}

}  // namespace
}  // namespace tamrows::configs::testing
