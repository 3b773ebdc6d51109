#include "shared/configs/live/expeditions/obstacle_nodes.h"

namespace tamrows::configs {

void ENodeClearObstacleByType::Init() {
    objectStages_ = 1;
    if (obstacleType) {
        if (countMode == CountMode::Stages) objectStages_ = static_cast<std::int32_t>(obstacleType->clearStages.size()) + 1;
        if (countMode == CountMode::Energy) objectStages_ = obstacleType->energyCost;
    }
    // Rebuilt from the loaded configs on every initialisation, so a reload never keeps entries of
    // the previous configuration.
    computedList.clear();
    if (scene && obstacleType) {
        for (std::size_t id = 0; id < scene->entities.size(); ++id) {
            const auto& entity = scene->entities[id];
            if (entity && GameItem::Equals(entity.get(), obstacleType.get())) {
                computedList.emplace_back(scene, static_cast<std::int32_t>(id));
            }
        }
    }
    ENodeCondition::Init();
}

}  // namespace tamrows::configs
