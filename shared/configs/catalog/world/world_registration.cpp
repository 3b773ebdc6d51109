#include "shared/configs/catalog/core/detail/area_registration.h"

#include "shared/configs/catalog/world/audio_collections.h"
#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/catalog/world/cloud_grid.h"
#include "shared/configs/catalog/world/exchange_collections.h"
#include "shared/configs/catalog/world/exchange_drop_table.h"
#include "shared/configs/catalog/world/home_scene_migration.h"
#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/catalog/world/orderboard.h"
#include "shared/configs/catalog/world/plane_data.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/catalog/world/shop_content.h"
#include "shared/configs/catalog/world/detail/item_sources.h"
#include "shared/configs/catalog/world/trader_data.h"
#include "shared/configs/itemsmap/items_map.h"
#include "shared/configs/itemsmap/precomputed_items_cache.h"
#include "shared/configs/live/expeditions/gift_nodes.h"
#include "shared/framework/extended/config_types.h"

namespace tamrows::configs::detail {

namespace {

constexpr const char* kLibrary = "Tamrows.Shared";

// The value types and closed generic value forms the world configs use. Built-in type arguments are written with
// their listing names, which carry no namespace.
void RegisterGenericValues(korv::ConfigTypes& configs) {
    configs.Type<FloatRange>("FloatRange", "tamrows::FloatRange");
    configs.Type<SceneId>("SceneId", "tamrows::SceneId");
    configs.Type<CloudId>("CloudId", "tamrows::CloudId");
    configs.Type<WeightedItem<std::int32_t>>("WeightedItem<Int32>");
    configs.Type<Dependency<std::int32_t>>("Dependency<Int32>", "tamrows::Dependency<Int32>");
    configs.Type<Dependency<float>>("Dependency<Single>", "tamrows::Dependency<Single>");
    configs.Type<Dependency<std::string>>("Dependency<String>", "tamrows::Dependency<String>");
    configs.Type<Dependency<IntRange>>("Dependency<IntRange>", "tamrows::Dependency<tamrows::IntRange>");
    configs.Type<Dependency<ItemStack>>("Dependency<ItemStack>", "tamrows::Dependency<tamrows::configs::ItemStack>");
}

void RegisterScenes(korv::ConfigTypes& configs) {
    configs.Type<BasicCloudFlags>("BasicCloudFlags");
    configs.Type<PlaneId>("PlaneId");
    configs.Type<BasicCloudData>("BasicCloudData");
    configs.Type<CloudLinkData>("CloudLinkData");
    configs.Type<CloudGrid>("CloudGrid");

    configs.Type<EntityData>("EntityData");
    configs.Type<SceneIdRef>("SceneIdRef");
    configs.Type<SceneObjectData>("SceneObjectData").Abstract();
    configs.Type<SceneObstacleExtraData>("SceneObstacleExtraData");
    configs.Type<SceneDynamiteData>("SceneDynamiteData");
    configs.Type<HomeInitialObjectData>("HomeInitialObjectData");
    configs.Type<HomeExpansionBlocker>("HomeExpansionBlocker");
    configs.Type<SceneData>("SceneData").Abstract();
    configs.Type<RegularSceneData>("RegularSceneData");
    configs.Type<HomeSceneData>("HomeSceneData");
}

void RegisterClearables(korv::ConfigTypes& configs) {
    configs.Type<ClearableObjectData>("ClearableObjectData").Abstract();
    configs.Type<ObstacleData>("ObstacleData");
    configs.Type<RespawnableObstacleData>("RespawnableObstacleData");
    configs.Type<CommonClearableObjectData>("CommonClearableObjectData")
        .Abstract();
    configs.Type<MapChestData>("MapChestData");
    configs.Type<RespawnableChestData>("RespawnableChestData");
    configs.Type<MapGateData>("MapGateData");
    configs.Type<MapRestorationObject>("MapRestorationObject");
    configs.Type<MapTapRewardData>("MapTapRewardData");
    configs.Type<ExpansionObstacleData>("ExpansionObstacleData");
    configs.Type<ExpansionObstacleData::ExpansionPrice>("ExpansionPrice", "tamrows::configs::ExpansionObstacleData::ExpansionPrice")
        .NestedIn<ExpansionObstacleData>();
    configs.Type<RouletteChestData>("RouletteChestData");
    configs.Type<RespawnGroup>("RespawnGroup");
    configs.Type<HomeSceneObjectsRespawn>("HomeSceneObjectsRespawn");
    configs.Type<GameItemSingleton<DynamiteConfig>>("GameItemSingleton<DynamiteConfig>",
                                                    "tamrows::configs::GameItemSingleton<tamrows::configs::DynamiteConfig>")
        .Abstract();
    configs.Type<DynamiteConfig>("DynamiteConfig");
}

void RegisterPlayerEntities(korv::ConfigTypes& configs) {
    configs.Type<NewPlayerExperienceProgression>("NewPlayerExperienceProgression");
    configs.Type<PlayerEntityShopInstanceData>("PlayerEntityShopInstanceData");
    configs.Type<PlayerEntityShopConfig>("PlayerEntityShopConfig");
    configs.Type<PlayerEntityData>("PlayerEntityData");
    configs.Type<PlayerNonPersistentEntityData>("PlayerNonPersistentEntityData");
    configs.Type<PlayerDecorData>("PlayerDecorData");
    configs.Type<BoostedDecorData>("BoostedDecorData");
    configs.Type<BattlePassDecorData>("BattlePassDecorData");
    configs.Type<BattlePassDecorData::BattlePasseSkinData>("BattlePasseSkinData",
                                                           "tamrows::configs::BattlePassDecorData::BattlePasseSkinData")
        .NestedIn<BattlePassDecorData>();
    configs.Type<UpgradeDecorData>("UpgradeDecorData");
    configs.Type<UpgradeDecorData::StateData>("StateData", "tamrows::configs::UpgradeDecorData::StateData")
        .NestedIn<UpgradeDecorData>();
    configs.Type<PileOfGiftsData>("PileOfGiftsData");
    configs.Type<TileableData>("TileableData");
    configs.Type<GameItemSingleton<PlayerMapFoxData>>("GameItemSingleton<PlayerMapFoxData>",
                                                      "tamrows::configs::GameItemSingleton<tamrows::configs::PlayerMapFoxData>")
        .Abstract();
    configs.Type<PlayerMapFoxData>("PlayerMapFoxData");
}

void RegisterProduction(korv::ConfigTypes& configs) {
    configs.Type<RecipeData>("RecipeData");
    configs.Type<GameItemContainer<RecipeData>>("GameItemContainer<RecipeData>",
                                                "tamrows::configs::GameItemContainer<tamrows::configs::RecipeData>")
        .Abstract();
    configs.Type<RecipeCollection>("RecipeCollection");
    configs.Type<RecipesBuildingData>("RecipesBuildingData").Abstract();
    configs.Type<CraftBuildingData>("CraftBuildingData");
    configs.Type<FarmBuildingData>("FarmBuildingData");
    configs.Type<AnimalInstanceData>("AnimalInstanceData");
    configs.Type<AnimalData>("AnimalData");
    configs.Type<FuelProductionData>("FuelProductionData");
    configs.Type<FuelProductionData::FuelData>("FuelData", "tamrows::configs::FuelProductionData::FuelData")
        .NestedIn<FuelProductionData>();
    configs.Type<SimpleProduction>("SimpleProduction");
    configs.Type<ResearchStationData>("ResearchStationData");
    configs.Type<ResearchStationData::ResearchItem>("ResearchItem", "tamrows::configs::ResearchStationData::ResearchItem")
        .NestedIn<ResearchStationData>();

    configs.Type<PowerStationRecipe>("PowerStationRecipe");
    configs.Type<GameItemContainer<PowerStationRecipe>>("GameItemContainer<PowerStationRecipe>",
                                                        "tamrows::configs::GameItemContainer<tamrows::configs::PowerStationRecipe>")
        .Abstract();
    configs.Type<PowerStationContainer>(
               "GameItemContainerSingleton<PowerStationData, PowerStationRecipe>",
               "tamrows::configs::GameItemContainerSingleton<tamrows::configs::PowerStationData, tamrows::configs::PowerStationRecipe>")
        .Abstract();
    configs.Type<PowerStationData>("PowerStationData");

    configs.Type<MansionRestorationStep>("MansionRestorationStep");
    configs.Type<MansionRestorationStage>("MansionRestorationStage");
    configs.Type<GameItemContainer<MansionRestorationStage>>(
               "GameItemContainer<MansionRestorationStage>",
               "tamrows::configs::GameItemContainer<tamrows::configs::MansionRestorationStage>")
        .Abstract();
    configs.Type<MansionRestorationContainer>("GameItemContainerSingleton<MansionRestorationData, MansionRestorationStage>",
                                              "tamrows::configs::GameItemContainerSingleton<tamrows::configs::"
                                              "MansionRestorationData, tamrows::configs::MansionRestorationStage>")
        .Abstract();
    configs.Type<MansionRestorationData>("MansionRestorationData");
}

void RegisterOrders(korv::ConfigTypes& configs) {
    configs.Type<OrderType>("OrderType");
    configs.Type<OrderboardGenerator>("OrderboardGenerator").Abstract();
    configs.Type<RegularOrderGenerator>("RegularOrderGenerator");
    configs.Type<RegularOrderGenerator::SlotData>("SlotData", "tamrows::configs::RegularOrderGenerator::SlotData")
        .NestedIn<RegularOrderGenerator>();
    configs.Type<SpecialOrderGenerator>("SpecialOrderGenerator");
    configs.Type<SpecialOrderGenerator::SpecialOrderLevelGroup>(
               "SpecialOrderLevelGroup", "tamrows::configs::SpecialOrderGenerator::SpecialOrderLevelGroup")
        .NestedIn<SpecialOrderGenerator>();
    configs.Type<Dependency<SpecialOrderGenerator::SpecialOrderLevelGroup>>(
        "Dependency<SpecialOrderGenerator.SpecialOrderLevelGroup>",
        "tamrows::Dependency<tamrows::configs::SpecialOrderGenerator::SpecialOrderLevelGroup>");
    configs.Type<AdsOrderGenerator>("AdsOrderGenerator");
    configs.Type<OrderPerLevelConfiguration>("OrderPerLevelConfiguration");
    configs.Type<OrderPerLevelConfiguration::OrderTypeLimits>("OrderTypeLimits",
                                                              "tamrows::configs::OrderPerLevelConfiguration::OrderTypeLimits")
        .NestedIn<OrderPerLevelConfiguration>();
    configs.Type<GameItemContainer<OrderboardGenerator>>("GameItemContainer<OrderboardGenerator>",
                                                         "tamrows::configs::GameItemContainer<tamrows::configs::OrderboardGenerator>")
        .Abstract();
    configs.Type<OrderboardData>("OrderboardData");
    configs.Type<OrderboardData::FirstOrder>("FirstOrder", "tamrows::configs::OrderboardData::FirstOrder")
        .NestedIn<OrderboardData>();

    configs.Type<PlaneData>("PlaneData");
    configs.Type<PlaneData::SlotReward>("SlotReward", "tamrows::configs::PlaneData::SlotReward").NestedIn<PlaneData>();

    configs.Type<GameItemSingleton<TraderData>>("GameItemSingleton<TraderData>",
                                                "tamrows::configs::GameItemSingleton<tamrows::configs::TraderData>")
        .Abstract();
    configs.Type<TraderData>("TraderData");
    configs.Type<TraderData::Difficulty>("Difficulty", "tamrows::configs::TraderData::Difficulty").NestedIn<TraderData>();
    configs.Type<TraderData::LevelConfig>("LevelConfig", "tamrows::configs::TraderData::LevelConfig").NestedIn<TraderData>();
    configs.Type<Dependency<TraderData::LevelConfig>>("Dependency<TraderData.LevelConfig>",
                                                      "tamrows::Dependency<tamrows::configs::TraderData::LevelConfig>");
    configs.Type<TraderData::RewardSlotReward>("RewardSlotReward", "tamrows::configs::TraderData::RewardSlotReward")
        .NestedIn<TraderData>();
    configs.Type<TraderData::RewardSlot>("RewardSlot", "tamrows::configs::TraderData::RewardSlot").NestedIn<TraderData>();
}

void RegisterOnboarding(korv::ConfigTypes& configs) {
    configs.Type<NewPlayerExperienceValidExpedition>("NewPlayerExperienceValidExpedition");
    configs.Type<NewPlayerExperienceValidGameEvent>("NewPlayerExperienceValidGameEvent");
    configs.Type<NewPlayerExperienceRecipesOverride>("NewPlayerExperienceRecipesOverride");
    configs.Type<NewPlayerExperienceShopOverride>("NewPlayerExperienceShopOverride");
    configs.Type<NewPlayerExperienceItemLevelOverride>("NewPlayerExperienceItemLevelOverride");
    configs.Type<NewPlayerExperienceConfig>("NewPlayerExperienceConfig");
    configs.Type<ShopPageType>("ShopPageType");
    configs.Type<ShopPage>("ShopPage");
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
    configs.Type<GameItemSingleton<HomeSceneMigration>>("GameItemSingleton<HomeSceneMigration>",
                                                        "tamrows::configs::GameItemSingleton<tamrows::configs::HomeSceneMigration>")
        .Abstract();
    configs.Type<HomeSceneMigration>("HomeSceneMigration");
}

void RegisterAudioAndExchange(korv::ConfigTypes& configs) {
    configs.Type<AudioCollection>("AudioCollection");
    configs.Type<AudioCollection::Entry>("Entry", "tamrows::configs::AudioCollection::Entry").NestedIn<AudioCollection>();
    configs.Type<SoundCollection>("SoundCollection");
    configs.Type<SoundCollectionFootstep>("SoundCollectionFootstep");
    configs.Type<SoundCollectionFootstep::FootstepVariant>("FootstepVariant",
                                                           "tamrows::configs::SoundCollectionFootstep::FootstepVariant")
        .NestedIn<SoundCollectionFootstep>();
    configs.Type<SoundCollectionWithGender>("SoundCollectionWithGender");
    configs.Type<ScenePreset>("ScenePreset");
    configs.Type<ScenePreset::SpawnMode>("SpawnMode", "tamrows::configs::ScenePreset::SpawnMode").NestedIn<ScenePreset>();

    configs.Type<ExchangeData>("ExchangeData");
    configs.Type<GameItemContainer<ExchangeData>>("GameItemContainer<ExchangeData>",
                                                  "tamrows::configs::GameItemContainer<tamrows::configs::ExchangeData>")
        .Abstract();
    configs.Type<ExchangeCollectionData>("ExchangeCollectionData");
    configs.Type<ExchangeDropTable>("ExchangeDropTable");
}

// The items cache's tables follow the item levels of a new-player experience, with one cache per
// loaded experience where no profile is current.
void InstallNewPlayerItemSources() {
    PrecomputedItemsCache::availabilitySource = [](const ItemData& item, std::int32_t level, const NewPlayerExperienceConfig* npe) {
        return item.AvailableAtLevel(level, npe);
    };
    ItemsMap::npeConfigsSource = [] { return GameData::All<NewPlayerExperienceConfig>(); };
    ItemsMap::activeNpeSource = [] {
        std::shared_ptr<NewPlayerExperienceConfig> npe;
        NewPlayerExperienceConfig::IsNewPlayerExperienceActive(npe);
        return npe;
    };
}

}  // namespace

// Scenes, the cloud grid, obstacles, entities, production, orders, the plane, the trader, the new-player experience, audio and exchange collections.
void RegisterWorldConfigs(korv::TypeRegistrar& registrar) {
    korv::ConfigTypes configs(registrar, kLibrary, "tamrows::configs");
    RegisterGenericValues(configs);
    RegisterScenes(configs);
    RegisterClearables(configs);
    RegisterPlayerEntities(configs);
    RegisterProduction(configs);
    RegisterOrders(configs);
    RegisterOnboarding(configs);
    RegisterAudioAndExchange(configs);
    PrecomputedItemsCache::worldSourcesSource = FillWorldItemSources;
    InstallNewPlayerItemSources();
}

}  // namespace tamrows::configs::detail

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::Dependency<tamrows::configs::SpecialOrderGenerator::SpecialOrderLevelGroup>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::Dependency<tamrows::configs::TraderData::LevelConfig>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::AdsOrderGenerator)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::AnimalData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::AnimalInstanceData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::AudioCollection)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::AudioCollection::Entry)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::BasicCloudData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::BasicCloudFlags)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::BattlePassDecorData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::BattlePassDecorData::BattlePasseSkinData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::BoostedDecorData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ClearableObjectData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CloudGrid)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CloudLinkData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CommonClearableObjectData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CraftBuildingData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DynamiteConfig)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::EntityData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ExchangeCollectionData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ExchangeData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ExchangeDropTable)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ExpansionObstacleData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ExpansionObstacleData::ExpansionPrice)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ExpeditionMigration)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::FarmBuildingData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::FuelProductionData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::FuelProductionData::FuelData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemContainer<tamrows::configs::ExchangeData>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemContainer<tamrows::configs::MansionRestorationStage>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemContainer<tamrows::configs::OrderboardGenerator>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemContainer<tamrows::configs::PowerStationRecipe>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemContainer<tamrows::configs::RecipeData>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemContainerSingleton<tamrows::configs::MansionRestorationData, tamrows::configs::MansionRestorationStage>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemContainerSingleton<tamrows::configs::PowerStationData, tamrows::configs::PowerStationRecipe>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemSingleton<tamrows::configs::DynamiteConfig>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemSingleton<tamrows::configs::HomeSceneMigration>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemSingleton<tamrows::configs::NewPlayerExperienceGlobalConfig>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemSingleton<tamrows::configs::PlayerMapFoxData>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemSingleton<tamrows::configs::ShopContent>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemSingleton<tamrows::configs::TraderData>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::HomeExpansionBlocker)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::HomeInitialObjectData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::HomeSceneData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::HomeSceneMigration)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::HomeSceneObjectsRespawn)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::MansionRestorationData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::MansionRestorationStage)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::MansionRestorationStep)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::MapChestData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::MapGateData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::MapRestorationObject)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::MapTapRewardData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::NewPlayerExperienceConfig)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::NewPlayerExperienceGlobalConfig)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::NewPlayerExperienceItemLevelOverride)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::NewPlayerExperienceProgression)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::NewPlayerExperienceRecipesOverride)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::NewPlayerExperienceShopOverride)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::NewPlayerExperienceValidExpedition)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::NewPlayerExperienceValidGameEvent)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ObstacleData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::OrderPerLevelConfiguration)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::OrderPerLevelConfiguration::OrderTypeLimits)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::OrderType)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::OrderboardData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::OrderboardData::FirstOrder)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::OrderboardGenerator)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PileOfGiftsData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PlaneData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PlaneData::SlotReward)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PlaneId)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PlayerDecorData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PlayerEntityData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PlayerEntityShopConfig)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PlayerEntityShopInstanceData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PlayerMapFoxData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PlayerNonPersistentEntityData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PowerStationData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PowerStationRecipe)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::RecipeCollection)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::RecipeData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::RecipesBuildingData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::RegularOrderGenerator)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::RegularOrderGenerator::SlotData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::RegularSceneData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ResearchStationData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ResearchStationData::ResearchItem)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ResetBuildingPosition)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::RespawnGroup)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::RespawnableChestData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::RespawnableObstacleData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::RouletteChestData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SceneData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SceneDynamiteData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SceneIdRef)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SceneObjectData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SceneObstacleExtraData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ScenePreset)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ScenePreset::SpawnMode)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ShopContent)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ShopPage)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ShopPageType)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SimpleProduction)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SoundCollection)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SoundCollectionFootstep)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SoundCollectionFootstep::FootstepVariant)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SoundCollectionWithGender)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SpecialOrderGenerator)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SpecialOrderGenerator::SpecialOrderLevelGroup)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::TileableData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::TraderData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::TraderData::Difficulty)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::TraderData::LevelConfig)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::TraderData::RewardSlot)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::TraderData::RewardSlotReward)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::UpgradeDecorData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::UpgradeDecorData::StateData)
