#pragma once

#include <exception>
#include <vector>

#include "shared/framework/core/task.h"

namespace quarnel::bundler::detail {

// Finishes once every task has finished; fails with the first failure in list order.
template <class T>
korv::Task<> WhenAll(std::vector<korv::Task<T>> tasks) {
    std::exception_ptr first;
    for (const korv::Task<T>& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

}  // namespace quarnel::bundler::detail
