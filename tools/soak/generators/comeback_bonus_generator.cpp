// The come-back-tomorrow gift: activated while its test runs for the player, and claimed once its
// delay is over (local play's script sends the comeback and return bonuses).
#include "shared/configs/catalog/progression/return_bonuses.h"
#include "shared/modules/bonuses/comeback_bonus.h"
#include "tools/soak/generators/module_generators.h"
#include "tools/soak/generators/moves.h"

namespace tamrows::soak {

namespace {

using modules::ComebackBonus;

std::vector<Move> ComebackBonusMoves() {
    std::vector<Move> moves;
    moves.push_back([](GeneratorContext& context) -> std::optional<Candidate> {
        const ComebackBonus& module = Stored<ComebackBonus>(context, "ComebackBonus");
        return Fits(ComebackBonus::ActivateComeBackTomorrow{}, module.ComeBackTomorrowActivatedAt.IsNull());
    });
    moves.push_back([](GeneratorContext& context) -> std::optional<Candidate> {
        const ComebackBonus& module = Stored<ComebackBonus>(context, "ComebackBonus");
        const configs::ComeBackTomorrowData* data = configs::ComeBackTomorrowData::Instance();
        const bool due = data && !module.ComeBackTomorrowActivatedAt.IsNull() && !module.ComeBackTomorrowClaimed &&
                         module.ComeBackTomorrowActivatedAt + data->giftDelay < context.now;
        return Fits(ComebackBonus::ClaimComeBackTomorrow{}, due);
    });
    return moves;
}

}  // namespace

std::unique_ptr<ModuleGenerator> MakeComebackBonusGenerator() {
    return std::make_unique<MovesGenerator>("ComebackBonus", 2, ComebackBonusMoves());
}

}  // namespace tamrows::soak
