/*
 * Buys item stacks while the screen is locked and returns a failure as a value instead of throwing
 * it.
 */
#include "client/widgets/one_purchase.h"

#include <memory>

#include "client/gui/core/screen_controller.h"
#include "shared/economy/inventory.h"

namespace tamrows::client::detail {

korv::Task<std::exception_ptr> BuyUnderScreenLock(std::vector<configs::ItemStack> stacks) {
    const std::shared_ptr<LockInstance> lock = ScreenController::LockScreen();
    auto request = std::make_shared<Inventory::Buy>();
    request->stacks = std::move(stacks);
    std::exception_ptr failure;
    try {
        co_await *request;
    } catch (...) {
        failure = std::current_exception();
    }
    // Everything thrown is caught above, so the lock also ends after a refusal.
    lock->Dispose();
    co_return failure;
}

}  // namespace tamrows::client::detail
