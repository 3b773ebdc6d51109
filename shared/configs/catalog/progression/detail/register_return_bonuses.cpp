/*
 * Registers the config types for bonuses given on return and for loyalty, invitations and parties.
 * The two functions do not call each other or share state beyond the korv::ConfigTypes they are
 * given; RegisterBonuses calls them one after the other. Both use the same pattern: an abstract
 * singleton wrapper first, then the data type it wraps, then the types nested in that data type.
 */
#include "shared/configs/catalog/progression/detail/progression_registration_parts.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/progression/invitations.h"
#include "shared/configs/catalog/progression/online_bonus.h"
#include "shared/configs/catalog/progression/party_data.h"
#include "shared/configs/catalog/progression/passport.h"
#include "shared/configs/catalog/progression/return_bonuses.h"
#include "shared/configs/catalog/progression/tamrower_bonus.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/expeditions/expedition_events.h"
#include "shared/configs/live/offers/simple_offers.h"
#include "shared/runtime/config_types.h"

namespace tamrows::configs::detail {

// Three groups in a row: the comeback bonus, the come-back-tomorrow data and the staged return
// bonus. The first two have a singleton wrapper registered here, the third has none.
void RegisterReturnBonuses(korv::ConfigTypes& configs) {
    // The template instance is a type apart from ComebackBonusData, so registering one does not
    // register the other. Its full name qualifies the wrapped type too.
    configs.Type<GameItemSingleton<ComebackBonusData>>("GameItemSingleton<ComebackBonusData>",
                                                       "tamrows::configs::GameItemSingleton<tamrows::configs::ComebackBonusData>")
        .Abstract();
    configs.Type<ComebackBonusData>("ComebackBonusData");
    // NotificationSettings and NotificationData are both linked directly to ComebackBonusData, not
    // to each other.
    configs.Type<ComebackBonusData::NotificationSettings>("NotificationSettings",
                                                          "tamrows::configs::ComebackBonusData::NotificationSettings")
        .NestedIn<ComebackBonusData>();
    configs.Type<ComebackBonusData::NotificationData>("NotificationData", "tamrows::configs::ComebackBonusData::NotificationData")
        .NestedIn<ComebackBonusData>();
    // Watch the spelling: this type has a capital B in "ComeBack", while the one above is written
    // "Comeback". The strings repeat that difference, and a slip in a string would not be caught
    // by the compiler.
    configs.Type<GameItemSingleton<ComeBackTomorrowData>>(
        "GameItemSingleton<ComeBackTomorrowData>", "tamrows::configs::GameItemSingleton<tamrows::configs::ComeBackTomorrowData>")
        .Abstract();
    configs.Type<ComeBackTomorrowData>("ComeBackTomorrowData");
    // Registered without an abstract mark despite the "Base" in its name, unlike the singleton
    // wrappers in this function.
    configs.Type<BaseReturnBonusData>("BaseReturnBonusData");
    // The step action, the stage step and the stage are siblings: each is linked to
    // BaseReturnBonusData itself, whatever way their values may contain one another.
    configs.Type<BaseReturnBonusData::StepAction>("StepAction", "tamrows::configs::BaseReturnBonusData::StepAction")
        .NestedIn<BaseReturnBonusData>();
    configs.Type<BaseReturnBonusData::StageStep>("StageStep", "tamrows::configs::BaseReturnBonusData::StageStep")
        .NestedIn<BaseReturnBonusData>();
    configs.Type<BaseReturnBonusData::ReturnBonusStage>("ReturnBonusStage", "tamrows::configs::BaseReturnBonusData::ReturnBonusStage")
        .NestedIn<BaseReturnBonusData>();
    configs.Type<YandexPromoReturnBonusData>("YandexPromoReturnBonusData");
}
// Runs last in RegisterBonuses. It covers three independent groups, each opening with its own
// singleton wrapper, so a group can be moved as a block without changing the others.
void RegisterLoyalty(korv::ConfigTypes& configs) {
    configs.Type<GameItemSingleton<TamrowerBonusData>>("GameItemSingleton<TamrowerBonusData>",
                                                       "tamrows::configs::GameItemSingleton<tamrows::configs::TamrowerBonusData>")
        .Abstract();
    configs.Type<TamrowerBonusData>("TamrowerBonusData");
    // A short name such as "StepInfo" leaves out the owner, so the full name and the NestedIn link
    // have to say that it belongs to TamrowerBonusData. The two rows after it do the same.
    configs.Type<TamrowerBonusData::StepInfo>("StepInfo", "tamrows::configs::TamrowerBonusData::StepInfo").NestedIn<TamrowerBonusData>();
    configs.Type<TamrowerBonusData::PaymentCompensation>("PaymentCompensation",
                                                         "tamrows::configs::TamrowerBonusData::PaymentCompensation")
        .NestedIn<TamrowerBonusData>();
    configs.Type<TamrowerBonusData::ChapterReward>("ChapterReward", "tamrows::configs::TamrowerBonusData::ChapterReward")
        .NestedIn<TamrowerBonusData>();
    // This group has no nested types, so it consists of just the wrapper and the data type.
    configs.Type<GameItemSingleton<InvitationData>>("GameItemSingleton<InvitationData>",
                                                    "tamrows::configs::GameItemSingleton<tamrows::configs::InvitationData>")
        .Abstract();
    configs.Type<InvitationData>("InvitationData");
    configs.Type<GameItemSingleton<PartyData>>("GameItemSingleton<PartyData>",
                                               "tamrows::configs::GameItemSingleton<tamrows::configs::PartyData>")
        .Abstract();
    configs.Type<PartyData>("PartyData");
    // The enclosing class appears in the template argument, in the full name and in NestedIn. If
    // the type moves to another class, all three need the new owner, and so does its entry in the
    // instance list below.
    configs.Type<PartyData::PartyCompletionParams>("PartyCompletionParams",
                                                   "tamrows::configs::PartyData::PartyCompletionParams")
        .NestedIn<PartyData>();
}

}  // namespace tamrows::configs::detail

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::BaseReturnBonusData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::BaseReturnBonusData::ReturnBonusStage)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::BaseReturnBonusData::StageStep)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::BaseReturnBonusData::StepAction)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ComeBackTomorrowData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ComebackBonusData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ComebackBonusData::NotificationData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ComebackBonusData::NotificationSettings)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemSingleton<tamrows::configs::ComeBackTomorrowData>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemSingleton<tamrows::configs::ComebackBonusData>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemSingleton<tamrows::configs::InvitationData>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemSingleton<tamrows::configs::PartyData>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemSingleton<tamrows::configs::TamrowerBonusData>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::InvitationData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PartyData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PartyData::PartyCompletionParams)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::TamrowerBonusData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::TamrowerBonusData::ChapterReward)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::TamrowerBonusData::PaymentCompensation)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::TamrowerBonusData::StepInfo)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::YandexPromoReturnBonusData)
