/*
 * Registers the new-player overrides, the shop pages and the home scene migration settings, and
 * makes their type descriptions. Three GameItemSingleton forms appear here, each marked abstract
 * and placed directly before the class it is closed over. The pairs should be moved together, and
 * every registered class, the generic forms included, has a matching KORV_CONFIG_TYPE_INSTANCE
 * line at the end.
 */
#include "shared/configs/catalog/world/detail/world_registration_parts.h"

#include "shared/configs/catalog/world/home_scene_migration.h"
#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/catalog/world/shop_content.h"
#include "shared/runtime/config_types.h"

namespace tamrows::configs::detail {

void RegisterOnboarding(korv::ConfigTypes& configs) {
    // One name is enough for a class that sits directly in tamrows::configs and is neither nested
    // nor generic. The second argument appears further down only where the short name would lose a
    // namespace.
    configs.Type<NewPlayerExperienceValidExpedition>("NewPlayerExperienceValidExpedition");
    configs.Type<NewPlayerExperienceValidGameEvent>("NewPlayerExperienceValidGameEvent");
    configs.Type<NewPlayerExperienceRecipesOverride>("NewPlayerExperienceRecipesOverride");
    configs.Type<NewPlayerExperienceShopOverride>("NewPlayerExperienceShopOverride");
    configs.Type<NewPlayerExperienceItemLevelOverride>("NewPlayerExperienceItemLevelOverride");
    configs.Type<NewPlayerExperienceConfig>("NewPlayerExperienceConfig");
    configs.Type<ShopPageType>("ShopPageType");
    configs.Type<ShopPage>("ShopPage");
    // The short name leaves the namespace out of both the generic and its argument; the full name
    // writes it for both. So GameItemSingleton<ShopContent> pairs with
    // tamrows::configs::GameItemSingleton<tamrows::configs::ShopContent>. These are plain strings,
    // so renaming ShopContent means editing them by hand, as the compiler does not compare them
    // with the template argument.
    configs.Type<GameItemSingleton<ShopContent>>("GameItemSingleton<ShopContent>",
                                                 "tamrows::configs::GameItemSingleton<tamrows::configs::ShopContent>")
        .Abstract();
    configs.Type<ShopContent>("ShopContent");
    configs.Type<GameItemSingleton<NewPlayerExperienceGlobalConfig>>(
               "GameItemSingleton<NewPlayerExperienceGlobalConfig>",
               "tamrows::configs::GameItemSingleton<tamrows::configs::NewPlayerExperienceGlobalConfig>")
        .Abstract();
    configs.Type<NewPlayerExperienceGlobalConfig>("NewPlayerExperienceGlobalConfig");

    configs.Type<ResetBuildingPosition>("ResetBuildingPosition");
    configs.Type<ExpeditionMigration>("ExpeditionMigration");
    // Same pattern as the two singletons above: the abstract generic form first, then
    // HomeSceneMigration itself.
    configs.Type<GameItemSingleton<HomeSceneMigration>>("GameItemSingleton<HomeSceneMigration>",
                                                        "tamrows::configs::GameItemSingleton<tamrows::configs::HomeSceneMigration>")
        .Abstract();
    configs.Type<HomeSceneMigration>("HomeSceneMigration");
}

}  // namespace tamrows::configs::detail

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ExpeditionMigration)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemSingleton<tamrows::configs::HomeSceneMigration>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemSingleton<tamrows::configs::NewPlayerExperienceGlobalConfig>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemSingleton<tamrows::configs::ShopContent>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::HomeSceneMigration)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::NewPlayerExperienceConfig)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::NewPlayerExperienceGlobalConfig)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::NewPlayerExperienceItemLevelOverride)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::NewPlayerExperienceRecipesOverride)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::NewPlayerExperienceShopOverride)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::NewPlayerExperienceValidExpedition)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::NewPlayerExperienceValidGameEvent)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ResetBuildingPosition)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ShopContent)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ShopPage)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ShopPageType)
