// The lucky draw's screen marks: the screen shown and which tutorial was seen.
#include "shared/modules/commerce/gacha.h"
#include "tools/soak/generators/module_generators.h"
#include "tools/soak/generators/moves.h"

namespace tamrows::soak {

namespace {

using modules::Gacha;

std::vector<Move> GachaMoves() {
    std::vector<Move> moves;
    moves.push_back([](GeneratorContext& context) -> std::optional<Candidate> {
        Gacha::MarkShown shown;
        shown.screenShown = context.Chance(50);
        shown.buyTutor = context.Chance(50);
        return Fits(shown);
    });
    return moves;
}

}  // namespace

std::unique_ptr<ModuleGenerator> MakeGachaGenerator() { return std::make_unique<MovesGenerator>("Gacha", 2, GachaMoves()); }

}  // namespace tamrows::soak
