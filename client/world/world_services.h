#pragma once

#include <functional>
#include <memory>
#include <string>

#include "client/world/world_input.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

class ClientCloud;
class GameScene;
class TimedLoadingProgress;

// What later subsystems give the world: function slots with neutral defaults, so the world runs
// before they exist. Replace members to install them; Reset puts the defaults back. Main thread.
struct WorldServices {
    // The loading screen over a scene switch, shown with the switch's progress and picture; the
    // task completes once it is shown. Default: shown at once.
    std::function<korv::Task<void>(std::shared_ptr<TimedLoadingProgress> progress, const std::string& picture)>
        showLoadingScreen = [](std::shared_ptr<TimedLoadingProgress>, const std::string&) {
            return korv::Task<void>::Completed();
        };
    // The picture of the loading screen of a scene move. Default: none (empty).
    std::function<std::string()> sceneChangeLoadingScreen = [] { return std::string(); };

    // Empties the queue of obstacles waiting to be cleared. Default: nothing.
    std::function<void()> clearObstacleQueue = [] {};

    // The player avatar. Default: none; as a gesture control none; spawning does nothing; an
    // interruption is taken (true); halting does nothing.
    std::function<bool()> avatarExists = [] { return false; };
    std::function<std::shared_ptr<IGestureControl>()> avatarGestureControl = [] {
        return std::shared_ptr<IGestureControl>();
    };
    std::function<void(GameScene&)> spawnAvatar = [](GameScene&) {};
    std::function<korv::Task<bool>()> interruptAvatar = [] { return korv::Task<bool>::FromResult(true); };
    std::function<void()> haltAvatar = [] {};

    // The tutorial system. Default: no tutorial is active, the camera may be moved, and every
    // world event is let through.
    std::function<bool()> tutorialActive = [] { return false; };
    std::function<bool()> tutorialAllowsCameraControl = [] { return true; };
    std::function<bool(WorldEventType, IDefaultTapHandler&)> tutorialLetsThrough = [](WorldEventType, IDefaultTapHandler&) {
        return true;
    };

    // Offers the expedition system to the automatic-popup queue (main screen only, not of high
    // priority). Default: nothing.
    std::function<void()> offerExpeditionSystem = [] {};

    // The scene's navigation: started after the scene's load, disposed with the scene. Default:
    // the scene has none.
    std::function<void(GameScene&)> startNavigation = [](GameScene&) {};
    std::function<void(GameScene&)> disposeNavigation = [](GameScene&) {};
    // Blocks (true) or frees the navigation over a cloud of the scene's cloud map (the cloud's map
    // names the scene). Default: nothing.
    std::function<void(ClientCloud&, bool)> setCloudBlock = [](ClientCloud&, bool) {};

    // The installed services (one per process).
    static WorldServices& Current();
    static void Reset();
};

}  // namespace tamrows::client
