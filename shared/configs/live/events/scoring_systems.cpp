#include "shared/configs/live/events/scoring_systems.h"

namespace tamrows::configs {

void GameEventQuestScoringSystem::Init() {
    rewardsMap_.clear();
    rewardsMap_.reserve(extraPoints.size());
    for (std::size_t i = 0; i < extraPoints.size(); ++i) {
        rewardsMap_.push_back(
            std::make_shared<ExpeditionNodeGlobalQuest>(this, static_cast<std::int32_t>(i), extraPoints[i].tasks));
    }
    GameEventTieredScoringSystem::Init();
}

std::int32_t ExpeditionNodeGlobalQuest::totalPoints() const noexcept {
    std::uint32_t sum = 0;
    for (const auto& task : tasks) sum += static_cast<std::uint32_t>(task.points);
    return static_cast<std::int32_t>(sum);
}

}  // namespace tamrows::configs
