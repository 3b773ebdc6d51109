#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/presentation/presentation_services.h"
#include "client/visuals/geometry/runtime_generated_mesh.h"
#include "client/world/terrain/embedded_splat.h"
#include "client/world/terrain/splat_interfaces.h"
#include "client/world/terrain/terrain_component.h"
#include "engine/core/object_ref.h"
#include "engine/math/color.h"
#include "engine/math/shapes.h"
#include "engine/particles/particle_emitter.h"

namespace tamrows::client {

// The root of a world scene's ground: one generated mesh (sub-mesh 0 the coloured tops of every
// platform and an optional ground quad over the splat area, sub-mesh 1 the depth-only walls), the
// scene's splat map, the terrain components below it with their floor indices, and a footprint
// effect. It answers the ground queries: the floor under a point, a floor's height, where a ray
// meets the ground, the ground material under a point. Drawn on the background layer at the
// terrain's order. Main thread.
class TerrainView : public RuntimeGeneratedMesh, public ISplatOwner, public IFloorBase, public ISceneTerrain {
public:
    // Authored.
    EmbeddedSplat splat;
    // Adds the ground quad and lets rays that meet no component land on the plane y = 0.
    bool generateMainQuad = true;
    engine::math::Color floorColor{1, 1, 1, 1};
    engine::core::ObjectRef<engine::particles::ParticleEmitter> footprints;

    // Run time: the terrain components below the view, in reverse of the depth-first child order
    // (a component's id is its place here), and the tagged splat channels.
    std::vector<engine::core::ObjectRef<TerrainComponent>> components;
    std::vector<std::pair<std::int32_t, std::string>> materialTags;

    // The rectangle outlines are refined in without a game scene: everywhere.
    static constexpr engine::math::Rect VeryLargeRect{-1e10f, -1e10f, 2e10f, 2e10f};

    TerrainView() = default;
    TerrainView(const TerrainView& other)
        : RuntimeGeneratedMesh(other), ISplatOwner(other), IFloorBase(other), ISceneTerrain(other), splat(other.splat),
          generateMainQuad(other.generateMainQuad), floorColor(other.floorColor), footprints(other.footprints) {}

    // The base creation (the mesh built, bound, sorted), then the splat map's start and the tags;
    // the display draws sub-mesh 0 with its own material and sub-mesh 1, the walls, depth only.
    void OnCreated() override;
    // Frees the splat textures, then the mesh.
    void OnDestroying() override;
    std::pair<int, int> GetSortingLayerAndOrder() const override;
    // Rebuilds the ground mesh: finds the components, lets each write its share with its offset
    // from the view and its floor index, adds the ground quad, merges.
    void Recalculate() override;
    // Recalculate, then binds the mesh to the display again.
    void RecalculateFull() { RecalculateContext(); }
    // Fills `components`: the enabled terrain components below the view whose objects (up to the
    // view's) are switched on, in reverse of the depth-first child order.
    void FindAndSortComponents();

    // The first live component whose ray cast is not Miss (its point and the component), else Miss
    // without the ground quad, else the plane y = 0 (Hit, no floor; a ray parallel to it lands
    // at its origin).
    TerrainRaycastResult RaycastInternal(const engine::math::Ray& ray, engine::math::Vector3& worldPos,
                                         TerrainComponent*& floor);
    // The world height of floor `plane`: 0 for a negative index or one past the list.
    float GetFloorHeight(std::int32_t plane) const;
    // The id of the first live component that is a floor over the point, with its height; else −1
    // with height 0.
    std::int32_t FindFloor(engine::math::Vector2 xy, float& height);
    // The component at `index`, or null for a negative index or one past the list.
    TerrainComponent* GetFloor(std::int32_t index) const;
    // The heaviest tagged ground material at a world point with its weight, or no tag with the
    // weight left over when the tagged ones weigh less than that.
    TerrainMaterial GetMainMaterialAtPos(engine::math::Vector3 position) override;
    // One footprint particle at a point with a rotation (degrees) and the strength as its alpha.
    void EmitFootprint(engine::math::Vector3 position, float rotation, float strength);
    void EmitFootprint(engine::math::Vector3 position, engine::math::Quaternion rotation, float strength) override;

    ISplatEditable* GetSplat() override { return &splat; }
    engine::core::SceneObject& transform() override { return Owner(); }
    engine::core::Component& component() override { return *this; }
    // The ground point of RaycastInternal relative to the view, as (x, y + z).
    engine::math::Vector2 GetVirtualPlaneHit(const engine::math::Ray& ray) override;
    engine::math::Color GetFloorColor() const override { return floorColor; }

    BOOST_DESCRIBE_CLASS(TerrainView, (), (splat, generateMainQuad, floorColor, footprints), (), ())
};

}  // namespace tamrows::client
