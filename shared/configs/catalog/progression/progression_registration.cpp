#include "shared/configs/catalog/core/detail/area_registration.h"

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/relation_stacks.h"
#include "shared/configs/catalog/progression/detail/progression_registration_parts.h"
#include "shared/configs/catalog/progression/season_pass_advantages.h"
#include "shared/framework/extended/config_types.h"

namespace tamrows::configs::detail {

namespace {

void RegisterAdvantages(korv::ConfigTypes& configs) {
    configs.Type<BattlePassAdvantage>("BattlePassAdvantage").Abstract();
    configs.Type<BattlePassEnergyAdvantage>("BattlePassEnergyAdvantage");
    configs.Type<MaxEnergyAdvantage>("MaxEnergyAdvantage");
    configs.Type<RestoreEnergyAdvantage>("RestoreEnergyAdvantage");
    configs.Type<OrderMultiplierAdvantage>("OrderMultiplierAdvantage");
    configs.Type<BattlePassCraftAdvantage>("BattlePassCraftAdvantage");
    configs.Type<BattlePassCraftQueueAdvantage>("BattlePassCraftQueueAdvantage");
    configs.Type<BattlePassPartyAdvantage>("BattlePassPartyAdvantage");
    configs.Type<BattlePassAutoFuelAdvantage>("BattlePassAutoFuelAdvantage");
}

void RegisterCharacters(korv::ConfigTypes& configs) {
    configs.Type<CharacterAnimationType>("CharacterAnimationType");
    configs.Type<MilestoneLevel>("MilestoneLevel");
    configs.Type<ChatterData>("ChatterData");
    configs.Type<ChatterData::Priority>("Priority", "tamrows::configs::ChatterData::Priority").NestedIn<ChatterData>();
    configs.Type<ChatterData::ChatterConditionType>("ChatterConditionType", "tamrows::configs::ChatterData::ChatterConditionType")
        .NestedIn<ChatterData>();
    configs.Type<GameItemContainer<ChatterData>>("GameItemContainer<ChatterData>",
                                                 "tamrows::configs::GameItemContainer<tamrows::configs::ChatterData>")
        .Abstract();
    configs.Type<CharacterData>("CharacterData");
    configs.Type<CharacterData::Emotion>("Emotion", "tamrows::configs::CharacterData::Emotion").NestedIn<CharacterData>();
    configs.Type<CharacterData::ExtraHead>("ExtraHead", "tamrows::configs::CharacterData::ExtraHead").NestedIn<CharacterData>();
    configs.Type<CharacterMilestoneLevel>("CharacterMilestoneLevel");
    configs.Type<CharacterRelationsData>("CharacterRelationsData");
    configs.Type<RelationsMilestoneData>("RelationsMilestoneData");
    configs.Type<FameLevelData>("FameLevelData");
    configs.Type<RelationsMilestoneLevel>("RelationsMilestoneLevel");
    configs.Type<GameItemSingleton<RelationsData>>("GameItemSingleton<RelationsData>",
                                                   "tamrows::configs::GameItemSingleton<tamrows::configs::RelationsData>")
        .Abstract();
    configs.Type<RelationsData>("RelationsData");
    RelationStacks::SetCharacterLookup(
        [](korv::ItemId itemId) -> std::shared_ptr<CharacterRelationsData> { return GameData::Get<CharacterRelationsData>(itemId, false); });
}

}  // namespace

// Characters, collections and clothing, cutscenes, bonuses, daily quests, the season pass, the passport and friend invitations.
void RegisterProgressionConfigs(korv::TypeRegistrar& registrar) {
    korv::ConfigTypes configs(registrar, "Tamrows.Shared", "tamrows::configs");
    RegisterCharacters(configs);
    RegisterCutscenes(configs);
    RegisterClothing(configs);
    RegisterQuests(configs);
    RegisterAdvantages(configs);
    RegisterBonuses(configs);
}

}  // namespace tamrows::configs::detail
