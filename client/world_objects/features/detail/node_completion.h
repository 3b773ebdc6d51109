#pragma once

#include <memory>

#include "client/world/entity/world_ui.h"
#include "shared/economy/inventory.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::configs {
class ExpeditionNode;
}

namespace tamrows::client {
class EntityBehaviour;
}

namespace tamrows::client::detail {

// Sends Expedition.CompleteNode for the node with the behaviour's entity locked (its world UI
// left open) and yields the answer; the lock is released on every path. A failed request is
// logged under `component` and yields null, as does a behaviour without an entity.
korv::Task<std::shared_ptr<Inventory::RewardsResponse>> CompleteNodeLocked(EntityBehaviour& behaviour,
                                                                           std::shared_ptr<configs::ExpeditionNode> node,
                                                                           const char* component);

// The global content's countdown over the entity, counting down to `time`, as the holder's
// content; the content is cleared when the content names no countdown template.
void ShowTimerIcons(WorldUIHolder& ui, korv::Timestamp time);

}  // namespace tamrows::client::detail
