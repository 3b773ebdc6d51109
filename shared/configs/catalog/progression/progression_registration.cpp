#include "shared/configs/catalog/core/detail/area_registration.h"

#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/progression/season_pass_advantages.h"
#include "shared/framework/extended/config_types.h"

namespace tamrows::configs::detail {

namespace {

void RegisterAdvantages(korv::ConfigTypes& configs) {
    configs.Type<BattlePassAdvantage>("BattlePassAdvantage", "tamrows::configs::BattlePassAdvantage").Abstract();
    configs.Type<BattlePassEnergyAdvantage>("BattlePassEnergyAdvantage", "tamrows::configs::BattlePassEnergyAdvantage");
    configs.Type<MaxEnergyAdvantage>("MaxEnergyAdvantage", "tamrows::configs::MaxEnergyAdvantage");
    configs.Type<RestoreEnergyAdvantage>("RestoreEnergyAdvantage", "tamrows::configs::RestoreEnergyAdvantage");
    configs.Type<OrderMultiplierAdvantage>("OrderMultiplierAdvantage", "tamrows::configs::OrderMultiplierAdvantage");
    configs.Type<BattlePassCraftAdvantage>("BattlePassCraftAdvantage", "tamrows::configs::BattlePassCraftAdvantage");
    configs.Type<BattlePassCraftQueueAdvantage>("BattlePassCraftQueueAdvantage",
                                                "tamrows::configs::BattlePassCraftQueueAdvantage");
    configs.Type<BattlePassPartyAdvantage>("BattlePassPartyAdvantage", "tamrows::configs::BattlePassPartyAdvantage");
    configs.Type<BattlePassAutoFuelAdvantage>("BattlePassAutoFuelAdvantage", "tamrows::configs::BattlePassAutoFuelAdvantage");
}

void RegisterCharacters(korv::ConfigTypes& configs) {
    configs.Type<CharacterAnimationType>("CharacterAnimationType", "tamrows::configs::CharacterAnimationType");
    configs.Type<MilestoneLevel>("MilestoneLevel", "tamrows::configs::MilestoneLevel");
    configs.Type<ChatterData>("ChatterData", "tamrows::configs::ChatterData");
    configs.Type<ChatterData::Priority>("Priority", "tamrows::configs::ChatterData::Priority").NestedIn<ChatterData>();
    configs.Type<ChatterData::ChatterConditionType>("ChatterConditionType", "tamrows::configs::ChatterData::ChatterConditionType")
        .NestedIn<ChatterData>();
    configs.Type<GameItemContainer<ChatterData>>("GameItemContainer<ChatterData>",
                                                 "tamrows::configs::GameItemContainer<tamrows::configs::ChatterData>")
        .Abstract();
    configs.Type<CharacterData>("CharacterData", "tamrows::configs::CharacterData");
    configs.Type<CharacterData::Emotion>("Emotion", "tamrows::configs::CharacterData::Emotion").NestedIn<CharacterData>();
    configs.Type<CharacterData::ExtraHead>("ExtraHead", "tamrows::configs::CharacterData::ExtraHead").NestedIn<CharacterData>();
    configs.Type<CharacterMilestoneLevel>("CharacterMilestoneLevel", "tamrows::configs::CharacterMilestoneLevel");
    configs.Type<CharacterRelationsData>("CharacterRelationsData", "tamrows::configs::CharacterRelationsData");
    configs.Type<RelationsMilestoneData>("RelationsMilestoneData", "tamrows::configs::RelationsMilestoneData");
    configs.Type<FameLevelData>("FameLevelData", "tamrows::configs::FameLevelData");
    configs.Type<RelationsMilestoneLevel>("RelationsMilestoneLevel", "tamrows::configs::RelationsMilestoneLevel");
    configs.Type<GameItemSingleton<RelationsData>>("GameItemSingleton<RelationsData>",
                                                   "tamrows::configs::GameItemSingleton<tamrows::configs::RelationsData>")
        .Abstract();
    configs.Type<RelationsData>("RelationsData", "tamrows::configs::RelationsData");
}

}  // namespace

// Characters, collections and clothing, cutscenes, bonuses, daily quests, the season pass, the passport and friend invitations.
void RegisterProgressionConfigs(korv::TypeRegistrar& registrar) {
    korv::ConfigTypes configs(registrar, "Tamrows.Shared");
    RegisterCharacters(configs);
    RegisterAdvantages(configs);
}

}  // namespace tamrows::configs::detail
