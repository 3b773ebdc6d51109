/*
 * Merges item stacks into a map from stack to summed amount, held through a shared pointer that
 * stays null until the first write. Writers go through Storage, which creates the map, while
 * reads, removal and clearing treat a null pointer as an empty collection. Once the map exists, a
 * change made through one copy shows in every copy sharing it.
 */
#include "shared/economy/item_stack_collection.h"

#include "shared/framework/core/arithmetic.h"
#include "shared/framework/versioning/version_errors.h"

namespace tamrows {

using configs::ItemStack;

ItemStackCollection::Map& ItemStackCollection::Storage() {
    if (!amounts) amounts = std::make_shared<Map>();
    return *amounts;
}

const ItemStackCollection::Map& ItemStackCollection::EmptyMap() {
    static const Map empty;
    return empty;
}

void ItemStackCollection::Add(const ItemStack& stack) {
    // Indexing inserts a missing key with 0, so first and repeated adds take the same path.
    std::int32_t& amount = Storage()[stack];
    amount = korv::WrapAdd(amount, stack.amount);
}

void ItemStackCollection::Add(std::span<const ItemStack> stacks) {
    for (const ItemStack& stack : stacks) Add(stack);
}

bool ItemStackCollection::Remove(const ItemStack& stack) {
    if (!amounts) return false;
    const auto found = amounts->find(stack);
    if (found == amounts->end()) return false;
    const std::int32_t rest = korv::WrapSub(found->second, stack.amount);
    // With 5 stored, removing 3 leaves 2, while removing 5 or 7 drops the key. Both return true,
    // so a shortfall is not reported.
    if (rest < 1) {
        amounts->erase(stack);
    } else {
        found->second = rest;
    }
    return true;
}

void ItemStackCollection::Remove(std::span<const ItemStack> stacks) {
    for (const ItemStack& stack : stacks) Remove(stack);
}

std::int32_t ItemStackCollection::operator[](const ItemStack& key) const {
    if (!amounts) return 0;
    const auto found = amounts->find(key);
    return found == amounts->end() ? 0 : found->second;
}

// Unlike Remove, this keeps amounts below 1: a key set to 0 still counts in Contains and Count.
void ItemStackCollection::Set(const ItemStack& key, std::int32_t amount) { Storage()[key] = amount; }

bool ItemStackCollection::Contains(const ItemStack& item) const { return amounts && amounts->contains(item); }

void ItemStackCollection::Clear() {
    if (amounts) amounts->clear();
}

void ItemStackCollection::CopyTo(std::span<ItemStack> array, std::int32_t arrayIndex) const {
    // The negative test must come before the cast to an unsigned type. Three elements from index 2
    // need an array of 5; with 4 this throws before anything is written.
    if (arrayIndex < 0 || static_cast<std::size_t>(arrayIndex) + static_cast<std::size_t>(Count()) > array.size()) {
        throw korv::ArgumentException("arrayIndex", "Destination array is not long enough.");
    }
    std::size_t position = static_cast<std::size_t>(arrayIndex);
    for (const ItemStack& stack : *this) array[position++] = stack;
}

std::vector<ItemStack> ItemStackCollection::ToVector() const {
    std::vector<ItemStack> result;
    for (const ItemStack& stack : *this) result.push_back(stack);
    return result;
}

ItemStackCollection::Enumerator ItemStackCollection::begin() const {
    // With no storage, begin and end must both come from the same static empty map, as iterators
    // of different containers cannot be compared.
    return Enumerator(amounts ? amounts->cbegin() : EmptyMap().cbegin());
}

ItemStackCollection::Enumerator ItemStackCollection::end() const {
    return Enumerator(amounts ? amounts->cend() : EmptyMap().cend());
}

ItemStackCollection Group(std::span<const ItemStack> stack) {
    ItemStackCollection collection;
    collection.Add(stack);
    return collection;
}

}  // namespace tamrows
