/*
 * Registers the clearable, explosive, gift and animal components, with their tooltips, in the
 * content type table passed in. It is one straight run of calls that keeps no state of its own and
 * reports no result. Each call pairs a C++ class with a name given as a string.
 */
#include "client/world_objects/detail/world_object_types_parts.h"

#include "client/world_objects/animals/animal_entity_behaviour.h"
#include "client/world_objects/animals/animal_feed_entity_behaviour.h"
#include "client/world_objects/clearing/ads_chest_behaviours.h"
#include "client/world_objects/clearing/chest_entity_behaviour.h"
#include "client/world_objects/clearing/chest_like_behaviours.h"
#include "client/world_objects/clearing/common_clearable_entity_behaviour.h"
#include "client/world_objects/clearing/expansion_obstacle_behaviour.h"
#include "client/world_objects/clearing/map_object_behaviours.h"
#include "client/world_objects/clearing/tap_reward_entity_behaviour.h"
#include "client/world_objects/explosives/dynamite_behaviour.h"
#include "client/world_objects/explosives/fixed_dynamite_behaviour.h"
#include "client/world_objects/features/cheat_item_source_behaviour.h"
#include "client/world_objects/features/come_back_tomorrow_gift_entity_behaviour.h"
#include "client/world_objects/features/energy_generator_behaviour.h"
#include "client/world_objects/features/partner_promo_entity_behaviour.h"
#include "client/world_objects/features/pinata_entity_behaviour.h"
#include "client/world_objects/features/timer_gift_entity_behaviour.h"
#include "client/world_objects/tooltips/animal_feed_tooltip.h"
#include "client/world_objects/tooltips/chest_tooltip.h"
#include "client/world_objects/tooltips/fixed_dynamite_confirm_tooltip.h"
#include "client/world_objects/tooltips/pinata_obstacle_tooltip.h"
#include "client/world_objects/tooltips/recharge_animal_tooltip.h"

namespace tamrows::client::detail {

void RegisterClearingObjectTypes(engine::content::ContentTypes& types) {
    // The compiler checks the class but not the string beside it: renaming a class leaves its
    // registered name as it was, and a mistyped name still builds. A new component needs its own
    // call here as well as an include that declares it.
    types.Component<DynamiteBehaviour>("DynamiteBehaviour");
    types.Component<FixedDynamiteBehaviour>("FixedDynamiteBehaviour");
    // Tooltips are components in their own right and are registered separately from the behaviours
    // they accompany.
    types.Component<FixedDynamiteConfirmTooltip>("FixedDynamiteConfirmTooltip");
    types.Component<EnergyGeneratorBehaviour>("EnergyGeneratorBehaviour");
    types.Component<TimerGiftEntityBehaviour>("TimerGiftEntityBehaviour");
    types.Component<CheatItemSourceBehaviour>("CheatItemSourceBehaviour");
    types.Component<PinataEntityBehaviour>("PinataEntityBehaviour");
    types.Component<PinataObstacleTooltip>("PinataObstacleTooltip");
    types.Component<ComeBackTomorrowGiftEntityBehaviour>("ComeBackTomorrowGiftEntityBehaviour");
    types.Component<PartnerPromoEntityBehaviour>("PartnerPromoEntityBehaviour");
    types.Component<SimpleRestorableEntityBehaviour>("SimpleRestorableEntityBehaviour");
    types.Component<TapRewardEntityBehaviour>("TapRewardEntityBehaviour");
    types.Component<ABTestEntityBehaviour>("ABTestEntityBehaviour");
    // Several classes here have no header of their own name in the include list; they come in
    // through headers that declare more than one type. Removing an include that looks unrelated
    // can therefore break one of these calls.
    types.Component<SimpleBlockBehaviour>("SimpleBlockBehaviour");
    types.Component<MerchantBehaviour>("MerchantBehaviour");
    types.Component<ChestEntityBehaviour>("ChestEntityBehaviour");
    types.Component<AdsChestEntityBehaviour>("AdsChestEntityBehaviour");
    types.Component<CashbackChestEntityBehaviour>("CashbackChestEntityBehaviour");
    types.Component<RespawnableChestBehaviour>("RespawnableChestBehaviour");
    types.Component<SecretChestEntityBehaviour>("SecretChestEntityBehaviour");
    types.Component<RouletteChestBehaviour>("RouletteChestBehaviour");
    types.Component<OfferChestEntityBehaviour>("OfferChestEntityBehaviour");
    types.Component<HomeAdsChestEntityBehaviour>("HomeAdsChestEntityBehaviour");
    types.Component<ExpansionObstacleBehaviour>("ExpansionObstacleBehaviour");
    types.Component<ChestTooltip>("ChestTooltip");
    // Registered apart from ChestTooltip: each call names exactly one class, so a related type is
    // not covered by its neighbour's entry.
    types.Component<AdsChestTooltip>("AdsChestTooltip");
    types.Component<AnimalEntityBehaviour>("AnimalEntityBehaviour");
    types.Component<AnimalFeedEntityBehaviour>("AnimalFeedEntityBehaviour");
    types.Component<RechargeAnimalTooltip>("RechargeAnimalTooltip");
    types.Component<AnimalFeedTooltip>("AnimalFeedTooltip");
}

}  // namespace tamrows::client::detail
