// The order board's requests: an order filled while the player holds what it asks, one thrown
// away once the level allows it, and a thrown-away order's cooldown bought off.
#include "shared/economy/inventory.h"
#include "shared/modules/home/orderboard.h"
#include "tools/soak/generators/module_generators.h"
#include "tools/soak/generators/moves.h"

namespace tamrows::soak {

namespace {

using modules::Orderboard;

// A drawn slot of the stored board and its order (null for an empty slot); none for a board never
// filled.
std::optional<std::pair<std::int32_t, std::shared_ptr<Order>>> DrawnSlot(GeneratorContext& context, const Orderboard& board) {
    const auto slots = board.Slots();
    if (slots.empty()) return std::nullopt;
    const std::int32_t slot = context.Pick(static_cast<std::int32_t>(slots.size()));
    return std::pair(slot, slots[static_cast<std::size_t>(slot)]);
}

bool CoolingDown(const Order& order, korv::Timestamp now) { return !order.cooldown.IsNull() && now < order.cooldown; }

std::vector<Move> OrderboardMoves() {
    std::vector<Move> moves;
    moves.push_back([](GeneratorContext& context) -> std::optional<Candidate> {
        const Orderboard& board = Stored<Orderboard>(context, "Orderboard");
        const auto slot = DrawnSlot(context, board);
        if (!slot) return std::nullopt;
        Orderboard::CollectOrder collect;
        collect.id = slot->first;
        const auto& order = slot->second;
        const Inventory& inventory = Stored<Inventory>(context, "Inventory");
        const bool held = order && inventory.Enough(std::span<const configs::ItemStack>(order->required), false);
        return Fits(collect, held && !CoolingDown(*order, context.now));
    });
    moves.push_back([](GeneratorContext& context) -> std::optional<Candidate> {
        const Orderboard& board = Stored<Orderboard>(context, "Orderboard");
        const auto slot = DrawnSlot(context, board);
        if (!slot) return std::nullopt;
        Orderboard::ResetOrder reset;
        reset.id = slot->first;
        const auto& order = slot->second;
        return Fits(reset, order && order->CanCancel() && !CoolingDown(*order, context.now));
    });
    moves.push_back([](GeneratorContext& context) -> std::optional<Candidate> {
        const Orderboard& board = Stored<Orderboard>(context, "Orderboard");
        const auto slot = DrawnSlot(context, board);
        if (!slot) return std::nullopt;
        Orderboard::SpeedupCooldown speedup;
        speedup.id = slot->first;
        speedup.cash = 1 + context.Pick(10);
        const auto& order = slot->second;
        const bool& affordable = Stored<Inventory>(context, "Inventory").cash() >= speedup.cash;
        return Fits(speedup, order && CoolingDown(*order, context.now) && affordable);
    });
    return moves;
}

}  // namespace

std::unique_ptr<ModuleGenerator> MakeOrderboardGenerator() {
    return std::make_unique<MovesGenerator>("Orderboard", 8, OrderboardMoves());
}

}  // namespace tamrows::soak
