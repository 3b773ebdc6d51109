// The trader's requests: a new trader once the last one's cooldown is over (or bought off with
// cash), and an open order filled while the player holds its item, or cancelled.
#include "shared/economy/inventory.h"
#include "shared/modules/home/trader.h"
#include "tools/soak/generators/module_generators.h"
#include "tools/soak/generators/moves.h"

namespace tamrows::soak {

namespace {

using modules::Trader;

// The departure moment itself no longer counts as a visit: with a departure at 1000, the trader is
// there at 999 and gone at 1000.
bool Visiting(const Trader& trader, korv::Timestamp now) { return !trader.departure.IsNull() && now < trader.departure; }

// A drawn open order of a visiting trader and its index; none without orders.
std::optional<std::pair<std::int32_t, std::shared_ptr<TraderOrder>>> DrawnOrder(GeneratorContext& context, const Trader& trader) {
    // This test keeps Pick from drawing out of zero orders and the index below from reading an
    // empty list.
    if (!trader.orders || trader.orders->empty()) return std::nullopt;
    const std::int32_t index = context.Pick(static_cast<std::int32_t>(trader.orders->size()));
    // The slot's pointer may be null, so the callers test it before they use the order.
    return std::pair(index, (*trader.orders)[static_cast<std::size_t>(index)]);
}

std::vector<Move> TraderMoves() {
    std::vector<Move> moves;
    moves.push_back([](GeneratorContext& context) -> std::optional<Candidate> {
        const Trader& trader = Stored<Trader>(context, "Trader");
        // A null departure means no trader has been generated yet, so the first one fits without
        // any wait.
        return Fits(Trader::GenerateTrader{}, trader.departure.IsNull() || trader.NextTraderArriveTime() <= context.now);
    });
    moves.push_back([](GeneratorContext& context) -> std::optional<Candidate> {
        const Trader& trader = Stored<Trader>(context, "Trader");
        const auto order = DrawnOrder(context, trader);
        if (!order) return std::nullopt;
        Trader::CompleteOrder fill;
        fill.orderId = order->first;
        const auto& open = order->second;
        // Each test guards the next dereference, so a null order or an order without an item
        // counts as not held. Holding exactly the asked count is enough.
        const bool held = open && open->item && Stored<Inventory>(context, "Inventory").ItemCount(open->item->itemId) >= open->count;
        return Fits(fill, Visiting(trader, context.now) && held);
    });
    moves.push_back([](GeneratorContext& context) -> std::optional<Candidate> {
        const Trader& trader = Stored<Trader>(context, "Trader");
        const auto order = DrawnOrder(context, trader);
        if (!order) return std::nullopt;
        Trader::CancelOrder cancel;
        cancel.orderId = order->first;
        return Fits(cancel, Visiting(trader, context.now) && order->second != nullptr);
    });
    moves.push_back([](GeneratorContext& context) -> std::optional<Candidate> {
        const Trader& trader = Stored<Trader>(context, "Trader");
        Trader::SpeedupTrader speedup;
        speedup.cash = 1 + context.Pick(30);
        // The speedup fits only in the gap between two traders. With a departure at 1000 and the
        // next arrival at 1600, it fits from 1000 to 1599; at 1600 the first move's new trader
        // fits instead.
        const bool waiting = !trader.departure.IsNull() && trader.departure <= context.now && context.now < trader.NextTraderArriveTime();
        return Fits(speedup, waiting && Stored<Inventory>(context, "Inventory").cash() >= speedup.cash);
    });
    return moves;
}

}  // namespace

std::unique_ptr<ModuleGenerator> MakeTraderGenerator() { return std::make_unique<MovesGenerator>("Trader", 6, TraderMoves()); }

}  // namespace tamrows::soak
