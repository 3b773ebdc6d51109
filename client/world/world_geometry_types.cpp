/*
 * Registers the curve, effect, mesh and terrain components with the content type registry, in two
 * groups that the caller can run separately. Each class goes in under its own name, and neither
 * function keeps state. The field headers are included ahead of the registrations, so their
 * FieldCodec specializations are declared before a template instantiated here could need one.
 */
#include "client/visuals/geometry/auto_tile_node.h"
#include "client/visuals/geometry/beam_builder.h"
#include "client/visuals/geometry/decal_area.h"
#include "client/visuals/geometry/effect_mesh_on_curve.h"
#include "client/visuals/geometry/effect_waterfall_creator.h"
#include "client/visuals/geometry/generated_mesh_display.h"
#include "client/visuals/geometry/poly_bezier_collection.h"
#include "client/visuals/geometry/procedural_path.h"
#include "client/visuals/geometry/snap_object.h"
#include "client/visuals/geometry/spline.h"
#include "client/visuals/rendering/tamrows_render_pipeline.h"
#include "client/world/terrain/terrain_patch_behaviour.h"
#include "client/world/terrain/terrain_platform.h"
#include "client/world/terrain/terrain_view.h"
#include "client/world/terrain/terrain_water_surface.h"
#include "client/world/scenery/scene_preset_fields.h"
#include "client/world/world_fields.h"
#include "client/world/world_type_groups.h"

namespace tamrows::client::detail {

// Nothing here depends on the mesh and terrain group, so this function sets no order between the
// two calls.
void RegisterCurveTypes(engine::content::ContentTypes& types) {
    types.Component<PolyBezierCollection>("PolyBezierCollection");
    types.Component<ProceduralPath>("ProceduralPath");
    types.Component<Spline>("Spline");
    types.Component<DecalArea>("DecalArea");
    types.Component<EffectFogCreator>("EffectFogCreator");
    types.Component<EffectRainbowCreator>("EffectRainbowCreator");
    types.Component<EffectWaterfallCreator>("EffectWaterfallCreator");
}

void RegisterMeshAndTerrainTypes(engine::content::ContentTypes& types) {
    types.Component<GeneratedMeshDisplay>("GeneratedMeshDisplay");
    types.Component<BeamBuilder>("BeamBuilder");
    types.Component<AutoTileNode>("AutoTileNode");
    types.Component<FenceBuilder>("FenceBuilder");
    types.Component<FenceDescription>("FenceDescription");
    types.Component<SnapObject>("SnapObject");
    types.Component<TerrainView>("TerrainView");
    types.Component<TerrainPlatform>("TerrainPlatform");
    types.Component<TerrainWaterSurface>("TerrainWaterSurface");
    types.Component<TerrainPatchBehaviour>("TerrainPatchBehaviour");
    // The render pipeline asset takes no registry argument: it registers itself by its own static
    // call, so running this group has an effect beyond `types`.
    TamrowsRenderPipelineAsset::Register();
}

}  // namespace tamrows::client::detail
