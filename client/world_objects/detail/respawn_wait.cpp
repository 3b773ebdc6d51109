/*
 * Brings a cleared object back when its respawn time comes. Refresh drops the pending wait, asks
 * the server to restore the object if the time has passed, then reads the time again and registers
 * a new wait if it lies ahead. The callback is supplied by the owner, which can use it to run
 * Refresh again.
 */
#include "client/world_objects/detail/respawn_wait.h"

#include <exception>
#include <string>

#include "client/kernel/game_callbacks.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "client/world_objects/clearing/clearable_entity_behaviour.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/home/scenes.h"

namespace tamrows::client::detail {

korv::Timestamp RespawnTime(const EntityBehaviour& behaviour) {
    const GameScene* game = behaviour.scene();
    const configs::SceneProgress* progress = game != nullptr ? game->progress() : nullptr;
    korv::Timestamp found(0);
    // Zero stands for "no respawn"; Refresh tests it with IsNull so that no request is sent for
    // such an object.
    if (progress == nullptr || !progress->respawnObjects.TryGetValue(behaviour.id(), found)) return korv::Timestamp(0);
    return found;
}

void RespawnWait::Cancel() {
    token_.UnregisterCallback();
    token_ = CallbackToken();
}

korv::Task<void> RespawnWait::Refresh(ClearableEntityBehaviour& owner, std::function<void()> again, const char* logName) {
    Cancel();
    // The wait is the owner's member: while the owner lives, so does this.
    const engine::core::ObjectRef<ClearableEntityBehaviour> self(&owner);
    const korv::Timestamp time = RespawnTime(owner);
    if (!time.IsNull() && time.Passed()) {
        GameScene* game = owner.scene();
        auto request = std::make_shared<modules::Scenes::RespawnObstacle>();
        request->scene = game != nullptr ? game->attachedSceneData.Get() : nullptr;
        request->target = owner.id();
        try {
            co_await *request;
        } catch (const std::exception& error) {
            korv::Logger::Current().LogError(std::string("[") + logName + "] Respawn failed: " + error.what());
            // The old wait was cancelled at the start, so a failure leaves no wait pending and the
            // entity's state is not updated.
            co_return;
        }
        // This wait object goes away with its owner, so neither token_ nor `owner` may be touched
        // until this check has passed.
        if (self.Get() == nullptr) co_return;
    }
    // Read anew instead of reusing `time`, since the scene progress may have changed while the
    // request ran.
    if (!RespawnTime(owner).Passed()) {
        if (GameCallbacks* callbacks = GameCallbacks::Instance()) token_ = callbacks->WaitForTime(RespawnTime(owner), std::move(again));
    }
    if (EntityController* entity = owner.controller()) entity->UpdateState();
}

}  // namespace tamrows::client::detail
