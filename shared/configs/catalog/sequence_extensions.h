#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/lazy_sequence.h"
#include "shared/profile/rng.h"

namespace tamrows {

// Small operations over arrays, lists and sequences of the shared game logic. Rules depend on the
// exact tie, index and draw behaviour given for each; a null array is passed as an empty span.
class Extensions {
public:
    // T's default for an empty array; element 0 below 0, the last element at or past the end.
    template <class T>
    static T GetClamped(std::span<const T> arr, std::int32_t index) {
        if (arr.empty()) return T{};
        if (index < 0) return arr.front();
        if (static_cast<std::size_t>(index) >= arr.size()) return arr.back();
        return arr[static_cast<std::size_t>(index)];
    }
    // The element at the index wrapped into 0 .. count - 1 (also for negative indexes: -1 is the
    // last element); T's default for an empty list.
    template <class T>
    static T GetLooped(std::span<const T> arr, std::int32_t index) {
        if (arr.empty()) return T{};
        const auto count = static_cast<std::int64_t>(arr.size());
        std::int64_t wrapped = static_cast<std::int64_t>(index) % count;
        if (wrapped < 0) wrapped += count;
        return arr[static_cast<std::size_t>(wrapped)];
    }
    // True with the element for 0 <= index < size; otherwise false with T's default.
    template <class T>
    static bool GetChecked(std::span<const T> arr, std::int32_t index, T& result) {
        if (index >= 0 && static_cast<std::size_t>(index) < arr.size()) {
            result = arr[static_cast<std::size_t>(index)];
            return true;
        }
        result = T{};
        return false;
    }
    // The element for 0 <= index < size, else `def`.
    template <class T>
    static T GetOrDefault(std::span<const T> arr, std::int32_t index, T def = T{}) {
        return index >= 0 && static_cast<std::size_t>(index) < arr.size() ? arr[static_cast<std::size_t>(index)] : def;
    }
    // A new array of the same elements.
    template <class T>
    static std::vector<T> ShallowCopy(std::span<const T> source) {
        return std::vector<T>(source.begin(), source.end());
    }
    // a's elements followed by b's (a or b alone when the other is empty).
    template <class T>
    static std::vector<T> Concat(std::span<const T> a, std::span<const T> b) {
        std::vector<T> result(a.begin(), a.end());
        result.insert(result.end(), b.begin(), b.end());
        return result;
    }

    // Inserts into a sorted list at the binary search's insertion point, or replaces the element
    // that compares equal, so no two elements compare equal. `less` defaults to T's operator<.
    template <class T, class Less = std::less<T>>
    static void AddSorted(std::vector<T>& list, T value, Less less = Less{}) {
        const auto position = std::lower_bound(list.begin(), list.end(), value, less);
        if (position != list.end() && !less(value, *position)) {
            *position = std::move(value);
        } else {
            list.insert(position, std::move(value));
        }
    }
    // Appends and answers true when no element equals the value; else false and no change.
    template <class T>
    static bool AddUnique(std::vector<T>& list, T value) {
        if (std::find(list.begin(), list.end(), value) != list.end()) return false;
        list.push_back(std::move(value));
        return true;
    }
    // Removes the first element once when the list holds maxSize or more, then appends.
    template <class T>
    static void AddWithSizeLimit(std::vector<T>& list, T value, std::int32_t maxSize) {
        if (static_cast<std::int64_t>(list.size()) >= maxSize && !list.empty()) list.erase(list.begin());
        list.push_back(std::move(value));
    }

    // Partial shuffle on the request's generator: k = min(elements, count); for i = k - 1 down to
    // 0, j = Next(i, count) and entries i and j swap. Exactly k draws; none when k < 1.
    template <class T>
    static void Shuffle(std::vector<T>& list, std::int32_t elements = std::numeric_limits<std::int32_t>::max()) {
        korv::Random& random = RNG::AsyncRandom();
        const auto n = static_cast<std::int32_t>(list.size());
        const std::int32_t k = std::min(elements, n);
        for (std::int32_t i = k - 1; i >= 0; --i) {
            const std::int32_t j = random.Next(i, n);
            if (j != i) std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
        }
    }

    // Sorts ascending by a key computed once per element in list order. The sort is stable, so
    // client and server agree on the order of equal keys.
    template <class T, class KeyOf>
    static void SortBy(std::vector<T>& list, KeyOf keyOf) {
        using Key = std::invoke_result_t<KeyOf&, const T&>;
        std::vector<std::pair<Key, T>> keyed;
        keyed.reserve(list.size());
        for (auto& element : list) keyed.emplace_back(keyOf(element), std::move(element));
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < list.size(); ++i) list[i] = std::move(keyed[i].second);
    }

    // The element with the greatest key (the first of equal keys); T's default when empty.
    template <class T, class Range, class Selector>
    static T HighestOrDefault(const Range& list, Selector selector) {
        return Best<T>(list, selector, [](const auto& key, const auto& best) { return best < key; });
    }
    // The element with the smallest key (the first of equal keys); T's default when empty.
    template <class T, class Range, class Selector>
    static T LowestOrDefault(const Range& list, Selector selector) {
        return Best<T>(list, selector, [](const auto& key, const auto& best) { return key < best; });
    }

    // The selector's results that are set (a null pointer or an empty optional is left out), lazily,
    // in order; the selector runs once per element reached.
    template <class TTo, class TFrom, class Selector>
    static configs::LazySequence<TTo> SelectNotNull(std::vector<TFrom> from, Selector selector) {
        return SelectWhere<TTo>(std::move(from), [selector](const TFrom& x) {
            auto result = selector(x);
            const bool set = static_cast<bool>(result);
            return std::pair<bool, TTo>(set, set ? TTo(std::move(result)) : TTo{});
        });
    }
    // The second item of selector(x) for each x whose first item is true, lazily, in order.
    template <class TTo, class TFrom, class Selector>
    static configs::LazySequence<TTo> SelectWhere(std::vector<TFrom> from, Selector selector) {
        return configs::LazySequence<TTo>([from = std::move(from), selector]() {
            auto position = std::make_shared<std::size_t>(0);
            return typename configs::LazySequence<TTo>::Step([from, selector, position](TTo& out) {
                while (*position < from.size()) {
                    auto [keep, value] = selector(from[(*position)++]);
                    if (keep) {
                        out = std::move(value);
                        return true;
                    }
                }
                return false;
            });
        });
    }

    // The text form of every stack joined with the separator ("" for none); fails where a
    // stack's text form does.
    static std::string ToDebugString(std::span<const configs::ItemStack> stacks, std::string_view separator = "; ") {
        std::string text;
        for (std::size_t i = 0; i < stacks.size(); ++i) {
            if (i > 0) text += separator;
            text += stacks[i].ToString();
        }
        return text;
    }

private:
    template <class T, class Range, class Selector, class Better>
    static T Best(const Range& list, Selector& selector, Better better) {
        using Key = std::decay_t<std::invoke_result_t<Selector&, const T&>>;
        std::optional<Key> bestKey;
        T best{};
        for (const auto& element : list) {
            Key key = selector(element);
            if (!bestKey || better(key, *bestKey)) {
                bestKey = std::move(key);
                best = element;
            }
        }
        return best;
    }
};

}  // namespace tamrows
