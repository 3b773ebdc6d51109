// The animals' requests: products collected when ready (or bought with cash), an animal reset
// once it has produced, and the animals restarted with a few products ready.
#include "shared/configs/catalog/world/production.h"
#include "shared/economy/inventory.h"
#include "shared/modules/home/animals.h"
#include "tools/soak/generators/home_buildings.h"
#include "tools/soak/generators/module_generators.h"
#include "tools/soak/generators/moves.h"

namespace tamrows::soak {

namespace {

using modules::Animals;

using Pens = std::vector<std::pair<SceneId, std::shared_ptr<configs::AnimalData>>>;

// The pens are listed once, and each move keeps its own copy because it runs after this function's
// list is gone. With no pens there are no moves, so none draws from an empty list.
std::vector<Move> AnimalsMoves() {
    const Pens pens = HomeBuildings<configs::AnimalData>();
    std::vector<Move> moves;
    if (pens.empty()) return moves;
    moves.push_back([pens](GeneratorContext& context) -> std::optional<Candidate> {
        const auto& [id, kind] = PickOf(context, pens);
        Animals::Collect collect;
        collect.animal = id;
        collect.count = 1 + context.Pick(3);
        const auto record = BuildingRecord<modules::AnimalEntity>(Stored<Animals>(context, "Animals"), id);
        const Inventory& inventory = Stored<Inventory>(context, "Inventory");
        const bool fed = kind->food && inventory.ItemCount(kind->food->itemId) >= collect.count;
        // With 5 charges and a record count of 3, collecting 2 more fits and 3 does not. A missing
        // record passes here only so that null is not read; the final verdict refuses it.
        const bool charged = !record || record->count + collect.count <= kind->recipeCharges;
        if (context.Chance(25)) collect.cash = 1 + context.Pick(10);
        // Cash replaces the wait: a paid collect checks the balance alone, while an unpaid one
        // needs the full duration for each product asked, so 3 products at 10 minutes each are
        // ready 30 minutes after the start.
        const bool ready = collect.cash > 0 ? inventory.cash() >= collect.cash
                                            : !record || context.now - record->start >= kind->recipeDuration * collect.count;
        return Fits(collect, record && fed && charged && ready);
    });
    moves.push_back([pens](GeneratorContext& context) -> std::optional<Candidate> {
        const auto& [id, kind] = PickOf(context, pens);
        Animals::RechargeAnimal reset;
        reset.id = id;
        const Animals& module = Stored<Animals>(context, "Animals");
        const auto record = BuildingRecord<modules::AnimalEntity>(module, id);
        const std::int32_t index = module.CountActiveOfType(*kind);
        // The number of active animals of this kind indexes the price list, so 2 active ones read
        // entry 2, the third. A number past the end leaves the reset unpriced, and the
        // short-circuit below then keeps the subscript from running.
        const bool priced = index >= 0 && static_cast<std::size_t>(index) < kind->perInstanceData.size();
        const bool affordable = priced && Stored<Inventory>(context, "Inventory").Enough(kind->perInstanceData[static_cast<std::size_t>(index)].resetCost);
        return Fits(reset, record && record->count > 0 && affordable);
    });
    moves.push_back([pens](GeneratorContext& context) -> std::optional<Candidate> {
        const auto& [id, kind] = PickOf(context, pens);
        Animals::RestartAnimals restart;
        restart.counts.Set(id, context.Pick(kind->queueCount + 1));
        return Fits(restart, BuildingRecord<modules::AnimalEntity>(Stored<Animals>(context, "Animals"), id) != nullptr);
    });
    return moves;
}

}  // namespace

std::unique_ptr<ModuleGenerator> MakeAnimalsGenerator() { return std::make_unique<MovesGenerator>("Animals", 6, AnimalsMoves()); }

}  // namespace tamrows::soak
