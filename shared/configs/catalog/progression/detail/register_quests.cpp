/*
 * Registers the config types of daily quests, the daily bonus, and the season and battle passes,
 * and sets the order of the whole quest part. RegisterQuests calls three local helpers and,
 * between them, two functions from another source that handle the exercise events and the concrete
 * exercise kinds. All the steps except the events one share the same korv::ConfigTypes. Nothing is
 * returned or kept here.
 */
#include "shared/configs/catalog/progression/battle_pass_configs.h"
#include "shared/configs/catalog/progression/daily_bonus.h"
#include "shared/configs/catalog/progression/daily_quest_exercises.h"
#include "shared/configs/catalog/progression/daily_quests.h"
#include "shared/configs/catalog/progression/detail/progression_registration_parts.h"
#include "shared/configs/catalog/progression/season_pass.h"
#include "shared/configs/catalog/world/order_records.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/offers/ads_config.h"
#include "shared/configs/live/offers/payment_records.h"
#include "shared/runtime/config_types.h"
#include "shared/localization/static_localization.h"

namespace tamrows::configs::detail {

namespace {

// Covers the frame around the exercises: the abstract exercise type, generators, sprints and
// quests. The concrete exercises are left to RegisterExerciseKinds, which RegisterQuests calls
// right after this.
void RegisterDailyQuests(korv::ConfigTypes& configs) {
    configs.Type<DailyQuestExerciseData>("DailyQuestExerciseData").Abstract();
    configs.Type<DailyQuestGeneration>("DailyQuestGeneration");
    configs.Type<DailyQuestGenerator>("DailyQuestGenerator");
    configs.Type<GameItemContainer<DailyQuestGenerator>>("GameItemContainer<DailyQuestGenerator>",
                                                         "tamrows::configs::GameItemContainer<tamrows::configs::DailyQuestGenerator>")
        .Abstract();
    configs.Type<DailyQuestsSprint>("DailyQuestsSprint");
    // The container is a type of its own, separate from the DailyQuestExerciseData it holds, so it
    // has its own row. Both rows are marked abstract.
    configs.Type<GameItemContainer<DailyQuestExerciseData>>(
        "GameItemContainer<DailyQuestExerciseData>", "tamrows::configs::GameItemContainer<tamrows::configs::DailyQuestExerciseData>")
        .Abstract();
    configs.Type<DailyQuestsData>("DailyQuestsData");
    configs.Type<DailyQuestsQuestVariant>("DailyQuestsQuestVariant");
    configs.Type<DailyQuestsQuest>("DailyQuestsQuest");
}

// Here the nested types come before the row of DailyBonusData itself. NestedIn names the enclosing
// class as a template argument, so it does not need the result of that row.
void RegisterDailyBonus(korv::ConfigTypes& configs) {
    configs.Type<DailyBonusData::DayReward>("DayReward", "tamrows::configs::DailyBonusData::DayReward").NestedIn<DailyBonusData>();
    configs.Type<DailyBonusData::CalendarReward>("CalendarReward", "tamrows::configs::DailyBonusData::CalendarReward")
        .NestedIn<DailyBonusData>();
    // The registered names differ in form from the C++ type: std::vector is written as "[]", the
    // short name joins the nested class with a dot, and the full name places Dependency in tamrows
    // rather than tamrows::configs. Keep these spellings when changing the row, as they cannot be
    // derived by copying the C++ type.
    configs.Type<Dependency<std::vector<DailyBonusData::CalendarReward>>>(
        "Dependency<DailyBonusData.CalendarReward[]>", "tamrows::Dependency<tamrows::configs::DailyBonusData::CalendarReward[]>");
    configs.Type<DailyBonusData>("DailyBonusData");
    configs.Type<DailyBonusRewardData>("DailyBonusRewardData");
}

// Mixes plain types, nested types and one abstract singleton wrapper. The wrapper for
// SeasonPassCalendar and the calendar itself are separate types with separate rows.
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
    // Two levels deep: the full name lists the whole path, while NestedIn names just the direct
    // parent, SeasonPassStartup, which is itself linked to SeasonPassCalendar in the row above.
    configs.Type<SeasonPassCalendar::SeasonPassStartup::SeasonPassStartData>(
        "SeasonPassStartData", "tamrows::configs::SeasonPassCalendar::SeasonPassStartup::SeasonPassStartData")
        .NestedIn<SeasonPassCalendar::SeasonPassStartup>();
    configs.Type<SeasonPassExercisesData>("SeasonPassExercisesData");
    configs.Type<BattlePassExercisesData>("BattlePassExercisesData");
    configs.Type<BattlePassPurchaseData>("BattlePassPurchaseData");
}

}  // namespace

// Exercise events come first, so their types are registered before any config type of this part.
// The abstract DailyQuestExerciseData is then in place before RegisterExerciseKinds adds the
// concrete kinds. Keep this sequence when inserting a new step.
void RegisterQuests(korv::ConfigTypes& configs) {
    RegisterExerciseEvents();
    RegisterDailyQuests(configs);
    RegisterExerciseKinds(configs);
    RegisterDailyBonus(configs);
    RegisterSeasonPass(configs);
}

}  // namespace tamrows::configs::detail

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::Dependency<std::vector<tamrows::configs::DailyBonusData::CalendarReward>>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::BattlePassExercisesData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::BattlePassPurchaseData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyBonusData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyBonusData::CalendarReward)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyBonusData::DayReward)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyBonusRewardData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyQuestExerciseData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyQuestGeneration)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyQuestGenerator)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyQuestsData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyQuestsQuest)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyQuestsQuestVariant)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyQuestsSprint)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemContainer<tamrows::configs::DailyQuestExerciseData>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemContainer<tamrows::configs::DailyQuestGenerator>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemSingleton<tamrows::configs::SeasonPassCalendar>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SeasonPassCalendar)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SeasonPassCalendar::SeasonPassStartup)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SeasonPassCalendar::SeasonPassStartup::SeasonPassStartData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SeasonPassData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SeasonPassData::SeasonPassExerciseData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SeasonPassData::SeasonPassStep)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SeasonPassExercisesData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SeasonPassPurchaseData)
