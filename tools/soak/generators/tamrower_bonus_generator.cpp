// The Tamrower bonus's requests: a map chapter's gift collected once (chapters without rewards
// included, which pay nothing).
#include "shared/configs/catalog/progression/tamrower_bonus.h"
#include "shared/modules/bonuses/tamrower_bonus.h"
#include "tools/soak/generators/module_generators.h"
#include "tools/soak/generators/moves.h"

namespace tamrows::soak {

namespace {

using modules::TamrowerBonus;

std::vector<Move> TamrowerBonusMoves() {
    std::vector<Move> moves;
    moves.push_back([](GeneratorContext& context) -> std::optional<Candidate> {
        const configs::TamrowerBonusData* data = configs::TamrowerBonusData::Instance();
        // A missing config or an empty reward list gives no candidate. The test comes before the
        // draw, so Pick is not asked to choose from zero chapters.
        if (!data || data->mapChapterRewards.empty()) return std::nullopt;
        TamrowerBonus::CollectChapterGift collect;
        collect.chapter = context.Pick(static_cast<std::int32_t>(data->mapChapterRewards.size()));
        const TamrowerBonus& module = Stored<TamrowerBonus>(context, "TamrowerBonus");
        // A null flag list means no gift was collected yet, so every drawn chapter fits. Otherwise
        // chapter 3, say, fits only while flag 3 is false. The null test must stay first, as the
        // right side dereferences the list.
        return Fits(collect, !module.chapterCollectedRewards || !(*module.chapterCollectedRewards)[collect.chapter]);
    });
    return moves;
}

}  // namespace

std::unique_ptr<ModuleGenerator> MakeTamrowerBonusGenerator() {
    return std::make_unique<MovesGenerator>("TamrowerBonus", 3, TamrowerBonusMoves());
}

}  // namespace tamrows::soak
