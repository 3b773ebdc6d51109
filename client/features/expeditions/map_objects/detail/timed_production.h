#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/framework/core/duration.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"
#include "shared/modules/expeditions/expedition.h"

namespace tamrows::configs {
class ExpeditionNode;
}

namespace tamrows::client {
class EntityBehaviour;
class EntityController;
}  // namespace tamrows::client

namespace tamrows::client::map_objects_detail {

// The look of a building whose crop or batch is ready at `timer` after a run of `duration`: the
// in-progress view at the current growth stage (the run cut into equal parts, one per view), the
// ready view from the stage count on (the timer passed, or no progress views at all). The
// entity's next view update is scheduled at the end of the current stage. Main thread.
std::optional<std::string> GrowthView(EntityController* entity, korv::Timestamp timer, korv::Duration duration,
                                      const std::optional<std::vector<std::string>>& inProgressStates,
                                      const std::optional<std::string>& readyState);

// Awaits a building's completion request (already sent), then lets the awarded stacks fly from
// the behaviour's object (Drop), with `itemNode` one of that node's expedition items after them,
// and redraws the entity with animation. A failed request fails the task: nothing flies and
// nothing redraws; a behaviour gone meanwhile is left alone. Main thread.
korv::Task<void> CollectAtBuilding(std::shared_ptr<modules::Expedition::CompleteNode> request, EntityBehaviour& behaviour,
                                   std::shared_ptr<configs::ExpeditionNode> itemNode);

}  // namespace tamrows::client::map_objects_detail
