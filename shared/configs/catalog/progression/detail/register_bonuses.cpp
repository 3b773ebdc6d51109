/*
 * Registers the config types of the passport and the online bonus, and drives the whole bonus part
 * of the progression registration. RegisterBonuses hands the same korv::ConfigTypes to two local
 * helpers, then to RegisterReturnBonuses and RegisterLoyalty, which live in another source. Each
 * row ties a C++ type to the string it is registered under and, where needed, marks it abstract or
 * links it to the type that encloses it.
 */
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/progression/detail/progression_registration_parts.h"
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

namespace {

// Works purely through its calls on configs and returns nothing. A type directly in the namespace
// gets one string; a template instance or a nested type gets a second one with its full name,
// because the short name alone does not place it.
void RegisterPassport(korv::ConfigTypes& configs) {
    configs.Type<CustomUnlockPurchaseData>("CustomUnlockPurchaseData");
    configs.Type<PassportReward>("PassportReward");
    configs.Type<PassportExercise>("PassportExercise").Abstract();
    configs.Type<FirstOpenExercise>("FirstOpenExercise");
    configs.Type<LevelPassportExercise>("LevelPassportExercise");
    configs.Type<ExpeditionCompleteExercise>("ExpeditionCompleteExercise");
    configs.Type<GameItemContainer<PassportExercise>>("GameItemContainer<PassportExercise>",
                                                      "tamrows::configs::GameItemContainer<tamrows::configs::PassportExercise>")
        .Abstract();
    configs.Type<PassportData>("PassportData");
    // The short name drops the enclosing class, so the full name and the NestedIn link carry that
    // relation. All three mentions of PassportData have to agree.
    configs.Type<PassportData::PassportPurchaseInfo>("PassportPurchaseInfo", "tamrows::configs::PassportData::PassportPurchaseInfo")
        .NestedIn<PassportData>();
}

void RegisterOnlineBonus(korv::ConfigTypes& configs) {
    configs.Type<OnlineBonusStartup>("OnlineBonusStartup").Abstract();
    // "Step" is registered twice in this function, here and for OnlineBonusData. The short names
    // are equal, so the second string and NestedIn are what tell the two apart; keep both on each
    // row.
    configs.Type<OnlineBonusStartup::Step>("Step", "tamrows::configs::OnlineBonusStartup::Step").NestedIn<OnlineBonusStartup>();
    configs.Type<LevelOnlineBonusStartup>("LevelOnlineBonusStartup");
    configs.Type<TimepressingEventOnlineBonusStartup>("TimepressingEventOnlineBonusStartup");
    configs.Type<GameItemContainer<OnlineBonusStartup>>("GameItemContainer<OnlineBonusStartup>",
                                                        "tamrows::configs::GameItemContainer<tamrows::configs::OnlineBonusStartup>")
        .Abstract();
    configs.Type<OnlineBonusData>("OnlineBonusData");
    configs.Type<OnlineBonusData::Step>("Step", "tamrows::configs::OnlineBonusData::Step").NestedIn<OnlineBonusData>();
}

}  // namespace

// Both local helpers run before the two calls that leave this source. A new group of bonus types
// needs a call here, since its helper is not reached otherwise.
void RegisterBonuses(korv::ConfigTypes& configs) {
    RegisterPassport(configs);
    RegisterOnlineBonus(configs);
    RegisterReturnBonuses(configs);
    RegisterLoyalty(configs);
}

}  // namespace tamrows::configs::detail

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CustomUnlockPurchaseData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ExpeditionCompleteExercise)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::FirstOpenExercise)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemContainer<tamrows::configs::ChatterData>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemContainer<tamrows::configs::OnlineBonusStartup>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemContainer<tamrows::configs::PassportExercise>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LevelOnlineBonusStartup)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LevelPassportExercise)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::OnlineBonusData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::OnlineBonusData::Step)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::OnlineBonusStartup)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::OnlineBonusStartup::Step)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PassportData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PassportData::PassportPurchaseInfo)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PassportExercise)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PassportReward)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::TimepressingEventOnlineBonusStartup)
