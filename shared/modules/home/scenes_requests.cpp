// The requests of the scene life cycle: moving the avatar, travelling, the home respawn, the end
// of the new-player experience and the scene's fuel production.

#include <limits>

#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/modules/home/fuel_recipes.h"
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

namespace {

// The fuel production of the scene the character is on, with the scene config's production data.
configs::FuelProductionBuilding& SceneFuelProduction(Scenes& module, const configs::SceneData* sceneData) {
    module.EnsureSceneAccess(sceneData);
    configs::SceneProgress& progress = module.RequireProgress(sceneData);
    if (!progress.fuelProduction) throw korv::NullReferenceException("The scene has no fuel production");
    return *progress.fuelProduction;
}

}  // namespace

void Scenes::AddFuel::Process(Scenes& module, Inventory::RewardsResponse&) {
    configs::FuelProductionBuilding& production = SceneFuelProduction(module, scene.get());
    production.AddFuel(fuelIndex, FuelProductionConfig::Of(scene->fuelProduction.get()), std::numeric_limits<std::int32_t>::max());
}

void Scenes::SpeedupFuel::Process(Scenes& module) {
    configs::FuelProductionBuilding& production = SceneFuelProduction(module, scene.get());
    production.Speedup(FuelProductionConfig::Of(scene->fuelProduction.get()));
}

}  // namespace tamrows::modules
