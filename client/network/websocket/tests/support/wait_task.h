#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include "shared/framework/core/task.h"

namespace quarnel::zeph::testing {

// Blocks until the task completes (at most realTimeout) and returns its result or rethrows its
// failure. Tests only: the network thread completes the task.
template <class T>
decltype(auto) WaitFor(const korv::Task<T>& task, std::chrono::milliseconds realTimeout = std::chrono::seconds(20)) {
    auto mutex = std::make_shared<std::mutex>();
    auto done = std::make_shared<std::condition_variable>();
    auto finished = std::make_shared<bool>(false);
    task.OnCompleted([=] {
        std::lock_guard lock(*mutex);
        *finished = true;
        done->notify_all();
    });
    std::unique_lock lock(*mutex);
    if (!done->wait_for(lock, realTimeout, [&] { return *finished; })) {
        throw std::runtime_error("The task did not complete in time.");
    }
    return task.GetResult();
}

}  // namespace quarnel::zeph::testing
