#pragma once

#include <algorithm>
#include <memory>
#include <vector>

namespace tamrows::client {

// A sorted list made on first use: elements stand in ascending order of the comparer given to Add
// (a strict "less" predicate); Take removes the greatest. Copies share the list once it exists.
// Main thread only.
template <class T>
class WrappedSortedList {
public:
    // Inserts the element in order; among equal elements the order is not specified.
    template <class Less = std::less<T>>
    void Add(T element, Less less = Less()) {
        if (!list) {
            list = std::make_shared<std::vector<T>>();
            list->push_back(std::move(element));
            return;
        }
        auto at = std::lower_bound(list->begin(), list->end(), element, less);
        list->insert(at, std::move(element));
    }

    // Removes the last (greatest) element into value and gives true; false and the default value
    // when there is none.
    bool Take(T& value) {
        if (!list || list->empty()) {
            value = T();
            return false;
        }
        value = std::move(list->back());
        list->pop_back();
        return true;
    }

    // True when there is no list or no element.
    bool empty() const { return !list || list->empty(); }

    // All elements, greatest first; the wrapper is left without a list.
    std::vector<T> TakeAll() {
        if (!list) return {};
        auto taken = std::move(list);
        std::reverse(taken->begin(), taken->end());
        return std::move(*taken);
    }

    // Removes every element and keeps the list.
    void Clear() {
        if (list) list->clear();
    }

    // The elements in ascending order, or none until the first Add.
    std::shared_ptr<std::vector<T>> list;
};

}  // namespace tamrows::client
