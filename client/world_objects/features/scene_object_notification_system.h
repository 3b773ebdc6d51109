#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/gui/core/auto_screens.h"
#include "shared/configs/catalog/world/scene_id_ref.h"
#include "shared/profile/system.h"

namespace tamrows::configs {
class SceneData;
}

namespace tamrows::client {

// Leads the player to world objects that have just become worth a visit. Features announce the
// objects by scene reference; the first one queues the system as an automatic popup, which in
// its turn takes the player to the map scene holding them (and queues itself again), or points
// with a tutorial arrow at the nearest of them in the current scene. A client system, made anew on
// every initialisation; nothing is stored. Main thread.
class SceneObjectNotificationSystem : public System<SceneObjectNotificationSystem>,
                                      public IShowLaterScreen,
                                      public std::enable_shared_from_this<SceneObjectNotificationSystem> {
public:
    // Lists the object unless it is listed or cannot be reached at all; the first listed object
    // queues the popup (main screen only, not of high priority).
    void AddTargetableObject(const configs::SceneIdRef& sceneRef);
    void RemoveTargetableObject(const configs::SceneIdRef& sceneRef);
    // Forgets the list and the scene the player was sent to.
    void Cleanup();

    // The popup, run by the automatic popup queue: nothing with an empty list; a scene change
    // through the map tutorial when the best scene of the listed objects is another one; else the
    // pointing tutorial at the nearest listed object of the current scene, the list forgotten.
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return 0; }

    const std::vector<configs::SceneIdRef>& activeObjects() const { return activeObjects_; }
    const std::shared_ptr<configs::SceneData>& movedToScene() const { return movedToScene_; }

private:
    korv::Task<void> PointAtNearest();

    std::vector<configs::SceneIdRef> activeObjects_;
    std::shared_ptr<configs::SceneData> movedToScene_;
};

}  // namespace tamrows::client
