#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/core/speedup_prices.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/progression/passport.h"
#include "shared/configs/live/events/event_purchase.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/slot_map.h"
#include "shared/framework/core/timestamp.h"
#include "shared/framework/serialization/serialization_traits.h"

namespace tamrows::configs {

// The event shop: tabs of fixed items bought for an in-game price or with an event purchase.
// An item is known in the player's storage by its index among all tabs' items.
class GameEventShopSystem : public GameEventComponent, public ICustomPurchasable {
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

        // Equal price (amount included) and equal rewards in order (amounts included).
        bool SameAs(const ShopItem& other) const noexcept;

        BOOST_DESCRIBE_CLASS(ShopItem, (), (price, purchase, rewards, count, unique, discount), (), ())
    };
    // One tab.
    class Shop {
    public:
        std::vector<ShopItem> shopItems;

        BOOST_DESCRIBE_CLASS(Shop, (), (shopItems), (), ())
    };

    std::vector<Shop> shops;

    // Every tab's items in tab order.
    std::vector<const ShopItem*> allItems() const;
    // The tab's items; empty for a tab index outside the tabs.
    std::span<const ShopItem> GetShopItems(std::int32_t tab) const;
    // The first item sold for the store purchase; null for none.
    const ShopItem* GetShopItem(const IPurchaseData* purchase) const;
    // The item's index among allItems: the first item equal to it (SameAs); -1 for none.
    std::int32_t IndexOf(const ShopItem& item) const;
    // Times the player bought the item during the run; 0 without storage.
    std::int32_t GetPurchasedCount(const ShopItem& item) const;
    // Whether the item is for sale to the player now: it is one of the shop's, its purchase limit
    // is not reached, and a unique item's reward is not owned yet.
    bool CanBuy(const ShopItem* item) const;
    // Buys the item for its price (the event module's buy request): nothing when it cannot be
    // bought; otherwise raises EventShopPurchase, spends the price, awards the rewards with drop
    // tables rolled, and counts the purchase against a limited item.
    void Buy(const ShopItem* item) const;

    // Some item is sold for the purchase and the player can buy it now: an owned unique reward is
    // refused before payment. A store purchase does not count against the item's limit.
    bool CanHandlePurchase(const IPurchaseData* purchase) const override;
    // The item's rewards, drop tables rolled, go into info.rewards; false without such an item.
    bool CalculatePreProcessInfo(const IPurchaseData* purchase, PaymentPreProcessInfo& info) const override;
    // Awards info.rewards (drop tables rolled again) in the payment's transaction; true.
    bool Purchase(const IPurchaseData* purchase, const TransactionInfo& transaction, PaymentPreProcessInfo& info) const override;

    BOOST_DESCRIBE_CLASS(GameEventShopSystem, (GameEventComponent), (shops), (), ())
};

// The storage of an event shop: times bought per item index.
class GameEventShopStorage : public GameEventStorage {
public:
    korv::SlotMap<std::int32_t, std::int32_t> purchased;

    BOOST_DESCRIBE_CLASS(GameEventShopStorage, (GameEventStorage), (purchased), (), ())
};

// Raised when the player buys an item of an event shop for its in-game price.
struct EventShopPurchase {
    const GameEventShopSystem* shop = nullptr;
    const GameEventShopSystem::ShopItem* purchase = nullptr;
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

class GameEventRandomShopStorage;

// The random shop: one drawn entry per pool, each bought once, redrawn on refresh. An early
// refresh is paid like a speed-up of one item.
class GameEventRandomShopSystem : public GameEventComponent, public ISpeedupable {
public:
    std::vector<GameEventRandomShopPool> pools;
    // The selection goes stale this long after a refresh.
    korv::Duration refreshDuration = korv::Duration::Hours(12);

    // The player's storage; null without one.
    GameEventRandomShopStorage* storage() const;
    // Creates the storage, then the base start.
    void EventStarted(GameEventProgress& progress) const override;
    // Buys the pool's drawn entry (the event module's request): fails with "Shop is stale" once
    // the selection is past its refresh time and with "Element already purchased" for an entry
    // bought since the last refresh; spends the cost, awards the rewards, raises
    // EventRandomShopPurchase.
    void Buy(std::int32_t pool) const;
    // Draws a new entry for every pool and restarts the refresh time. Before the selection is
    // stale, `cash` 0 does nothing and any other value pays the early refresh as a speed-up.
    void RefreshShop(std::int32_t cash) const;

    std::int32_t fixedSpeedupCost() const override { return 1; }
    // The component's own source tag.
    std::optional<std::string> sourceType() const override { return GameEventComponent::sourceType(); }
    std::int32_t sourceId() const override { return GameEventComponent::sourceId(); }
    std::int32_t sourceExtra() const override { return GameEventComponent::sourceExtra(); }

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

// Raised when the player buys an entry of a random shop.
struct EventRandomShopPurchase {
    const GameEventRandomShopSystem* shop = nullptr;
};

}  // namespace tamrows::configs

// The storages are stored field by field in the event record's component slots.
KORV_PUBLIC_SET_SERIALIZATION(tamrows::configs::GameEventShopStorage)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::configs::GameEventRandomShopStorage::Entry)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::configs::GameEventRandomShopStorage)

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameEventRandomShopEntry)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameEventRandomShopPool)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameEventRandomShopSystem)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameEventShopSystem)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameEventShopSystem::Shop)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameEventShopSystem::ShopItem)
