// The start of the new-player experience and the conversion of its player to the normal home.

#include <algorithm>
#include <numeric>

#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/exception_extensions.h"
#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/catalog/world/farm_recipes_facts.h"
#include "shared/configs/catalog/world/home_scene_migration.h"
#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/catalog/world/player_map_facts.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/configs/catalog/world/scenes_facts.h"
#include "shared/configs/live/abtests/ab_test_kinds.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/expedition_facts.h"
#include "shared/framework/core/logger.h"
#include "shared/runtime/profile.h"
#include "shared/economy/inventory.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/profile_extra.h"

namespace tamrows::configs {

Requirement NewPlayerExperienceGlobalConfig::requirement() const { return Requirement::Level(level); }

std::shared_ptr<NewPlayerExperienceConfig> NewPlayerExperienceGlobalConfig::ChooseNpe() const {
    const ABTestNewPlayerExperience* test = nullptr;
    if (ABTestsData::GetAbTestByType(test, nullptr) && test->npe) return test->npe;
    return defaultNpe;
}

void NewPlayerExperienceGlobalConfig::PerformInitialSetup(IScenesFacts& scenes) const {
    const std::shared_ptr<NewPlayerExperienceConfig> npe = ChooseNpe();
    if (!npe || !npe->homeScene) ExceptionExtensions::Fail(this, "No new-player experience with a home scene to start");
    ProfileExtra::Instance().homeVersion = npe->homeScene->homeSceneVersion;
    scenes.SetCurrentNpe(npe);
    if (IPlayerMapFacts* map = IPlayerMapFacts::Current(false)) map->SpawnInitialObjects(true, *npe->homeScene);
    if (IFarmRecipesFacts* farms = IFarmRecipesFacts::CurrentForUpdate()) farms->FillInitialFields();
    TransactionInfo(&TransactionSource::PlayerCreation).Award(npe->startingResources);
    korv::Logger::Current().Log("NPE initialized: " + npe->name());
    scenes.SetNpeActive(true);
}

namespace {

// The experience still missing from the player's level up to `level`: the needExp of the level
// table's entries L .. level - 1 less the experience collected.
std::int32_t MissingExperience(const Inventory& inventory, std::int32_t level) {
    const GlobalConfigs* global = GlobalConfigs::Instance();
    if (!global || inventory.level >= level) return 0;
    const auto& levels = global->rawLevels();
    std::int64_t need = 0;
    for (std::int32_t index = std::max(inventory.level, 0); index < level && static_cast<std::size_t>(index) < levels.size(); ++index) {
        need += levels[static_cast<std::size_t>(index)].needExp;
    }
    need -= inventory.experience;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(need, 0, std::numeric_limits<std::int32_t>::max()));
}

// Removes every running expedition that exists only in the experience (collected first).
void RemoveNpeOnlyExpeditions(korv::Timestamp now) {
    // A game without the Expedition module has no running expedition to remove.
    if (!korv::ModuleBase::ModuleExists("Expedition")) return;
    IExpeditionFacts* expeditions = IExpeditionFacts::Current(false);
    if (!expeditions) return;
    std::vector<std::shared_ptr<ExpeditionData>> npeOnly;
    for (const auto& expedition : GameData::All<ExpeditionData>()) {
        if (expedition->accessibility == ExpeditionAccessibility::NpeOnly && expeditions->GetExpeditionProgress(*expedition)) {
            npeOnly.push_back(expedition);
        }
    }
    for (const auto& expedition : npeOnly) expeditions->DoRemoveExpedition(*expedition, now);
}

// The cleared obstacles of the experience home that stand, as the same config, at the same index
// of the normal home.
void CarryClearedObstacles(const HomeSceneData& normal, const SceneData& npeHome, const SceneProgress& from, SceneProgress& to) {
    for (std::size_t index = 0; index < normal.entities.size(); ++index) {
        const auto& entry = normal.entities[index];
        if (!std::dynamic_pointer_cast<ObstacleData>(entry)) continue;
        const auto id = static_cast<SceneId>(index);
        if (!from.cleared[id]) continue;
        if (index >= npeHome.entities.size() || npeHome.entities[index] != entry) continue;
        to.cleared.Set(id, true);
    }
}

}  // namespace

void NewPlayerExperienceGlobalConfig::PerformUserConversion(IScenesFacts& scenes) const {
    korv::Logger::Current().Log("Performing NPE user conversion");
    const TransactionInfo transaction(&TransactionSource::NewPlayerExperience);
    const std::int32_t missing = MissingExperience(Inventory::InstanceReadonly(), level);
    if (missing > 0) transaction.Award(ItemStack::Experience(missing));

    korv::Profile* profile = korv::Profile::current();
    RemoveNpeOnlyExpeditions(profile ? profile->time() : korv::Timestamp());

    const std::shared_ptr<HomeSceneData> normal = HomeSceneData::NormalHomeScene();
    SceneProgress* npeEntry = nullptr;
    for (SceneProgress* progress : scenes.SceneProgresses()) {
        const auto* home = progress ? dynamic_cast<const HomeSceneData*>(progress->config.get()) : nullptr;
        if (home && home != normal.get()) {
            npeEntry = progress;
            break;
        }
    }
    SceneProgress* normalProgress = nullptr;
    if (normal) {
        scenes.InitScene(*normal);
        normalProgress = scenes.GetSceneProgressForUpdate(*normal);
    }
    // The home version is compared with the normal home's although the setup stored the
    // experience home's: a profile converted from an experience whose home has another version
    // keeps the normal home as it is.
    if (npeEntry && normalProgress && ProfileExtra::InstanceReadonly().homeVersion == normal->homeSceneVersion) {
        CarryClearedObstacles(*normal, *npeEntry->config, *npeEntry, *normalProgress);
        normalProgress->avatarPos = npeEntry->avatarPos;
    }
    if (npeEntry && normalProgress && npeEntry->fuelProduction) {
        normalProgress->fuelProduction = std::move(npeEntry->fuelProduction);
        npeEntry->fuelProduction = nullptr;
    }

    scenes.SetNpeActive(false);
    scenes.SetCurrentNpe(nullptr);
    if (std::dynamic_pointer_cast<HomeSceneData>(scenes.GetCurrentScene())) scenes.SetCurrentScene(normal);
    if (const HomeSceneMigration* migration = HomeSceneMigration::Instance()) migration->CheckPossibleMigration();

    scenes.Validate();
    if (IPlayerMapFacts* map = IPlayerMapFacts::Current(false)) map->Validate();
}

}  // namespace tamrows::configs
