/*
 * Answers what a new-player experience changes: which expeditions and game events are open, which
 * node stands for a progression step, and which recipes, shop placement or item level replaces the
 * usual one. Init turns the override arrays into maps keyed by item id, and the three override
 * getters read only those maps, so they hand back the caller's default until Init has run. The
 * expedition, event and node lookups scan the configured arrays directly and do not depend on
 * Init. Callers obtain the experience in effect from IsNewPlayerExperienceActive and then query
 * it.
 */
#include "shared/configs/catalog/world/new_player_experience.h"

#include "shared/configs/catalog/world/scenes_facts.h"
#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/framework/core/logger.h"

namespace tamrows::configs {

std::shared_ptr<RecipeCollection> NewPlayerExperienceConfig::GetRecipesOverride(const RecipesBuildingData* building,
                                                                                std::shared_ptr<RecipeCollection> def) const {
    const auto it = recipeOverridesMap.find(ToItemId(building));
    // A building listed with a null collection still counts as found, so the answer is then null
    // and not `def`.
    return it == recipeOverridesMap.end() ? def : it->second;
}

std::shared_ptr<PlayerEntityShopConfig> NewPlayerExperienceConfig::GetShopOverride(
    const PlayerEntityData* building, std::shared_ptr<PlayerEntityShopConfig> def) const {
    const auto it = shopOverrideMap.find(ToItemId(building));
    return it == shopOverrideMap.end() ? def : it->second;
}

std::int32_t NewPlayerExperienceConfig::GetItemLevel(const ItemData* item, std::int32_t def) const {
    const auto it = itemlevelOverridesMap.find(ToItemId(item));
    return it == itemlevelOverridesMap.end() ? def : it->second;
}

namespace {

// The first entry naming the config (through `member`): true with its activatesAfter node; none:
// false and null.
template <class TEntry, class TConfig, class TMember>
bool FindActivation(const std::vector<TEntry>& entries, TMember TEntry::*member, const TConfig& config,
                    std::shared_ptr<ExpeditionNode>& activatesAfter) {
    // Configs are matched by address, so an equal copy is no match. A matching entry may itself
    // hold a null node, which is why the bool, not the node, tells whether the config is listed.
    for (const TEntry& entry : entries) {
        if ((entry.*member).get() == &config) {
            activatesAfter = entry.activatesAfter;
            return true;
        }
    }
    activatesAfter = nullptr;
    return false;
}

}  // namespace

bool NewPlayerExperienceConfig::IsValidExpedition(const ExpeditionData& expedition,
                                                  std::shared_ptr<ExpeditionNode>& activatesAfter) const {
    return FindActivation(validExpeditions, &NewPlayerExperienceValidExpedition::expedition, expedition, activatesAfter);
}

std::shared_ptr<ExpeditionNode> NewPlayerExperienceConfig::GetProgressionNode(NewPlayerExperienceProgression step) const {
    const ABTestActionNPEProgressionNode* action = nullptr;
    std::shared_ptr<ExpeditionNode> replacement;
    // A replacement wins even when its node is null: the step then has no node, and
    // progressionNodes is not consulted.
    if (ABTestsData::GetAbTestByType(action, nullptr) && action->HasReplacement(step, this, replacement)) return replacement;
    // The unsigned cast turns a negative step into a huge index (-1 becomes 4294967295), so one
    // bound check covers both ends. With 5 nodes, DailyBonus (7) gives null.
    const auto index = static_cast<std::size_t>(static_cast<std::uint32_t>(step));
    return index < progressionNodes.size() ? progressionNodes[index] : nullptr;
}

bool ABTestActionNPEProgressionNode::HasReplacement(NewPlayerExperienceProgression progression,
                                                    const NewPlayerExperienceConfig* config,
                                                    std::shared_ptr<ExpeditionNode>& replacement) const {
    for (const Pair& pair : replacements) {
        // A pair without a config fits every experience. The first fit wins, so such a pair hides
        // a later, specific one for the same step.
        if (pair.progression == progression && (!pair.config || pair.config.get() == config)) {
            replacement = pair.newValue;
            return true;
        }
    }
    replacement = nullptr;
    return false;
}

bool NewPlayerExperienceConfig::IsGameEventValid(const GameEventData& eventData,
                                                 std::shared_ptr<ExpeditionNode>& activatesAfter) const {
    return FindActivation(validGameEvents, &NewPlayerExperienceValidGameEvent::eventData, eventData, activatesAfter);
}

bool NewPlayerExperienceConfig::IsNewPlayerExperienceActive(std::shared_ptr<NewPlayerExperienceConfig>& config) {
    const IScenesFacts* scenes = IScenesFacts::Current();
    config = scenes ? scenes->GetCurrentNpe() : nullptr;
    return config != nullptr;
}

std::vector<std::string> NewPlayerExperienceConfig::ValidateNpescene() const {
    std::vector<std::string> errors;
    const std::shared_ptr<HomeSceneData> normal = HomeSceneData::NormalHomeScene();
    if (normal && homeScene) {
        for (std::size_t index = 0; index < normal->entities.size(); ++index) {
            const auto& entry = normal->entities[index];
            if (!std::dynamic_pointer_cast<PlayerEntityData>(entry)) continue;
            // Indices past the end of the experience's home cannot clash: with 12 normal entities
            // against 10, entries 10 and 11 are passed over.
            if (index >= homeScene->entities.size()) continue;
            const auto& other = homeScene->entities[index];
            // Only the same config object counts as equal, since the pointers are compared.
            if (!other || other == entry) continue;
            errors.push_back("Reservation error: Primary home scene object id " + std::to_string(index) + " is " + entry->ToString() +
                             " but in NPE scene it is " + other->ToString());
        }
    }
    korv::ILogger& logger = korv::Logger::Current();
    for (const std::string& error : errors) logger.LogError(error);
    if (errors.empty()) logger.Log("Validation completed, no errors");
    return errors;
}

void NewPlayerExperienceConfig::Init() {
    // Clearing first lets a repeated Init drop keys whose entries are gone.
    itemlevelOverridesMap.clear();
    recipeOverridesMap.clear();
    shopOverrideMap.clear();
    // An entry without its key config names nothing and is left out (it cannot be looked up).
    for (const auto& entry : itemLevelOverrides) {
        if (entry.item) itemlevelOverridesMap[entry.item->itemId] = entry.level;
    }
    for (const auto& entry : recipesOverrides) {
        if (entry.building) recipeOverridesMap[entry.building->itemId] = entry.recipes;
    }
    for (const auto& entry : shopOverrides) {
        if (entry.building) shopOverrideMap[entry.building->itemId] = entry.shop;
    }
    GameItem::Init();
}

}  // namespace tamrows::configs
