#include "client/localhost/detail/script_steps.h"

#include <algorithm>
#include <memory>

#include "client/localhost/detail/stored_modules.h"
#include "shared/economy/inventory.h"
#include "shared/modules/home/orderboard.h"

namespace tamrows::client {

namespace {

using detail::ReadModule;

// The order in the board's slot, or null (an empty slot or a board without it).
std::shared_ptr<Order> OrderIn(const modules::Orderboard& board, std::size_t slot) {
    const auto slots = board.Slots();
    return slot < slots.size() ? slots[slot] : nullptr;
}

// Whether the player holds everything the order in the slot asks for.
bool CanCollect(const korv::ProfileData& profile, std::size_t slot) {
    const std::shared_ptr<Order> order = OrderIn(ReadModule<modules::Orderboard>(profile, "Orderboard"), slot);
    if (!order) return false;
    const Inventory inventory = ReadModule<Inventory>(profile, "Inventory");
    return std::all_of(order->required.begin(), order->required.end(), [&](const configs::ItemStack& stack) {
        return inventory.ItemCount(stack.ItemId()) >= stack.amount;
    });
}

}  // namespace

void detail::AddOrderCollections(std::vector<ScriptCommand>& script) {
    // Completes the order of the board's first slot twice while the player holds what it asks for
    // (the new-player experience's first orders, whose experience takes the player to the level
    // where orders can be thrown away).
    for (const char* name : {"collect an order", "collect the next order"}) {
        modules::Orderboard::CollectOrder collect;
        collect.id = 0;
        script.push_back(ScriptCommand::Of(name, collect));
        script.back().applies = [](const korv::ProfileData& profile) { return CanCollect(profile, 0); };
    }
}

void detail::AddOrderThrowAway(std::vector<ScriptCommand>& script) {
    // Throws the last order of the first board away once the level allows it; its replacement waits
    // out the board's cooldown, so a continued profile does not throw it away again.
    constexpr std::int32_t kCancelLevel = 4;
    modules::Orderboard::ResetOrder reset;
    reset.id = 2;
    script.push_back(ScriptCommand::Of("throw an order away", reset));
    script.back().applies = [](const korv::ProfileData& profile) {
        const std::shared_ptr<Order> order = OrderIn(ReadModule<modules::Orderboard>(profile, "Orderboard"), 2);
        return order && order->cooldown.IsNull() && ReadModule<Inventory>(profile, "Inventory").level >= kCancelLevel;
    };
}

}  // namespace tamrows::client
