// The plane's requests: a plane started once the last one's timeout is over (or bought off), a
// slot's cargo delivered while the player holds it, the plane sent with a slot completed, an
// expired plane updated and its rewards collected.
#include "shared/economy/inventory.h"
#include "shared/modules/home/plane.h"
#include "tools/soak/generators/module_generators.h"
#include "tools/soak/generators/moves.h"

namespace tamrows::soak {

namespace {

using modules::Plane;

// The end is exclusive: at the very second of endTime the plane no longer flies, and the update
// move below, which tests endTime <= now, takes over. A null endTime means no flight to deliver
// to.
bool Flying(const Plane& plane, korv::Timestamp now) { return !plane.endTime.IsNull() && !plane.planeSended && now < plane.endTime; }

std::vector<Move> PlaneMoves() {
    std::vector<Move> moves;
    moves.push_back([](GeneratorContext& context) -> std::optional<Candidate> {
        const Plane& plane = Stored<Plane>(context, "Plane");
        const auto config = configs::PlaneData::Instance();
        if (!config) return std::nullopt;
        Plane::Start start;
        // The null test comes first, so the timeout is added only to a real end time. With endTime
        // 100 and a timeout of 30, a start fits from 130 on; the paid branch below covers 100 to
        // 129, and a plane still in the air reaches the last return with false.
        const bool over = plane.endTime.IsNull() || plane.endTime + config->timeout <= context.now;
        // Now and then the timeout is bought off with cash.
        if (!over && !plane.endTime.IsNull() && plane.endTime <= context.now && context.Chance(40)) {
            // Pick counts from zero, so the offer runs from 1 to 20 and is never empty.
            start.cash = 1 + context.Pick(20);
            return Fits(start, Stored<Inventory>(context, "Inventory").cash() >= start.cash);
        }
        // An unpaid start inside the timeout also comes here when the 40 in 100 chance fails, and
        // is then marked as not fitting.
        return Fits(start, over);
    });
    moves.push_back([](GeneratorContext& context) -> std::optional<Candidate> {
        const Plane& plane = Stored<Plane>(context, "Plane");
        if (!plane.slots || plane.slots->empty()) return std::nullopt;
        // The index is drawn rather than the slot itself, because the request names its slot by
        // index.
        const std::int32_t slot = context.Pick(static_cast<std::int32_t>(plane.slots->size()));
        const auto& cargo = (*plane.slots)[static_cast<std::size_t>(slot)];
        if (!cargo || cargo->requiredItems.empty()) return std::nullopt;
        const configs::ItemStack& stack = PickOf(context, cargo->requiredItems);
        Plane::CompleteOrder load;
        load.slotId = slot;
        load.item = stack.ItemId();
        // A stack at zero counts as delivered, as the send move below reads it, so it takes no
        // more cargo. The whole amount must be held: with 5 required, 4 in the inventory is not
        // enough.
        const bool held = stack.amount > 0 && Stored<Inventory>(context, "Inventory").ItemCount(stack.ItemId()) >= stack.amount;
        return Fits(load, Flying(plane, context.now) && held);
    });
    moves.push_back([](GeneratorContext& context) -> std::optional<Candidate> {
        const Plane& plane = Stored<Plane>(context, "Plane");
        bool delivered = false;
        if (plane.slots) {
            for (const auto& slot : *plane.slots) {
                // A null slot counts as an empty list. The conditional makes a temporary vector,
                // which the range loop keeps alive until it ends. One stack at zero in one slot is
                // enough for the plane to be sent.
                for (const configs::ItemStack& stack : slot ? slot->requiredItems : std::vector<configs::ItemStack>{})
                    delivered = delivered || stack.amount == 0;
            }
        }
        return Fits(Plane::Send{}, !plane.planeSended && delivered);
    });
    moves.push_back([](GeneratorContext& context) -> std::optional<Candidate> {
        const Plane& plane = Stored<Plane>(context, "Plane");
        // Once the plane is sent there is nothing left to update, so planeSended rules this out
        // even after the end time.
        return Fits(Plane::Update{}, !plane.endTime.IsNull() && plane.endTime <= context.now && !plane.planeSended);
    });
    moves.push_back([](GeneratorContext& context) -> std::optional<Candidate> {
        return Fits(Plane::CollectReward{}, Stored<Plane>(context, "Plane").HasUnreceivedReward());
    });
    return moves;
}

}  // namespace

std::unique_ptr<ModuleGenerator> MakePlaneGenerator() { return std::make_unique<MovesGenerator>("Plane", 6, PlaneMoves()); }

}  // namespace tamrows::soak
