#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/slot_map.h"

namespace tamrows {

// A multiset of item stacks: equal stacks (type, item id and index; never the amount) are merged by
// adding their amounts. The storage is created on first use and shared by copies made after that,
// as a value holding a reference would; a copy made before first use gets storage of its own.
// Enumerates in the dictionary's slot order (insertion order while nothing was removed), each key
// with its summed amount. Not thread-safe.
class ItemStackCollection {
public:
    using Map = korv::SlotMap<configs::ItemStack, std::int32_t>;

    // Forward iterator yielding the stacks with their summed amounts.
    class Enumerator {
    public:
        using value_type = configs::ItemStack;
        using difference_type = std::ptrdiff_t;
        explicit Enumerator(Map::const_iterator position) : position_(position) {}
        configs::ItemStack operator*() const { return position_->first.WithAmount(position_->second); }
        Enumerator& operator++() {
            ++position_;
            return *this;
        }
        Enumerator operator++(int) {
            Enumerator copy = *this;
            ++position_;
            return copy;
        }
        friend bool operator==(const Enumerator& a, const Enumerator& b) { return a.position_ == b.position_; }

    private:
        Map::const_iterator position_;
    };

    // The stored amount for the stack grows by its amount (a new key starts from 0).
    void Add(const configs::ItemStack& stack);
    void Add(std::span<const configs::ItemStack> stacks);
    // False when absent; otherwise subtracts the stack's amount, drops the key below 1, true.
    bool Remove(const configs::ItemStack& stack);
    void Remove(std::span<const configs::ItemStack> stacks);
    // The stored amount, 0 when absent.
    std::int32_t operator[](const configs::ItemStack& key) const;
    // Stores the amount as given.
    void Set(const configs::ItemStack& key, std::int32_t amount);
    bool Contains(const configs::ItemStack& item) const;
    // The number of distinct stacks.
    std::int32_t Count() const noexcept { return amounts ? static_cast<std::int32_t>(amounts->size()) : 0; }
    bool IsReadOnly() const noexcept { return false; }
    void Clear();
    // Writes every element into `array` from `arrayIndex` on (ArgumentException when it does not fit).
    void CopyTo(std::span<configs::ItemStack> array, std::int32_t arrayIndex) const;
    // The elements in order.
    std::vector<configs::ItemStack> ToVector() const;

    Enumerator begin() const;
    Enumerator end() const;

    // Stack equality and hash: the stack's own.
    static bool Equals(const configs::ItemStack& x, const configs::ItemStack& y) noexcept { return x == y; }
    static std::int32_t GetHashCode(const configs::ItemStack& obj) noexcept { return obj.GetHashCode(); }

    // Whether two collections share one storage.
    bool SharesStorageWith(const ItemStackCollection& other) const noexcept {
        return amounts != nullptr && amounts == other.amounts;
    }

private:
    Map& Storage();
    static const Map& EmptyMap();

    std::shared_ptr<Map> amounts;
};

// The stacks grouped: a collection itself (sharing its storage), or a new collection into which
// every stack is added, so equal stacks are merged with summed amounts.
inline ItemStackCollection Group(const ItemStackCollection& stack) { return stack; }
ItemStackCollection Group(std::span<const configs::ItemStack> stack);

}  // namespace tamrows
