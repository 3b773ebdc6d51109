#pragma once

#include <functional>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "client/world/world_input.h"
#include "shared/framework/core/task.h"

namespace engine::core {
class SceneObject;
}
namespace engine::render {
struct Sprite;
}
namespace korv::localization {
class LString;
}
namespace tamrows::configs {
class ClothingData;
class Cutscene;
class ExpeditionNode;
}

namespace tamrows::client {

class ClientCloud;
class EntityController;
class GameScene;
class ICharacterAnimationSlot;
class TimedLoadingProgress;
class WorldUIHolder;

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
    // Adds (true) or removes (false) an extra clothing item of the player avatar and rebuilds it.
    // Default: nothing.
    std::function<void(const std::shared_ptr<configs::ClothingData>&, bool)> avatarExtraClothing =
        [](const std::shared_ptr<configs::ClothingData>&, bool) {};

    // The tutorial system. Default: no tutorial is active, the camera may be moved, and every
    // world event is let through.
    std::function<bool()> tutorialActive = [] { return false; };
    std::function<bool()> tutorialAllowsCameraControl = [] { return true; };
    std::function<bool(WorldEventType, IDefaultTapHandler&)> tutorialLetsThrough = [](WorldEventType, IDefaultTapHandler&) {
        return true;
    };

    // Offers the popup entry of the next obstacle to clear on the active ghost path to the
    // automatic-popup queue (main screen only, not of high priority); called when a ghost path is
    // shown. The entry belongs to the obstacles, above the world; the program fills the slot.
    // Default: nothing.
    std::function<void()> offerNextGhostPathObstacle = [] {};

    // Offers the expedition system to the automatic-popup queue (main screen only, not of high
    // priority). Default: nothing.
    std::function<void()> offerExpeditionSystem = [] {};

    // The scene's navigation: started after the scene's load, disposed with the scene. Default:
    // the scene has none. The characters fill these three (GameSceneNavigation::InstallNavigationServices).
    std::function<void(GameScene&)> startNavigation = [](GameScene&) {};
    std::function<void(GameScene&)> disposeNavigation = [](GameScene&) {};
    // Blocks (true) or frees the navigation over a cloud of the scene's cloud map (the cloud's map
    // names the scene). Default: nothing.
    std::function<void(ClientCloud&, bool)> setCloudBlock = [](ClientCloud&, bool) {};

    // Floating texts and icons over an entity, with the character animation to play ("Talk").
    // Default: nothing.
    std::function<void(EntityController&, const korv::localization::LString& text, bool typing, const std::string& animation,
                       bool autoClose)>
        floatingText = [](EntityController&, const korv::localization::LString&, bool, const std::string&, bool) {};
    std::function<void(EntityController&, const std::shared_ptr<engine::render::Sprite>& icon, const std::string& animation)>
        floatingIcon = [](EntityController&, const std::shared_ptr<engine::render::Sprite>&, const std::string&) {};

    // The permanent overhead icon of an entity: the icon alone, with no text, in the DefaultBlack
    // skin as the holder's content. The icon row belongs to the widgets, which fill the slot
    // (InstallWidgetWorldServices). Default: nothing (the content stays clear).
    std::function<void(WorldUIHolder&, const engine::render::Sprite& icon)> overheadIcon = [](WorldUIHolder&,
                                                                                               const engine::render::Sprite&) {};

    // The cutscene screen: plays the cutscene for the entity (null: none), started and not
    // awaited. Default: nothing.
    std::function<void(const configs::Cutscene&, EntityController*, bool popToHome)> showCutscene =
        [](const configs::Cutscene&, EntityController*, bool) {};

    // The expedition system: whether a node is completed, whether it is completed or targeted for
    // the entity (null: none), and a node's start and completion requests (sent and awaited; false
    // when there was none to send). Default: nothing is completed or targeted, no requests.
    std::function<bool(const configs::ExpeditionNode&)> expeditionNodeCompleted = [](const configs::ExpeditionNode&) {
        return false;
    };
    std::function<bool(const configs::ExpeditionNode&, EntityController*)> expeditionNodeCompletedOrTargeted =
        [](const configs::ExpeditionNode&, EntityController*) { return false; };
    std::function<korv::Task<bool>(const configs::ExpeditionNode&)> startExpeditionNode = [](const configs::ExpeditionNode&) {
        return korv::Task<bool>::FromResult(false);
    };
    std::function<korv::Task<bool>(const configs::ExpeditionNode&)> completeExpeditionNode = [](const configs::ExpeditionNode&) {
        return korv::Task<bool>::FromResult(false);
    };

    // A character's animation state, set to the entity's view name (none: the default state).
    // Default: nothing.
    std::function<void(EntityController&, const std::optional<std::string>&)> characterAnimationState =
        [](EntityController&, const std::optional<std::string>&) {};
    // The character animation of a character-like object, which also serves as its animation slot.
    // Default: none.
    std::function<std::shared_ptr<ICharacterAnimationSlot>(engine::core::SceneObject&)> characterAnimation =
        [](engine::core::SceneObject&) { return std::shared_ptr<ICharacterAnimationSlot>(); };
    // The tutorial's arrow pointing at `target`, turned by `angle` degrees, under `parent`, with or
    // without its hand; the arrow's object. Default: none (null).
    std::function<engine::core::SceneObject*(engine::core::SceneObject& target, float angle, engine::core::SceneObject* parent,
                                             bool hand)>
        createArrowInstance = [](engine::core::SceneObject&, float, engine::core::SceneObject*, bool) {
            return static_cast<engine::core::SceneObject*>(nullptr);
        };
    // Sets up a helper character spawned by the scene as random helper number `index`. Default:
    // nothing.
    std::function<void(EntityController&, std::int32_t index)> setUpHelper = [](EntityController&, std::int32_t) {};

    // The installed services (one per process).
    static WorldServices& Current();
    static void Reset();
};

}  // namespace tamrows::client
