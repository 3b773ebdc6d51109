/*
 * Registers what the daily quest exercises need in two separate steps: the event types that can
 * reach them, and the exercise types themselves. RegisterExerciseEvents works through
 * DailyQuestExerciseEvents and takes no argument, while RegisterExerciseKinds fills the
 * korv::ConfigTypes it is given. RegisterQuests calls the events step first, then registers the
 * general daily quest types, and only then calls the kinds step. A concrete exercise is registered
 * together with its static localization keys; the abstract template instances between them have
 * none.
 */
#include "shared/configs/catalog/progression/detail/progression_registration_parts.h"
#include "shared/configs/catalog/progression/battle_pass_configs.h"
#include "shared/configs/catalog/progression/daily_bonus.h"
#include "shared/configs/catalog/progression/daily_quest_exercises.h"
#include "shared/configs/catalog/progression/daily_quests.h"
#include "shared/configs/catalog/progression/season_pass.h"
#include "shared/configs/catalog/world/order_records.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/offers/ads_config.h"
#include "shared/configs/live/offers/payment_records.h"
#include "shared/runtime/config_types.h"
#include "shared/localization/static_localization.h"

namespace tamrows::configs::detail {

using korv::localization::StaticLocalization;

// The events the exercise kinds count, deliverable to them as server events.
void RegisterExerciseEvents() {
    // The type argument is all that is passed here: no name string and no configs object. The
    // event registration is therefore not tied to a particular ConfigTypes, unlike the rows of
    // RegisterExerciseKinds.
    DailyQuestExerciseEvents::RegisterEventType<PaymentEvent>();
    DailyQuestExerciseEvents::RegisterEventType<SceneClearEvent>();
    DailyQuestExerciseEvents::RegisterEventType<AnimalCollectEvent>();
    DailyQuestExerciseEvents::RegisterEventType<CurrencyCollectEvent>();
    DailyQuestExerciseEvents::RegisterEventType<RecipeCompleteEvent>();
    DailyQuestExerciseEvents::RegisterEventType<ItemCollectEvent>();
    // This type serves in two roles. Here it is registered as an event; RegisterDailyQuests
    // registers it as a config type through configs. The two calls go to different places and
    // neither stands in for the other.
    DailyQuestExerciseEvents::RegisterEventType<DailyQuestsData>();
    // An event type need not be a class made just for events: expedition nodes, orders and fuel
    // production data are registered by their own types in the same way.
    DailyQuestExerciseEvents::RegisterEventType<ExpeditionNode>();
    DailyQuestExerciseEvents::RegisterEventType<Order>();
    DailyQuestExerciseEvents::RegisterEventType<PartyStartedEvent>();
    DailyQuestExerciseEvents::RegisterEventType<FuelProductionData>();
    DailyQuestExerciseEvents::RegisterEventType<PlaneCompleteOrderEvent>();
    DailyQuestExerciseEvents::RegisterEventType<PlaneCompleteSlotEvent>();
    DailyQuestExerciseEvents::RegisterEventType<PlaneSendEvent>();
    // A nested type needs no special treatment here, because events are registered without a name.
    // A nested config type would need its full name and a NestedIn link.
    DailyQuestExerciseEvents::RegisterEventType<Inventory::ItemStackSpending>();
    DailyQuestExerciseEvents::RegisterEventType<TraderOrder>();
    DailyQuestExerciseEvents::RegisterEventType<WatchAdsEvent>();
}
// Each concrete row names its class three times: as the template argument, in the string and in
// the address of KeyClass. When a row is copied for a new exercise, all three have to change
// together. The string is an ordinary literal, so a stale one would still compile and register the
// new type under the old name.
void RegisterExerciseKinds(korv::ConfigTypes& configs) {
    // StaticKeys receives the result of PassOver for the KeyClass of this very class, so the keys
    // are attached to the type at registration. The rows are independent statements, which lets a
    // kind be added or removed without touching its neighbours.
    configs.Type<DailyQuestAutoComplete>("DailyQuestAutoComplete").StaticKeys(StaticLocalization::PassOver(&DailyQuestAutoComplete::KeyClass));
    configs.Type<DailyQuestBuyCashNewExercise>("DailyQuestBuyCashNewExercise").StaticKeys(StaticLocalization::PassOver(&DailyQuestBuyCashNewExercise::KeyClass));
    configs.Type<DailyQuestClearMapChestExercise>("DailyQuestClearMapChestExercise").StaticKeys(StaticLocalization::PassOver(&DailyQuestClearMapChestExercise::KeyClass));
    configs.Type<DailyQuestClearObstacleExercise>("DailyQuestClearObstacleExercise").StaticKeys(StaticLocalization::PassOver(&DailyQuestClearObstacleExercise::KeyClass));
    configs.Type<DailyQuestCollectAnimalsExercise>("DailyQuestCollectAnimalsExercise").StaticKeys(StaticLocalization::PassOver(&DailyQuestCollectAnimalsExercise::KeyClass));
    configs.Type<DailyQuestCollectCashExercise>("DailyQuestCollectCashExercise").StaticKeys(StaticLocalization::PassOver(&DailyQuestCollectCashExercise::KeyClass));
    // Template instances need both names written out, and the second one qualifies the template
    // argument as well as the template. This row is marked abstract and has no StaticKeys call, as
    // is the case for the three template instances in this function.
    configs.Type<DailyQuestRecipeExerciseBase<FarmBuildingData>>(
        "DailyQuestRecipeExerciseBase<FarmBuildingData>",
        "tamrows::configs::DailyQuestRecipeExerciseBase<tamrows::configs::FarmBuildingData>")
        .Abstract();
    // Back to a concrete kind, so the StaticKeys call returns. The abstract instance for
    // FarmBuildingData has already been registered at this point.
    configs.Type<DailyQuestCollectCropExercise>("DailyQuestCollectCropExercise").StaticKeys(StaticLocalization::PassOver(&DailyQuestCollectCropExercise::KeyClass));
    configs.Type<DailyQuestCollectItemExercise>("DailyQuestCollectItemExercise").StaticKeys(StaticLocalization::PassOver(&DailyQuestCollectItemExercise::KeyClass));
    configs.Type<DailyQuestCompleteDailyQuestExercise>("DailyQuestCompleteDailyQuestExercise").StaticKeys(StaticLocalization::PassOver(&DailyQuestCompleteDailyQuestExercise::KeyClass));
    configs.Type<DailyQuestCompleteEventQuest>("DailyQuestCompleteEventQuest").StaticKeys(StaticLocalization::PassOver(&DailyQuestCompleteEventQuest::KeyClass));
    configs.Type<DailyQuestCompleteOrderExercise>("DailyQuestCompleteOrderExercise").StaticKeys(StaticLocalization::PassOver(&DailyQuestCompleteOrderExercise::KeyClass));
    configs.Type<DailyQuestCompletePartyExercise>("DailyQuestCompletePartyExercise").StaticKeys(StaticLocalization::PassOver(&DailyQuestCompletePartyExercise::KeyClass));
    // A different template from the one above, with the same argument: the names differ only by
    // "Any", which has to appear in the template, the short name and the full name alike.
    configs.Type<DailyQuestRecipeExerciseAnyBase<FarmBuildingData>>(
        "DailyQuestRecipeExerciseAnyBase<FarmBuildingData>",
        "tamrows::configs::DailyQuestRecipeExerciseAnyBase<tamrows::configs::FarmBuildingData>")
        .Abstract();
    configs.Type<DailyQuestFinishCropAnyExercise>("DailyQuestFinishCropAnyExercise").StaticKeys(StaticLocalization::PassOver(&DailyQuestFinishCropAnyExercise::KeyClass));
    // The same template as in the earlier FarmBuildingData row, now for CraftBuildingData. Each
    // instance is a distinct C++ type, so each needs its own row, and the argument inside the
    // strings is what keeps their names apart.
    configs.Type<DailyQuestRecipeExerciseBase<CraftBuildingData>>(
        "DailyQuestRecipeExerciseBase<CraftBuildingData>",
        "tamrows::configs::DailyQuestRecipeExerciseBase<tamrows::configs::CraftBuildingData>")
        .Abstract();
    configs.Type<DailyQuestFinishRecipeExercise>("DailyQuestFinishRecipeExercise").StaticKeys(StaticLocalization::PassOver(&DailyQuestFinishRecipeExercise::KeyClass));
    configs.Type<DailyQuestFuelProductionExercise>("DailyQuestFuelProductionExercise").StaticKeys(StaticLocalization::PassOver(&DailyQuestFuelProductionExercise::KeyClass));
    // The string here has no "Exercise" ending because the class has none. The registered names
    // follow the class names exactly, so do not even out the endings in the string alone.
    configs.Type<DailyQuestPlaneCompleteOrder>("DailyQuestPlaneCompleteOrder").StaticKeys(StaticLocalization::PassOver(&DailyQuestPlaneCompleteOrder::KeyClass));
    configs.Type<DailyQuestPlaneCompleteSlot>("DailyQuestPlaneCompleteSlot").StaticKeys(StaticLocalization::PassOver(&DailyQuestPlaneCompleteSlot::KeyClass));
    configs.Type<DailyQuestSendPlaneExercise>("DailyQuestSendPlaneExercise").StaticKeys(StaticLocalization::PassOver(&DailyQuestSendPlaneExercise::KeyClass));
    configs.Type<DailyQuestSpendCashExercise>("DailyQuestSpendCashExercise").StaticKeys(StaticLocalization::PassOver(&DailyQuestSpendCashExercise::KeyClass));
    configs.Type<DailyQuestSpendEnergyExercise>("DailyQuestSpendEnergyExercise").StaticKeys(StaticLocalization::PassOver(&DailyQuestSpendEnergyExercise::KeyClass));
    configs.Type<DailyQuestSpendItemExercise>("DailyQuestSpendItemExercise").StaticKeys(StaticLocalization::PassOver(&DailyQuestSpendItemExercise::KeyClass));
    configs.Type<DailyQuestSpendMoneyExercise>("DailyQuestSpendMoneyExercise").StaticKeys(StaticLocalization::PassOver(&DailyQuestSpendMoneyExercise::KeyClass));
    configs.Type<DailyQuestTraderExercise>("DailyQuestTraderExercise").StaticKeys(StaticLocalization::PassOver(&DailyQuestTraderExercise::KeyClass));
    // The last kind. A new one also needs its type description instantiated, as the list after the
    // namespace does for the concrete kinds.
    configs.Type<DailyQuestWatchExpeditionAds>("DailyQuestWatchExpeditionAds").StaticKeys(StaticLocalization::PassOver(&DailyQuestWatchExpeditionAds::KeyClass));
}

}  // namespace tamrows::configs::detail

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyQuestAutoComplete)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyQuestBuyCashNewExercise)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyQuestClearMapChestExercise)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyQuestClearObstacleExercise)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyQuestCollectAnimalsExercise)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyQuestCollectCashExercise)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyQuestCollectCropExercise)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyQuestCollectItemExercise)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyQuestCompleteDailyQuestExercise)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyQuestCompleteEventQuest)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyQuestCompleteOrderExercise)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyQuestCompletePartyExercise)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyQuestFinishCropAnyExercise)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyQuestFinishRecipeExercise)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyQuestFuelProductionExercise)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyQuestPlaneCompleteOrder)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyQuestPlaneCompleteSlot)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyQuestSendPlaneExercise)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyQuestSpendCashExercise)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyQuestSpendEnergyExercise)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyQuestSpendItemExercise)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyQuestSpendMoneyExercise)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyQuestTraderExercise)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyQuestWatchExpeditionAds)
