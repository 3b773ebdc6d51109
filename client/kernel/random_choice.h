#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#include "client/kernel/engine_seams.h"

// Random choice with the global random value (Engine::RandomValue). Main thread only.
namespace tamrows::client {

// The default value for an empty list, the only element of a one-element list (nothing drawn),
// else the element at floor(value * count), kept below count.
template <class T>
T Random(std::span<const T> list) {
    if (list.empty()) return T{};
    if (list.size() == 1) return list[0];
    auto index = static_cast<std::size_t>(Engine::RandomValue() * static_cast<float>(list.size()));
    if (index >= list.size()) index = list.size() - 1;
    return list[index];
}

// A lazy choice of count elements without repetition, in the collection's order (selection
// sampling): each element is taken when as many are still needed as are left, else when a drawn
// value is below needed / left. Every walk draws anew. The collection must outlive the range.
template <class T>
class RandomSublistRange {
public:
    RandomSublistRange(std::span<const T> items, std::int32_t count) : items_(items), count_(count) {}

    class iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        iterator(std::span<const T> items, std::int32_t needed) : items_(items), needed_(needed) { Advance(); }
        const T& operator*() const { return items_[current_]; }
        iterator& operator++() {
            Advance();
            return *this;
        }
        void operator++(int) { Advance(); }
        friend bool operator==(const iterator& it, std::default_sentinel_t) { return it.done_; }

    private:
        void Advance() {
            while (next_ < items_.size()) {
                const auto left = static_cast<std::int64_t>(items_.size() - next_);
                const std::size_t index = next_++;
                if (needed_ >= left || Engine::RandomValue() < static_cast<float>(needed_) / static_cast<float>(left)) {
                    --needed_;
                    current_ = index;
                    return;
                }
            }
            done_ = true;
        }

        std::span<const T> items_;
        std::int64_t needed_ = 0;
        std::size_t next_ = 0;
        std::size_t current_ = 0;
        bool done_ = false;
    };

    iterator begin() const { return iterator(items_, count_); }
    std::default_sentinel_t end() const { return {}; }

private:
    std::span<const T> items_;
    std::int32_t count_;
};

template <class T>
RandomSublistRange<T> RandomSublist(std::span<const T> collection, std::int32_t count) {
    return RandomSublistRange<T>(collection, count);
}

}  // namespace tamrows::client
