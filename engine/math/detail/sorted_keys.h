#pragma once

#include <algorithm>
#include <vector>

namespace engine::math::detail {

// Sorts keys by their `time`, keeping the given order of equal times.
template <class Key>
void SortByTime(std::vector<Key>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Index of the first key whose time is above `time`.
template <class Key>
std::size_t UpperKey(const std::vector<Key>& keys, float time) {
    return static_cast<std::size_t>(
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; }) -
        keys.begin());
}

// Inserts `key` after the keys of the same or an earlier time.
template <class Key>
void InsertByTime(std::vector<Key>& keys, const Key& key) {
    keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(UpperKey(keys, key.time)), key);
}

}  // namespace engine::math::detail
