/*
 * Moves the player between world scenes in a fixed order: the avatar is interrupted, the old scene
 * is marked as closing, the warp request is awaited, and only then is the new scene loaded. An
 * early exit leaves the current scene in place, and a failed request takes the closing mark back.
 */
#include "client/world/player_control.h"

#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "client/world/world_services.h"
#include "shared/configs/catalog/game_item_component.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/modules/home/scenes.h"

namespace tamrows::client {

korv::Task<bool> PlayerControl::MoveToScene(std::shared_ptr<configs::ISceneAccessToken> access, bool startQuestsAfterMove,
                                            bool forceMoveOnSameScene) {
    std::shared_ptr<configs::SceneData> target = access ? access->scene() : nullptr;
    if (!target) target = configs::HomeSceneData::GetActiveHomeScene(true);
    WorldController* world = WorldController::Instance();
    GameScene* current = world != nullptr ? world->currentScene() : nullptr;
    if (current == nullptr || !target || !target->scene.IsValid()) co_return false;
    if (!forceMoveOnSameScene && current->attachedSceneData.Get() == target) co_return true;

    WorldServices& services = WorldServices::Current();
    if (services.avatarExists()) {
        const bool interrupted = co_await services.interruptAvatar();
        // A refusal ends the move before a scene is marked or a request sent, so there is nothing
        // to undo.
        if (!interrupted) co_return false;
        services.haltAvatar();
    }
    // The switch may have begun meanwhile: look the controller up again.
    world = WorldController::Instance();
    if (world == nullptr) co_return false;
    if (GameScene* closing = world->currentScene()) closing->StartClosing();
    try {
        auto warp = std::make_shared<modules::Scenes::Warp>();
        // The cast gives null for a null token or one that is not a GameItemComponent; the request
        // then carries no access.
        warp->sceneAccess = std::dynamic_pointer_cast<configs::GameItemComponent>(access);
        co_await *warp;
    } catch (...) {
        // The scene stays: it takes back its closing mark, so popups and clouds go on over it.
        if (WorldController* again = WorldController::Instance()) {
            if (GameScene* stays = again->currentScene()) stays->StopClosing();
        }
        // The exception goes on to the caller, so the task fails and the load below is not
        // reached.
        throw;
    }
    std::string picture = services.sceneChangeLoadingScreen();
    co_await world->LoadSceneSafe(target, nullptr, std::move(picture));
    if (startQuestsAfterMove) services.offerExpeditionSystem();
    co_return true;
}

engine::math::Vector3 PlayerControl::GetFocusPosition() {
    WorldController* world = WorldController::Instance();
    if (world == nullptr) return {};
    const engine::math::Vector2 focus = world->cameraController.worldFocus();
    // The second axis of the 2D focus is the world's z; the height is 0.
    return {focus.x, 0, focus.y};
}

}  // namespace tamrows::client
