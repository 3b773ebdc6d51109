#pragma once

#include <chrono>
#include <future>
#include <memory>

#include "shared/framework/core/task.h"

namespace quarnel::zeph::testing {

// Blocks until the task completes (it may complete on another thread); false after the time-out.
template <class T>
bool WaitFor(const korv::Task<T>& task, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    auto done = std::make_shared<std::promise<void>>();
    auto future = done->get_future();
    task.OnCompleted([done] { done->set_value(); });
    return future.wait_for(timeout) == std::future_status::ready;
}

}  // namespace quarnel::zeph::testing
