#pragma once

#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "client/gui/core/screen_controller.h"
#include "client/kernel/detail/log_failure.h"
#include "engine/core/object_ref.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/economy/inventory.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// Sends Inventory.Buy of `stacks` for `owner`, one purchase at a time: false at once while the
// owner's `running` flag is up (a second tap would spend the cash twice); otherwise the flag is
// up and a screen lock held until the answer. A failure releases both and is rethrown, leaving
// the owner as it was; true on success while the owner still exists. Main thread.
template <class T>
korv::Task<bool> BuyUnderScreenLock(T& owner, bool T::*running, std::vector<configs::ItemStack> stacks) {
    if (owner.*running) co_return false;
    owner.*running = true;
    const engine::core::ObjectRef<T> self(&owner);
    const std::shared_ptr<LockInstance> lock = ScreenController::LockScreen();
    auto request = std::make_shared<Inventory::Buy>();
    request->stacks = std::move(stacks);
    std::exception_ptr failure;
    try {
        co_await *request;
    } catch (...) {
        failure = std::current_exception();
    }
    lock->Dispose();
    T* alive = self.Get();
    if (alive != nullptr) alive->*running = false;
    if (failure) std::rethrow_exception(failure);
    co_return alive != nullptr;
}

// Runs a task for its effect; a failure is logged.
inline void RunLogged(korv::Task<void> task) {
    (void)[](korv::Task<void> running) -> korv::Task<void> {
        try {
            co_await running;
        } catch (...) {
            detail::LogFailure(std::current_exception());
        }
    }(std::move(task));
}

}  // namespace tamrows::client
