#include "client/world/world_types.h"

#include "client/kernel/startup/loading_progress_sequence.h"
#include "client/visuals/geometry/poly_bezier_collection.h"
#include "client/world/camera_projection_controller.h"
#include "client/world/entity_controller.h"
#include "client/world/game_scene.h"
#include "client/world/game_scene_home.h"
#include "client/world/world_controller.h"

namespace tamrows::client {

void RegisterWorldTypes(engine::content::ContentTypes& types) {
    types.Component<PolyBezierCollection>("PolyBezierCollection");
    types.Component<WorldController>("WorldController");
    types.Component<GameScene>("GameScene");
    types.Component<GameSceneHome>("GameSceneHome");
    types.Component<EntityController>("EntityController");
    types.Component<Billboard>("Billboard");
    // The boot scene's loading sequences, the world switch's among them.
    RegisterLoadingProgressTypes(types);
}

}  // namespace tamrows::client
