#include "shared/configs/live/expeditions/node_families.h"

namespace tamrows::configs {

const EntityAttractorSettings EntityAttractorSettings::Empty{};

void ENodeAbstractTimedServerLogic::Activate(ExpeditionNodeProgress& progress) const {
    progress.t = korv::Timestamp::Now();
}

std::optional<std::string> ENodeWithEntity::validate() const {
    if (sceneRef.empty()) return "Целевой объект не указан";
    return std::nullopt;
}

}  // namespace tamrows::configs
