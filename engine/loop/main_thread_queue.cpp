/*
 * Collects callables from several threads for the one that drains them. A post goes to the live
 * lists, or to the held lists when a hold is on and the caller is not the owner; ReleaseHeld moves
 * held work over, and Drain takes the live lists whole. One mutex guards the lists and hold_, and
 * no callable runs under it.
 */
#include "engine/loop/main_thread_queue.h"

#include <utility>


#include "engine/core/log.h"

namespace engine::loop {

void MainThreadQueue::Post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    if (hold_ && std::this_thread::get_id() != owner_) {
        heldActions_.push_back(std::move(fn));
        return;
    }
    actions_.push_back(std::move(fn));
    posted_.store(true, std::memory_order_release);
}

void MainThreadQueue::PostCompletion(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    if (hold_ && std::this_thread::get_id() != owner_) {
        heldCompletions_.push_back(std::move(fn));
        return;
    }
    completions_.push_back(std::move(fn));
    posted_.store(true, std::memory_order_release);
}

void MainThreadQueue::HoldOtherThreads(bool hold) {
    {
        std::lock_guard lock(mutex_);
        hold_ = hold;
    }
    // ReleaseHeld locks mutex_ itself and std::mutex is not recursive, so the lock above must be
    // gone by now.
    if (!hold) ReleaseHeld();
}

void MainThreadQueue::ReleaseHeld() {
    // This leaves hold_ as it is: while the hold is on, later posts from other threads wait for
    // the next release.
    std::lock_guard lock(mutex_);
    if (heldActions_.empty() && heldCompletions_.empty()) return;
    for (auto& fn : heldActions_) actions_.push_back(std::move(fn));
    for (auto& fn : heldCompletions_) completions_.push_back(std::move(fn));
    heldActions_.clear();
    heldCompletions_.clear();
    posted_.store(true, std::memory_order_release);
}

void MainThreadQueue::Drain() {
    if (!posted_.load(std::memory_order_acquire)) return;
    std::vector<std::function<void()>> actions;
    std::vector<std::function<void()>> completions;
    {
        std::lock_guard lock(mutex_);
        // Swapping lets the callables run unlocked, so they may post. If the first of 3 actions
        // posts a fourth, it lands in the emptied member, sets posted_ again and runs in the next
        // drain.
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
