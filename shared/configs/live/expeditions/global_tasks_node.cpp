#include "shared/configs/live/expeditions/global_tasks_node.h"

namespace tamrows::configs {

void ENodeGlobalTasks::Init() {
    ExpeditionNode::Init();
    tasksList.clear();
    tasksList.reserve(tasks.size());
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        // The quest's scoring-system owner stays null: this node, not an event component, holds it.
        tasksList.push_back(
            std::make_shared<ExpeditionNodeGlobalQuest>(nullptr, static_cast<std::int32_t>(i), tasks[i].tasks));
    }
}

}  // namespace tamrows::configs
