#include "shared/configs/catalog/progression/characters.h"

#include <algorithm>

#include "shared/framework/core/arithmetic.h"

namespace tamrows::configs {

void RelationsData::Init() {
    GameItemSingleton<RelationsData>::Init();
    std::int32_t sum = 0;
    for (RelationsMilestoneLevel& level : levels) {
        level.accumulatedFame = sum;
        level.milestone = MilestoneLevel::Initial;
        sum = korv::WrapAdd(sum, level.fame);
    }
    maxCharacterFame_ = sum;
    const auto count = static_cast<std::int32_t>(levels.size());
    for (std::size_t band = 0; band < milestiones.size(); ++band) {
        const std::int32_t from = milestiones[band].level - 1;
        const std::int32_t to = band + 1 < milestiones.size() ? milestiones[band + 1].level - 1 : count;
        for (std::int32_t i = std::max(from, 0); i < std::min(to, count); ++i) {
            levels[static_cast<std::size_t>(i)].milestone = static_cast<MilestoneLevel>(band);
        }
    }
}

}  // namespace tamrows::configs
