/*
 * Fills the content type table that scene reading uses, pairing a name string with each component
 * class of the world objects. One call enters the obstacles, home buildings, decor and tooltips
 * directly and hands the same table to a helper for the clearing objects. It also registers one
 * member function by name, so that a clip event can reach it.
 */
#include "client/world_objects/world_object_types.h"

#include "client/world_objects/area_obstacle_modifier.h"
#include "client/world_objects/detail/world_object_types_parts.h"
#include "client/world_objects/decor/battle_pass_decor_entity_behaviour.h"
#include "client/world_objects/decor/boosted_decor_behavior.h"
#include "client/world_objects/decor/decor_entity_behaviour.h"
#include "client/world_objects/decor/fence_entity_behaviour.h"
#include "client/world_objects/decor/fuel_home_entity_behaviour.h"
#include "client/world_objects/decor/pile_of_gifts_player_entity_behaviour.h"
#include "client/world_objects/decor/reward_entity_state_view.h"
#include "client/world_objects/decor/tileable_controller.h"
#include "client/world_objects/decor/upgrade_decor_behavior.h"
#include "client/world_objects/decor/vfx_handler.h"
#include "client/world_objects/home/craft_entity_behaviour.h"
#include "client/world_objects/home/farm_entity_behaviour.h"
#include "client/world_objects/home/player_map_fox_entity_behaviour.h"
#include "client/world_objects/home/power_station_entity_behaviour.h"
#include "client/world_objects/home/research_station_entity_behaviour.h"
#include "client/world_objects/home/simple_production_entity_behaviour.h"
#include "client/world_objects/home/trader_entity_behaviour.h"
#include "client/world_objects/home/cat_bed_entity_behaviour.h"
#include "client/world_objects/home/clothing_craft_entity_behaviour.h"
#include "client/world_objects/home/gazebo_entity_behaviour.h"
#include "client/world_objects/home/mailbox_entity_behaviour.h"
#include "client/world_objects/home/mansion_entity_behaviour.h"
#include "client/world_objects/home/orderboard_entity_behaviour.h"
#include "client/world_objects/home/plane_entity_behaviour.h"
#include "client/world_objects/home/plane_timer_plate.h"
#include "client/world_objects/obstacle_behaviour.h"
#include "client/world_objects/respawnable_entity_behaviour.h"
#include "client/world_objects/tooltips/decor_entity_tooltip.h"
#include "client/world_objects/tooltips/obstacle_tooltip.h"

namespace tamrows::client {

void RegisterWorldObjectTypes(engine::content::ContentTypes& types) {
    // The string is the key and the template argument the class behind it. A string that no longer
    // matches the name in scene data still compiles, so a rename here has to go together with the
    // scenes that use it.
    types.Component<ObstacleBehaviour>("ObstacleBehaviour");
    types.Component<RespawnableEntityBehaviour>("RespawnableEntityBehaviour");
    types.Component<AreaObstacleModifier>("AreaObstacleModifier");
    // ContentTypes is a separate table from the reflection registrar filled in
    // RegisterWorldObjectSystemTypes: this line gives the tooltip no static localization keys, and
    // an entry there does not make a class a scene component.
    types.Component<ObstacleTooltip>("ObstacleTooltip");
    // No include above is named after this class, nor after MailboxNewEntityBehaviour or
    // PlayerNonPersistentEntityBehaviour; their declarations arrive through other headers, so
    // dropping an include that looks unneeded can break these lines.
    types.Component<PlayerEntityBehaviour>("PlayerEntityBehaviour");
    types.Component<CraftEntityBehaviour>("CraftEntityBehaviour");
    types.Component<FarmEntityBehaviour>("FarmEntityBehaviour");
    types.Component<SimpleProductionEntityBehaviour>("SimpleProductionEntityBehaviour");
    types.Component<ResearchStationEntityBehaviour>("ResearchStationEntityBehaviour");
    types.Component<PowerStationEntityBehaviour>("PowerStationEntityBehaviour");
    types.Component<PlayerMapFoxEntityBehaviour>("PlayerMapFoxEntityBehaviour");
    types.Component<TraderEntityBehaviour>("TraderEntityBehaviour");
    types.Component<TileableController>("TileableController");
    types.Component<FenceEntityBehaviour>("FenceEntityBehaviour");
    types.Component<DecorEntityTooltip>("DecorEntityTooltip");
    // The explosives, features, chests and other clearables, and the animals (world_object_clearing_types.cpp).
    detail::RegisterClearingObjectTypes(types);
    // This class needs two entries: the component, so scenes can hold it, and the invokable below,
    // which is found by its name string when a clip event fires. The string has to equal the
    // function name in the clips, or the finish callback is not reached.
    types.Component<PlaneEntityBehaviour>("PlaneEntityBehaviour");
    // The template's send and arrive clips end with this clip event.
    types.Invokable("OnPlaneAnimationFinish", &PlaneEntityBehaviour::OnPlaneAnimationFinish);
    types.Component<PlaneTimerPlate>("PlaneTimerPlate");
    types.Component<MailboxEntityBehaviour>("MailboxEntityBehaviour");
    types.Component<MailboxNewEntityBehaviour>("MailboxNewEntityBehaviour");
    types.Component<OrderboardEntityBehaviour>("OrderboardEntityBehaviour");
    types.Component<GazeboEntityBehaviour>("GazeboEntityBehaviour");
    types.Component<MansionEntityBehaviour>("MansionEntityBehaviour");
    types.Component<ClothingCraftEntityBehaviour>("ClothingCraftEntityBehaviour");
    types.Component<CatBedEntityBehaviour>("CatBedEntityBehaviour");
    types.Component<PlayerNonPersistentEntityBehaviour>("PlayerNonPersistentEntityBehaviour");
    types.Component<DecorEntityBehaviour>("DecorEntityBehaviour");
    types.Component<VFXHandler>("VFXHandler");
    types.Component<PileOfGiftsPlayerEntityBehaviour>("PileOfGiftsPlayerEntityBehaviour");
    types.Component<FuelHomeEntityBehaviour>("FuelHomeEntityBehaviour");
    types.Component<BattlePassDecorEntityBehaviour>("BattlePassDecorEntityBehaviour");
    // This class and UpgradeDecorBehavior are spelled without the u that the other behaviour
    // classes have, and the strings follow the class spelling. Bringing them into line here alone
    // would change the names scenes are matched by.
    types.Component<BoostedDecorBehavior>("BoostedDecorBehavior");
    types.Component<UpgradeDecorBehavior>("UpgradeDecorBehavior");
    types.Component<RewardEntityStateView>("RewardEntityStateView");
}

}  // namespace tamrows::client
