/*
 * Collects announced objects and guides the player to them in up to two passes of ShowScreen. The
 * first pass picks a scene: if it is the current one the arrow is shown, otherwise the map
 * tutorial runs and the system queues itself again. The second pass recognises itself by
 * movedToScene_ and points only if the player really is in that scene. Cleanup ends a round, so
 * the next announced object starts a new one.
 */
#include "client/world_objects/features/scene_object_notification_system.h"

#include <algorithm>

#include "client/kernel/await.h"
#include "client/scene/scene_utils.h"
#include "client/visuals/math/world_utils.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/world/scene_data.h"

namespace tamrows::client {

namespace {

// Two nulls match and a null never matches a scene; separate config objects with the same itemId
// count as one scene.
bool SameScene(const std::shared_ptr<configs::SceneData>& a, const std::shared_ptr<configs::SceneData>& b) {
    if (a == nullptr || b == nullptr) return a == b;
    return a == b || a->itemId == b->itemId;
}

std::shared_ptr<configs::SceneData> CurrentSceneData() {
    WorldController* world = WorldController::Instance();
    GameScene* scene = world != nullptr ? world->currentScene() : nullptr;
    return scene != nullptr ? scene->attachedSceneData.Get() : nullptr;
}

}  // namespace

void SceneObjectNotificationSystem::AddTargetableObject(const configs::SceneIdRef& sceneRef) {
    if (std::find(activeObjects_.begin(), activeObjects_.end(), sceneRef) != activeObjects_.end()) return;
    if (!WorldUtils::ObjectPotentiallyAccessible(sceneRef.scene.get(), sceneRef.id)) return;
    activeObjects_.push_back(sceneRef);
    // Only the step from an empty list to one object queues the popup; objects added after it join
    // the same round.
    if (activeObjects_.size() == 1) AutoScreens::ShowLater(shared_from_this(), true, false);
}

void SceneObjectNotificationSystem::RemoveTargetableObject(const configs::SceneIdRef& sceneRef) {
    std::erase(activeObjects_, sceneRef);
}

void SceneObjectNotificationSystem::Cleanup() {
    movedToScene_.reset();
    activeObjects_.clear();
}

korv::Task<void> SceneObjectNotificationSystem::ShowScreen() {
    // The popup queue holds the system while it runs; a newer system may replace it meanwhile.
    const std::shared_ptr<SceneObjectNotificationSystem> self = shared_from_this();
    // The objects may have been removed between queueing and running.
    if (activeObjects_.empty()) co_return;
    const std::shared_ptr<configs::SceneData> current = CurrentSceneData();
    if (movedToScene_ != nullptr) {
        // The player ended up somewhere else, so the whole round is dropped rather than started
        // over.
        if (!SameScene(movedToScene_, current)) {
            Cleanup();
            co_return;
        }
        co_await PointAtNearest();
        co_return;
    }
    std::vector<std::shared_ptr<configs::SceneData>> scenes;
    for (const configs::SceneIdRef& object : activeObjects_) {
        // Keeps each scene once, in order of first announcement: objects in scenes A, B, A give
        // the list A, B.
        const bool listed = std::any_of(scenes.begin(), scenes.end(), [&](const auto& s) { return SameScene(s, object.scene); });
        if (!listed) scenes.push_back(object.scene);
    }
    const std::shared_ptr<configs::SceneData> best = WorldObjectServices::Current().selectBestScene(scenes);
    if (best == nullptr) co_return;
    if (SameScene(best, current)) {
        co_await PointAtNearest();
        co_return;
    }
    // Set before the tutorial and kept when it finishes, since the queued second pass depends on
    // it; any other result clears it together with the list.
    movedToScene_ = best;
    const TutorialResult result = co_await WorldObjectServices::Current().openMapTutorial(best);
    if (result == TutorialResult::Finished) {
        AutoScreens::ShowLaterAgain(self);
    } else {
        Cleanup();
    }
}

korv::Task<void> SceneObjectNotificationSystem::PointAtNearest() {
    std::vector<EntityController*> resolved;
    for (const configs::SceneIdRef& object : activeObjects_) {
        // Objects that do not resolve to an entity are left out, and if none resolves no arrow is
        // shown.
        if (EntityController* entity = SceneUtils::TryResolve(object)) resolved.push_back(entity);
    }
    EntityController* nearest = resolved.empty() ? nullptr : WorldObjectServices::Current().findNearestEntity(resolved);
    // Cleared before the arrow is awaited, so an object announced meanwhile begins a new list and
    // queues the popup again instead of being wiped afterwards.
    Cleanup();
    if (nearest == nullptr) co_return;
    const TutorialResult result = co_await WorldObjectServices::Current().pointOnEntityTutorial(*nearest);
    if (result != TutorialResult::Finished) co_return;
    // The popup queue stays busy for the arrow's last half second.
    co_await Await::GetAwaiter(0.5f);
}

}  // namespace tamrows::client
