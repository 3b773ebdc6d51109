#pragma once

#include <functional>

namespace tamrows {

// What a level-up does beyond the inventory: refreshing the player's record in the leaderboards,
// installed by the game-event modules at start-up. Inventory::LevelUpRequest runs it right after
// the level grows, before the level's awards.
class LevelUpHook {
public:
    // Installs (or with an empty function removes) the operation. The start-up thread.
    static void Set(std::function<void()> operation);
    // Runs the installed operation; nothing without one. Inside the level-up request.
    static void Run();
};

}  // namespace tamrows
