#pragma once

#include <memory>
#include <vector>

#include "client/screens/home/common/expedition_behaviour.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/expeditions/quest_nodes.h"
#include "shared/framework/core/task.h"

namespace tamrows::configs {
class SceneData;
}

namespace tamrows::client {

// A live quest of a running expedition as the home screens see it: its node, its exercises, the
// expedition it belongs to and its state. It is the node behaviour of a quest node, so the
// expedition system finds it among the live behaviours; the expeditions' quest behaviour completes
// it, the home screens only read it. Main thread.
class ExpeditionQuest : public ExpeditionBehaviour {
public:
    // The node behaviour's node is the quest node.
    std::shared_ptr<configs::ExpeditionNode> node() const override {
        return std::const_pointer_cast<configs::ENodeQuest>(data());
    }
    // The quest node.
    virtual std::shared_ptr<const configs::ENodeQuest> data() const = 0;
    // The quest's exercise nodes, in order.
    virtual std::vector<std::shared_ptr<const configs::ExpeditionNode>> exercises() const = 0;
    // The expedition the quest belongs to.
    virtual std::shared_ptr<const configs::ExpeditionData> expedition() const = 0;
    // The quest was started by the player (its node state is Normal).
    virtual bool viewed() const = 0;
    // The quest's own completion; the base: its behaviour has stopped.
    virtual bool IsCompleted() const { return ExpeditionBehaviour::IsCompleted(); }
    // Every exercise is completed, so the quest may be completed.
    virtual bool mayComplete() const {
        for (const auto& exercise : exercises()) {
            if (exercise == nullptr || !exercise->completed()) return false;
        }
        return true;
    }
    // Sends the quest's start once while it has no progress; true when sent. The base sends nothing.
    virtual bool MarkAsViewed() { return false; }
    // The quest belongs on the scene (by its start mode). The base: nowhere.
    virtual bool ShouldStartOnScene(const configs::SceneData* scene) const {
        (void)scene;
        return false;
    }
    // Sends the quest's completion when allowed and runs the completion screens. The base: done.
    virtual korv::Task<void> Complete() { return korv::Task<void>::Completed(); }
    // The announcement of a quest just started (its HUD card and new-quest notification). The
    // base: done at once.
    virtual korv::Task<void> DisplayQuestStartAutoScreens() { return korv::Task<void>::Completed(); }
};

}  // namespace tamrows::client
