/*
 * Registers the progression config types with the type registrar, one group of types per function.
 * RegisterProgressionConfigs builds a single ConfigTypes helper and passes it by reference to each
 * group in turn. The character and season pass advantage groups are defined here, and the
 * character group also installs the lookup that RelationStacks uses to find a character's
 * relations data. The macros at the end make the type descriptions once for the library.
 */
#include "shared/configs/catalog/core/detail/area_registration.h"

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/relation_stacks.h"
#include "shared/configs/catalog/progression/detail/progression_registration_parts.h"
#include "shared/configs/catalog/progression/season_pass_advantages.h"
#include "shared/runtime/config_types.h"
#include "shared/localization/static_localization.h"

namespace tamrows::configs::detail {

namespace {

using korv::localization::StaticLocalization;

// Registers the advantage base and its eight concrete kinds. On each concrete line the template
// argument, the name string and the KeyClass owner must all name the same type, so a line copied
// for a new kind needs all three changed.
void RegisterAdvantages(korv::ConfigTypes& configs) {
    // The base is marked abstract and gets no static keys; each concrete kind below supplies its
    // own KeyClass.
    configs.Type<BattlePassAdvantage>("BattlePassAdvantage").Abstract();
    configs.Type<BattlePassEnergyAdvantage>("BattlePassEnergyAdvantage").StaticKeys(StaticLocalization::PassOver(&BattlePassEnergyAdvantage::KeyClass));
    configs.Type<MaxEnergyAdvantage>("MaxEnergyAdvantage").StaticKeys(StaticLocalization::PassOver(&MaxEnergyAdvantage::KeyClass));
    configs.Type<RestoreEnergyAdvantage>("RestoreEnergyAdvantage").StaticKeys(StaticLocalization::PassOver(&RestoreEnergyAdvantage::KeyClass));
    configs.Type<OrderMultiplierAdvantage>("OrderMultiplierAdvantage").StaticKeys(StaticLocalization::PassOver(&OrderMultiplierAdvantage::KeyClass));
    configs.Type<BattlePassCraftAdvantage>("BattlePassCraftAdvantage").StaticKeys(StaticLocalization::PassOver(&BattlePassCraftAdvantage::KeyClass));
    configs.Type<BattlePassCraftQueueAdvantage>("BattlePassCraftQueueAdvantage").StaticKeys(StaticLocalization::PassOver(&BattlePassCraftQueueAdvantage::KeyClass));
    configs.Type<BattlePassPartyAdvantage>("BattlePassPartyAdvantage").StaticKeys(StaticLocalization::PassOver(&BattlePassPartyAdvantage::KeyClass));
    configs.Type<BattlePassAutoFuelAdvantage>("BattlePassAutoFuelAdvantage").StaticKeys(StaticLocalization::PassOver(&BattlePassAutoFuelAdvantage::KeyClass));
}

// Registers the character, chatter and relations types, then connects RelationStacks to the
// catalog. Nested types and template instances pass a second string with the full C++ name,
// because their short name alone does not show the enclosing class or the namespace of the
// template argument.
void RegisterCharacters(korv::ConfigTypes& configs) {
    configs.Type<CharacterAnimationType>("CharacterAnimationType");
    configs.Type<MilestoneLevel>("MilestoneLevel");
    configs.Type<ChatterData>("ChatterData");
    // The short name "Priority" says nothing of its owner, so NestedIn ties it to ChatterData. The
    // same pattern is used for the condition type below and for Emotion and ExtraHead under
    // CharacterData.
    configs.Type<ChatterData::Priority>("Priority", "tamrows::configs::ChatterData::Priority").NestedIn<ChatterData>();
    configs.Type<ChatterData::ChatterConditionType>("ChatterConditionType", "tamrows::configs::ChatterData::ChatterConditionType")
        .NestedIn<ChatterData>();
    // The container instance is registered as a type of its own, apart from ChatterData, and as
    // abstract. Its full name must qualify the template argument as well as the template.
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
    // As with the chatter container, this base instance is registered separately and as abstract,
    // while RelationsData itself is registered as a concrete type just after it.
    configs.Type<GameItemSingleton<RelationsData>>("GameItemSingleton<RelationsData>",
                                                   "tamrows::configs::GameItemSingleton<tamrows::configs::RelationsData>")
        .Abstract();
    configs.Type<RelationsData>("RelationsData");
    // Gives RelationStacks a function that turns an item id into relations data, so it can resolve
    // characters through GameData without making that call itself. The lambda captures nothing and
    // asks GameData each time it is called, so no result is fixed at registration.
    RelationStacks::SetCharacterLookup(
        [](korv::ItemId itemId) -> std::shared_ptr<CharacterRelationsData> { return GameData::Get<CharacterRelationsData>(itemId, false); });
}

}  // namespace

// Characters, collections and clothing, cutscenes, bonuses, daily quests, the season pass, the passport and friend invitations.
void RegisterProgressionConfigs(korv::TypeRegistrar& registrar) {
    // The helper is a local of this call, so a group must not keep the reference after it returns.
    // The two strings apply to every group registered through it.
    korv::ConfigTypes configs(registrar, "Tamrows.Shared", "tamrows::configs");
    RegisterCharacters(configs);
    RegisterCutscenes(configs);
    RegisterClothing(configs);
    RegisterQuests(configs);
    RegisterAdvantages(configs);
    RegisterBonuses(configs);
}

}  // namespace tamrows::configs::detail

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::BattlePassAdvantage)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::BattlePassAutoFuelAdvantage)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::BattlePassCraftAdvantage)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::BattlePassCraftQueueAdvantage)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::BattlePassEnergyAdvantage)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::BattlePassPartyAdvantage)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CharacterAnimationType)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CharacterData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CharacterData::Emotion)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CharacterData::ExtraHead)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CharacterMilestoneLevel)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CharacterRelationsData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ChatterData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ChatterData::ChatterConditionType)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ChatterData::Priority)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::FameLevelData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemSingleton<tamrows::configs::RelationsData>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::MaxEnergyAdvantage)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::OrderMultiplierAdvantage)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::RelationsData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::RelationsMilestoneData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::RelationsMilestoneLevel)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::RestoreEnergyAdvantage)
