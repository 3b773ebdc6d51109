/*
 * Computes the per-level item lists once, in the constructor, and answers lookups from them. Every
 * item first gets a source entry, then the installed hook may fill these, then the eligible items
 * are collected and filtered again for each level. The remaining hooks add start-ups and clothes
 * last.
 */
#include "shared/configs/itemsmap/precomputed_items_cache.h"

#include "shared/configs/catalog/game_data.h"
#include "shared/framework/core/system_errors.h"

namespace tamrows::configs {

namespace {

using ItemList = std::vector<std::shared_ptr<ItemData>>;

// Keeps the input order and shares the item pointers; the list becomes read-only through the Items
// type it is returned as.
template <class Pred>
PrecomputedItemsCache::Items Select(const ItemList& items, Pred&& keep) {
    auto selected = std::make_shared<ItemList>();
    for (const auto& item : items) {
        if (keep(*item)) selected->push_back(item);
    }
    return selected;
}

}  // namespace

bool PrecomputedItemsCache::Available(const ItemData& item, std::int32_t level) const {
    return availabilitySource ? availabilitySource(item, level, npe_.get()) : item.AvailableAtLevel(level);
}

PrecomputedItemsCache::PrecomputedItemsCache(std::int32_t maxLevel, std::shared_ptr<const NewPlayerExperienceConfig> npe)
    : npe_(std::move(npe)) {
    const auto& items = GameData::All<ItemData>();
    // The subscript alone creates the empty entry; without it SourceOf would throw for a loaded
    // item.
    for (const auto& item : items) itemSourceCache[item->itemId];
    if (worldSourcesSource) worldSourcesSource(*this);
    for (const auto& item : items) {
        if ((item->appearsInOrderboard || item->appearsInPlane || item->appearsInTrader) && !item->hideFromInventory) {
            itemsForRandomGeneration.push_back(item);
        }
    }
    // A maximum of zero or less must not reach reserve, where the conversion would make it huge;
    // the loop then does not run and the tables stay empty.
    const std::size_t levels = maxLevel > 0 ? static_cast<std::size_t>(maxLevel) : 0;
    orderboardItemsAtLevel.reserve(levels);
    planeItemsAtLevel.reserve(levels);
    traderItemsAtLevel.reserve(levels);
    // Levels are appended in order from 1, so level n lands at index n - 1, as Index expects.
    for (std::int32_t level = 1; level <= maxLevel; ++level) {
        Items all = Select(itemsForRandomGeneration,
                           [&](const ItemData& item) { return item.appearsInOrderboard && Available(item, level); });
        // From level 5 on, "recent" keeps what was not yet available three levels earlier; below
        // that it is the very same array.
        Items recent = level >= 5 ? Select(*all, [&](const ItemData& item) { return !Available(item, level - 3); }) : all;
        // `all` may be moved only now, after `recent` was taken from it. An item available from
        // level 3 is recent at level 5, which looks back to 2, but no longer at 6, which looks
        // back to 3.
        orderboardItemsAtLevel.emplace_back(std::move(all), std::move(recent));
        planeItemsAtLevel.push_back(Select(
            itemsForRandomGeneration, [&](const ItemData& item) { return item.appearsInPlane && Available(item, level); }));
        traderItemsAtLevel.push_back(Select(
            itemsForRandomGeneration, [&](const ItemData& item) { return item.appearsInTrader && Available(item, level); }));
    }
    if (parallelStartupsSource) parallelStartups = parallelStartupsSource();
    if (clothesByTypeSource) clothesByTypeSource(clothesByType);
}

const std::vector<std::shared_ptr<ClothingData>>& PrecomputedItemsCache::GetClothesByType(ClothingGroupType type) const {
    // Going through the unsigned type turns a negative value into a large slot, -1 into
    // 4294967295, so one comparison rejects both ends.
    const auto slot = static_cast<std::size_t>(static_cast<std::uint32_t>(type));
    if (slot >= clothesByType.size()) throw korv::IndexOutOfRangeException();
    return clothesByType[slot];
}

float PrecomputedItemsCache::GetCashbackEnergyValue(const ItemData& item) const {
    const auto found = cashbackEnergyValue.find(item.itemId);
    return found == cashbackEnergyValue.end() ? 0.0f : found->second;
}

ItemSourceCache& PrecomputedItemsCache::SourceOf(korv::ItemId item) {
    // Uses find, since a subscript would silently add an entry for an unknown id.
    const auto found = itemSourceCache.find(item);
    if (found == itemSourceCache.end()) {
        throw korv::KeyNotFoundException("The given key '" + std::to_string(static_cast<std::int32_t>(item)) +
                                         "' was not present in the dictionary.");
    }
    return found->second;
}

std::vector<std::pair<std::shared_ptr<ItemData>, std::int32_t>> PrecomputedItemsCache::FromRewards(
    std::int32_t level, const std::vector<ItemStack>& rewards) {
    std::vector<std::pair<std::shared_ptr<ItemData>, std::int32_t>> result;
    for (const ItemStack& stack : rewards) {
        // Other stack types are skipped, so positions in the result can differ from those in the
        // rewards; two stacks of one item give two pairs.
        if (stack.type == StackType::Item) result.emplace_back(GameData::Get<ItemData>(stack.ItemId()), level);
    }
    return result;
}

}  // namespace tamrows::configs
