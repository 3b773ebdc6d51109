#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "shared/framework/core/task.h"

// Array growth and sequence walks.
namespace tamrows::client::ArrayUtils {

// A missing array becomes a one-element array holding value; otherwise value is appended.
template <class T>
void Add(std::optional<std::vector<T>>& array, T value) {
    if (!array) array.emplace();
    array->push_back(std::move(value));
}

// Calls action for each element in order.
template <class Range, class F>
void Foreach(const Range& sequence, F&& action) {
    for (const auto& element : sequence) action(element);
}

// Calls action with each element and its index from 0.
template <class Range, class F>
void ForeachIndexed(const Range& sequence, F&& action) {
    std::int32_t index = 0;
    for (const auto& element : sequence) action(element, index++);
}

// Fire and forget: runs function on each element in order, awaiting each task before the next; it
// returns to the caller at the first wait. A failure ends the walk; the returned task carries it.
template <class Range, class F>
korv::Task<void> ForeachAsync(Range sequence, F function) {
    for (const auto& element : sequence) co_await function(element);
}

}  // namespace tamrows::client::ArrayUtils
