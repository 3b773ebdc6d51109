#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"
#include "engine/render/mesh.h"
#include "shared/configs/catalog/world/cloud_grid.h"

namespace tamrows::client {

class TerrainMeshGenerator;
class TerrainView;

// What a terrain ray cast met: the ground or a floor's top (Hit), nothing (Miss), or a wall that
// stops the ray before its floor (Block).
enum class TerrainRaycastResult : std::int32_t { Hit = 0, Miss = 1, Block = 2 };

// Something platforms stand on directly: the terrain view, or a platform under a nested one. Its
// colour shades the foot of the walls standing on it.
class IFloorBase {
public:
    virtual ~IFloorBase() = default;
    virtual engine::math::Color GetFloorColor() const = 0;
};

// The base of the pieces of a scene's ground gathered under one terrain view (platforms and water
// surfaces). The view numbers them (`id`, the floor index: the place in its component list) and
// asks each to write its share of the ground mesh before each rebuild. Main thread.
class TerrainComponent : public engine::core::Component {
public:
    // The shader property ids of the wall bands and the texture's density, taken once.
    struct MaterialProperties {
        int TopBend, TopEdge, BottomEdge, BottomBend, PixelsPerUnit;
        static const MaterialProperties& Get();
    };

    TerrainComponent() = default;
    // A copy makes its own mesh when asked.
    TerrainComponent(const TerrainComponent& other) : Component(other), bounds(other.bounds), id(other.id) {}

    // The box of the generated geometry, relative to the terrain view's position.
    engine::math::Box bounds{};
    // The floor index the view gave it before the last generation.
    configs::PlaneId id = configs::PlaneId::Main;

    // The component's own mesh, made on first use (never saved with the scene), named after the
    // object + " geometry mesh" and set as the mesh of the object's mesh display when it has one.
    engine::render::Mesh& mesh();

    // Writes the component's share of the ground into `generator` and rebuilds its own mesh.
    virtual void GenerateMesh(TerrainMeshGenerator& generator) = 0;
    // Whether the component is a floor over the ground point (world x, world z), with the floor's
    // height.
    virtual bool GetFloorHeight(engine::math::Vector2 xy, float& height) = 0;
    // Where a world ray meets the component.
    virtual TerrainRaycastResult Raycast(const engine::math::Ray& ray, engine::math::Vector3& pos) = 0;
    virtual void EditorDrawThis() {}
    // An authoring outline; nothing at run time.
    void DrawPolygon(std::span<const engine::math::Vector2>) {}

    // The nearest terrain view among the object's parents, or null.
    TerrainView* owner() const;
    // Asks that view to rebuild the ground (nothing without one).
    void RecalculateTerrain();

    // The component's floor index, or −1 for none.
    static std::int32_t ToInt(const TerrainComponent* component) {
        return component != nullptr ? static_cast<std::int32_t>(component->id) : -1;
    }

    void OnDestroying() override;

protected:
    std::unique_ptr<engine::render::Mesh> mesh_;
};

}  // namespace tamrows::client
