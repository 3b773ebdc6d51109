#include "client/world_objects/world_object_types.h"

#include "client/world_objects/area_obstacle_modifier.h"
#include "client/world_objects/explosives/dynamite_behaviour.h"
#include "client/world_objects/explosives/fixed_dynamite_behaviour.h"
#include "client/world_objects/obstacle_behaviour.h"
#include "client/world_objects/respawnable_entity_behaviour.h"
#include "client/world_objects/tooltips/fixed_dynamite_confirm_tooltip.h"
#include "client/world_objects/tooltips/obstacle_tooltip.h"

namespace tamrows::client {

void RegisterWorldObjectTypes(engine::content::ContentTypes& types) {
    types.Component<ObstacleBehaviour>("ObstacleBehaviour");
    types.Component<RespawnableEntityBehaviour>("RespawnableEntityBehaviour");
    types.Component<AreaObstacleModifier>("AreaObstacleModifier");
    types.Component<ObstacleTooltip>("ObstacleTooltip");
    types.Component<DynamiteBehaviour>("DynamiteBehaviour");
    types.Component<FixedDynamiteBehaviour>("FixedDynamiteBehaviour");
    types.Component<FixedDynamiteConfirmTooltip>("FixedDynamiteConfirmTooltip");
}

}  // namespace tamrows::client
