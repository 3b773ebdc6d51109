#include "client/world_objects/world_object_types.h"

#include "client/world_objects/area_obstacle_modifier.h"
#include "client/world_objects/clearing/ads_chest_behaviours.h"
#include "client/world_objects/clearing/chest_entity_behaviour.h"
#include "client/world_objects/clearing/chest_like_behaviours.h"
#include "client/world_objects/clearing/expansion_obstacle_behaviour.h"
#include "client/world_objects/clearing/map_object_behaviours.h"
#include "client/world_objects/clearing/tap_reward_entity_behaviour.h"
#include "client/world_objects/tooltips/chest_tooltip.h"
#include "client/world_objects/obstacle_behaviour.h"
#include "client/world_objects/respawnable_entity_behaviour.h"
#include "client/world_objects/tooltips/obstacle_tooltip.h"

namespace tamrows::client {

void RegisterWorldObjectTypes(engine::content::ContentTypes& types) {
    types.Component<ObstacleBehaviour>("ObstacleBehaviour");
    types.Component<RespawnableEntityBehaviour>("RespawnableEntityBehaviour");
    types.Component<AreaObstacleModifier>("AreaObstacleModifier");
    types.Component<ObstacleTooltip>("ObstacleTooltip");
    types.Component<SimpleRestorableEntityBehaviour>("SimpleRestorableEntityBehaviour");
    types.Component<TapRewardEntityBehaviour>("TapRewardEntityBehaviour");
    types.Component<ABTestEntityBehaviour>("ABTestEntityBehaviour");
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
    types.Component<AdsChestTooltip>("AdsChestTooltip");
}

}  // namespace tamrows::client
