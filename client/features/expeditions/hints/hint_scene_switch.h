#pragma once

#include <memory>

#include "client/widgets/quest_tutorials.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// Moves the player to the hint's scene, then offers the hint to the popup queue (main screen only,
// priority 20) so that it runs there. With `warn`, or when the scene is not accessible, first the
// world map walk-through (the expeditions' openMapScreen through their tutorial slot); the switch
// goes on only when it finished and the scene is accessible, so an inaccessible scene gets the
// walk-through alone. The move holds the screen lock, released on every path; a failure ends the
// flow, logged. Installed as QuestTutorials::switchScene; the task is for tests. Main thread.
korv::Task<void> SwitchToHintScene(std::shared_ptr<TutorialHint> hint, bool warn);

}  // namespace tamrows::client
