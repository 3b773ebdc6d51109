/*
 * Sells event items in two ways: from fixed tabs whose purchase limits are counted per player, and
 * from pools that each offer one drawn entry until the selection goes stale. The shops are const
 * configuration, so what the player did is kept in the component's storage slot of the event
 * record. In the fixed shop, CanBuy gates both routes. Buy then spends, awards and counts, while a
 * store payment gets its rewards listed by CalculatePreProcessInfo and awarded by Purchase. In the
 * random shop, RefreshShop has to fill the stored entries before Buy has something to sell.
 */
#include "shared/configs/live/events/event_shops.h"

#include <algorithm>

#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/exception_extensions.h"
#include "shared/configs/catalog/progression/avatar_facts.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/configs/catalog/progression/progression_facts.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/catalog/world/player_map_facts.h"
#include "shared/configs/live/offers/payment_records.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/profile.h"
#include "shared/economy/inventory.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/rng.h"

namespace tamrows::configs {

namespace {

// The rewards with every drop table rolled once (not recursively).
std::vector<ItemStack> Rolled(std::span<const ItemStack> rewards) { return Inventory::ExpandAwards(rewards, false, 1); }

// Whether the player already owns the placeable entity: waiting to be placed, placed on the map, or
// held in the inventory.
bool OwnsEntity(const PlayerNonPersistentEntityData& entity) {
    // Without map facts only the inventory count below decides.
    if (IPlayerMapFacts* map = IPlayerMapFacts::Current()) {
        if (map->PendingAwards(entity) > 0) return true;
        for (const auto& [id, object] : map->Objects()) {
            if (object.id == entity.itemId) return true;
        }
    }
    return Inventory::InstanceReadonly().ItemCount(entity.itemId) > 0;
}

// Whether the player owns the clothing and could put it on the avatar.
bool OwnsWearable(const ClothingData& clothing) {
    const IRoleplayingFacts* wardrobe = IRoleplayingFacts::Current();
    // Clothing the player has but the current avatar cannot wear counts as not owned, so a unique
    // item selling it stays available.
    if (wardrobe == nullptr || !wardrobe->UserHasClothes(clothing)) return false;
    const IAvatarFacts* avatar = IAvatarFacts::Current();
    return avatar != nullptr && clothing.CanEquipOn(avatar->avatarGender());
}

}  // namespace

bool GameEventShopSystem::ShopItem::SameAs(const ShopItem& other) const noexcept {
    // The sizes must match first, because this form of std::equal reads as many elements from the
    // second list as the first one has. Purchase, count, unique and discount are not compared, so
    // items that differ only in those are the same item here.
    if (!price.EqualWithAmount(other.price) || rewards.size() != other.rewards.size()) return false;
    return std::equal(rewards.begin(), rewards.end(), other.rewards.begin(),
                      [](const ItemStack& a, const ItemStack& b) { return a.EqualWithAmount(b); });
}

// The flattened order defines the index used as the storage key: with tabs of three and two items,
// the second tab's first item has index 3. The pointers lead into the shops' own vectors and hold
// only while those are unchanged.
std::vector<const GameEventShopSystem::ShopItem*> GameEventShopSystem::allItems() const {
    std::vector<const ShopItem*> items;
    for (const auto& shop : shops) {
        for (const auto& item : shop.shopItems) items.push_back(&item);
    }
    return items;
}

std::span<const GameEventShopSystem::ShopItem> GameEventShopSystem::GetShopItems(std::int32_t tab) const {
    if (tab < 0 || static_cast<std::size_t>(tab) >= shops.size()) return {};
    return shops[static_cast<std::size_t>(tab)].shopItems;
}

const GameEventShopSystem::ShopItem* GameEventShopSystem::GetShopItem(const IPurchaseData* purchase) const {
    if (purchase == nullptr) return nullptr;
    for (const ShopItem* item : allItems()) {
        // Matches the purchase object itself by address, not by its contents; items sold only for
        // an in-game price have no purchase and are passed over.
        if (item->purchase && static_cast<const IPurchaseData*>(item->purchase.get()) == purchase) return item;
    }
    return nullptr;
}

std::int32_t GameEventShopSystem::IndexOf(const ShopItem& item) const {
    const auto items = allItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The comparison is by value, so a copy of an item is found too, and two equal items share
        // the first one's index and therefore one counter. The index is a position: inserting or
        // reordering items makes stored counts refer to other items.
        if (items[i]->SameAs(item)) return static_cast<std::int32_t>(i);
    }
    return -1;
}

std::int32_t GameEventShopSystem::GetPurchasedCount(const ShopItem& item) const {
    GameEventShopStorage* storage = nullptr;
    if (!TryGetComponentStorage(storage)) return 0;
    const auto found = storage->purchased.find(IndexOf(item));
    return found == storage->purchased.end() ? 0 : found->second;
}

bool GameEventShopSystem::CanBuy(const ShopItem* item) const {
    if (item == nullptr || IndexOf(*item) < 0) return false;
    // Without a slot in a running event's record nothing is counted; a slot with nothing bought
    // yet counts as an empty storage, so the uniqueness rule applies from the first purchase on.
    if (item->count < 1 || GetComponentStorage(false) == nullptr) return true;
    // With a count of 2 and one purchase made, 1 >= 2 is false and the checks go on; after the
    // second purchase the item is refused.
    if (GetPurchasedCount(*item) >= item->count) return false;
    if (!item->unique) return true;
    for (const ItemStack& reward : item->rewards) {
        if (reward.type != StackType::Special) continue;
        const auto target = ItemStackExtensions::GetSpecialReward(reward);
        // The first special reward that turns out to be an entity or clothing decides alone;
        // rewards after it are not looked at.
        if (const auto* entity = dynamic_cast<const PlayerNonPersistentEntityData*>(target.get())) return !OwnsEntity(*entity);
        if (const auto* clothing = dynamic_cast<const ClothingData*>(target.get())) return !OwnsWearable(*clothing);
    }
    // A unique item without an entity or clothing among its special rewards offers nothing to test
    // ownership by, and is refused.
    return false;
}

void GameEventShopSystem::Buy(const ShopItem* item) const {
    // CanBuy refuses a null item and one that is not the shop's.
    if (!CanBuy(item)) return;
    // Raised before the price is spent and the purchase counted, so GetPurchasedCount does not
    // include this purchase yet.
    korv::ModuleBase::DispatchServerEvent(EventShopPurchase{this, item});
    const TransactionInfo transaction(&TransactionSource::GameEvent, *this);
    transaction.Spend(item->price);
    transaction.Award(Rolled(item->rewards));
    // Mirrors CanBuy: unlimited items are not counted, and without a storage slot the purchase
    // goes through uncounted.
    if (item->count >= 1) {
        if (auto* storage = GetComponentStorageOrCreateEmpty<GameEventShopStorage>(false)) {
            ++storage->purchased[IndexOf(*item)];
        }
    }
}

bool GameEventShopSystem::CanHandlePurchase(const IPurchaseData* purchase) const {
    // A store purchase used to skip the item's checks, so an owned unique reward could be paid for
    // again; it is refused before the payment instead.
    const ShopItem* item = GetShopItem(purchase);
    // A limit used up through Buy also refuses the store purchase, although store purchases do not
    // raise that counter themselves.
    return item != nullptr && CanBuy(item);
}

bool GameEventShopSystem::CalculatePreProcessInfo(const IPurchaseData* purchase, PaymentPreProcessInfo& info) const {
    const ShopItem* item = GetShopItem(purchase);
    if (item == nullptr) return false;
    const auto rewards = Rolled(item->rewards);
    // Appends, so rewards already in the info are kept.
    info.rewards.insert(info.rewards.end(), rewards.begin(), rewards.end());
    return true;
}

bool GameEventShopSystem::Purchase(const IPurchaseData*, const TransactionInfo& transaction, PaymentPreProcessInfo& info) const {
    // Awards whatever the info holds, without looking the item up again. One roll does not open a
    // drop table nested in another, so this second pass opens one more level.
    transaction.Award(Rolled(info.rewards));
    return true;
}

GameEventRandomShopStorage* GameEventRandomShopSystem::storage() const {
    GameEventRandomShopStorage* storage = nullptr;
    TryGetComponentStorage(storage);
    return storage;
}

void GameEventRandomShopSystem::EventStarted(GameEventProgress& progress) const {
    // Creating the storage here lets storage() find it before the first refresh; its entries stay
    // empty until RefreshShop draws them.
    GetComponentStorageOrCreateEmpty<GameEventRandomShopStorage>(false);
    GameEventComponent::EventStarted(progress);
}

void GameEventRandomShopSystem::Buy(std::int32_t pool) const {
    // Asking for an active event makes this fail instead of giving null, which the dereference
    // relies on.
    auto& storage = *GetComponentStorageOrCreateEmpty<GameEventRandomShopStorage>(true);
    // A selection is stale at the exact refresh time too. RefreshShop charges only while that time
    // is still ahead, so a moment is either open for buying or free to refresh, not both.
    if (storage.refresh <= korv::Timestamp::Now()) ExceptionExtensions::Fail(this, "Shop is stale");
    if (pool < 0 || static_cast<std::size_t>(pool) >= storage.entries.size()) throw korv::IndexOutOfRangeException();
    auto& entry = storage.entries[static_cast<std::size_t>(pool)];
    if (entry.remaining < 1) ExceptionExtensions::Fail(this, "Element already purchased");
    if (pools.empty()) ExceptionExtensions::Fail(this, "The shop has no pools");
    // The stored entries may outnumber the configured pools, so the index is clamped: with four
    // stored entries and three pools, pool 3 uses pool 2. The clamp needs a non-empty list, hence
    // the check before it.
    const auto& entries = pools[std::clamp<std::size_t>(static_cast<std::size_t>(pool), 0, pools.size() - 1)].entries;
    if (entries.empty()) ExceptionExtensions::Fail(this, "The pool has no entries");
    // The stored index may lie past the end of the pool's list: index 5 in a pool of four entries
    // becomes 3.
    const auto index = static_cast<std::size_t>(std::clamp<std::int32_t>(entry.rewardIndex, 0, static_cast<std::int32_t>(entries.size()) - 1));
    const GameEventRandomShopEntry& drawn = entries[index];
    const TransactionInfo transaction(&TransactionSource::GameEvent, *this);
    transaction.Spend(drawn.cost);
    transaction.Award(drawn.rewards);
    korv::ModuleBase::DispatchServerEvent(EventRandomShopPurchase{this});
    // Lowered last, so an exception from the spending or awarding above leaves the entry unsold.
    entry.remaining -= 1;
}

void GameEventRandomShopSystem::RefreshShop(std::int32_t cash) const {
    auto& storage = *GetComponentStorageOrCreateEmpty<GameEventRandomShopStorage>(true);
    const korv::Timestamp now = korv::Timestamp::Now();
    if (storage.refresh > now) {
        if (cash == 0) return;
        const GlobalConfigs* global = GlobalConfigs::Instance();
        if (!global) throw korv::InvalidOperationException("No global configs are loaded to price the refresh");
        // Paid before anything is redrawn, so an exception here keeps the current selection. A
        // stale selection skips this block and is redrawn without charge, whatever `cash` is.
        global->Speedup(SpeedupType::GameEvent, storage.refresh, cash, *this);
    }
    // Without one drawn entry per pool every pool starts over with a fresh draw.
    const bool fresh = storage.entries.empty() || storage.entries.size() != pools.size();
    // Gives each pool its slot before the loop indexes them. Three stored entries against four
    // pools discard all three, not just add one.
    if (fresh) storage.entries.assign(pools.size(), {});
    RNG& rng = RNG::Instance();
    for (std::size_t i = 0; i < pools.size(); ++i) {
        const auto size = static_cast<std::int32_t>(pools[i].entries.size());
        auto& entry = storage.entries[i];
        if (fresh || pools[i].allowRepeats) {
            entry.rewardIndex = rng.To(size);
        } else {
            // Never the entry drawn last time: draw among the others.
            const std::int32_t r = rng.To(size - 1);
            // Shifts the draw past the previous index: with four entries and index 1 drawn last
            // time, r of 0, 1 or 2 becomes 0, 2 or 3.
            entry.rewardIndex = r >= entry.rewardIndex ? r + 1 : r;
        }
        entry.remaining = 1;
    }
    // Counted from now, not from the old refresh time: with the default 12 hours, an early refresh
    // at 10:00 lasts until 22:00.
    storage.refresh = now + refreshDuration;
}

}  // namespace tamrows::configs
