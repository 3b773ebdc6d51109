#pragma once

#include <memory>

#include "client/widgets/quest_tutorials.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/expeditions/production_nodes.h"

namespace tamrows::configs {
class IGameEventGlobalQuest;
}

namespace tamrows::client {

// How the player gets on with a node: a live node's behaviour hint; for a node not live yet the
// hint of its first unfinished parent that has one (or the message that a live quest must be done
// first), worded as that parent's prerequisite. Main thread; stateless.
class ExpeditionNodeExtensions {
public:
    // The node's guidance hint (see the class comment); none for no node and when nothing helps.
    // A parent chain that comes back to a node already asked (a bad config) ends the walk there,
    // logged.
    static std::shared_ptr<TutorialHint> GetTutorial(const configs::ExpeditionNode* node);
    // The hint of a global-event task's node; none for another kind of task.
    static std::shared_ptr<TutorialHint> GetTutorial(const configs::IGameEventGlobalQuest* task);
    // The first multi-craft node of the expedition whose recipes make an expedition item whose
    // item node lists `source` among its sources; none.
    static std::shared_ptr<configs::ENodeMultiCraft> GetMultiCraftByProducedItemSource(const configs::ExpeditionData& data,
                                                                                      const configs::ExpeditionNode& source);
};

}  // namespace tamrows::client
