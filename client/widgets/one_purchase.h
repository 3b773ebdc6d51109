#pragma once

#include <exception>
#include <vector>

#include "client/kernel/detail/log_failure.h"
#include "engine/core/object_ref.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

namespace detail {
// Sends one Inventory.Buy of the stacks under a screen lock and awaits it; the lock is released in
// every case. Its failure, or null.
korv::Task<std::exception_ptr> BuyUnderScreenLock(std::vector<configs::ItemStack> stacks);
}  // namespace detail

// One purchase at a time for a component (a view or tooltip whose buy button may be tapped twice
// before the answer comes): nothing while `owner.*busy` is set; otherwise sets it, buys the stacks
// under a screen lock and clears it again (when the owner still lives) in every case, so a double
// tap sends one request. A refused purchase is rethrown. True when the stacks were bought and the
// owner still lives. Main thread.
template <class T>
korv::Task<bool> BuyOnce(T& owner, bool T::*busy, std::vector<configs::ItemStack> stacks) {
    if (owner.*busy) co_return false;
    owner.*busy = true;
    const engine::core::ObjectRef<T> self(&owner);
    const std::exception_ptr failure = co_await detail::BuyUnderScreenLock(std::move(stacks));
    T* alive = self.Get();
    if (alive != nullptr) alive->*busy = false;
    if (failure) std::rethrow_exception(failure);
    co_return alive != nullptr;
}

// Runs a task for its effect (a button's purchase, a help popup); a failure is logged.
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
