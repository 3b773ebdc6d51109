/*
 * Turns the trader's settings and the player's level into concrete orders and reward stacks.
 * Amounts and multipliers that depend on the level come from threshold lists read through
 * BinarySearch::At, which gives the last entry already reached. Orders and reward slots draw from
 * the same RNG::AsyncRandom, so adding, dropping or moving a draw changes the results that follow
 * for the same seed. GenerateOrder also uses up an entry of the caller's list of remaining
 * difficulties.
 */
#include "shared/configs/catalog/world/trader_data.h"

#include <algorithm>
#include <string>

#include "shared/configs/catalog/exception_extensions.h"
#include "shared/configs/catalog/weighted_item.h"
#include "shared/configs/catalog/world/detail/order_rules.h"
#include "shared/configs/catalog/world/npe_progression.h"
#include "shared/configs/catalog/world/order_records.h"
#include "shared/configs/itemsmap/items_map.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/economy/inventory.h"
#include "shared/profile/rng.h"

namespace tamrows::configs {

Requirement TraderData::requirement() const { return Requirement::NpeRequirement(NewPlayerExperienceProgression::Trader); }

// Without an available advantage the factor is the neutral 1; `advantage` is read only after the
// check has accepted it.
float TraderData::GetAdvantageMultiplier() const {
    return AdvantageUtils::IsAvailable(advantage.get()) ? advantage->multiplier : 1.0f;
}

// The amount stored in `reward` is replaced by the one for the player's level, and is 0 below the
// first threshold.
ItemStack TraderData::RewardSlotReward::Generate() const {
    const std::int32_t amount =
        BinarySearch::At(std::span<const Dependency<std::int32_t>>(countByLevel), Inventory::InstanceReadonly().level).value;
    return reward.WithAmount(amount);
}

std::vector<ItemStack> TraderData::RewardSlot::Generate() const {
    // A negative count gives no stacks, and one above the number of rewards is cut to it. The
    // always rewards and the pool together are therefore enough to fill each stack.
    const auto length = static_cast<std::size_t>(std::clamp(rewardCount, 0, static_cast<std::int32_t>(rewards.size())));
    std::vector<ItemStack> result(length, ItemStack::None);
    std::size_t next = 0;
    std::vector<const RewardSlotReward*> pool;
    std::int32_t total = 0;
    for (const RewardSlotReward& entry : rewards) {
        if (!entry.always) {
            pool.push_back(&entry);
            total = korv::WrapAdd(total, entry.weight);
            continue;
        }
        // Thrown before the first random draw, so a broken slot does not advance the generator.
        if (next >= length) {
            throw korv::AssertionException("Trader reward slot " + std::to_string(slot) + " has more always rewards than its " +
                                           std::to_string(length) + " stacks");
        }
        result[next++] = entry.Generate();
    }
    korv::Random& random = RNG::AsyncRandom();
    while (next < length && !pool.empty()) {
        std::int32_t r = random.Next(total);
        std::size_t picked = 0;
        // Walks the pool until the weights use up r. With weights 3 and 1 the total is 4: r of 0
        // to 2 picks the first, 3 the second. If all weights are 0, the first one left is taken.
        if (total != 0) {
            for (std::size_t i = 0; i < pool.size(); ++i) {
                r -= pool[i]->weight;
                if (r < 0) {
                    picked = i;
                    break;
                }
            }
        }
        result[next++] = pool[picked]->Generate();
        // The picked entry leaves both the total and the pool; otherwise r could run past the
        // remaining weights.
        total = korv::WrapSub(total, pool[picked]->weight);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(picked));
    }
    return result;
}

std::vector<std::shared_ptr<TraderReward>> TraderData::GenerateRewards() const {
    std::vector<std::shared_ptr<TraderReward>> result;
    for (const RewardSlot& entry : rewards) {
        auto reward = std::make_shared<TraderReward>();
        reward->slot = entry.slot;
        reward->rewards = entry.Generate();
        result.push_back(std::move(reward));
    }
    return result;
}

std::shared_ptr<TraderOrder> TraderData::GenerateOrder(const std::vector<std::shared_ptr<TraderOrder>>& existing,
                                                       std::vector<std::int32_t>& remainingDifficulties) const {
    const std::int32_t level = Inventory::InstanceReadonly().level;
    std::int32_t inForce = -1;
    const auto config = BinarySearch::At(std::span<const Dependency<LevelConfig>>(levels), level, inForce);
    if (inForce < 0) ExceptionExtensions::Fail(this, "No trader level settings for level " + std::to_string(level));

    korv::Random& random = RNG::AsyncRandom();
    std::int32_t index = 0;
    // With an empty list, index 0 is used without a draw.
    if (!remainingDifficulties.empty()) {
        const auto k = static_cast<std::size_t>(random.Next(static_cast<std::int32_t>(remainingDifficulties.size())));
        index = remainingDifficulties[k];
        remainingDifficulties.erase(remainingDifficulties.begin() + static_cast<std::ptrdiff_t>(k));
    }
    if (index < 0 || static_cast<std::size_t>(index) >= difficulties.size()) {
        ExceptionExtensions::Fail(this, "No trader difficulty " + std::to_string(index));
    }
    const Difficulty& difficulty = difficulties[static_cast<std::size_t>(index)];

    std::vector<std::shared_ptr<ItemData>> candidates;
    if (ItemsMap* map = ItemsMap::Instance()) {
        const PrecomputedItemsCache& cache = map->Current();
        // std::clamp needs a lower bound no greater than the upper one, so a cache without levels
        // is skipped.
        if (cache.levels() >= 1) {
            for (const auto& item : *cache.TraderItemsAtLevel(std::clamp(level, 1, cache.levels()))) {
                if (!item || !difficulty.itemDifficulty.Contains(item->difficulty) || !item->SafeForGeneratingInOrder(true)) continue;
                const bool named = std::any_of(existing.begin(), existing.end(),
                                               [&](const auto& order) { return order && order->item == item; });
                if (!named) candidates.push_back(item);
            }
        }
    }
    std::shared_ptr<ItemData> item = WeightedItemExtensions::GetRandomItemOfSequence<std::shared_ptr<ItemData>>(candidates);
    if (!item) item = fallbackItem;

    // The item's difficulty selects the count range, so this has to follow the fallback.
    const FloatRange range = detail::Clamped(difficulty.itemCountByDifficulty, item ? item->difficulty : 0);
    const std::int32_t lo = detail::RoundHalfEven(range.min * config.value.requiredItemMultiplier);
    const std::int32_t hi = detail::RoundHalfEven(range.max * config.value.requiredItemMultiplier);
    // Next excludes its upper bound, hence the 1 added: bounds 2 and 5 give 2 to 5.
    const std::int32_t n = random.Next(lo, korv::WrapAdd(hi, 1));
    auto order = std::make_shared<TraderOrder>();
    order->item = std::move(item);
    // An order asks for at least one item, even when the bounds round to 0.
    order->count = n < 2 ? 1 : n;
    order->SendEvent("OrderTraderGenerate");
    return order;
}

}  // namespace tamrows::configs
