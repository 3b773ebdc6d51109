#include "client/world/world_types.h"

#include "client/startup/loading_progress_sequence.h"
#include "client/visuals/content/obstacle_effect.h"
#include "client/visuals/content/programmable_emitter.h"
#include "client/visuals/content/state_animation.h"
#include "client/visuals/geometry/decal_area.h"
#include "client/visuals/geometry/effect_mesh_on_curve.h"
#include "client/visuals/geometry/effect_waterfall_creator.h"
#include "client/visuals/geometry/auto_tile_node.h"
#include "client/visuals/geometry/beam_builder.h"
#include "client/visuals/geometry/generated_mesh_display.h"
#include "client/visuals/geometry/poly_bezier_collection.h"
#include "client/visuals/geometry/procedural_path.h"
#include "client/visuals/geometry/spline.h"
#include "client/visuals/rendering/color_masks.h"
#include "client/world/scenery/game_scene_conditional.h"
#include "client/visuals/rendering/material_parameters.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/world/scenery/scene_preset_manager.h"
#include "client/world/scenery/scene_preset_player.h"
#include "client/visuals/rendering/sprite_effects.h"
#include "client/visuals/rendering/tamrows_render_pipeline.h"
#include "client/visuals/rendering/water_reflections.h"
#include "client/world/scenery/weather_zone.h"
#include "client/world/terrain/terrain_patch_behaviour.h"
#include "client/world/terrain/terrain_platform.h"
#include "client/world/terrain/terrain_view.h"
#include "client/world/terrain/terrain_water_surface.h"
#include "client/world/camera_projection_controller.h"
#include "client/world/clouds/clouds_view.h"
#include "client/world/entity/entity_advanced_settings.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/entity_views.h"
#include "client/world/entity/game_scene_object_pool.h"
#include "client/world/entity/idle_action_player.h"
#include "client/world/entity/object_sounds.h"
#include "client/world/entity/tap_text_behaviour.h"
#include "client/world/entity/world_ui.h"
#include "client/world/grid/cell_grid_visualization.h"
#include "client/world/game_scene.h"
#include "client/world/game_scene_home.h"
#include "client/world/game_scene_rooms.h"
#include "client/world/world_controller.h"
#include "client/world/world_tap_surface.h"
#include "engine/physics/shapes.h"

namespace tamrows::client {

void RegisterWorldTypes(engine::content::ContentTypes& types) {
    types.Component<PolyBezierCollection>("PolyBezierCollection");
    types.Component<ProceduralPath>("ProceduralPath");
    types.Component<Spline>("Spline");
    types.Component<DecalArea>("DecalArea");
    types.Component<EffectFogCreator>("EffectFogCreator");
    types.Component<EffectRainbowCreator>("EffectRainbowCreator");
    types.Component<EffectWaterfallCreator>("EffectWaterfallCreator");
    types.Component<WorldController>("WorldController");
    types.Component<WorldTapSurface>("WorldTapSurface");
    types.Component<GameScene>("GameScene");
    types.Component<GameSceneHome>("GameSceneHome");
    types.Component<GameSceneRooms>("GameSceneRooms");
    types.Component<GameSceneRoom>("GameSceneRoom");
    types.Component<EntityController>("EntityController");
    types.Component<EntityAdvancedSettings>("EntityAdvancedSettings");
    types.Component<EntityVisualPooledObject>("EntityVisualPooledObject");
    types.Component<SceneNodeTimedLife>("SceneNodeTimedLife");
    types.Component<ObjectSounds>("ObjectSounds");
    types.Component<IdleActionPlayer>("IdleActionPlayer");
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
    types.Component<CellGridVisualization>("CellGridVisualization");
    // The boot scene's loading sequences, the world switch's among them.
    RegisterLoadingProgressTypes(types);
    types.Component<RendererGroup>("RendererGroup");
    types.Component<ColorMaskTag>("ColorMaskTag");
    types.Component<SpriteEffect>("SpriteEffect");
    types.Component<BlinkingParameters>("BlinkingParameters");
    types.Component<DistortionParameters>("DistortionParameters");
    types.Component<GlareParameters>("GlareParameters");
    types.Component<WaterReflections>("WaterReflections");
    types.Component<ScenePresetManager>("ScenePresetManager");
    types.Component<ScenePresetPlayer>("ScenePresetPlayer");
    types.Component<WeatherZone>("WeatherZone");
    types.Component<ConditionalActivation>("ConditionalActivation");
    types.Component<ConditionalCloting>("ConditionalCloting");
    types.Component<ConditionalWeather>("ConditionalWeather");
    types.Component<ObstacleEffect>("ObstacleEffect");
    types.Component<CharacterProp>("CharacterProp");
    types.Component<StateAnimation>("StateAnimation");
    types.Component<ViewOnCamera>("ViewOnCamera");
    types.Component<ViewOnCameraUI>("ViewOnCameraUI");
    types.Component<ParticleSystemProgrammableEmitter>("ParticleSystemProgrammableEmitter");
    types.Component<ParticlesGroup>("ParticlesGroup");
    types.Component<GlobalParticles>("GlobalParticles");
    types.Component<SwingRotation>("SwingRotation");
    types.Component<UVPointData>("UVPointData");
    types.Component<PseudoVertexMoveParameters>("PseudoVertexMoveParameters");
    types.Component<GeneratedMeshDisplay>("GeneratedMeshDisplay");
    types.Component<BeamBuilder>("BeamBuilder");
    types.Component<AutoTileNode>("AutoTileNode");
    types.Component<TerrainView>("TerrainView");
    types.Component<TerrainPlatform>("TerrainPlatform");
    types.Component<TerrainWaterSurface>("TerrainWaterSurface");
    types.Component<TerrainPatchBehaviour>("TerrainPatchBehaviour");
    TamrowsRenderPipelineAsset::Register();
}

}  // namespace tamrows::client
