/*
 * Passes the world controller's scene changes on to each provider's entries and handles the
 * subscription behind them. The spawning and sweeping themselves are done by the typed entries,
 * reached here through their common base.
 */
#include "client/world_objects/features/scene_virtual_objects_system.h"

#include "client/world/world_controller.h"
#include "engine/core/object_table.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

void DestroyVirtualObject(EntityController& object) { engine::core::Destroy(&object.Owner()); }

namespace detail {
// Rethrowing gives access to the message; the second handler covers exceptions not derived from
// std::exception.
void LogVirtualObjectSpawnFailure(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        korv::Logger::Current().LogError(std::string("[SceneVirtualObjectsSystem] A virtual object failed to spawn: ") + failure.what());
    } catch (...) {
        korv::Logger::Current().LogError("[SceneVirtualObjectsSystem] A virtual object failed to spawn");
    }
}
}  // namespace detail

void SceneVirtualObjectsSystem::Init() {
    Subscribe();
    System::Init();
}

void SceneVirtualObjectsSystem::Subscribe() {
    WorldController* world = WorldController::Instance();
    // Makes repeated calls harmless: Init and each new provider registration come here, but one
    // controller is subscribed to once.
    if (world == nullptr || world == subscribedTo_) return;
    sceneChanged_ = Delegate<GameScene*>::Of<&SceneVirtualObjectsSystem::SceneChanged>(this);
    // The delegate and the pointer are stored first because adding the handler reports the current
    // scene at once, which runs SceneChanged inside that call.
    subscribedTo_ = world;
    world->AddSceneChanged(sceneChanged_);
}

void SceneVirtualObjectsSystem::Dispose() {
    WorldController* world = WorldController::Instance();
    if (world != nullptr && world == subscribedTo_) world->RemoveSceneChanged(sceneChanged_);
    subscribedTo_ = nullptr;
}

void SceneVirtualObjectsSystem::SceneChanged(GameScene* scene) {
    // The same live scene again is a refresh: its objects still stand.
    // A provider may register or leave from inside a refresh, so the list is walked by index.
    if (scene != currentScene()) {
        for (std::size_t i = 0; i < providers_.size(); ++i) providers_[i].objects->DropEntries();
    }
    // Set before the refreshes, so a provider that calls back into the system from one already
    // gets the new scene.
    currentScene_ = scene;
    if (scene == nullptr) return;
    for (std::size_t i = 0; i < providers_.size(); ++i) providers_[i].objects->RefreshSpawnedObjects(*scene);
}

SceneVirtualObjectsSystem::ProviderObjects* SceneVirtualObjectsSystem::Find(const SceneVirtualObjectsProviderBase& provider) const {
    for (const auto& registration : providers_) {
        if (registration.provider == &provider) return registration.objects.get();
    }
    return nullptr;
}

}  // namespace tamrows::client
