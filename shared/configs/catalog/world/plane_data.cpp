/*
 * Works out what the plane asks for and what its cargo slots pay, using the loaded plane settings
 * and the player's current level. GetRequiredItems draws random items and amounts, so repeated
 * calls can differ, while GetSlotRewards makes no draws and depends on its arguments, the settings
 * and the level. Both look up level or difficulty tables through ValueAt and reuse the last entry
 * of a shorter per-index list. Neither stores its result in the plane, so a caller that needs
 * stable values has to keep them.
 */
#include "shared/configs/catalog/world/plane_data.h"

#include <algorithm>

#include "shared/configs/catalog/weighted_item.h"
#include "shared/configs/catalog/world/detail/loaded_instance.h"
#include "shared/configs/catalog/world/detail/order_rules.h"
#include "shared/configs/itemsmap/items_map.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/economy/inventory.h"
#include "shared/economy/shared_utils.h"

namespace tamrows::configs {

std::shared_ptr<PlaneData> PlaneData::Instance() { return detail::LastLoaded<PlaneData>(); }

Requirement PlaneData::requirement() const { return Requirement::Level(minLevel); }

float PlaneData::GetAdvantageMultiplier() const {
    return AdvantageUtils::IsAvailable(advantage.get()) ? advantage->multiplier : 1.0f;
}

namespace {

// The value of the entry in force for `key`; T's zero value when no entry qualifies.
template <class T>
T ValueAt(const std::vector<Dependency<T>>& table, std::int32_t key) {
    return BinarySearch::At(std::span<const Dependency<T>>(table), key).value;
}

}  // namespace

std::vector<ItemStack> PlaneData::GetRequiredItems() const {
    std::vector<ItemStack> result;
    ItemsMap* map = ItemsMap::Instance();
    if (!map) return result;
    const PrecomputedItemsCache& cache = map->Current();
    if (cache.levels() < 1) return result;
    const std::int32_t level = Inventory::InstanceReadonly().level;
    // Null and unsuitable items are filtered once, because these conditions do not depend on the
    // index. The pool also keeps the items alive while `asked` holds raw pointers to them.
    std::vector<std::shared_ptr<ItemData>> pool;
    for (const auto& item : *cache.PlaneItemsAtLevel(std::clamp(level, 1, cache.levels()))) {
        if (item && item->SafeForGeneratingInOrder(false)) pool.push_back(item);
    }
    // The lookup uses the real level, not the one clamped for the cache. Without an entry in force
    // the multiplier is 0, and each amount then ends up as 1.
    const float multiplier = ValueAt(requiredItemsMultiplier, level);
    std::vector<const ItemData*> asked;
    for (std::int32_t index = 0; index < requiredItemsCount; ++index) {
        // With two configured ranges and three required items, the third item uses the second
        // range again.
        const IntRange range = detail::Clamped(requiredItemsComplexity, index);
        std::vector<std::shared_ptr<ItemData>> candidates;
        for (const auto& item : pool) {
            if (range.Contains(item->difficulty) && std::find(asked.begin(), asked.end(), item.get()) == asked.end()) {
                candidates.push_back(item);
            }
        }
        const auto item = WeightedItemExtensions::GetRandomItemOfSequence<std::shared_ptr<ItemData>>(candidates);
        // An index without a candidate is passed over, so the result can be shorter than
        // requiredItemsCount.
        if (!item) continue;
        // A draw of 5 with multiplier 0.5 gives 2.5 and is cut to 2. A draw of 1 gives 0.5, is cut
        // to 0 and is then raised to 1.
        const std::int32_t drawn = SharedUtils::Random(ValueAt(requiredItemsAmount, item->difficulty));
        // An amount that truncates below 1 still asks for one item: a slot of only zero amounts
        // would count as loaded and pay without a delivery.
        const std::int32_t amount = std::max(1, korv::TruncToInt32(static_cast<double>(static_cast<float>(drawn) * multiplier)));
        result.push_back(ItemStack::Item(item.get(), amount));
        asked.push_back(item.get());
    }
    return result;
}

std::vector<std::vector<ItemStack>> PlaneData::GetSlotRewards(const ItemCollection<ItemData, std::int32_t>& planeRewardsEntry,
                                                              std::int32_t totalDifficulty) const {
    std::vector<std::pair<std::shared_ptr<ItemData>, std::int32_t>> entries;
    for (const auto& [item, count] : planeRewardsEntry) entries.emplace_back(item, count);
    // The counts serve only to order the items. With A at 2, B at 0 and C at 0, the order is B, C,
    // A, since the stable sort keeps B before C.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.second < b.second; });

    const std::int32_t level = Inventory::InstanceReadonly().level;
    const float byLevel = ValueAt(rewardMultiplierByLevel, level);
    const float byComplexity = ValueAt(rewardMultiplierByComplexity, totalDifficulty);
    std::vector<std::vector<ItemStack>> slots;
    std::size_t nextPlaneItem = 0;
    for (std::int32_t slot = 0; slot < slotsCount; ++slot) {
        const SlotReward reward = detail::Clamped(slotRewards, slot);
        std::vector<ItemStack> stacks;
        // The multipliers are applied in two steps. If Multiply rounds to whole amounts, a single
        // call with their product could give a different result.
        for (const ItemStack& stack : reward.rewards) stacks.push_back(stack.Multiply(byLevel).Multiply(byComplexity));
        // The position advances only on marked slots, so they take successive items even with
        // unmarked slots between them. Once the entries run out, a marked slot keeps just its
        // configured rewards.
        if (reward.generatePlaneReward && nextPlaneItem < entries.size()) {
            stacks.push_back(ItemStack::Item(entries[nextPlaneItem].first.get(), 1));
            ++nextPlaneItem;
        }
        // A slot without rewards still adds an empty list, which keeps result positions equal to
        // slot numbers.
        slots.push_back(std::move(stacks));
    }
    return slots;
}

}  // namespace tamrows::configs
