/*
 * Ties the visual component classes to the names they are registered under: renderer groups, masks
 * and material parameters, scene presets and weather, conditional scenery, then obstacle, prop,
 * animation and particle effects. The one function is a flat run of calls on the caller's
 * registrar and keeps no state of its own. RegisterWorldTypes calls it third, after the curve
 * group and the scene and entity group.
 */
#include "client/visuals/content/obstacle_effect.h"
#include "client/visuals/content/programmable_emitter.h"
#include "client/visuals/content/state_animation.h"
#include "client/visuals/rendering/color_masks.h"
#include "client/world/scenery/game_scene_conditional.h"
#include "client/visuals/rendering/material_parameters.h"
#include "client/visuals/rendering/post_process.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/world/scenery/scene_preset_manager.h"
#include "client/world/scenery/scene_preset_player.h"
#include "client/visuals/rendering/sprite_effects.h"
#include "client/visuals/rendering/water_reflections.h"
#include "client/world/scenery/weather_zone.h"
#include "client/world/world_fields.h"
#include "client/world/world_type_groups.h"

namespace tamrows::client::detail {

void RegisterRenderingTypes(engine::content::ContentTypes& types) {
    // The string is a literal separate from the template argument, so renaming a class in C++
    // leaves its registered name unchanged. Edit both together to keep the rule that a type is
    // registered under its class name.
    types.Component<RendererGroup>("RendererGroup");
    types.Component<ColorMaskTag>("ColorMaskTag");
    types.Component<ColorMaskManager>("ColorMaskManager");
    types.Component<SpritesEffectsController>("SpritesEffectsController");
    types.Component<SpriteEffect>("SpriteEffect");
    types.Component<BlinkingParameters>("BlinkingParameters");
    types.Component<DistortionParameters>("DistortionParameters");
    types.Component<GlareParameters>("GlareParameters");
    types.Component<WaterReflections>("WaterReflections");
    types.Component<PostProcess>("PostProcess");
    types.Component<ScenePresetManager>("ScenePresetManager");
    types.Component<ScenePresetPlayer>("ScenePresetPlayer");
    types.Component<WeatherZone>("WeatherZone");
    types.Component<ConditionalActivation>("ConditionalActivation");
    // The spelling "Cloting" is the class's own; the registered name repeats it letter for letter.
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
}

}  // namespace tamrows::client::detail
