#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/events/event_purchase.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::configs {

// The event shop: tabs of fixed items bought for an in-game price or with an event purchase.
class GameEventShopSystem : public GameEventComponent {
public:
    // One item of a tab.
    class ShopItem {
    public:
        // The in-game price.
        ItemStack price;
        // A store purchase that sells the item instead.
        std::shared_ptr<GameEventPurchaseData> purchase;
        std::vector<ItemStack> rewards;
        // The purchase limit during the run; below 1: unlimited.
        std::int32_t count = 1;
        // Sold only while the player does not own its special reward.
        bool unique = false;
        // Shown with the item.
        std::int32_t discount = 0;

        BOOST_DESCRIBE_CLASS(ShopItem, (), (price, purchase, rewards, count, unique, discount), (), ())
    };
    // One tab.
    class Shop {
    public:
        std::vector<ShopItem> shopItems;

        BOOST_DESCRIBE_CLASS(Shop, (), (shopItems), (), ())
    };

    std::vector<Shop> shops;

    BOOST_DESCRIBE_CLASS(GameEventShopSystem, (GameEventComponent), (shops), (), ())
};

// The storage of an event shop: times bought per item index.
class GameEventShopStorage : public GameEventStorage {
public:
    // Item index and times bought, in first-purchase order (the persisted form of this map comes
    // with the events module).
    std::vector<std::pair<std::int32_t, std::int32_t>> purchased;

    BOOST_DESCRIBE_CLASS(GameEventShopStorage, (GameEventStorage), (), (), ())
};

// One entry a random-shop pool can draw.
class GameEventRandomShopEntry {
public:
    std::vector<ItemStack> rewards;
    ItemStack cost;

    BOOST_DESCRIBE_CLASS(GameEventRandomShopEntry, (), (rewards, cost), (), ())
};

// One pool of the random shop; each refresh draws one of its entries.
class GameEventRandomShopPool {
public:
    std::vector<GameEventRandomShopEntry> entries;
    // A refresh may draw the same entry again.
    bool allowRepeats = false;

    BOOST_DESCRIBE_CLASS(GameEventRandomShopPool, (), (entries, allowRepeats), (), ())
};

// The random shop: one drawn entry per pool, each bought once, redrawn on refresh.
class GameEventRandomShopSystem : public GameEventComponent {
public:
    std::vector<GameEventRandomShopPool> pools;
    // The selection goes stale this long after a refresh.
    korv::Duration refreshDuration = korv::Duration::Hours(12);

    BOOST_DESCRIBE_CLASS(GameEventRandomShopSystem, (GameEventComponent), (pools, refreshDuration), (), ())
};

// The storage of a random shop: the drawn entry and purchases left per pool, and the stale time.
class GameEventRandomShopStorage : public GameEventStorage {
public:
    class Entry {
    public:
        std::int32_t rewardIndex = 0;
        std::int32_t remaining = 0;
        BOOST_DESCRIBE_CLASS(Entry, (), (rewardIndex, remaining), (), ())
    };

    std::vector<Entry> entries;
    korv::Timestamp refresh;

    BOOST_DESCRIBE_CLASS(GameEventRandomShopStorage, (GameEventStorage), (entries, refresh), (), ())
};

}  // namespace tamrows::configs
