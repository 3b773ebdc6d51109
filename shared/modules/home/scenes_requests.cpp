// The requests of the scene life cycle: moving the avatar, travelling, the home respawn and the end
// of the new-player experience.

#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/modules/home/scenes.h"

namespace tamrows::modules {

using configs::HomeSceneData;

void Scenes::Move::Process(Scenes& module) { module.MoveAvatar(scene.get(), position); }

void Scenes::Warp::Process(Scenes& module) {
    if (!sceneAccess) {
        module.ChangeScene(HomeSceneData::GetActiveHomeScene(), nullptr);
        return;
    }
    // A grant that is no access token opens no scene.
    const auto* token = dynamic_cast<const configs::ISceneAccessToken*>(sceneAccess.get());
    if (!token || !token->CanAccessScene()) Fail("Scene is not accessible");
    token->OnSceneVisit();
    module.ChangeScene(token->scene(), sceneAccess).access = sceneAccess;
}

void Scenes::RespawnHomeSceneObjects::Process(Scenes&, RespawnHomeSceneObjectsResponse& response) {
    const std::shared_ptr<HomeSceneData> home = HomeSceneData::GetActiveHomeScene();
    if (home && home->objectsRespawn) home->objectsRespawn->ProcessRespawn(false, &response.respawned);
}

void Scenes::CompleteNewPlayerExperience::Process(Scenes& module) {
    if (!module.npeActive || !module.currentNpe || module.currentNpe->infinite) return;
    const configs::NewPlayerExperienceGlobalConfig* global = configs::NewPlayerExperienceGlobalConfig::Instance();
    if (global && global->requirement().met()) global->PerformUserConversion(module);
}

}  // namespace tamrows::modules
