/*
 * Registers the component classes of scenes, entities, world UI and clouds with the content type
 * registry, each under its class name without the namespace. The caller passes in the registry,
 * and the function keeps no state of its own. The loading sequence types are added to the same
 * registry through their own function at the end.
 */
#include "client/startup/loading_progress_sequence.h"
#include "client/world/terrain/terrain_view.h"
#include "client/world/camera_projection_controller.h"
#include "client/world/clouds/cloud_grid_blocker.h"
#include "client/world/clouds/clouds_view.h"
#include "client/world/world_type_groups.h"
#include "client/world/entity/entity_advanced_settings.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/entity_views.h"
#include "client/world/entity/game_scene_object_pool.h"
#include "client/world/entity/idle_action_player.h"
#include "client/world/entity/object_sounds.h"
#include "client/world/entity/tap_text_behaviour.h"
#include "client/world/entity/world_ui.h"
#include "client/world/game_scene.h"
#include "client/world/game_scene_home.h"
#include "client/world/game_scene_rooms.h"
#include "client/world/grid/cell_grid_visualization.h"
#include "client/world/world_controller.h"
#include "client/world/world_tap_surface.h"
#include "engine/physics/shapes.h"

namespace tamrows::client::detail {

// The text is written apart from the template argument, so renaming a class does not change the
// name it is registered under. A new component needs its header included above, so that its type
// is complete here, and a line of its own.
void RegisterSceneAndEntityTypes(engine::content::ContentTypes& types) {
    types.Component<WorldController>("WorldController");
    types.Component<WorldTapSurface>("WorldTapSurface");
    types.Component<GameScene>("GameScene");
    types.Component<GameSceneHome>("GameSceneHome");
    types.Component<GameSceneRooms>("GameSceneRooms");
    // GameSceneRoom and GameSceneRooms are two separate types whose names differ by one letter;
    // the same care is needed with EntityViewCondition and EntityVisibleCondition below.
    types.Component<GameSceneRoom>("GameSceneRoom");
    types.Component<EntityController>("EntityController");
    types.Component<EntityAdvancedSettings>("EntityAdvancedSettings");
    types.Component<EntityVisualPooledObject>("EntityVisualPooledObject");
    types.Component<SceneNodeTimedLife>("SceneNodeTimedLife");
    types.Component<ObjectSounds>("ObjectSounds");
    types.Component<IdleActionPlayer>("IdleActionPlayer");
    // Registered as a component in its own right, next to the condition types.
    types.Component<EntityViewBase>("EntityViewBase");
    types.Component<EntityViewCondition>("EntityViewCondition");
    types.Component<EntityVisibleCondition>("EntityVisibleCondition");
    types.Component<HideObjectBehaviour>("HideObjectBehaviour");
    types.Component<TapTextBehaviour>("TapTextBehaviour");
    types.Component<ActivateExternalObjects>("ActivateExternalObjects");
    types.Component<TransparentCloudsArea>("TransparentCloudsArea");
    types.Component<EmptyFocusBehaviour>("EmptyFocusBehaviour");
    types.Component<WorldUIRoot>("WorldUIRoot");
    // The flat collider entities are tapped through.
    types.Component<engine::physics::FlatBox>("FlatBox");
    types.Component<Billboard>("Billboard");
    types.Component<CloudsView>("CloudsView");
    types.Component<CloudSceneRegion>("CloudSceneRegion");
    types.Component<SingleSceneRegion>("SingleSceneRegion");
    types.Component<CellGridVisualization>("CellGridVisualization");
    // The boot scene's loading sequences, the world switch's among them.
    RegisterLoadingProgressTypes(types);
}

}  // namespace tamrows::client::detail
