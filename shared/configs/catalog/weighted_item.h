#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/lazy_sequence.h"
#include "shared/framework/core/random.h"
#include "shared/profile/rng.h"

namespace tamrows::configs {

// Something with a relative weight in a weighted pick.
class IWeightedItem {
public:
    virtual ~IWeightedItem() = default;
    virtual float weight() const = 0;
};

// A weighted value of config data. Zero and negative weights are not rejected; they take part in
// the arithmetic as they are.
template <class T>
struct WeightedItem {
    float weight = 0.0f;
    T item{};

    BOOST_DESCRIBE_CLASS(WeightedItem, (), (weight, item), (), ())
};

namespace detail {
template <class T>
float WeightOf(const T& element) {
    if constexpr (requires { element.weight(); }) {
        return element.weight();
    } else {
        return element.weight;
    }
}
}  // namespace detail

// The weighted and uniform picks of the shared rules. Weighted picks draw once from the profile's
// generator (RNG); uniform picks draw from the request's generator (RNG::AsyncRandom). The number
// and order of draws is part of each rule.
class WeightedItemExtensions {
public:
    // The walk of one weighted pick for a drawn r: from the last element down, each element but the
    // first reduces r by its weight and is picked when r is then 0 or less (or NaN); the first
    // element is picked when the walk reaches it. 0 for an empty list.
    template <class T>
    static std::size_t PickIndex(std::span<const T> list, float r) {
        for (std::size_t i = list.size(); i-- > 1;) {
            r -= detail::WeightOf(list[i]);
            if (!(r > 0.0f)) return i;
        }
        return 0;
    }

    // One weighted pick: the total (summed in list order when the cache is exactly 0, and stored
    // back), one draw r = rng.To(total), then PickIndex. An empty list gives index 0 and T's
    // default, and still draws once. `rng` is the profile's generator.
    template <class T>
    static T SelectWeighted(std::span<const T> list, float& cachedTotalWeight, std::int32_t& index, RNG& rng) {
        if (cachedTotalWeight == 0.0f) {
            float total = 0.0f;
            for (const T& element : list) total += detail::WeightOf(element);
            cachedTotalWeight = total;
        }
        const float r = rng.To(cachedTotalWeight);
        if (list.empty()) {
            index = 0;
            return T{};
        }
        const std::size_t picked = PickIndex(list, r);
        index = static_cast<std::int32_t>(picked);
        return list[picked];
    }
    // The same on the current profile's generator.
    template <class T>
    static T SelectWeighted(std::span<const T> list, float& cachedTotalWeight, std::int32_t& index) {
        return SelectWeighted(list, cachedTotalWeight, index, RNG::Instance());
    }

    // SelectWeighted, giving the picked element's item.
    template <class T>
    static T SelectElement(std::span<const WeightedItem<T>> list, float& cachedTotalWeight, std::int32_t& index,
                           RNG& rng) {
        return SelectWeighted(list, cachedTotalWeight, index, rng).item;
    }
    template <class T>
    static T SelectElement(std::span<const WeightedItem<T>> list, float& cachedTotalWeight, std::int32_t& index) {
        return SelectElement(list, cachedTotalWeight, index, RNG::Instance());
    }

    // SelectElement with a total cached on a shared config (every profile reads it): the cache is
    // read and written atomically, and a racing first pick stores the same total.
    template <class T>
    static T SelectElementShared(std::span<const WeightedItem<T>> list, float& sharedTotalWeight, RNG& rng) {
        std::atomic_ref<float> cached(sharedTotalWeight);
        float total = cached.load(std::memory_order_relaxed);
        std::int32_t index = 0;
        T pick = SelectElement(list, total, index, rng);
        cached.store(total, std::memory_order_relaxed);
        return pick;
    }

    // Weighted picks without replacement from the current profile's generator, one per element
    // enumerated, until the list is exhausted; the total is recomputed over the remaining
    // elements at each step. The list is copied when an enumeration starts.
    template <class T>
    static LazySequence<T> SelectElements(std::vector<WeightedItem<T>> list) {
        return LazySequence<T>([list = std::move(list)]() {
            auto working = std::make_shared<std::vector<WeightedItem<T>>>(list);
            auto lastPicked = std::make_shared<std::int32_t>(-1);
            return typename LazySequence<T>::Step([working, lastPicked](T& out) {
                if (*lastPicked >= 0) working->erase(working->begin() + *lastPicked);
                if (working->empty()) return false;
                float total = 0.0f;
                std::int32_t index = 0;
                out = SelectElement(std::span<const WeightedItem<T>>(*working), total, index);
                *lastPicked = index;
                return true;
            });
        });
    }

    // A uniformly random element: one draw Next(count) of the request's generator; T's default
    // for an empty list, without a draw.
    template <class T>
    static T GetRandomItem(std::span<const T> list) {
        if (list.empty()) return T{};
        return list[static_cast<std::size_t>(RNG::AsyncRandom().Next(static_cast<std::int32_t>(list.size())))];
    }

    // A uniformly random element of a sequence in one pass: the first is kept without a draw; the
    // element at position i (from 1) replaces it when a draw Next(i + 1) is 0. n elements cost
    // n - 1 draws; T's default when empty.
    template <class T, class Sequence>
    static T GetRandomItemOfSequence(const Sequence& sequence) {
        T kept{};
        std::int32_t position = 0;
        for (const auto& element : sequence) {
            if (position == 0 || RNG::AsyncRandom().Next(position + 1) == 0) kept = element;
            ++position;
        }
        return kept;
    }

    // min(count, size) distinct elements chosen uniformly (request's generator), yielded from the
    // highest index down: index i is taken without a draw while i < needed, else when a draw
    // Next(i + 1) is below needed.
    template <class T>
    static LazySequence<T> GetRandomElements(std::vector<T> table, std::int32_t count) {
        return LazySequence<T>([table = std::move(table), count]() {
            auto needed = std::make_shared<std::int32_t>(std::min<std::int32_t>(count, static_cast<std::int32_t>(table.size())));
            auto next = std::make_shared<std::int32_t>(static_cast<std::int32_t>(table.size()) - 1);
            return typename LazySequence<T>::Step([table, needed, next](T& out) {
                while (*needed > 0 && *next >= 0) {
                    const std::int32_t i = (*next)--;
                    if (i < *needed || RNG::AsyncRandom().Next(i + 1) < *needed) {
                        --*needed;
                        out = table[static_cast<std::size_t>(i)];
                        return true;
                    }
                }
                return false;
            });
        });
    }
};

}  // namespace tamrows::configs

template <class T>
struct korv::SerializationTraits<tamrows::configs::WeightedItem<T>> {
    static constexpr korv::SharedSerializable sharedSerializable{.valueType = true};
};
