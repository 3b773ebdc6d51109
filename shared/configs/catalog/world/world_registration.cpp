#include "shared/configs/catalog/core/detail/area_registration.h"

#include "shared/configs/catalog/world/audio_collections.h"
#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/catalog/world/cloud_grid.h"
#include "shared/configs/catalog/world/exchange_collections.h"
#include "shared/configs/catalog/world/home_scene_migration.h"
#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/catalog/world/orderboard.h"
#include "shared/configs/catalog/world/plane_data.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/catalog/world/trader_data.h"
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
    configs.Type<WeightedItem<std::int32_t>>("WeightedItem<Int32>", "tamrows::configs::WeightedItem<Int32>");
    configs.Type<Dependency<std::int32_t>>("Dependency<Int32>", "tamrows::Dependency<Int32>");
    configs.Type<Dependency<float>>("Dependency<Single>", "tamrows::Dependency<Single>");
    configs.Type<Dependency<std::string>>("Dependency<String>", "tamrows::Dependency<String>");
    configs.Type<Dependency<IntRange>>("Dependency<IntRange>", "tamrows::Dependency<tamrows::IntRange>");
    configs.Type<Dependency<ItemStack>>("Dependency<ItemStack>", "tamrows::Dependency<tamrows::configs::ItemStack>");
}

void RegisterScenes(korv::ConfigTypes& configs) {
    configs.Type<BasicCloudFlags>("BasicCloudFlags", "tamrows::configs::BasicCloudFlags");
    configs.Type<PlaneId>("PlaneId", "tamrows::configs::PlaneId");
    configs.Type<BasicCloudData>("BasicCloudData", "tamrows::configs::BasicCloudData");
    configs.Type<CloudLinkData>("CloudLinkData", "tamrows::configs::CloudLinkData");
    configs.Type<CloudGrid>("CloudGrid", "tamrows::configs::CloudGrid");

    configs.Type<EntityData>("EntityData", "tamrows::configs::EntityData");
    configs.Type<SceneIdRef>("SceneIdRef", "tamrows::configs::SceneIdRef");
    configs.Type<SceneObjectData>("SceneObjectData", "tamrows::configs::SceneObjectData").Abstract();
    configs.Type<SceneObstacleExtraData>("SceneObstacleExtraData", "tamrows::configs::SceneObstacleExtraData");
    configs.Type<SceneDynamiteData>("SceneDynamiteData", "tamrows::configs::SceneDynamiteData");
    configs.Type<HomeInitialObjectData>("HomeInitialObjectData", "tamrows::configs::HomeInitialObjectData");
    configs.Type<HomeExpansionBlocker>("HomeExpansionBlocker", "tamrows::configs::HomeExpansionBlocker");
    configs.Type<SceneData>("SceneData", "tamrows::configs::SceneData").Abstract();
    configs.Type<RegularSceneData>("RegularSceneData", "tamrows::configs::RegularSceneData");
    configs.Type<HomeSceneData>("HomeSceneData", "tamrows::configs::HomeSceneData");
}

void RegisterClearables(korv::ConfigTypes& configs) {
    configs.Type<ClearableObjectData>("ClearableObjectData", "tamrows::configs::ClearableObjectData").Abstract();
    configs.Type<ObstacleData>("ObstacleData", "tamrows::configs::ObstacleData");
    configs.Type<RespawnableObstacleData>("RespawnableObstacleData", "tamrows::configs::RespawnableObstacleData");
    configs.Type<CommonClearableObjectData>("CommonClearableObjectData", "tamrows::configs::CommonClearableObjectData")
        .Abstract();
    configs.Type<MapChestData>("MapChestData", "tamrows::configs::MapChestData");
    configs.Type<RespawnableChestData>("RespawnableChestData", "tamrows::configs::RespawnableChestData");
    configs.Type<MapGateData>("MapGateData", "tamrows::configs::MapGateData");
    configs.Type<MapRestorationObject>("MapRestorationObject", "tamrows::configs::MapRestorationObject");
    configs.Type<MapTapRewardData>("MapTapRewardData", "tamrows::configs::MapTapRewardData");
    configs.Type<ExpansionObstacleData>("ExpansionObstacleData", "tamrows::configs::ExpansionObstacleData");
    configs.Type<ExpansionObstacleData::ExpansionPrice>("ExpansionPrice", "tamrows::configs::ExpansionObstacleData::ExpansionPrice")
        .NestedIn<ExpansionObstacleData>();
    configs.Type<RouletteChestData>("RouletteChestData", "tamrows::configs::RouletteChestData");
    configs.Type<RespawnGroup>("RespawnGroup", "tamrows::configs::RespawnGroup");
    configs.Type<HomeSceneObjectsRespawn>("HomeSceneObjectsRespawn", "tamrows::configs::HomeSceneObjectsRespawn");
    configs.Type<GameItemSingleton<DynamiteConfig>>("GameItemSingleton<DynamiteConfig>",
                                                    "tamrows::configs::GameItemSingleton<tamrows::configs::DynamiteConfig>")
        .Abstract();
    configs.Type<DynamiteConfig>("DynamiteConfig", "tamrows::configs::DynamiteConfig");
}

void RegisterPlayerEntities(korv::ConfigTypes& configs) {
    configs.Type<NewPlayerExperienceProgression>("NewPlayerExperienceProgression",
                                                 "tamrows::configs::NewPlayerExperienceProgression");
    configs.Type<PlayerEntityShopInstanceData>("PlayerEntityShopInstanceData", "tamrows::configs::PlayerEntityShopInstanceData");
    configs.Type<PlayerEntityShopConfig>("PlayerEntityShopConfig", "tamrows::configs::PlayerEntityShopConfig");
    configs.Type<PlayerEntityData>("PlayerEntityData", "tamrows::configs::PlayerEntityData");
    configs.Type<PlayerNonPersistentEntityData>("PlayerNonPersistentEntityData",
                                                "tamrows::configs::PlayerNonPersistentEntityData");
    configs.Type<PlayerDecorData>("PlayerDecorData", "tamrows::configs::PlayerDecorData");
    configs.Type<BoostedDecorData>("BoostedDecorData", "tamrows::configs::BoostedDecorData");
    configs.Type<BattlePassDecorData>("BattlePassDecorData", "tamrows::configs::BattlePassDecorData");
    configs.Type<BattlePassDecorData::BattlePasseSkinData>("BattlePasseSkinData",
                                                           "tamrows::configs::BattlePassDecorData::BattlePasseSkinData")
        .NestedIn<BattlePassDecorData>();
    configs.Type<UpgradeDecorData>("UpgradeDecorData", "tamrows::configs::UpgradeDecorData");
    configs.Type<UpgradeDecorData::StateData>("StateData", "tamrows::configs::UpgradeDecorData::StateData")
        .NestedIn<UpgradeDecorData>();
    configs.Type<PileOfGiftsData>("PileOfGiftsData", "tamrows::configs::PileOfGiftsData");
    configs.Type<TileableData>("TileableData", "tamrows::configs::TileableData");
    configs.Type<GameItemSingleton<PlayerMapFoxData>>("GameItemSingleton<PlayerMapFoxData>",
                                                      "tamrows::configs::GameItemSingleton<tamrows::configs::PlayerMapFoxData>")
        .Abstract();
    configs.Type<PlayerMapFoxData>("PlayerMapFoxData", "tamrows::configs::PlayerMapFoxData");
}

void RegisterProduction(korv::ConfigTypes& configs) {
    configs.Type<RecipeData>("RecipeData", "tamrows::configs::RecipeData");
    configs.Type<GameItemContainer<RecipeData>>("GameItemContainer<RecipeData>",
                                                "tamrows::configs::GameItemContainer<tamrows::configs::RecipeData>")
        .Abstract();
    configs.Type<RecipeCollection>("RecipeCollection", "tamrows::configs::RecipeCollection");
    configs.Type<RecipesBuildingData>("RecipesBuildingData", "tamrows::configs::RecipesBuildingData").Abstract();
    configs.Type<CraftBuildingData>("CraftBuildingData", "tamrows::configs::CraftBuildingData");
    configs.Type<FarmBuildingData>("FarmBuildingData", "tamrows::configs::FarmBuildingData");
    configs.Type<AnimalInstanceData>("AnimalInstanceData", "tamrows::configs::AnimalInstanceData");
    configs.Type<AnimalData>("AnimalData", "tamrows::configs::AnimalData");
    configs.Type<FuelProductionData>("FuelProductionData", "tamrows::configs::FuelProductionData");
    configs.Type<FuelProductionData::FuelData>("FuelData", "tamrows::configs::FuelProductionData::FuelData")
        .NestedIn<FuelProductionData>();
    configs.Type<SimpleProduction>("SimpleProduction", "tamrows::configs::SimpleProduction");
    configs.Type<ResearchStationData>("ResearchStationData", "tamrows::configs::ResearchStationData");
    configs.Type<ResearchStationData::ResearchItem>("ResearchItem", "tamrows::configs::ResearchStationData::ResearchItem")
        .NestedIn<ResearchStationData>();

    configs.Type<PowerStationRecipe>("PowerStationRecipe", "tamrows::configs::PowerStationRecipe");
    configs.Type<GameItemContainer<PowerStationRecipe>>("GameItemContainer<PowerStationRecipe>",
                                                        "tamrows::configs::GameItemContainer<tamrows::configs::PowerStationRecipe>")
        .Abstract();
    configs.Type<PowerStationContainer>(
               "GameItemContainerSingleton<PowerStationData, PowerStationRecipe>",
               "tamrows::configs::GameItemContainerSingleton<tamrows::configs::PowerStationData, tamrows::configs::PowerStationRecipe>")
        .Abstract();
    configs.Type<PowerStationData>("PowerStationData", "tamrows::configs::PowerStationData");

    configs.Type<MansionRestorationStep>("MansionRestorationStep", "tamrows::configs::MansionRestorationStep");
    configs.Type<MansionRestorationStage>("MansionRestorationStage", "tamrows::configs::MansionRestorationStage");
    configs.Type<GameItemContainer<MansionRestorationStage>>(
               "GameItemContainer<MansionRestorationStage>",
               "tamrows::configs::GameItemContainer<tamrows::configs::MansionRestorationStage>")
        .Abstract();
    configs.Type<MansionRestorationContainer>("GameItemContainerSingleton<MansionRestorationData, MansionRestorationStage>",
                                              "tamrows::configs::GameItemContainerSingleton<tamrows::configs::"
                                              "MansionRestorationData, tamrows::configs::MansionRestorationStage>")
        .Abstract();
    configs.Type<MansionRestorationData>("MansionRestorationData", "tamrows::configs::MansionRestorationData");
}

void RegisterOrders(korv::ConfigTypes& configs) {
    configs.Type<OrderType>("OrderType", "tamrows::configs::OrderType");
    configs.Type<OrderboardGenerator>("OrderboardGenerator", "tamrows::configs::OrderboardGenerator").Abstract();
    configs.Type<RegularOrderGenerator>("RegularOrderGenerator", "tamrows::configs::RegularOrderGenerator");
    configs.Type<RegularOrderGenerator::SlotData>("SlotData", "tamrows::configs::RegularOrderGenerator::SlotData")
        .NestedIn<RegularOrderGenerator>();
    configs.Type<SpecialOrderGenerator>("SpecialOrderGenerator", "tamrows::configs::SpecialOrderGenerator");
    configs.Type<SpecialOrderGenerator::SpecialOrderLevelGroup>(
               "SpecialOrderLevelGroup", "tamrows::configs::SpecialOrderGenerator::SpecialOrderLevelGroup")
        .NestedIn<SpecialOrderGenerator>();
    configs.Type<Dependency<SpecialOrderGenerator::SpecialOrderLevelGroup>>(
        "Dependency<SpecialOrderGenerator.SpecialOrderLevelGroup>",
        "tamrows::Dependency<tamrows::configs::SpecialOrderGenerator::SpecialOrderLevelGroup>");
    configs.Type<AdsOrderGenerator>("AdsOrderGenerator", "tamrows::configs::AdsOrderGenerator");
    configs.Type<OrderPerLevelConfiguration>("OrderPerLevelConfiguration", "tamrows::configs::OrderPerLevelConfiguration");
    configs.Type<OrderPerLevelConfiguration::OrderTypeLimits>("OrderTypeLimits",
                                                              "tamrows::configs::OrderPerLevelConfiguration::OrderTypeLimits")
        .NestedIn<OrderPerLevelConfiguration>();
    configs.Type<GameItemContainer<OrderboardGenerator>>("GameItemContainer<OrderboardGenerator>",
                                                         "tamrows::configs::GameItemContainer<tamrows::configs::OrderboardGenerator>")
        .Abstract();
    configs.Type<OrderboardData>("OrderboardData", "tamrows::configs::OrderboardData");
    configs.Type<OrderboardData::FirstOrder>("FirstOrder", "tamrows::configs::OrderboardData::FirstOrder")
        .NestedIn<OrderboardData>();

    configs.Type<PlaneData>("PlaneData", "tamrows::configs::PlaneData");
    configs.Type<PlaneData::SlotReward>("SlotReward", "tamrows::configs::PlaneData::SlotReward").NestedIn<PlaneData>();

    configs.Type<GameItemSingleton<TraderData>>("GameItemSingleton<TraderData>",
                                                "tamrows::configs::GameItemSingleton<tamrows::configs::TraderData>")
        .Abstract();
    configs.Type<TraderData>("TraderData", "tamrows::configs::TraderData");
    configs.Type<TraderData::Difficulty>("Difficulty", "tamrows::configs::TraderData::Difficulty").NestedIn<TraderData>();
    configs.Type<TraderData::LevelConfig>("LevelConfig", "tamrows::configs::TraderData::LevelConfig").NestedIn<TraderData>();
    configs.Type<Dependency<TraderData::LevelConfig>>("Dependency<TraderData.LevelConfig>",
                                                      "tamrows::Dependency<tamrows::configs::TraderData::LevelConfig>");
    configs.Type<TraderData::RewardSlotReward>("RewardSlotReward", "tamrows::configs::TraderData::RewardSlotReward")
        .NestedIn<TraderData>();
    configs.Type<TraderData::RewardSlot>("RewardSlot", "tamrows::configs::TraderData::RewardSlot").NestedIn<TraderData>();
}

void RegisterOnboarding(korv::ConfigTypes& configs) {
    configs.Type<NewPlayerExperienceValidExpedition>("NewPlayerExperienceValidExpedition",
                                                     "tamrows::configs::NewPlayerExperienceValidExpedition");
    configs.Type<NewPlayerExperienceValidGameEvent>("NewPlayerExperienceValidGameEvent",
                                                    "tamrows::configs::NewPlayerExperienceValidGameEvent");
    configs.Type<NewPlayerExperienceRecipesOverride>("NewPlayerExperienceRecipesOverride",
                                                     "tamrows::configs::NewPlayerExperienceRecipesOverride");
    configs.Type<NewPlayerExperienceShopOverride>("NewPlayerExperienceShopOverride",
                                                  "tamrows::configs::NewPlayerExperienceShopOverride");
    configs.Type<NewPlayerExperienceItemLevelOverride>("NewPlayerExperienceItemLevelOverride",
                                                       "tamrows::configs::NewPlayerExperienceItemLevelOverride");
    configs.Type<NewPlayerExperienceConfig>("NewPlayerExperienceConfig", "tamrows::configs::NewPlayerExperienceConfig");
    configs.Type<GameItemSingleton<NewPlayerExperienceGlobalConfig>>(
               "GameItemSingleton<NewPlayerExperienceGlobalConfig>",
               "tamrows::configs::GameItemSingleton<tamrows::configs::NewPlayerExperienceGlobalConfig>")
        .Abstract();
    configs.Type<NewPlayerExperienceGlobalConfig>("NewPlayerExperienceGlobalConfig",
                                                  "tamrows::configs::NewPlayerExperienceGlobalConfig");

    configs.Type<ResetBuildingPosition>("ResetBuildingPosition", "tamrows::configs::ResetBuildingPosition");
    configs.Type<ExpeditionMigration>("ExpeditionMigration", "tamrows::configs::ExpeditionMigration");
    configs.Type<GameItemSingleton<HomeSceneMigration>>("GameItemSingleton<HomeSceneMigration>",
                                                        "tamrows::configs::GameItemSingleton<tamrows::configs::HomeSceneMigration>")
        .Abstract();
    configs.Type<HomeSceneMigration>("HomeSceneMigration", "tamrows::configs::HomeSceneMigration");
}

void RegisterAudioAndExchange(korv::ConfigTypes& configs) {
    configs.Type<AudioCollection>("AudioCollection", "tamrows::configs::AudioCollection");
    configs.Type<AudioCollection::Entry>("Entry", "tamrows::configs::AudioCollection::Entry").NestedIn<AudioCollection>();
    configs.Type<SoundCollection>("SoundCollection", "tamrows::configs::SoundCollection");
    configs.Type<SoundCollectionFootstep>("SoundCollectionFootstep", "tamrows::configs::SoundCollectionFootstep");
    configs.Type<SoundCollectionFootstep::FootstepVariant>("FootstepVariant",
                                                           "tamrows::configs::SoundCollectionFootstep::FootstepVariant")
        .NestedIn<SoundCollectionFootstep>();
    configs.Type<SoundCollectionWithGender>("SoundCollectionWithGender", "tamrows::configs::SoundCollectionWithGender");
    configs.Type<ScenePreset>("ScenePreset", "tamrows::configs::ScenePreset");
    configs.Type<ScenePreset::SpawnMode>("SpawnMode", "tamrows::configs::ScenePreset::SpawnMode").NestedIn<ScenePreset>();

    configs.Type<ExchangeData>("ExchangeData", "tamrows::configs::ExchangeData");
    configs.Type<GameItemContainer<ExchangeData>>("GameItemContainer<ExchangeData>",
                                                  "tamrows::configs::GameItemContainer<tamrows::configs::ExchangeData>")
        .Abstract();
    configs.Type<ExchangeCollectionData>("ExchangeCollectionData", "tamrows::configs::ExchangeCollectionData");
}

}  // namespace

// Scenes, the cloud grid, obstacles, entities, production, orders, the plane, the trader, the new-player experience, audio and exchange collections.
void RegisterWorldConfigs(korv::TypeRegistrar& registrar) {
    korv::ConfigTypes configs(registrar, kLibrary);
    RegisterGenericValues(configs);
    RegisterScenes(configs);
    RegisterClearables(configs);
    RegisterPlayerEntities(configs);
    RegisterProduction(configs);
    RegisterOrders(configs);
    RegisterOnboarding(configs);
    RegisterAudioAndExchange(configs);
}

}  // namespace tamrows::configs::detail
