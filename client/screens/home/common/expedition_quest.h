#pragma once

#include <memory>
#include <vector>

#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/expeditions/quest_nodes.h"
#include "shared/framework/core/task.h"

namespace tamrows::configs {
class SceneData;
}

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
};

}  // namespace tamrows::client
