/*
 * Turns configured drop tables into item stacks, either by weighted picks from blocks or by
 * sampling distinct elements. The Drop methods consume random numbers, so the number and order of
 * their draws shape later results from the same generator, while the GetPossibleDrop methods only
 * read the configuration.
 */
#include "shared/configs/catalog/drop_table.h"

#include <algorithm>

#include "shared/framework/core/arithmetic.h"

namespace tamrows::configs {

ItemStack DropTableBlock::GetOneItem() const { return GetOneItem(RNG::Instance()); }

ItemStack DropTableBlock::GetOneItem(RNG& rng) const {
    return WeightedItemExtensions::SelectElementShared(std::span<const WeightedItem<ItemStack>>(items), sumWeight, rng);
}

std::vector<ItemStack> DropChestSimple::Drop(std::int32_t) const {
    std::vector<ItemStack> merged;
    // Zero or negative iterations give an empty list. Picks are merged without an exists() check,
    // unlike in DropTableSimple.
    for (std::int32_t i = 0; i < iterations; ++i) AddMerged(merged, block.GetOneItem());
    return merged;
}

std::vector<ItemStack> DropChestSimple::GetPossibleDrop() const {
    std::vector<ItemStack> result;
    for (const auto& weighted : block.items) result.push_back(weighted.item);
    return result;
}

std::vector<ItemStack> DropTableSimple::Drop(std::int32_t) const {
    std::vector<ItemStack> result;
    for (const DropTableBlock& b : blocks) {
        const ItemStack pick = b.GetOneItem();
        if (pick.exists()) result.push_back(pick);
    }
    return result;
}

std::vector<ItemStack> DropTableSimple::GetPossibleDrop() const {
    std::vector<ItemStack> result;
    for (const DropTableBlock& b : blocks) {
        for (const auto& weighted : b.items) result.push_back(weighted.item);
    }
    return result;
}

std::vector<ItemStack> DropTableUnique::Drop(std::int32_t) const {
    korv::Random& random = RNG::AsyncRandom();
    // Next excludes its upper bound, so the added 1 makes count.max reachable: {2, 2} draws from 2
    // up to but not including 3, which gives 2.
    const std::int32_t drawn = random.Next(count.min, korv::WrapAdd(count.max, 1));
    const std::int32_t n = std::min(drawn, static_cast<std::int32_t>(elements.size()));
    // The max keeps a negative count from turning into a huge unsigned size.
    std::vector<ItemStack> result(static_cast<std::size_t>(std::max(n, 0)));
    std::int32_t remaining = n;
    // Selection sampling from the last element to the first: position counts the elements still
    // undecided, remaining the picks still to place. Taking one with chance remaining / position
    // gives every element the same overall chance. With 3 elements and n = 2, the third is taken
    // with chance 2/3; if it is skipped, remaining 2 equals position 2 and both others are taken.
    for (std::int32_t position = static_cast<std::int32_t>(elements.size()); position >= 1; --position) {
        const Element& element = elements[static_cast<std::size_t>(position - 1)];
        // A forced pick skips the draw, and it guarantees that all n slots get filled. Once
        // remaining is 0 the comparison cannot succeed, yet every further position still uses up a
        // draw.
        const bool taken = remaining >= position ||
                           static_cast<float>(random.NextDouble()) < static_cast<float>(remaining) / static_cast<float>(position);
        if (!taken) continue;
        ItemStack reward = element.reward;
        // A randomExtra of 3 adds 0 to 3 units; at 0 or below no number is drawn.
        if (element.randomExtra > 0) reward.amount = korv::WrapAdd(reward.amount, random.Next(korv::WrapAdd(element.randomExtra, 1)));
        // Filling from the back undoes the backward walk, so the result keeps the configured
        // order.
        result[static_cast<std::size_t>(remaining - 1)] = reward;
        --remaining;
    }
    return result;
}

std::vector<ItemStack> DropTableUnique::GetPossibleDrop() const {
    std::vector<ItemStack> result;
    for (const Element& element : elements) result.push_back(element.reward);
    return result;
}

void AddMerged(std::vector<ItemStack>& list, const ItemStack& stack) {
    const auto found = std::find(list.begin(), list.end(), stack);
    if (found != list.end()) {
        found->amount = korv::WrapAdd(found->amount, stack.amount);
    } else {
        list.push_back(stack);
    }
}

void AddMerged(std::vector<ItemStack>& list, const std::vector<ItemStack>& stacks) {
    for (const ItemStack& stack : stacks) AddMerged(list, stack);
}

ItemStack FirstStack(const std::vector<ItemStack>& stacks) { return stacks.empty() ? ItemStack::None : stacks.front(); }

}  // namespace tamrows::configs
