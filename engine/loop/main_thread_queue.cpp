#include "engine/loop/main_thread_queue.h"

#include <utility>

#include "engine/core/log.h"

namespace engine::loop {

void MainThreadQueue::Post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    actions_.push_back(std::move(fn));
    posted_.store(true, std::memory_order_release);
}

void MainThreadQueue::PostCompletion(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    completions_.push_back(std::move(fn));
    posted_.store(true, std::memory_order_release);
}

void MainThreadQueue::Drain() {
    if (!posted_.load(std::memory_order_acquire)) return;
    std::vector<std::function<void()>> actions;
    std::vector<std::function<void()>> completions;
    {
        std::lock_guard lock(mutex_);
        actions.swap(actions_);
        completions.swap(completions_);
        posted_.store(false, std::memory_order_relaxed);
    }
    for (const auto& fn : actions) core::RunLogged(fn, "[MainThreadQueue] posted action");
    for (const auto& fn : completions) core::RunLogged(fn, "[MainThreadQueue] operation callback");
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return actions_.size() + completions_.size();
}

}  // namespace engine::loop
