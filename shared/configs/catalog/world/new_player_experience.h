#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/progression/cutscene_reference.h"
#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/npe_progression.h"
#include "shared/configs/catalog/world/orderboard.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/timestamp.h"
#include "shared/profile/requirement.h"
#include "shared/economy/economy_balance.h"

namespace tamrows::configs {

struct ShopPage;
class IScenesFacts;

// An expedition available during the experience, from the completion of a node on.
struct NewPlayerExperienceValidExpedition {
    std::shared_ptr<ExpeditionData> expedition;
    std::shared_ptr<ExpeditionNode> activatesAfter;
    BOOST_DESCRIBE_CLASS(NewPlayerExperienceValidExpedition, (), (expedition, activatesAfter), (), ())
};

// A game event available during the experience, from the completion of a node on.
struct NewPlayerExperienceValidGameEvent {
    std::shared_ptr<GameEventData> eventData;
    std::shared_ptr<ExpeditionNode> activatesAfter;
    BOOST_DESCRIBE_CLASS(NewPlayerExperienceValidGameEvent, (), (eventData, activatesAfter), (), ())
};

// A recipe collection that replaces a building's recipes during the experience.
struct NewPlayerExperienceRecipesOverride {
    std::shared_ptr<RecipesBuildingData> building;
    std::shared_ptr<RecipeCollection> recipes;
    BOOST_DESCRIBE_CLASS(NewPlayerExperienceRecipesOverride, (), (building, recipes), (), ())
};

// A shop placement that replaces a building's during the experience.
struct NewPlayerExperienceShopOverride {
    std::shared_ptr<PlayerEntityData> building;
    std::shared_ptr<PlayerEntityShopConfig> shop;
    BOOST_DESCRIBE_CLASS(NewPlayerExperienceShopOverride, (), (building, shop), (), ())
};

// An item's unlock level during the experience.
struct NewPlayerExperienceItemLevelOverride {
    std::shared_ptr<ItemData> item;
    std::int32_t level = 0;
    BOOST_DESCRIBE_CLASS(NewPlayerExperienceItemLevelOverride, (), (item, level), (), ())
};

// One guided new-player experience: its home scene, the expeditions and events it allows, its
// progression steps and what it overrides. Its lookup maps are built by Init from the override
// arrays and are not part of the configuration file.
class NewPlayerExperienceConfig : public GameItem {
public:
    // The experience never ends.
    bool infinite = false;
    std::shared_ptr<HomeSceneData> homeScene;
    std::vector<NewPlayerExperienceValidExpedition> validExpeditions;
    std::vector<NewPlayerExperienceValidGameEvent> validGameEvents;
    // The node of each step, indexed by the step's value.
    std::vector<std::shared_ptr<ExpeditionNode>> progressionNodes;
    SceneIdRef mansion;
    Cutscene startingCutscene;
    std::vector<ItemStack> startingResources;
    std::vector<OrderboardData::FirstOrder> firstOrders;
    std::vector<std::shared_ptr<ENodeSceneAccess>> firstExpeditions;
    std::vector<NewPlayerExperienceRecipesOverride> recipesOverrides;
    std::vector<NewPlayerExperienceShopOverride> shopOverrides;
    std::vector<LevelData> levelsOverrides;
    std::vector<NewPlayerExperienceItemLevelOverride> itemLevelOverrides;
    std::vector<std::shared_ptr<ShopPage>> shopPageOverrides;

    // The overriding collection of the building, or `def`.
    std::shared_ptr<RecipeCollection> GetRecipesOverride(const RecipesBuildingData* building,
                                                         std::shared_ptr<RecipeCollection> def) const;
    // The overriding shop placement of the building, or `def`.
    std::shared_ptr<PlayerEntityShopConfig> GetShopOverride(const PlayerEntityData* building,
                                                            std::shared_ptr<PlayerEntityShopConfig> def) const;
    // The first entry of validGameEvents for the event: true with its activatesAfter node; none:
    // false and null.
    bool IsGameEventValid(const GameEventData& eventData, std::shared_ptr<ExpeditionNode>& activatesAfter) const;
    // The overriding unlock level of the item, or `def`.
    std::int32_t GetItemLevel(const ItemData* item, std::int32_t def) const;
    // The first entry of validExpeditions for the expedition: true with its activatesAfter node;
    // none: false and null.
    bool IsValidExpedition(const ExpeditionData& expedition, std::shared_ptr<ExpeditionNode>& activatesAfter) const;
    // The node of the step: the replacement of the player's A/B action (group 1 or more) that has
    // one for this experience, else the entry of progressionNodes at the step's value (None is entry
    // 0); null past the array.
    std::shared_ptr<ExpeditionNode> GetProgressionNode(NewPlayerExperienceProgression step) const;

    // Sets `config` to the current profile's experience in effect (the scenes module's currentNpe;
    // null without a current profile or without one in effect) and answers whether there is one.
    static bool IsNewPlayerExperienceActive(std::shared_ptr<NewPlayerExperienceConfig>& config);

    // Fills the lookup maps from the override arrays in array order (a later entry for the same
    // key replaces an earlier one), then runs the base initialisation.
    void Init() override;
    // An authoring check against the normal home scene: for each index whose normal entry is a
    // player entity while this experience's home has another non-null entry there, logs a
    // reservation error; "Validation completed, no errors" when there is none. Answers the errors.
    std::vector<std::string> ValidateNpescene() const;

    BOOST_DESCRIBE_CLASS(NewPlayerExperienceConfig, (GameItem),
                         (infinite, homeScene, validExpeditions, validGameEvents, progressionNodes, mansion,
                          startingCutscene, startingResources, firstOrders, firstExpeditions, recipesOverrides, shopOverrides,
                          levelsOverrides, itemLevelOverrides, shopPageOverrides),
                         (), ())

private:
    // Run time, keyed by item id: item to level, building to recipe collection, entity to shop
    // placement.
    std::unordered_map<korv::ItemId, std::int32_t> itemlevelOverridesMap;
    std::unordered_map<korv::ItemId, std::shared_ptr<RecipeCollection>> recipeOverridesMap;
    std::unordered_map<korv::ItemId, std::shared_ptr<PlayerEntityShopConfig>> shopOverrideMap;
};

// The settings shared by every new-player experience (one loaded).
class NewPlayerExperienceGlobalConfig : public GameItemSingleton<NewPlayerExperienceGlobalConfig> {
public:
    // The player level that ends the experience.
    std::int32_t level = 0;
    // Profiles created before this time, still below level, are converted at login.
    korv::Timestamp npeIntroductionTimer;
    // The experience of new players unless an A/B test assigns another.
    std::shared_ptr<NewPlayerExperienceConfig> defaultNpe;

    // The level requirement of `level`: met, the experience may end.
    virtual Requirement requirement() const;
    // The experience of a new player: the player's ABTestNewPlayerExperience's npe (group 1 or
    // more) when it names one, else defaultNpe.
    std::shared_ptr<NewPlayerExperienceConfig> ChooseNpe() const;
    // Starts the experience: the profile's home version becomes the experience home's version,
    // the scenes module's currentNpe the chosen experience; the player map places the experience
    // home's initial objects and the farm module fills its fields (each when the module exists);
    // startingResources are awarded (source PlayerCreation); logs "NPE initialized: " and the
    // name and sets npeActive. Fails with the shared-logic error without an experience or home.
    void PerformInitialSetup(IScenesFacts& scenes) const;
    // Ends the experience and moves the player to the normal home, in one transaction of source
    // NewPlayerExperience: awards the experience still missing up to `level`, removes the running
    // NpeOnly expeditions, initialises the normal home and carries over the cleared obstacles
    // (same config at the same index) and the avatar cell when the profile's home version is the
    // normal home's, moves the fuel production record, clears npeActive and currentNpe (a player
    // on a home scene goes to the normal home) and validates the scenes and player map modules.
    void PerformUserConversion(IScenesFacts& scenes) const;

    BOOST_DESCRIBE_CLASS(NewPlayerExperienceGlobalConfig, (GameItemSingleton<NewPlayerExperienceGlobalConfig>),
                         (level, npeIntroductionTimer, defaultNpe), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemSingleton<tamrows::configs::NewPlayerExperienceGlobalConfig>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::NewPlayerExperienceConfig)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::NewPlayerExperienceGlobalConfig)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::NewPlayerExperienceItemLevelOverride)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::NewPlayerExperienceRecipesOverride)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::NewPlayerExperienceShopOverride)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::NewPlayerExperienceValidExpedition)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::NewPlayerExperienceValidGameEvent)
