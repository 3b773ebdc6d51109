/*
 * Makes the Scenes module known to the runtime: its type, its responses, its requests and the
 * serializers they need, plus three functions that run when a player logs in. RegisterScenesTypes
 * is the single entry point and hands the file-local step functions to LoginSteps, so nothing
 * outside calls them by name. The steps keep no state here: each looks up the config it needs
 * through a static accessor, does its work at once and returns a completed task. A step whose
 * config is absent does nothing, except that the level 1 start does not depend on one.
 */
#include "shared/modules/home/scenes_registration.h"

#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/catalog/world/home_scene_migration.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/runtime/reflection_markers.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/home/detail/request_registration.h"
#include "shared/modules/home/scenes.h"
#include "shared/profile/login_steps.h"

namespace tamrows::modules {

namespace {

// Fixes the module argument to Scenes. TRequest appears in no parameter, so the compiler cannot
// deduce it and each call has to name it.
template <class TRequest>
void RegisterRequest(korv::TypeRegistrar& registrar, const char* name, const char* fullName) {
    detail::RegisterRequest<Scenes, TRequest>(registrar, name, fullName);
}

// Login: a player at level 1 starts the new-player experience; a player below the experience's
// level whose profile predates its introduction, and who is not in one, is converted.
korv::Task<void> NewPlayerExperienceStep(Status& status, const Status::AuthRequest&, AuthResponseData&) {
    // Both branches act on this one module instance; the conversion reads its npeActive flag and
    // then receives the module itself.
    Scenes& scenes = Scenes::Instance();
    const std::int32_t level = Inventory::InstanceReadonly().level;
    const configs::NewPlayerExperienceGlobalConfig* global = configs::NewPlayerExperienceGlobalConfig::Instance();
    // Level 1 takes the first branch even when the global config is null. The conversion needs all
    // its conditions at once, and its comparisons are strict: with a config level of 5, a level 4
    // player created before npeIntroductionTimer is converted, while a level 5 player is left as
    // is. The npeActive test keeps a running experience from being converted here;
    // CompleteNewPlayerExperience ends that one through the same PerformUserConversion.
    if (level == 1) {
        scenes.StartNpe();
    } else if (global && level < global->level && status.created < global->npeIntroductionTimer && !scenes.npeActive) {
        global->PerformUserConversion(scenes);
    }
    // Nothing above is awaited, so the task is already finished when the caller gets it.
    return korv::Task<void>::Completed();
}

korv::Task<void> HomeSceneMigrationStep(Status&, const Status::AuthRequest&, AuthResponseData&) {
    // Without a migration config the step passes and login goes on.
    if (const configs::HomeSceneMigration* migration = configs::HomeSceneMigration::Instance()) migration->CheckPossibleMigration();
    return korv::Task<void>::Completed();
}

korv::Task<void> ObjectsRespawnStep(Status&, const Status::AuthRequest&, AuthResponseData&) {
    // The shared pointer keeps the scene config alive while its respawn runs.
    const std::shared_ptr<configs::HomeSceneData> home = configs::HomeSceneData::GetActiveHomeScene(false);
    // Runs the same respawn as the RespawnHomeSceneObjects request, but with null in place of the
    // response's respawned list, so no list is filled at login.
    if (home && home->objectsRespawn) home->objectsRespawn->ProcessRespawn(false, nullptr);
    return korv::Task<void>::Completed();
}

}  // namespace

void RegisterScenesTypes(korv::TypeRegistrar& registrar) {
    // Modules are read and written by run-time type when the profile loads and saves them; the
    // backend loads this one at every profile initialisation.
    registrar.Type<Scenes>("Scenes", "tamrows::modules::Scenes").Marker(korv::InitModuleAttribute{});
    korv::Serialization::RegisterType<Scenes>();
    // Gets only a serializer here; unlike Scenes and its responses it is given no registrar entry
    // in this function.
    korv::Serialization::RegisterType<configs::SceneProgress>();
    registrar.Type<Scenes::RewardsPerObjectResponse>("RewardsPerObjectResponse", "tamrows::modules::Scenes::RewardsPerObjectResponse")
        .NestedIn<Scenes>();
    korv::Serialization::RegisterType<Scenes::RewardsPerObjectResponse>();
    registrar
        .Type<Scenes::RespawnHomeSceneObjectsResponse>("RespawnHomeSceneObjectsResponse",
                                                        "tamrows::modules::Scenes::RespawnHomeSceneObjectsResponse")
        .NestedIn<Scenes>();
    korv::Serialization::RegisterType<Scenes::RespawnHomeSceneObjectsResponse>();
    // One helper serves requests with a response, such as RespawnHomeSceneObjects, and those
    // without, such as Move. The type and its two name strings are separate arguments that the
    // compiler does not compare, so a renamed request needs all three changed together.
    RegisterRequest<Scenes::Move>(registrar, "Move", "tamrows::modules::Scenes::Move");
    RegisterRequest<Scenes::Warp>(registrar, "Warp", "tamrows::modules::Scenes::Warp");
    RegisterRequest<Scenes::RespawnHomeSceneObjects>(registrar, "RespawnHomeSceneObjects",
                                                     "tamrows::modules::Scenes::RespawnHomeSceneObjects");
    RegisterRequest<Scenes::CompleteNewPlayerExperience>(registrar, "CompleteNewPlayerExperience",
                                                         "tamrows::modules::Scenes::CompleteNewPlayerExperience");
    RegisterRequest<Scenes::AddFuel>(registrar, "AddFuel", "tamrows::modules::Scenes::AddFuel");
    RegisterRequest<Scenes::SpeedupFuel>(registrar, "SpeedupFuel", "tamrows::modules::Scenes::SpeedupFuel");
    RegisterRequest<Scenes::Clear>(registrar, "Clear", "tamrows::modules::Scenes::Clear");
    RegisterRequest<Scenes::Interact>(registrar, "Interact", "tamrows::modules::Scenes::Interact");
    RegisterRequest<Scenes::DynamiteClear>(registrar, "DynamiteClear", "tamrows::modules::Scenes::DynamiteClear");
    RegisterRequest<Scenes::FixedDynamiteClear>(registrar, "FixedDynamiteClear", "tamrows::modules::Scenes::FixedDynamiteClear");
    RegisterRequest<Scenes::ClearGroups>(registrar, "ClearGroups", "tamrows::modules::Scenes::ClearGroups");
    RegisterRequest<Scenes::RespawnObstacle>(registrar, "RespawnObstacle", "tamrows::modules::Scenes::RespawnObstacle");
    RegisterRequest<Scenes::SpeedupRespawnable>(registrar, "SpeedupRespawnable", "tamrows::modules::Scenes::SpeedupRespawnable");

    // Each function is stored under its own LoginStep key, and all three must keep the same
    // signature to fit the slot.
    LoginSteps::Set(LoginStep::NewPlayerExperience, NewPlayerExperienceStep);
    LoginSteps::Set(LoginStep::HomeSceneMigration, HomeSceneMigrationStep);
    LoginSteps::Set(LoginStep::ObjectsRespawn, ObjectsRespawnStep);
}

}  // namespace tamrows::modules

// The serializers this library makes here; their headers declare them extern.
KORV_SERIALIZER_INSTANCE(tamrows::modules::Scenes)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Scenes::AddFuel)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Scenes::Clear)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Scenes::ClearGroups)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Scenes::CompleteNewPlayerExperience)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Scenes::DynamiteClear)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Scenes::FixedDynamiteClear)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Scenes::Interact)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Scenes::Move)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Scenes::RespawnHomeSceneObjects)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Scenes::RespawnHomeSceneObjectsResponse)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Scenes::RespawnObstacle)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Scenes::RewardsPerObjectResponse)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Scenes::SpeedupFuel)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Scenes::SpeedupRespawnable)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Scenes::Warp)
KORV_SERIALIZER_INSTANCE(tamrows::modules::ScenesCollection)
