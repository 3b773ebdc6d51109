#pragma once

#include <cstdint>
#include <span>

#include <boost/describe/class.hpp>

namespace tamrows {

// An entry of a level or threshold table: its integer threshold. Tables keep their entries in
// ascending key order.
class IBinarySearchable {
public:
    virtual ~IBinarySearchable() = default;
    virtual std::int32_t key() const = 0;
};

// The generic table entry: a threshold paired with a value. Converts to its value; a value alone
// makes an entry with key 0.
template <class T>
struct Dependency {
    std::int32_t key = 0;
    T value{};

    Dependency() = default;
    Dependency(std::int32_t entryKey, T entryValue) : key(entryKey), value(std::move(entryValue)) {}
    // NOLINTNEXTLINE(google-explicit-constructor): a value is an entry of key 0.
    Dependency(T entryValue) : value(std::move(entryValue)) {}
    operator const T&() const noexcept { return value; }

    BOOST_DESCRIBE_CLASS(Dependency, (), (key, value), (), ())
};

namespace detail {
template <class T>
std::int32_t KeyOf(const T& entry) {
    if constexpr (requires { entry.key(); }) {
        return entry.key();
    } else {
        return entry.key;
    }
}
}  // namespace detail

// Lookups in threshold tables: the entry in force for a number is the last one whose key is not
// above it. Pure functions over immutable config data.
class BinarySearch {
public:
    // The position of the entry in force for `key`, or -1 when even the first key is above it.
    // The last entry is tested first, so a key at or above the table's top costs one comparison.
    template <class T>
    static std::int32_t FindIndex(std::span<const T> items, std::int32_t key) {
        if (items.empty()) return -1;
        std::int32_t hi = static_cast<std::int32_t>(items.size()) - 1;
        if (detail::KeyOf(items[static_cast<std::size_t>(hi)]) <= key) return hi;
        std::int32_t lo = 0;
        while (true) {
            const std::int32_t mid = (lo + hi) / 2;
            const std::int32_t midKey = detail::KeyOf(items[static_cast<std::size_t>(mid)]);
            if (midKey > key) {
                hi = mid - 1;
                if (lo >= mid) return hi;
            } else if (midKey == key) {
                return mid;
            } else {
                if (mid >= hi) return hi;
                lo = mid + 1;
            }
        }
    }
    // The entry in force for `key`, or `starting`; `index` receives the position (or -1).
    template <class T>
    static T At(std::span<const T> items, std::int32_t key, std::int32_t& index, T starting = T{}) {
        index = FindIndex(items, key);
        return index < 0 ? starting : items[static_cast<std::size_t>(index)];
    }
    template <class T>
    static T At(std::span<const T> items, std::int32_t key, T starting = T{}) {
        std::int32_t index = 0;
        return At(items, key, index, std::move(starting));
    }
    // The entry in force for the current player's level; `starting` for an empty table (the level
    // is then not read).
    template <class T>
    static T AtCurrentLevel(std::span<const T> items, T starting = T{}) {
        if (items.empty()) return starting;
        return At(items, CurrentLevel(), std::move(starting));
    }

private:
    // The current profile's Inventory level, read without taking it for writing.
    static std::int32_t CurrentLevel();
};

}  // namespace tamrows
