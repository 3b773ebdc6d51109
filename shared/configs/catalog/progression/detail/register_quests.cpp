#include "shared/configs/catalog/progression/daily_bonus.h"
#include "shared/configs/catalog/progression/daily_quest_exercises.h"
#include "shared/configs/catalog/progression/daily_quests.h"
#include "shared/configs/catalog/progression/detail/progression_registration_parts.h"
#include "shared/configs/catalog/progression/season_pass.h"
#include "shared/configs/live/offers/ads_config.h"
#include "shared/framework/extended/config_types.h"

namespace tamrows::configs::detail {

namespace {

void RegisterDailyQuests(korv::ConfigTypes& configs) {
    configs.Type<DailyQuestExerciseData>("DailyQuestExerciseData").Abstract();
    configs.Type<DailyQuestGeneration>("DailyQuestGeneration");
    configs.Type<DailyQuestGenerator>("DailyQuestGenerator");
    configs.Type<GameItemContainer<DailyQuestGenerator>>("GameItemContainer<DailyQuestGenerator>",
                                                         "tamrows::configs::GameItemContainer<tamrows::configs::DailyQuestGenerator>")
        .Abstract();
    configs.Type<DailyQuestsSprint>("DailyQuestsSprint");
    configs.Type<GameItemContainer<DailyQuestExerciseData>>(
        "GameItemContainer<DailyQuestExerciseData>", "tamrows::configs::GameItemContainer<tamrows::configs::DailyQuestExerciseData>")
        .Abstract();
    configs.Type<DailyQuestsData>("DailyQuestsData");
    configs.Type<DailyQuestsQuestVariant>("DailyQuestsQuestVariant");
    configs.Type<DailyQuestsQuest>("DailyQuestsQuest");
}

void RegisterExerciseKinds(korv::ConfigTypes& configs) {
    configs.Type<DailyQuestAutoComplete>("DailyQuestAutoComplete");
    configs.Type<DailyQuestBuyCashNewExercise>("DailyQuestBuyCashNewExercise");
    configs.Type<DailyQuestClearMapChestExercise>("DailyQuestClearMapChestExercise");
    configs.Type<DailyQuestClearObstacleExercise>("DailyQuestClearObstacleExercise");
    configs.Type<DailyQuestCollectAnimalsExercise>("DailyQuestCollectAnimalsExercise");
    configs.Type<DailyQuestCollectCashExercise>("DailyQuestCollectCashExercise");
    configs.Type<DailyQuestRecipeExerciseBase<FarmBuildingData>>(
        "DailyQuestRecipeExerciseBase<FarmBuildingData>",
        "tamrows::configs::DailyQuestRecipeExerciseBase<tamrows::configs::FarmBuildingData>")
        .Abstract();
    configs.Type<DailyQuestCollectCropExercise>("DailyQuestCollectCropExercise");
    configs.Type<DailyQuestCollectItemExercise>("DailyQuestCollectItemExercise");
    configs.Type<DailyQuestCompleteDailyQuestExercise>("DailyQuestCompleteDailyQuestExercise");
    configs.Type<DailyQuestCompleteEventQuest>("DailyQuestCompleteEventQuest");
    configs.Type<DailyQuestCompleteOrderExercise>("DailyQuestCompleteOrderExercise");
    configs.Type<DailyQuestCompletePartyExercise>("DailyQuestCompletePartyExercise");
    configs.Type<DailyQuestRecipeExerciseAnyBase<FarmBuildingData>>(
        "DailyQuestRecipeExerciseAnyBase<FarmBuildingData>",
        "tamrows::configs::DailyQuestRecipeExerciseAnyBase<tamrows::configs::FarmBuildingData>")
        .Abstract();
    configs.Type<DailyQuestFinishCropAnyExercise>("DailyQuestFinishCropAnyExercise");
    configs.Type<DailyQuestRecipeExerciseBase<CraftBuildingData>>(
        "DailyQuestRecipeExerciseBase<CraftBuildingData>",
        "tamrows::configs::DailyQuestRecipeExerciseBase<tamrows::configs::CraftBuildingData>")
        .Abstract();
    configs.Type<DailyQuestFinishRecipeExercise>("DailyQuestFinishRecipeExercise");
    configs.Type<DailyQuestFuelProductionExercise>("DailyQuestFuelProductionExercise");
    configs.Type<DailyQuestPlaneCompleteOrder>("DailyQuestPlaneCompleteOrder");
    configs.Type<DailyQuestPlaneCompleteSlot>("DailyQuestPlaneCompleteSlot");
    configs.Type<DailyQuestSendPlaneExercise>("DailyQuestSendPlaneExercise");
    configs.Type<DailyQuestSpendCashExercise>("DailyQuestSpendCashExercise");
    configs.Type<DailyQuestSpendEnergyExercise>("DailyQuestSpendEnergyExercise");
    configs.Type<DailyQuestSpendItemExercise>("DailyQuestSpendItemExercise");
    configs.Type<DailyQuestSpendMoneyExercise>("DailyQuestSpendMoneyExercise");
    configs.Type<DailyQuestTraderExercise>("DailyQuestTraderExercise");
    configs.Type<DailyQuestWatchExpeditionAds>("DailyQuestWatchExpeditionAds");
}

void RegisterDailyBonus(korv::ConfigTypes& configs) {
    configs.Type<DailyBonusData::DayReward>("DayReward", "tamrows::configs::DailyBonusData::DayReward").NestedIn<DailyBonusData>();
    configs.Type<DailyBonusData::CalendarReward>("CalendarReward", "tamrows::configs::DailyBonusData::CalendarReward")
        .NestedIn<DailyBonusData>();
    configs.Type<Dependency<std::vector<DailyBonusData::CalendarReward>>>(
        "Dependency<DailyBonusData.CalendarReward[]>", "tamrows::Dependency<tamrows::configs::DailyBonusData::CalendarReward[]>");
    configs.Type<DailyBonusData>("DailyBonusData");
    configs.Type<DailyBonusRewardData>("DailyBonusRewardData");
}

void RegisterSeasonPass(korv::ConfigTypes& configs) {
    configs.Type<SeasonPassPurchaseData>("SeasonPassPurchaseData");
    configs.Type<SeasonPassData>("SeasonPassData");
    configs.Type<SeasonPassData::SeasonPassStep>("SeasonPassStep", "tamrows::configs::SeasonPassData::SeasonPassStep")
        .NestedIn<SeasonPassData>();
    configs.Type<SeasonPassData::SeasonPassExerciseData>("SeasonPassExerciseData",
                                                         "tamrows::configs::SeasonPassData::SeasonPassExerciseData")
        .NestedIn<SeasonPassData>();
    configs.Type<GameItemSingleton<SeasonPassCalendar>>("GameItemSingleton<SeasonPassCalendar>",
                                                        "tamrows::configs::GameItemSingleton<tamrows::configs::SeasonPassCalendar>")
        .Abstract();
    configs.Type<SeasonPassCalendar>("SeasonPassCalendar");
    configs.Type<SeasonPassCalendar::SeasonPassStartup>("SeasonPassStartup", "tamrows::configs::SeasonPassCalendar::SeasonPassStartup")
        .NestedIn<SeasonPassCalendar>();
    configs.Type<SeasonPassCalendar::SeasonPassStartup::SeasonPassStartData>(
        "SeasonPassStartData", "tamrows::configs::SeasonPassCalendar::SeasonPassStartup::SeasonPassStartData")
        .NestedIn<SeasonPassCalendar::SeasonPassStartup>();
    configs.Type<SeasonPassExercisesData>("SeasonPassExercisesData");
}

}  // namespace

void RegisterQuests(korv::ConfigTypes& configs) {
    RegisterDailyQuests(configs);
    RegisterExerciseKinds(configs);
    RegisterDailyBonus(configs);
    RegisterSeasonPass(configs);
}

}  // namespace tamrows::configs::detail
