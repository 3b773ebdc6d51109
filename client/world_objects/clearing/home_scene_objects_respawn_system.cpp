/*
 * Keeps a single game-time wait running while the home scene is shown and, when a respawn group's
 * period has turned over, requests the respawn and updates the returned objects. Scene changes
 * drive it: the home scene leads to Refresh, which compares the profile's last respawn with the
 * current time for the groups and arms the wait for the earliest next start. When that wait fires,
 * it calls Refresh again, so the cycle feeds itself. The request runs unawaited beside the cycle,
 * so a failed one does not stop later waits.
 */
#include "client/world_objects/clearing/home_scene_objects_respawn_system.h"

#include <exception>
#include <memory>
#include <string>

#include "client/kernel/game_callbacks.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene_home.h"
#include "client/world/world_controller.h"
#include "client/world_objects/clearing/clearable_entity_behaviour.h"
#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/home/scenes.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

void HomeSceneObjectsRespawnSystem::Init() {
    // The callback looks the system up when it fires and captures no pointer, so a wait that
    // outlives this instance finds the current one or none. It has to be set before the scene
    // subscription below, which can report the home scene at once and so reach Refresh.
    refreshCall_ = [] {
        if (HomeSceneObjectsRespawnSystem* system = Instance()) system->Refresh();
    };
    sceneChanged_ = Delegate<GameScene*>::Of<&HomeSceneObjectsRespawnSystem::WorldSceneChanged>(this);
    if (WorldController* world = WorldController::Instance()) world->AddSceneChanged(sceneChanged_);
    System<HomeSceneObjectsRespawnSystem>::Init();
}

void HomeSceneObjectsRespawnSystem::Dispose() {
    if (WorldController* world = WorldController::Instance()) world->RemoveSceneChanged(sceneChanged_);
    StopListening();
}

void HomeSceneObjectsRespawnSystem::WorldSceneChanged(GameScene* scene) {
    // A null scene fails the cast as well, so it cancels the wait like a non-home scene.
    if (dynamic_cast<GameSceneHome*>(scene) != nullptr) {
        Refresh();
    } else {
        StopListening();
    }
}

void HomeSceneObjectsRespawnSystem::StopListening() {
    token_.UnregisterCallback();
    token_ = CallbackToken();
}

korv::Timestamp HomeSceneObjectsRespawnSystem::NextStart(korv::Timestamp last, korv::Timestamp now, korv::Duration period,
                                                         korv::Duration offset, bool& due) {
    // Example with period 10 and offset 0: after a respawn at 25 the next start is 30. At now = 28
    // that is not due and 30 is returned; at now = 47 it is due and 50 is returned, so missed
    // periods collapse into one respawn. A start equal to now counts as due.
    korv::Timestamp t = korv::Timestamp::PeriodStart(last.Period(period, offset) + 1, period, offset);
    due = t <= now;
    if (due) t = korv::Timestamp::PeriodStart(now.Period(period, offset) + 1, period, offset);
    return t;
}

void HomeSceneObjectsRespawnSystem::Refresh() {
    // A second entry into the home scene (or a reload of it) replaces the wait, never adds one.
    StopListening();
    if (korv::Profile::current() == nullptr) return;
    const std::shared_ptr<configs::HomeSceneData> home = configs::HomeSceneData::GetActiveHomeScene();
    if (!home || !home->objectsRespawn) return;
    const configs::SceneProgress* progress = modules::Scenes::Instance().FindProgress(home.get());
    if (progress == nullptr) return;
    const korv::Timestamp now = korv::Timestamp::Now();
    // Never stands for "no group found": if no group has a positive period, nothing is scheduled.
    korv::Timestamp next = korv::Timestamp::Never;
    bool anyDue = false;
    for (const configs::RespawnGroup& group : home->objectsRespawn->groups) {
        if (group.period <= korv::Duration::Zero) continue;
        bool due = false;
        const korv::Timestamp t = NextStart(progress->lastRespawn, now, group.period, group.offset, due);
        anyDue = anyDue || due;
        if (t < next) next = t;
    }
    // One request covers however many groups are due. NextStart has already moved due groups on to
    // a future start, so the wait armed below does not fire again for the same period.
    if (anyDue) AwaitableExtensions::Eat(RespawnAndRefresh());
    if (next != korv::Timestamp::Never) {
        if (GameCallbacks* callbacks = GameCallbacks::Instance()) token_ = callbacks->WaitForTime(next, refreshCall_);
    }
}

// Static, so the coroutine holds no pointer to the system and can finish after Dispose.
korv::Task<void> HomeSceneObjectsRespawnSystem::RespawnAndRefresh() {
    auto request = std::make_shared<modules::Scenes::RespawnHomeSceneObjects>();
    std::shared_ptr<modules::Scenes::RespawnHomeSceneObjectsResponse> response;
    try {
        response = co_await *request;
    } catch (const std::exception& error) {
        korv::Logger::Current().LogError(std::string("[HomeSceneObjectsRespawnSystem] Respawn failed: ") + error.what());
        co_return;
    }
    // The scene is looked up only after the await, because the player may have left home while the
    // request was under way.
    WorldController* world = WorldController::Instance();
    auto* home = world != nullptr ? dynamic_cast<GameSceneHome*>(world->currentScene()) : nullptr;
    if (home == nullptr || !response) co_return;
    for (const SceneId id : response->respawned) {
        EntityController* entity = home->GetEntity(id);
        if (entity == nullptr) continue;
        if (auto* clearable = entity->GetBehaviour<ClearableEntityBehaviour>()) clearable->OnRespawned();
        entity->UpdateState();
    }
}

}  // namespace tamrows::client
