#pragma once

#include <memory>
#include <vector>

#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/expeditions/quest_nodes.h"

namespace tamrows::client {

// A live quest of a running expedition as the home screens see it: its node, its exercises, the
// expedition it belongs to and its state. The expeditions' client runtime derives its quest
// behaviour from it; the home screens only read it. Main thread.
class ExpeditionQuest {
public:
    virtual ~ExpeditionQuest() = default;
    // The quest node.
    virtual std::shared_ptr<const configs::ENodeQuest> data() const = 0;
    // The quest's exercise nodes, in order.
    virtual std::vector<std::shared_ptr<const configs::ExpeditionNode>> exercises() const = 0;
    // The expedition the quest belongs to.
    virtual std::shared_ptr<const configs::ExpeditionData> expedition() const = 0;
    // The quest was started by the player (its node state is Normal).
    virtual bool viewed() const = 0;
    virtual bool IsCompleted() const = 0;
};

}  // namespace tamrows::client
