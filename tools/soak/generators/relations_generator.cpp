// The character relations' requests: the fame level raised once the fame reaches the next one,
// and a character gift collected once its cooldown is over.
#include "shared/configs/catalog/progression/characters.h"
#include "shared/modules/progression/relations.h"
#include "tools/soak/generators/module_generators.h"
#include "tools/soak/generators/moves.h"

namespace tamrows::soak {

namespace {

using modules::Relations;

std::vector<Move> RelationsMoves() {
    std::vector<Move> moves;
    moves.push_back([](GeneratorContext& context) -> std::optional<Candidate> {
        const configs::RelationsData* data = configs::RelationsData::Instance();
        if (!data) return std::nullopt;
        const Relations& module = Stored<Relations>(context, "Relations");
        const auto next = static_cast<std::size_t>(module.fameLevel + 1);
        // Raising the level with too little fame changes nothing and is no error; it is sent
        // only when the next level is reached.
        return Fits(Relations::LevelUpFame{}, next < data->fameLevels.size() && module.fame() >= data->fameLevels[next].fame);
    });
    moves.push_back([](GeneratorContext& context) -> std::optional<Candidate> {
        const Relations& module = Stored<Relations>(context, "Relations");
        return Fits(Relations::CollectCharacterGift{}, module.GetNextGiftTime() <= context.now);
    });
    return moves;
}

}  // namespace

std::unique_ptr<ModuleGenerator> MakeRelationsGenerator() { return std::make_unique<MovesGenerator>("Relations", 3, RelationsMoves()); }

}  // namespace tamrows::soak
